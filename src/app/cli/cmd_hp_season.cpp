// tavrel-cli hp-season: a heat pump's season of space heating and domestic hot water at a climate
// place, bin by bin, with the seasonal COP and the electricity cost.
//   tavrel-cli hp-season --model "Air/water 10 kW" --place London --compensated --dhw-load 1
#include "command.h"
#include "cmd_rate_products.h"
#include "condition_options.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "core/translation.h"
#include "core/version.h"
#include "database/data_store.h"
#include "refrigerants/trefrigerant.h"
#include "engine/heat_pump.h"
#include "studies/energy_prices.h"
#include "studies/hp_season.h"
#include "studies/places.h"

#include <fmt/format.h>

#include <ctime>
#include <iostream>

namespace {

using tavrel::cli::CliError;
namespace cli = tavrel::cli;
using nlohmann::ordered_json;

struct HpSeasonOptions {
    std::string model, place, data;
    std::string demand, atAmbient, maxAmbient, indoor;
    bool compensated = false;
    std::string outlet, designAmbient, minOutlet, reduction;
    std::string dhwLoad, dhwOutlet, brineReturn;
    std::string dayPrice, nightPrice, directPrice;
    std::string exportFile, spreadsheet;
};

bool given(const std::string& s) { return !s.empty(); }

double numberIn(const std::string& text, const std::string& option, double lo, double hi) {
    const double v = cli::parseNumber(text, option);
    if (!(v >= lo && v <= hi))
        throw CliError(option + ": " + text + " is not between " + fmt::format("{:g}", lo) + " and " + fmt::format("{:g}", hi));
    return v;
}

void setIf(const std::string& text, const std::string& option, double lo, double hi, double& to) {
    if (given(text)) to = numberIn(text, option, lo, hi);
}

std::vector<tavrel::Tplace> placesOf(const std::string& data) {
    std::string note;
    std::vector<tavrel::Tplace> places;
    if (given(data)) {
        auto path = tavrel::resolveFileIn(data, tavrel::kPlaceFileName);
        places = path ? tavrel::LoadPlaces(*path, &note) : std::vector<tavrel::Tplace>{};
        if (!path) note = std::string(tavrel::kPlaceFileName) + " is not in " + data;
    } else {
        places = tavrel::LoadProgramPlaces(&note);
    }
    if (!note.empty()) std::cerr << "note: " << note << '\n';
    return places;
}

ordered_json partJson(const tavrel::HpSeasonPart& p) {
    return {{"condensing", p.condensing}, {"load", p.load},       {"capacity", p.capacity},
            {"speed", p.speed},           {"power", p.power},           {"runHours", p.runHours}, {"runPercent", p.runPercent},
            {"delivered", p.delivered},   {"input", p.input},     {"direct", p.direct},
            {"totalInput", p.totalInput}, {"status", p.status}};
}

ordered_json resultJson(const std::string& model, const tavrel::HpSeasonInput& in, const tavrel::HpSeasonResult& r) {
    ordered_json doc;
    doc["model"] = model;
    doc["place"] = in.place->name();
    doc["productMode"] = r.productMode;
    doc["inputs"] = {{"demand", in.demand},
                     {"atAmbient", in.atAmbient},
                     {"maxAmbient", in.maxAmbient},
                     {"indoor", in.indoor},
                     {"control", in.control == tavrel::HpOutletControl::Compensated ? "compensated" : "constant"},
                     {"outlet", in.heatWater},
                     {"designAmbient", in.designAmbient},
                     {"minOutlet", in.minFlow},
                     {"reduction", in.reduction},
                     {"dhwLoad", in.dhwLoad},
                     {"dhwOutlet", in.dhwOutlet},
                     {"brineReturn", in.brineReturn},
                     {"dayPrice", in.dayPrice},
                     {"nightPrice", in.nightPrice},
                     {"directPrice", in.directPrice}};
    ordered_json bins = ordered_json::array();
    for (const tavrel::HpSeasonBin& b : r.bins)
        bins.push_back({{"bin", b.bin},
                        {"ambient", b.ambient},
                        {"hours", b.hours},
                        {"source", b.source},
                        {"evaporating", b.evaporating},
                        {"outlet", b.outlet},
                        {"heating", partJson(b.heating)},
                        {"dhw", partJson(b.dhw)},
                        {"totalRunPercent", b.totalRunPercent},
                        {"cost", b.cost}});
    doc["bins"] = bins;
    const tavrel::HpSeasonTotals& t = r.totals;
    doc["totals"] = {{"hours", t.hours},
                     {"heatingHours", t.heatingHours},
                     {"heatingDelivered", t.heatingDelivered},
                     {"heatingInput", t.heatingInput},
                     {"heatingDirect", t.heatingDirect},
                     {"heatingTotalInput", t.heatingTotalInput},
                     {"dhwDelivered", t.dhwDelivered},
                     {"dhwInput", t.dhwInput},
                     {"dhwDirect", t.dhwDirect},
                     {"dhwTotalInput", t.dhwTotalInput},
                     {"heatDemand", t.heatDemand},
                     {"electricity", t.electricity},
                     {"cost", t.cost}};
    doc["scop"] = r.scop;
    doc["variableSpeed"] = r.variableSpeed;
    ordered_json unmet = ordered_json::array();
    for (const tavrel::UnmetRating& u : r.unmet) unmet.push_back({{"where", u.where}, {"status", u.status}, {"message", u.message}});
    doc["unmet"] = unmet;
    return doc;
}

void printResult(const std::string& model, const tavrel::HpSeasonInput& in, const tavrel::HpSeasonResult& r) {
    std::cout << "Heat pump    " << model << '\n' << "Place        " << in.place->name() << '\n';
    std::cout << fmt::format("Heating      {:.2f} kW at {:.1f} °C, indoor {:.1f} °C, none from {:.1f} °C, outlet {}\n", in.demand,
                             in.atAmbient, in.indoor, in.maxAmbient,
                             in.control == tavrel::HpOutletControl::Compensated
                                 ? fmt::format("{:.1f} °C at {:.1f} °C, −{:.2f} K/K, at least {:.1f} °C", in.heatWater,
                                               in.designAmbient, in.reduction, in.minFlow)
                                 : fmt::format("{:.1f} °C", in.heatWater));
    std::cout << fmt::format("Hot water    {:.2f} kW at {:.1f} °C\n\n", in.dhwLoad, in.dhwOutlet);
    std::cout << fmt::format("{:>6} {:>6} {:>7} | {:>7} {:>7} {:>7} {:>6} {:>9} {:>9} | {:>7} {:>6} {:>9} {:>9} | {:>6}\n",
                             "amb", "hours", "outlet", "load", "cap", "power", "run %", "input", "direct", "cap", "run %",
                             "input", "direct", "total%");
    for (const tavrel::HpSeasonBin& b : r.bins)
        std::cout << fmt::format(
            "{:>6.1f} {:>6.0f} {:>7.1f} | {:>7.2f} {:>7.2f} {:>7.2f} {:>6.1f} {:>9.1f} {:>9.1f} | {:>7.2f} {:>6.1f} {:>9.1f} {:>9.1f} | {:>6.1f}\n",
            b.ambient, b.hours, b.outlet, b.heating.load, b.heating.capacity, b.heating.power, b.heating.runPercent,
            b.heating.input, b.heating.direct, b.dhw.capacity, b.dhw.runPercent, b.dhw.input, b.dhw.direct, b.totalRunPercent);
    if (r.variableSpeed) {
        std::cout << "\nSpeed, Hz (heating / hot water):";
        for (const tavrel::HpSeasonBin& b : r.bins) std::cout << fmt::format("  {:.0f}/{:.0f}", b.heating.speed, b.dhw.speed);
        std::cout << '\n';
    }
    if (!r.unmet.empty()) std::cout << "\nNote: " << tavrel::UnmetRatingsNote(r.unmet) << '\n';
    const tavrel::HpSeasonTotals& t = r.totals;
    std::cout << fmt::format("\nHours        {:.0f} (bins in use; {:.0f} with a heating load)\n", t.hours, t.heatingHours);
    std::cout << fmt::format("Heat         {:.1f} kWh (heat pump {:.1f}, direct {:.1f})\n", t.heatDemand,
                             t.heatingDelivered + t.dhwDelivered, t.heatingDirect + t.dhwDirect);
    std::cout << fmt::format("Electricity  {:.1f} kWh\nCost         {:.2f}\nSCOP         {:.3f}\n", t.electricity, t.cost, r.scop);
}

void run(const HpSeasonOptions& o) {
    cli::ConditionOptions where;
    where.data = o.data;
    auto products = cli::loadProducts(where);
    auto* hp = dynamic_cast<tavrel::THeatPump*>(products->products->productByName(o.model));
    if (hp == nullptr)
        throw CliError("no heat pump '" + o.model + "'" +
                       (products->heatPumpNote.empty() ? std::string() : " (" + products->heatPumpNote + ")"));

    const tavrel::StudySettings prices = tavrel::LoadStudySettings();
    const std::vector<tavrel::Tplace> places = placesOf(o.data);
    if (places.empty()) throw CliError("there are no climate places");
    const tavrel::Tplace* place = nullptr;
    if (given(o.place)) {
        place = tavrel::FindPlace(places, o.place);
        if (place == nullptr) throw CliError("unknown place '" + o.place + "' (see tavrel-cli places)");
    } else {
        place = &places.front();
    }

    tavrel::HpSeasonInput in;
    in.heatPump = hp;
    in.place = place;
    setIf(o.demand, "--design-load", 0, 1e5, in.demand);
    setIf(o.atAmbient, "--design-ambient", -60, 60, in.atAmbient);
    setIf(o.maxAmbient, "--max-ambient", -60, 60, in.maxAmbient);
    setIf(o.indoor, "--indoor", -60, 60, in.indoor);
    if (in.indoor <= in.atAmbient) throw CliError("--indoor must be above --design-ambient");
    in.control = o.compensated ? tavrel::HpOutletControl::Compensated : tavrel::HpOutletControl::Constant;
    if (!o.compensated && (given(o.designAmbient) || given(o.minOutlet) || given(o.reduction)))
        throw CliError("--comp-ambient, --min-outlet and --reduction need --compensated");
    setIf(o.outlet, "--outlet", 0, 120, in.heatWater);
    setIf(o.designAmbient, "--comp-ambient", -60, 60, in.designAmbient);
    setIf(o.minOutlet, "--min-outlet", 0, 120, in.minFlow);
    setIf(o.reduction, "--reduction", 0, 10, in.reduction);
    setIf(o.dhwLoad, "--dhw-load", 0, 1e5, in.dhwLoad);
    setIf(o.dhwOutlet, "--dhw-outlet", 0, 120, in.dhwOutlet);
    if (given(o.brineReturn) && hp->sourceKind != 'W') throw CliError("--brine-return is for a brine or water heat pump");
    setIf(o.brineReturn, "--brine-return", -40, 40, in.brineReturn);
    in.dayPrice = prices.dayPrice;
    in.nightPrice = prices.nightPrice;
    in.directPrice = prices.directPrice;
    if (given(o.dayPrice)) in.nightPrice = in.dayPrice = numberIn(o.dayPrice, "--day-price", 0, 1e6);
    setIf(o.nightPrice, "--night-price", 0, 1e6, in.nightPrice);
    setIf(o.directPrice, "--direct-price", 0, 1e6, in.directPrice);

    const tavrel::HpSeasonResult r = tavrel::CalculateHpSeason(in);
    if (r.status < 0) throw CliError(r.error);
    if (given(o.exportFile) || given(o.spreadsheet)) {
        tavrel::HpSeasonSheetHeader h;
        h.title = tavrel::Translate("strTavrel");
        h.version = tavrel::ProgramVersion();
        const std::time_t now = std::time(nullptr);
        static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
        if (const std::tm* t = std::localtime(&now))
            h.date = fmt::format("{} {} {}", t->tm_mday, kMonths[t->tm_mon], t->tm_year + 1900);
        h.refrigerant = hp->refrigerant() ? hp->refrigerant()->name() : std::string();
        h.model = hp->name();
        h.supply = hp->supply() ? hp->supply()->name : std::string();
        h.superheat = hp->superheat;
        h.subcooling = hp->subcooling;
        std::string error;
        if (given(o.exportFile) && !tavrel::writeFileAtomically(o.exportFile, tavrel::HpSeasonSheetText(h, in, r), &error))
            throw CliError("--export: cannot write " + o.exportFile + (error.empty() ? "" : ": " + error));
        if (given(o.spreadsheet) && !tavrel::WriteWorkbook(tavrel::HpSeasonWorkbook(h, in, r), o.spreadsheet, &error))
            throw CliError("--spreadsheet: " + error);
    }
    if (cli::globals().json)
        cli::printOrderedJson(resultJson(hp->name(), in, r));
    else
        printResult(hp->name(), in, r);
}

void setupHpSeason(CLI::App& app) {
    static HpSeasonOptions o;
    auto* cmd = app.add_subcommand("hp-season", "Seasonal efficiency of a heat pump (heating and hot water) at a climate place");
    cmd->add_option("--model", o.model, "A heat pump of the catalogue")->required();
    cmd->add_option("--place", o.place, "Climate place (default: the first)");
    cmd->add_option("--design-load", o.demand, "Heat load of the building, kW (default 10)");
    cmd->add_option("--design-ambient", o.atAmbient, "Ambient at which that load applies, °C (default -5)");
    cmd->add_option("--max-ambient", o.maxAmbient, "No heating at or above this ambient, °C (default 17)");
    cmd->add_option("--indoor", o.indoor, "Indoor temperature, °C (default 20)");
    cmd->add_flag("--compensated", o.compensated, "The heating outlet follows the ambient (default: constant)");
    cmd->add_option("--outlet", o.outlet, "Heating water outlet, °C (at --comp-ambient when compensated; default 55)");
    cmd->add_option("--comp-ambient", o.designAmbient, "Ambient of the compensation's full outlet, °C (default 0)");
    cmd->add_option("--min-outlet", o.minOutlet, "Lowest compensated outlet, °C (default 35)");
    cmd->add_option("--reduction", o.reduction, "Compensated outlet drop per K of ambient (default 1)");
    cmd->add_option("--dhw-load", o.dhwLoad, "Domestic hot water load, kW (default 1; 0 for none)");
    cmd->add_option("--dhw-outlet", o.dhwOutlet, "Hot water outlet, °C (default 60)");
    cmd->add_option("--brine-return", o.brineReturn, "Brine return temperature of a brine/water heat pump, °C (default 0)");
    cmd->add_option("--day-price", o.dayPrice, "Day electricity price per kWh (default: the settings')");
    cmd->add_option("--night-price", o.nightPrice, "Night electricity price per kWh (default: the settings' night price, their day price when none is set; with --day-price, that price)");
    cmd->add_option("--direct-price", o.directPrice, "Direct heating price per kWh (default: the settings')");
    cmd->add_option("--export", o.exportFile, "Write the bin table as tab-separated text for a spreadsheet to this file");
    cmd->add_option("--spreadsheet", o.spreadsheet, "Write the bin table as a spreadsheet workbook (.xlsx) to this file");
    cmd->add_option("--data", o.data, "Program folder to read the catalogue and places from (default: TAVREL_DATA)");
    cmd->footer("Bins 1 to 11 of the place (up to the warmest with hours). Total hours: every bin in use; "
                "heatingHours: the bins with a heating load.");
    cmd->callback([] { run(o); });
}

}  // namespace

TAVREL_CLI_COMMAND(247, setupHpSeason);
