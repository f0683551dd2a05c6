#include "season_case.h"

#include "command.h"

#include "core/folders.h"
#include "core/translation.h"
#include "engine/comp.h"
#include "engine/unit.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace tavrel::cli {

using nlohmann::ordered_json;

void addSeasonOptions(CLI::App& cmd, SeasonOptions& o) {
    cmd.add_option("--model", o.model, "Compressor or condensing unit (a network's master, a pack's compressor)")->required();
    addConditionOptions(cmd, o.conditions);
    cmd.add_option("--capacity", o.capacity, "Day load, kW (a network's total capacity; a pack's design load)")->required();
    o.placeOption = cmd.add_option("--place", o.place, "Climate place (default: the settings' place, else the first)");
    cmd.add_option("--night-load", o.nightLoad, "Night load, % of the day load, 0 to 100 (default 66.7)");
    cmd.add_option("--above", o.above, "Condensing temperature above ambient, K, 0 to 50 (default 5)");
    cmd.add_option("--min-cond", o.minCond,
                   "Minimum condensing temperature, °C, -30 to 60 (default 20; raised to the product's own lowest, "
                   "which the result then gives)");
    cmd.add_option("--day-price", o.dayPrice, "Day electricity price per kWh, 0 to 1000 (default: the settings' price)");
    cmd.add_option("--night-price", o.nightPrice, "Night electricity price per kWh (default: the settings' night price, their day price when none is set; with --day-price, that price)");
    cmd.add_option("--pack", o.packCount, "A pack of this many equal compressors");
    cmd.add_option("--slave", o.slave, "A network: the slave condensing unit");
    cmd.add_option("--slaves", o.slaveCount, "A network: the number of slave units (default 1)");
    cmd.add_option("--loading", o.loading,
                   "Loading of a modulated or digital product, % (1 to 100, default 100); a variable-speed compressor "
                   "runs at the speed that meets the load");
}

namespace {

bool given(const std::string& s) { return !s.empty(); }

// A number as typed; its range is SeasonalCheckInput's (the window's check), run on the whole case.
double numberIn(const std::string& text, const std::string& option) { return parseNumber(text, option); }

int countIn(const std::string& text, const std::string& option) {
    const double v = numberIn(text, option);
    if (v != std::floor(v)) throw CliError(option + ": " + text + " is not a whole number");
    return static_cast<int>(std::clamp(v, -1.0, 1000.0));  // out of 1 … 100 stays out, for the check
}

// The places of the program folder (--data, else the program folder).
std::vector<Tplace> placesOf(const ConditionOptions& o) {
    std::string note;
    std::vector<Tplace> places;
    if (given(o.data)) {
        auto path = resolveFileIn(o.data, kPlaceFileName);
        places = path ? LoadPlaces(*path, &note) : std::vector<Tplace>{};
        if (!path) note = std::string(kPlaceFileName) + " is not in " + o.data;
    } else {
        places = LoadProgramPlaces(&note);
    }
    if (!note.empty()) std::cerr << "note: " << note << '\n';
    return places;
}

TConditions conditionsFor(TCModel& model, ConditionOptions o, bool unit) {
    if (unit && given(o.cond)) throw CliError("a condensing unit finds its own condensing temperature");
    if (!given(o.cond) && !given(o.dischargePressure)) o.cond = "30";  // each bin sets its own
    const db::RefrigerantEntry* refrigerant = model.entry() ? model.entry()->refrigerant : nullptr;
    if (refrigerant == nullptr || model.refrigerant() == nullptr || !model.refrigerant()->bound())
        throw CliError("model '" + model.name() + "' has no usable refrigerant");
    PresetContext context = presetContextFor(*refrigerant, unit ? 1 : 0);
    if (model.entry()) context.applicationCode = model.entry()->ratingPreset == 1 ? 1 : 2;
    TConditions c = readConditions(o, context);
    c.ambientTemp = 32;
    applySpeedAndLoading(model, "", "", c);
    Complete(c, model.refrigerant());
    if (c.invalid) throw CliError("the conditions cannot be completed for " + model.refrigerant()->name());
    return c;
}

}  // namespace

TCModel* seasonModelNamed(const SeasonCase& c, const std::string& name, const ConditionOptions& options) {
    ConditionOptions any = options;
    any.refrigerant.clear();
    TCModel* m = findModel(*c.set, name, any);
    if (m == nullptr) throw CliError("unknown model '" + name + "'");
    if (dynamic_cast<TComp*>(m) == nullptr && dynamic_cast<Tunit*>(m) == nullptr)
        throw CliError("'" + name + "' is not a compressor or condensing unit");
    return m;
}

SeasonCase readSeasonCase(const SeasonOptions& o) {
    SeasonCase sc;
    sc.set = loadProducts(o.conditions);
    TCModel* model = findModel(*sc.set, o.model, o.conditions);
    if (model == nullptr) throw CliError("unknown model '" + o.model + "'");
    auto* unit = dynamic_cast<Tunit*>(model);
    if (unit == nullptr && dynamic_cast<TComp*>(model) == nullptr)
        throw CliError("'" + o.model + "' is not a compressor or condensing unit");
    SeasonalInput& in = sc.input;
    in.product = model;
    if (given(o.packCount) && given(o.slave)) throw CliError("give --pack or --slave, not both");
    if (given(o.packCount)) {
        if (unit) throw CliError("--pack: a pack is made of compressors, not condensing units");
        in.kind = SeasonalKind::Pack;
        in.count = countIn(o.packCount, "--pack");
    } else if (given(o.slave)) {
        if (!unit) throw CliError("--slave: a network's master is a condensing unit");
        auto* slave = dynamic_cast<Tunit*>(sc.set->products->productByName(o.slave));
        if (slave == nullptr) throw CliError("--slave: unknown condensing unit '" + o.slave + "'");
        in.kind = SeasonalKind::Network;
        in.slave = slave;
        in.count = given(o.slaveCount) ? countIn(o.slaveCount, "--slaves") : 1;
    } else if (given(o.slaveCount)) {
        throw CliError("--slaves needs --slave");
    }
    if (given(o.loading)) {
        if (!model->IsModulated()) throw CliError("--loading: '" + o.model + "' is not modulated");
        if (in.kind != SeasonalKind::Single) throw CliError("--loading: a pack's compressors and a network's units run at full load");
        const double loading = numberIn(o.loading, "--loading");
        in.loadingPercent = static_cast<int>(std::nearbyint(std::clamp(loading, -1.0, 101.0)));
    }
    in.conditions = conditionsFor(*model, o.conditions, unit != nullptr);
    const double load = numberIn(o.capacity, "--capacity");
    in.conditions.capacity = load;
    in.conditions.totalNetCapacity = static_cast<float>(load);
    in.designLoad = load;
    in.conditions.nightLoadPercent = given(o.nightLoad) ? numberIn(o.nightLoad, "--night-load") : 66.7;
    in.aboveAmbient = given(o.above) ? numberIn(o.above, "--above") : 5.0;
    // As asked: the study raises it to the product's own lowest and says so with its result.
    in.minCondensing = given(o.minCond) ? numberIn(o.minCond, "--min-cond") : 20.0;

    sc.prices = LoadStudySettings();
    if (given(o.dayPrice)) {
        sc.prices.dayPrice = numberIn(o.dayPrice, "--day-price");
        sc.prices.nightPrice = sc.prices.dayPrice;
    }
    if (given(o.nightPrice)) sc.prices.nightPrice = numberIn(o.nightPrice, "--night-price");

    sc.places = placesOf(o.conditions);
    if (sc.places.empty()) throw CliError("there are no climate places");
    const Tplace* place = nullptr;
    const bool placeGiven = o.placeOption != nullptr && o.placeOption->count() > 0;
    if (placeGiven && o.place.find_first_not_of(" \t") == std::string::npos) throw CliError(Translate("strSeasNoPlace"));
    if (placeGiven) {
        place = FindPlace(sc.places, o.place);
        if (place == nullptr) throw CliError("unknown place '" + o.place + "' (see tavrel-cli places)");
    } else {
        place = FindPlace(sc.places, sc.prices.place);
        if (place == nullptr) place = &sc.places.front();
    }
    in.place = place;
    if (std::string bad = SeasonalCheckInput(in); !bad.empty()) throw CliError(bad);
    return sc;
}

namespace {
ordered_json periodJson(const SeasonalPeriod& p) {
    return {{"hours", p.hours},   {"load", p.load},       {"runHours", p.runHours},
            {"energy", p.energy}, {"cooling", p.cooling}, {"heatRejection", p.heatRejection},
            {"capacityTooLow", p.capacityTooLow}};
}

const char* kindName(SeasonalKind k) {
    return k == SeasonalKind::Pack ? "pack" : k == SeasonalKind::Network ? "network" : "single";
}
}  // namespace

ordered_json seasonalJson(const SeasonalInput& in, const SeasonalResult& r, double dayPrice, double nightPrice,
                          const std::string& minCondNote) {
    ordered_json doc;
    doc["model"] = in.product ? in.product->name() : "";
    doc["refrigerant"] = in.product && in.product->refrigerant() ? in.product->refrigerant()->name() : "";
    doc["kind"] = kindName(in.kind);
    if (in.kind != SeasonalKind::Single) doc["count"] = in.count;
    if (in.kind == SeasonalKind::Network && in.slave) doc["slave"] = in.slave->name();
    doc["place"] = in.place ? in.place->name() : "";
    doc["evaporatingTemperature"] = in.conditions.evapTemp;
    doc["subcooling"] = in.conditions.subcooling;
    doc["dayLoad"] = in.kind == SeasonalKind::Pack ? in.designLoad : in.conditions.capacity;
    doc["nightLoadPercent"] = in.conditions.nightLoadPercent;
    doc["aboveAmbient"] = in.aboveAmbient;
    doc["minCondensing"] = in.minCondensing;
    if (!minCondNote.empty()) doc["minCondensingNote"] = minCondNote;
    doc["status"] = r.status;
    doc["statusText"] = r.status == kStatusCapacityTooLow ? Translate("strCapTooLow") : StatusText(r.status);
    ordered_json bins = ordered_json::array();
    for (const auto& b : r.bins)
        bins.push_back({{"bin", b.bin},
                        {"temperature", b.temperature},
                        {"condensing", b.condensing},
                        {"status", b.status},
                        {"capacity", b.capacity},
                        {"power", b.power},
                        {"speed", b.speed},
                        {"day", periodJson(b.day)},
                        {"night", periodJson(b.night)}});
    doc["bins"] = bins;
    // A failed result has no totals: an energy beside no cost (or a cost of 0) would read as a result.
    const bool ok = r.status >= 0 && r.status <= 3;
    auto figure = [ok](double x) { return ok ? ordered_json(x) : ordered_json(nullptr); };
    if (!ok) doc["error"] = doc["statusText"];
    doc["dayEnergy"] = figure(r.dayEnergy);
    doc["nightEnergy"] = figure(r.nightEnergy);
    doc["energy"] = figure(r.energy());
    doc["cooling"] = figure(r.cooling);
    doc["heatRejection"] = figure(r.heatRejection);
    doc["seasonalEfficiency"] = figure(r.seasonalEfficiency);
    doc["variableSpeed"] = r.variableSpeed;
    if (r.loadingPercent > 0) doc["loadingPercent"] = r.loadingPercent;
    doc["dayPrice"] = dayPrice;
    doc["nightPrice"] = nightPrice;
    doc["cost"] = figure(EnergyCost(r.dayEnergy, r.nightEnergy, dayPrice, nightPrice));
    return doc;
}

void printSeasonal(const ordered_json& doc) {
    std::cout << fmt::format("Model        {} ({})\n", doc["model"].get<std::string>(), doc["refrigerant"].get<std::string>());
    std::cout << fmt::format("Place        {}\n", doc["place"].get<std::string>());
    std::cout << fmt::format("Conditions   evaporating {:.1f} °C, {:.1f} K above ambient, minimum {:.1f} °C\n",
                             doc["evaporatingTemperature"].get<double>(), doc["aboveAmbient"].get<double>(),
                             doc["minCondensing"].get<double>());
    if (doc.contains("minCondensingNote"))
        std::cout << fmt::format("             {}\n", doc["minCondensingNote"].get<std::string>());
    std::cout << fmt::format("Loads        day {:.2f} kW, night {:.1f} %\n\n", doc["dayLoad"].get<double>(),
                             doc["nightLoadPercent"].get<double>());
    if (doc.contains("loadingPercent"))
        std::cout << fmt::format("Loading      {} %\n\n", doc["loadingPercent"].get<int>());
    if (doc["variableSpeed"].get<bool>()) {
        std::cout << "Speed, Hz   ";
        for (const auto& b : doc["bins"]) std::cout << fmt::format(" {:.0f}", b["speed"].get<double>());
        std::cout << "\n\n";
    }
    std::cout << fmt::format("{:>4} {:>7} {:>7} {:>9} {:>8} {:>7} {:>8} {:>10} {:>7} {:>8} {:>10}\n", "bin", "T °C",
                             "Tc °C", "cap. kW", "power kW", "day h", "run h", "day kWh", "night h", "run h",
                             "night kWh");
    for (const auto& b : doc["bins"])
        std::cout << fmt::format("{:>4} {:>7.1f} {:>7.1f} {:>9.2f} {:>8.2f} {:>7.0f} {:>8.1f} {:>10.1f} {:>7.0f} {:>8.1f} {:>10.1f}\n",
                                 b["bin"].get<int>(), b["temperature"].get<double>(), b["condensing"].get<double>(),
                                 b["capacity"].get<double>(), b["power"].get<double>(), b["day"]["hours"].get<double>(),
                                 b["day"]["runHours"].get<double>(), b["day"]["energy"].get<double>(),
                                 b["night"]["hours"].get<double>(), b["night"]["runHours"].get<double>(),
                                 b["night"]["energy"].get<double>());
    const int status = doc["status"].get<int>();
    if (status < 0 || status > 3) {
        std::cout << fmt::format("\nStatus       {}  {}\n", status, doc["statusText"].get<std::string>());
        return;
    }
    std::cout << fmt::format("\nEnergy       day {:.0f} kWh, night {:.0f} kWh, total {:.0f} kWh\n",
                             doc["dayEnergy"].get<double>(), doc["nightEnergy"].get<double>(), doc["energy"].get<double>());
    if (doc["kind"] != "network") std::cout << fmt::format("Heat rej.    {:.0f} kWh\n", doc["heatRejection"].get<double>());
    std::cout << fmt::format("Seasonal eff {:.3f}\n", doc["seasonalEfficiency"].get<double>());
    std::cout << fmt::format("Cost         {:.2f} (day {:g}, night {:g} per kWh)\n", doc["cost"].get<double>(),
                             doc["dayPrice"].get<double>(), doc["nightPrice"].get<double>());
}

}  // namespace tavrel::cli
