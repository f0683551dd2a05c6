// Condensing units, heat pumps and valves for `rate`, `table` and `sepr`.
//   tavrel-cli rate --model UC-QR021A-405 --evap -10 --return-gas 20 --ambient 32
//   tavrel-cli rate --model "Air/water 10 kW" --water-out 35 --source 2
//   tavrel-cli rate --model VEB-03A --evap -10 --cond 40 --subcool 2
#include "cmd_rate_products.h"

#include "command.h"

#include "core/folders.h"
#include "core/translation.h"
#include "core/units.h"
#include "database/data_files.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/operating_point.h"
#include "refrigerants/trefrigerant.h"
#include "userproducts/heat_pump_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>

namespace tavrel::cli {

namespace {

using nlohmann::json;

// An option counts as given only when its text is non-empty, so an explicitly empty value behaves
// like an absent one.
bool given(const std::string& s) { return !s.empty(); }

std::string lower(std::string_view text) {
    std::string out;
    // The cast to unsigned char keeps std::tolower defined for bytes above 127. Letters outside
    // ASCII are left as they are.
    for (char ch : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// Captions of the kinds that the table of captions leaves without one.
std::string fallbackCaption(int kind) {
    // Used by resultJson only when ValueCaption returns an empty caption. Any other kind gets its
    // number, e.g. kind 30 becomes "Value 30".
    switch (kind) {
        case 14: return "Intermediate temperature (dew)";
        case 16: return "Displacement";
        case 21: return "Suction pressure";
        case 22: return "Discharge pressure";
        case 27: return "Speed";
        case 28: return "Modulation";
        default: return "Value " + std::to_string(kind);
    }
}

// The kind whose unit and conversion a kind is shown with.
int displayKind(int kind) { return kind == 22 ? 21 : kind; }

std::string unitOf(int kind, int unitSystem) {
    // Kind 22 takes kind 21's unit label. The fallbacks below apply only when UnitLabel returns
    // empty: "%" for 5, 6 and 28, "Hz" for 27, otherwise nothing.
    std::string unit = UnitLabel(displayKind(kind), unitSystem);
    if (!unit.empty()) return unit;
    switch (kind) {
        case 5: case 6: case 28: return "%";
        case 27: return "Hz";
        default: return "";
    }
}

}  // namespace

// ---- the catalogue ------------------------------------------------------------------------------

std::unique_ptr<ProductSet> productsOf(LoadedCatalogue& catalogue, const ConditionOptions& options) {
    auto set = std::make_unique<ProductSet>();
    set->catalogue = &catalogue;
    // The user's heat pumps: the user folder's heat-pump file, else the shipped sample of the
    // program folder (or of the folder named by --data).
    const std::string folder = given(options.data) ? options.data : programFolder();
    const std::string path = given(options.data)
                                 ? resolveFileIn(folder, userproducts::kHeatPumpFileName).value_or(std::string())
                                 : userproducts::StartupHeatPumpFile(std::string(), userFolder(), folder);
    if (!path.empty()) {
        const userproducts::HeatPumpOpenResult opened = userproducts::OpenHeatPumpFile(catalogue.store, path, true);
        // Failing to read the file does not stop the command. The reason is kept in heatPumpNote,
        // which rateProduct adds to its unknown-model error.
        if (!opened.opened) {
            set->heatPumpNote = "the heat-pump file could not be read: " + opened.error;
        } else if (!opened.state.damaged.empty()) {
            set->heatPumpNote = path + ": left out: " + opened.state.damaged.front();
            // Every damaged entry is listed, joined by "; ", after the path and "left out:".
            for (std::size_t i = 1; i < opened.state.damaged.size(); ++i) set->heatPumpNote += "; " + opened.state.damaged[i];
        }
    }
    // Built last, after the heat-pump file has been opened against the same store.
    set->products = std::make_unique<ProductCatalogue>(catalogue.store, *catalogue.models);
    return set;
}

// The set takes ownership of the loaded catalogue through owned, so set->catalogue stays valid as
// long as the set lives. productsOf alone leaves owned empty, and its caller must keep the
// catalogue alive.
std::unique_ptr<ProductSet> loadProducts(const ConditionOptions& options) {
    std::unique_ptr<LoadedCatalogue> catalogue = loadCatalogue(options);
    auto set = productsOf(*catalogue, options);
    set->owned = std::move(catalogue);
    return set;
}

TCModel* findModel(const ProductSet& set, const std::string& name, const ConditionOptions& options) {
    const int supply = supplyCodeOf(options);
    // Compressors are matched with the refrigerant and supply options; products are matched by
    // name only. When a name belongs to both, the compressor wins.
    if (TComp* comp = set.catalogue->models->compressorByName(name, options.refrigerant, supply)) return comp;
    return set.products->productByName(name);
}

std::string productKindOf(const TCModel& model) {
    // Checked in this order; any model that is none of the three counts as a compressor.
    if (dynamic_cast<const Tunit*>(&model)) return "condensingUnit";
    if (dynamic_cast<const THeatPump*>(&model)) return "heatPump";
    if (dynamic_cast<const Tvalve*>(&model)) return "valve";
    return "compressor";
}

int productModeFor(const TCModel& model, const ConditionOptions& options) {
    if (dynamic_cast<const Tunit*>(&model)) return 1;
    // A heat pump whose source kind is 'W' takes mode 7, every other heat pump 8. A valve reports
    // its own mode, and only a compressor uses the options' mode.
    if (const auto* hp = dynamic_cast<const THeatPump*>(&model)) return hp->sourceKind == 'W' ? 7 : 8;
    if (const auto* valve = dynamic_cast<const Tvalve*>(&model)) return valve->ProductModeOf();
    return productModeOf(options);
}

int unitSystemNamed(const std::string& text) {
    // No --units means SI. The names are matched case-insensitively, so "Imperial" is accepted
    // here, unlike in the polynomials command.
    if (text.empty()) return kUnitsSI;
    const std::string l = lower(text);
    if (l == "si") return kUnitsSI;
    if (l == "imperial") return kUnitsImperial;
    if (l == "kcal") return kUnitsKCal;
    throw CliError("--units: '" + text + "' is not si, imperial or kcal");
}

// ---- results ------------------------------------------------------------------------------------

std::vector<int> resultKindsFor(const TCModel& model, int productMode) {
    const std::string kind = productKindOf(model);
    std::vector<int> kinds;
    // Valves return early with only 1, 15 and 12, so they never get the speed and modulation kinds
    // appended at the end.
    if (kind == "valve") return {1, 15, 12};
    if (kind == "heatPump") {
        kinds = {11, 2, 4, 1, 3, 7, 9, 10, 12, 21, 22};
    } else {
        // Compressors and condensing units share this order, with 9 only for units and 20 only in
        // product mode 2. For example, a plain fixed-speed compressor in mode 1 gets 1–8, 10, 11,
        // 12, 13, 16, 19, 21, 22, 27, 28: eighteen kinds.
        kinds = {1, 2, 3, 4, 5, 6, 7, 8};
        if (kind == "condensingUnit") kinds.push_back(9);
        for (int k : {10, 11, 12, 13, 16, 19}) kinds.push_back(k);
        if (productMode == 2) kinds.push_back(20);
        for (int k : {21, 22}) kinds.push_back(k);
    }
    if (model.HasVapourInjection())
        for (int k : {24, 26, 14, 25}) kinds.push_back(k);
    // Only a transcritical compressor gets 15, which resultsJson captions as its discharge
    // pressure. Heat pumps and units never get it here.
    if (kind == "compressor" && model.IsTranscritical()) kinds.push_back(15);
    for (int k : {27, 28}) kinds.push_back(k);
    return kinds;
}

json resultJson(int kind, double value, int unitSystem, int productMode, const TConditions& c) {
    // Kind 6 is always captioned, formatted and labelled in SI, whatever unit system was asked
    // for.
    const int system = kind == 6 ? kUnitsSI : unitSystem;
    std::string caption = ValueCaption(kind, system, productMode, c.advanced, c.useAll);
    if (caption.empty()) caption = fallbackCaption(kind);
    json entry;
    entry["value"] = value;
    // Formatting also goes through displayKind, so a discharge pressure (22) is shown with the
    // same conversion as a suction pressure (21).
    entry["display"] = FormatValue(displayKind(kind), system, value);
    entry["caption"] = caption;
    entry["unit"] = unitOf(kind, system);
    return entry;
}

json resultsJson(const TCModel& model, const Results& results, int unitSystem, int productMode, const TConditions& c) {
    json out = json::object();
    const bool transcritical = productKindOf(model) == "compressor" && model.IsTranscritical();
    for (int kind : resultKindsFor(model, productMode)) {
        // The value is taken from the results by kind number; the order of the object's keys does
        // not follow this loop.
        json entry = resultJson(kind, results[static_cast<std::size_t>(kind)], unitSystem, productMode, c);
        // A transcritical compressor's table carries the discharge pressure it was rated at.
        if (kind == 15 && transcritical) entry["caption"] = "Discharge pressure";
        out[std::to_string(kind)] = entry;
    }
    return out;
}

RatingControl controlFromOptions(const TCModel& model, const std::string& speedText, const std::string& loadingText,
                                 TConditions& c) {
    // Starts from the full-load control marked as stated. Only the parts that apply to the model
    // are changed, and each change is copied into the conditions.
    RatingControl control = RatingControl::FullLoad();
    control.kind = RatingControl::Kind::Stated;
    if (model.IsVariableSpeed()) {
        double speed = FullLoadSpeed(model);
        if (given(speedText)) speed = parseNumber(speedText, "--speed");
        // The negated test also rejects NaN. The accepted range is above 0 and up to 1000 Hz,
        // including the data's own full-load speed.
        if (!(speed > 0.0 && speed <= 1000.0))
            throw CliError("--speed: '" + speedText + "' is not a speed above 0 and up to 1000 Hz");
        control.speedHz = speed;
        c.speedHz = static_cast<float>(speed);
    } else if (given(speedText)) {
        throw CliError("--speed: '" + model.name() + "' does not run at variable speed");
    }
    if (model.IsModulated()) {
        double loading = 100.0;
        if (given(loadingText)) loading = parseNumber(loadingText, "--loading");
        if (!(loading >= 0.0 && loading <= 100.0)) throw CliError("--loading: '" + loadingText + "' is not between 0 and 100 %");
        // Rounded to the nearest whole percent, e.g. 72.6 becomes 73, and that integer is what the
        // conditions receive.
        control.loadingPercent = static_cast<int>(std::nearbyint(loading));
        c.loadingPercent = control.loadingPercent;
    } else if (given(loadingText)) {
        throw CliError("--loading: '" + model.name() + "' is not modulated");
    }
    return control;
}

void applySpeedAndLoading(TCModel& model, const std::string& speedText, const std::string& loadingText,
                          TConditions& c) {
    // Unlike controlFromOptions, this also sets the speed and modulation on the model itself.
    const RatingControl control = controlFromOptions(model, speedText, loadingText, c);
    if (model.IsVariableSpeed()) model.SetSpeed(static_cast<float>(control.speedHz));
    if (model.IsModulated()) model.SetModulation(control.loadingPercent);
}

json controlJson(const TCModel& model, const AppliedControl& control) {
    json out = json::object();
    // Only the keys that apply to the model are written; a fixed-speed, unmodulated model gets an
    // empty object.
    if (model.IsVariableSpeed()) out["speedHz"] = control.speedHz;
    if (model.IsModulated()) out["loadingPercent"] = control.loadingPercent;
    return out;
}

// ---- rate ----------------------------------------------------------------------------------------

void addProductRateOptions(CLI::App& cmd, ProductRateOptions& o) {
    // Each option is kept as text, and empty means not given. The 32 °C ambient default is applied
    // in productConditions; the capacity is set there only when given.
    cmd.add_option("--ambient", o.ambient, "Ambient (air-on) temperature of condensing units, °C (default 32 °C)");
    cmd.add_option("--water-out", o.waterOut, "Water outlet temperature of heat pumps, °C");
    cmd.add_option("--source", o.source, "Source inlet temperature of heat pumps (brine or air on), °C");
    cmd.add_option("--capacity", o.capacity, "Required capacity of solenoid valves, kW (default 20 kW)");
}

// The conditions of a product's rating: the condition options, with the values the product does
// not take from them left out of what they require.
TConditions productConditions(TCModel& model, ConditionOptions o, const ProductRateOptions& p, int productMode) {
    // The options are taken by value, so the start values filled in below never reach the caller's
    // copy. Product options that do not fit the kind are refused first.
    const std::string kind = productKindOf(model);
    const bool unit = kind == "condensingUnit", heatPump = kind == "heatPump";
    if (!unit && given(p.ambient)) throw CliError("--ambient applies to condensing units only");
    if (!heatPump && (given(p.waterOut) || given(p.source)))
        throw CliError("--water-out and --source apply to heat pumps only");
    if (kind != "valve" && given(p.capacity)) throw CliError("--capacity applies to valves only");
    if (heatPump) {
        // A heat pump needs both temperatures. It is also refused any evaporating, condensing,
        // superheat, return-gas, subcooling or liquid option, since it uses its own.
        if (!given(p.waterOut) || !given(p.source)) throw CliError("a heat pump needs --water-out and --source");
        if (given(o.evap) || given(o.cond) || given(o.superheat) || given(o.returnGas) || given(o.subcool) ||
            given(o.liquid))
            throw CliError("a heat pump is rated at --water-out and --source with its own superheat and subcooling");
    }
    // Only --cond is refused for a unit; a discharge pressure is not checked here.
    if (unit && given(o.cond)) throw CliError("a condensing unit finds its own condensing temperature: give --ambient");
    // The unit's condensing temperature and the heat pump's saturation temperatures come from
    // the rating; the record only needs a start value.
    if ((unit || heatPump) && !given(o.cond) && !given(o.dischargePressure)) o.cond = "30";
    if (heatPump && !given(o.evap)) o.evap = "-10";

    const db::RefrigerantEntry* refrigerant = model.entry() ? model.entry()->refrigerant : nullptr;
    if (refrigerant == nullptr || model.refrigerant() == nullptr || !model.refrigerant()->bound())
        throw CliError("model '" + model.name() + "' has no usable refrigerant");
    // Compared case-insensitively against the refrigerant of the model's catalogue entry.
    if (given(o.refrigerant) && lower(o.refrigerant) != lower(refrigerant->name))
        throw CliError("model '" + model.name() + "' is rated with " + refrigerant->name + ", not " + o.refrigerant);
    PresetContext context = presetContextFor(*refrigerant, productMode);
    TConditions c = readConditions(o, context);
    // The ambient is parsed after readConditions and overrides whatever the preset gave.
    if (unit) c.ambientTemp = given(p.ambient) ? parseNumber(p.ambient, "--ambient") : 32.0;
    if (heatPump) {
        c.hpWaterOutTemp = static_cast<float>(parseNumber(p.waterOut, "--water-out"));
        c.hpSourceInTemp = static_cast<float>(parseNumber(p.source, "--source"));
    }
    if (given(p.capacity)) {
        c.capacity = parseNumber(p.capacity, "--capacity");
        if (!(c.capacity > 0.0)) throw CliError("--capacity: a capacity must be above 0 kW");
    }
    return c;
}

namespace {

json ratingJson(const TCModel& m, const RatingResult& r, const TConditions& c, int completeResult, int unitSystem,
                int productMode) {
    json doc;
    doc["model"] = m.name();
    doc["kind"] = productKindOf(m);
    // Units and heat pumps name the compressor they carry; printRating prints it when the key is
    // present.
    if (const auto* u = dynamic_cast<const Tunit*>(&m)) doc["compressor"] = u->compressorName();
    if (const auto* h = dynamic_cast<const THeatPump*>(&m)) doc["compressor"] = h->compressorName();
    doc["productMode"] = productMode;
    doc["refrigerant"] = m.refrigerant() ? m.refrigerant()->name() : "";
    if (m.supply()) doc["supply"] = m.supply()->code;
    doc["status"] = r.status;
    doc["statusText"] = r.StatusMessage();
    if (completeResult != 0) doc["completeResult"] = completeResult;
    doc["control"] = controlJson(m, r.control);
    doc["conditions"] = conditionsJson(c);
    doc["results"] = resultsJson(m, r.results, unitSystem, productMode, c);
    return doc;
}

void printRating(const TCModel& m, const RatingResult& r, const TConditions& c, int completeResult, int unitSystem,
                 int productMode) {
    // The JSON is built first so the text and JSON outputs show the same captions, values and
    // units.
    const json doc = ratingJson(m, r, c, completeResult, unitSystem, productMode);
    std::cout << "Model        " << m.name() << '\n';
    if (doc.contains("compressor")) std::cout << "Compressor   " << doc["compressor"].get<std::string>() << '\n';
    std::cout << "Refrigerant  " << (m.refrigerant() ? m.refrigerant()->DisplayName(c.ratingPoint) : "-") << '\n';
    const std::string kind = productKindOf(m);
    if (kind == "condensingUnit")
        std::cout << fmt::format("Conditions   evaporating {:.2f} °C, ambient {:.2f} °C, superheat {:.2f} K", c.evapTemp,
                                 c.ambientTemp, c.superheat);
    else if (kind == "heatPump")
        std::cout << fmt::format("Conditions   water out {:.2f} °C, source {:.2f} °C", c.hpWaterOutTemp, c.hpSourceInTemp);
    else
        std::cout << fmt::format("Conditions   evaporating {:.2f} °C, condensing {:.2f} °C, subcooling {:.2f} K",
                                 c.evapTemp, c.condTemp, c.subcooling);
    if (m.IsVariableSpeed()) std::cout << fmt::format(", {:g} Hz", r.control.speedHz);
    if (m.IsModulated()) std::cout << fmt::format(", {} %", r.control.loadingPercent);
    std::cout << '\n';
    const std::string text = r.StatusMessage();
    std::cout << "Status       " << r.status << (text.empty() ? "" : "  " + text);
    if (completeResult != 0) std::cout << "  (the conditions could not be completed: code " << completeResult << ")";
    std::cout << '\n';
    // The minimums 7 and 5 are the widths of the "caption" and "value" headings.
    std::size_t captionWidth = 7, valueWidth = 5;
    for (const auto& [k, e] : doc["results"].items()) {
        captionWidth = std::max(captionWidth, e["caption"].get<std::string>().size());
        valueWidth = std::max(valueWidth, e["display"].get<std::string>().size());
    }
    std::cout << fmt::format("{:>5}  {:<{}}  {:>{}}  {}\n", "kind", "caption", captionWidth, "value", valueWidth, "unit");
    // Printed in resultKindsFor order rather than over items(), because this json object keeps its
    // keys sorted as text, which would put "10" before "2".
    for (int kindNumber : resultKindsFor(m, productMode)) {
        const json& e = doc["results"][std::to_string(kindNumber)];
        std::cout << fmt::format("{:>5}  {:<{}}  {:>{}}  {}\n", kindNumber, e["caption"].get<std::string>(), captionWidth,
                                 e["display"].get<std::string>(), valueWidth, e["unit"].get<std::string>());
    }
}

}  // namespace

// Returns false when rate should rate the name as a compressor itself, and true once a product
// rating has been printed.
bool rateProduct(LoadedCatalogue& catalogue, const std::string& name, const ConditionOptions& conditions,
                 const ProductRateOptions& product, const std::string& speed, const std::string& loading,
                 const std::string& units) {
    const int unitSystem = unitSystemNamed(units);
    auto set = productsOf(catalogue, conditions);
    TCModel* model = set->products->productByName(name);
    // A compressor of that name is rated by `rate` itself.
    if (model == nullptr || set->catalogue->models->compressorByName(name) != nullptr) {
        if (given(product.ambient) || given(product.waterOut) || given(product.source) || given(product.capacity)) {
            if (model == nullptr && set->catalogue->models->compressorByName(name) == nullptr)
                throw CliError("unknown model '" + name + "'" + (set->heatPumpNote.empty() ? "" : " (" + set->heatPumpNote + ")"));
            throw CliError("--ambient, --water-out, --source and --capacity apply to units, heat pumps and valves");
        }
        return false;
    }
    // A product's mode comes from the product, so --mode is refused.
    if (given(conditions.mode)) throw CliError("--mode applies to compressors only");
    const int productMode = productModeFor(*model, conditions);
    TConditions c = productConditions(*model, conditions, product, productMode);
    // Run after productConditions and before Complete, because it writes the speed and loading
    // into the conditions being completed.
    const RatingControl control = controlFromOptions(*model, speed, loading, c);
    const int completed = Complete(c, model->refrigerant());
    int completeResult = completed;
    // As for compressors: a point the refrigerant cannot be rated at is an error of the input.
    const PointProblem problem = CheckOperatingPoint(c, model->refrigerant(), completed, productMode, unitSystem);
    if (problem.invalid()) throw CliError(problem.text);
    // Unlike a compressor in rate, which is reported with status -5, a product whose conditions
    // cannot be completed is an error.
    if (c.invalid) {
        throw CliError(fmt::format("the conditions cannot be completed for {} (code {})", model->refrigerant()->name(),
                                   completed));
    }
    const RatingResult rated = Rate(*model, {c, productMode, control});
    // Uses printJson, whereas the compressor paths use printOrderedJson.
    if (globals().json)
        printJson(ratingJson(*model, rated, c, completeResult, unitSystem, productMode));
    else
        printRating(*model, rated, c, completeResult, unitSystem, productMode);
    return true;
}

}  // namespace tavrel::cli
