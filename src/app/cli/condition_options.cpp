#include "condition_options.h"

#include "command.h"

#include "core/folders.h"
#include "core/rating_presets.h"
#include "refrigerants/trefrigerant.h"
#include "studies/selection_point.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <iostream>

namespace tavrel::cli {

namespace {

struct PresetName {
    const char* name;
    PresetButton button;
    int productMode;  // -1: the product mode of --mode
    bool en;
    const char* what;
};

const PresetName kPresets[] = {
    {"en-lt", PresetButton::LT, 0, true, "EN 12900 low temperature: -35/40 °C, return gas 20 °C"},
    {"en-mt", PresetButton::MT, 0, true, "EN 12900 medium temperature: -10/45 °C, return gas 20 °C"},
    {"en-ht", PresetButton::HT, 0, true, "EN 12900 high temperature: 5/50 °C, superheat 10 K"},
    {"ahri-lt", PresetButton::LT, 0, false, "AHRI 540 low temperature: -25/105 °F, return gas 65 °F"},
    {"ahri-mt", PresetButton::MT, 0, false, "AHRI 540 medium temperature: 20/120 °F, return gas 65 °F"},
    {"ahri-ht", PresetButton::HT, 0, false, "AHRI 540 high temperature: 45/130 °F, superheat 20 °F, subcooling 15 °F"},
    {"hp-lt", PresetButton::LT, 2, true, "heat-pump compressor condition 1: -15/60 °C"},
    {"hp-mt", PresetButton::MT, 2, true, "heat-pump compressor condition 2: -7/35 °C"},
    {"hp-ht", PresetButton::HT, 2, true, "heat-pump compressor condition 3: -7/50 °C"},
    {"cert", PresetButton::Certified, -1, true, "the certified rating basis of the model's published data"},
    {"r744", PresetButton::R744Default, 0, true, "R744: -10 °C at 90 bar, gas cooler 35 °C, superheat 10 K"},
};

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

const PresetName& presetNamed(const std::string& name) {
    for (const PresetName& p : kPresets)
        if (sameText(p.name, name)) return p;
    std::string names;
    for (const PresetName& p : kPresets) names += (names.empty() ? "" : ", ") + std::string(p.name);
    throw CliError("unknown preset '" + name + "' (presets: " + names + ")");
}

bool given(const std::string& s) { return !s.empty(); }

}  // namespace

double parseNumber(const std::string& text, const std::string& option) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    // Decimal numbers only: strtod would also take hexadecimal ("0x10"), "inf" and leading blanks.
    const bool decimal = !text.empty() && text.find_first_not_of("0123456789+-.eE") == std::string::npos;
    if (!decimal || end != begin + text.size() || errno == ERANGE || !std::isfinite(value))
        throw CliError(option + ": '" + text + "' is not a number (write it in decimals, such as 12.5 or -3)");
    return value;
}

std::string presetHelp() {
    std::string help = "Rating preset, as the preset buttons set it (options given beside it override its values):";
    for (const PresetName& p : kPresets) help += fmt::format("\n  {:<8} {}", p.name, p.what);
    help += "\nWith R744 en-lt, en-mt and en-ht set the CO2 points: -35/-5 °C, -10 °C at 90 bar, -5 °C at 90 bar.";
    return help;
}

void addConditionOptions(CLI::App& cmd, ConditionOptions& o) {
    cmd.add_option("--refrigerant", o.refrigerant, "Refrigerant name (e.g. R404A)");
    cmd.add_option("--supply", o.supply, "Power supply code");
    cmd.add_option("--preset", o.preset, presetHelp());
    cmd.add_option("--evap", o.evap, "Evaporating temperature, °C (dew point, or mid point with --rating-point mid)");
    cmd.add_option("--cond", o.cond, "Condensing temperature, °C (dew point, or mid point with --rating-point mid)");
    cmd.add_option("--superheat", o.superheat, "Superheat at the compressor inlet, K (default 20 K)");
    cmd.add_option("--return-gas", o.returnGas, "Return gas temperature at the compressor inlet, °C");
    cmd.add_option("--subcool", o.subcool, "Liquid subcooling, K (default 0 K)");
    cmd.add_option("--liquid", o.liquid, "Liquid temperature, °C");
    cmd.add_option("--rating-point", o.ratingPoint, "Rating point of blends with glide: dew or mid (default dew)");
    cmd.add_option("--gas-cooler", o.gasCooler, "Gas-cooler outlet temperature of transcritical CO2, °C (default 30 °C)");
    cmd.add_option("--discharge-pressure", o.dischargePressure,
                   "Condensing (discharge) pressure, bar absolute, instead of --cond (transcritical CO2)");
    cmd.add_option("--mode", o.mode, "Product mode: 0 compressors, 2 heat-pump compressors (default 0)");
    cmd.add_option("--data", o.data, "Program folder to read the catalogue from (default: TAVREL_DATA)");
}

int productModeOf(const ConditionOptions& o) {
    if (!given(o.mode)) return 0;
    const double mode = parseNumber(o.mode, "--mode");
    if (mode != 0.0 && mode != 2.0) throw CliError("--mode: '" + o.mode + "' is not a product mode (0 or 2)");
    return static_cast<int>(mode);
}

int supplyCodeOf(const ConditionOptions& o) {
    if (!given(o.supply)) return 0;
    const double code = parseNumber(o.supply, "--supply");
    if (code != std::floor(code) || code < 1 || code > 32767)
        throw CliError("--supply: '" + o.supply + "' is not a supply code");
    return static_cast<int>(code);
}

PresetContext presetContextFor(const db::RefrigerantEntry& refrigerant, int productMode) {
    PresetContext context;
    context.productMode = productMode;
    context.refrigerantCode = refrigerant.number;
    context.refrigerantName = refrigerant.name;
    if (refrigerant.properties) {
        context.criticalTemperature = refrigerant.properties->criticalTemperature();
        context.criticalPressure = refrigerant.properties->criticalPressure();
    }
    return context;
}

TConditions readConditions(const ConditionOptions& o, const PresetContext& context) {
    TConditions c;
    // Every number first, so that a mistyped value is reported whatever else is wrong.
    std::optional<double> evap, cond, superheat, returnGas, subcool, liquid, gasCooler, pressure;
    auto number = [](const std::string& text, const char* option, std::optional<double>& out) {
        if (given(text)) out = parseNumber(text, option);
    };
    number(o.evap, "--evap", evap);
    number(o.cond, "--cond", cond);
    number(o.superheat, "--superheat", superheat);
    number(o.returnGas, "--return-gas", returnGas);
    number(o.subcool, "--subcool", subcool);
    number(o.liquid, "--liquid", liquid);
    number(o.gasCooler, "--gas-cooler", gasCooler);
    number(o.dischargePressure, "--discharge-pressure", pressure);
    if (superheat && returnGas) throw CliError("give --superheat or --return-gas, not both");
    if (subcool && liquid) throw CliError("give --subcool or --liquid, not both");
    if (cond && pressure) throw CliError("give --cond or --discharge-pressure, not both");
    if (pressure && *pressure <= 0.0) throw CliError("--discharge-pressure: a pressure must be above 0 bar");

    if (given(o.preset)) {
        const PresetName& preset = presetNamed(o.preset);
        PresetRequest request;
        request.button = preset.button;
        request.productMode = preset.productMode < 0 ? context.productMode : preset.productMode;
        request.en = preset.en;
        request.refrigerantCode = context.refrigerantCode;
        request.refrigerantName = context.refrigerantName;
        request.applicationCode = context.applicationCode;
        request.transcritical = context.refrigerantCode == 10 && ((cond && *cond > context.criticalTemperature) ||
                                                                  (pressure && *pressure > context.criticalPressure));
        if (!ApplyPreset(request, c))
            throw CliError("preset '" + o.preset + "' does not apply in product mode " + std::to_string(request.productMode));
    } else {
        if (!evap) throw CliError("--evap is required (or a --preset)");
        if (!cond && !pressure) throw CliError("--cond is required (or --discharge-pressure, or a --preset)");
    }

    StatedConditions stated;
    stated.evap = evap;
    stated.cond = cond;
    stated.dischargePressure = pressure;
    stated.superheat = superheat;
    stated.returnGas = returnGas;
    stated.subcooling = subcool;
    stated.liquid = liquid;
    stated.gasCoolerOutlet = gasCooler;
    ApplyStatedConditions(c, stated);
    if (given(o.ratingPoint)) {
        if (sameText(o.ratingPoint, "dew"))
            c.ratingPoint = 'D';
        else if (sameText(o.ratingPoint, "mid"))
            c.ratingPoint = 'M';
        else
            throw CliError("--rating-point: '" + o.ratingPoint + "' is not dew or mid");
    }
    return c;
}

void printOrderedJson(const nlohmann::ordered_json& doc) { std::cout << doc.dump(2) << '\n'; }

nlohmann::ordered_json conditionsJson(const TConditions& c) {
    nlohmann::ordered_json j;
    j["subcooling"] = c.subcooling;
    j["returnGasTemp"] = c.returnGasTemp;
    j["superheat"] = c.superheat;
    j["usefulSuperheat"] = c.usefulSuperheat;
    j["evapTemp"] = c.evapTemp;
    j["condTemp"] = c.condTemp;
    j["capacity"] = c.capacity;
    j["liquidTemp"] = c.liquidTemp;
    j["ambientTemp"] = c.ambientTemp;
    j["satDischargeTemp"] = c.satDischargeTemp;
    j["satSuctionTemp"] = c.satSuctionTemp;
    j["compSubcooling"] = c.compSubcooling;
    j["suctionLineDrop"] = c.suctionLineDrop;
    j["dischargeLineDrop"] = c.dischargeLineDrop;
    j["liquidLineRise"] = c.liquidLineRise;
    j["valveSystemDrop"] = c.valveSystemDrop;
    j["valveComponentDrop"] = c.valveComponentDrop;
    j["valveMinDiff"] = c.valveMinDiff;
    j["usefulSuperheatFactor"] = c.usefulSuperheatFactor;
    j["gasCoolerOutletTemp"] = c.gasCoolerOutletTemp;
    j["nightLoadPercent"] = c.nightLoadPercent;
    j["condPressure"] = c.condPressure;
    j["evapPressure"] = c.evapPressure;
    j["suctionPressure"] = c.suctionPressure;
    j["dischargePressure"] = c.dischargePressure;
    j["demand"] = c.demand;
    j["minAmbient"] = c.minAmbient;
    j["speedHz"] = c.speedHz;
    j["loadingPercent"] = c.loadingPercent;
    j["economiserSubcooling"] = c.economiserSubcooling;
    j["economiserApproach"] = c.economiserApproach;
    j["economiserLiquidTemp"] = c.economiserLiquidTemp;
    j["injectionSuperheat"] = c.injectionSuperheat;
    j["totalNetCapacity"] = c.totalNetCapacity;
    j["baseLoad"] = c.baseLoad;
    j["hpWaterOutTemp"] = c.hpWaterOutTemp;
    j["hpSourceInTemp"] = c.hpSourceInTemp;
    j["capacitySteps"] = c.capacitySteps;
    j["numNetUnits"] = c.numNetUnits;
    j["netKind"] = c.netKind;
    j["number"] = c.number;
    j["injectionKind"] = c.injectionKind;
    j["condAsPressure"] = c.condAsPressure != 0;
    j["evapAsPressure"] = c.evapAsPressure != 0;
    j["useReturnGas"] = c.useReturnGas;
    j["advanced"] = c.advanced;
    j["liquidAsTemp"] = c.liquidAsTemp;
    j["useAll"] = c.useAll;
    j["useBase"] = c.useBase;
    j["invalid"] = c.invalid;
    j["ratingPoint"] = std::string(1, c.ratingPoint);
    return j;
}

std::string conditionsText(const TConditions& c) {
    const nlohmann::ordered_json j = conditionsJson(c);
    std::size_t width = 0;
    for (const auto& item : j.items()) width = std::max(width, item.key().size());
    std::string text;
    for (const auto& item : j.items()) {
        const auto& v = item.value();
        std::string value;
        if (v.is_string())
            value = v.get<std::string>();
        else if (v.is_boolean())
            value = v.get<bool>() ? "true" : "false";
        else if (v.is_number_integer())
            value = std::to_string(v.get<long long>());
        else
            value = fmt::format("{:.6g}", v.get<double>());
        text += fmt::format("{:<{}}  {}\n", item.key(), width, value);
    }
    return text;
}

std::unique_ptr<LoadedCatalogue> loadCatalogue(const ConditionOptions& o) {
    std::string folder = given(o.data) ? o.data : programFolder();
    auto catalogue = std::make_unique<LoadedCatalogue>();
    try {
        catalogue->store.load(folder, nullptr, EngineLoadOptions());
    } catch (const std::exception& e) {
        throw CliError("cannot read the catalogue in " + folder + ": " + e.what());
    }
    if (!catalogue->store.usable()) {
        std::string why = catalogue->store.errors().empty() ? "not a usable catalogue" : catalogue->store.errors().front();
        throw CliError("cannot use the catalogue in " + folder + ": " + why);
    }
    catalogue->models = std::make_unique<ModelCatalogue>(catalogue->store);
    return catalogue;
}

db::RefrigerantEntry& refrigerantNamed(const LoadedCatalogue& catalogue, const std::string& name) {
    db::RefrigerantEntry* entry = catalogue.store.refrigerantByName(name);
    if (entry == nullptr) {
        std::string names;
        for (const auto& r : catalogue.store.refrigerants) names += (names.empty() ? "" : ", ") + r->name;
        throw CliError("unknown refrigerant '" + name + "' (the catalogue has " + names + ")");
    }
    if (!entry->properties || !entry->properties->bound())
        throw CliError("refrigerant '" + entry->name + "' has no property data");
    return *entry;
}

}  // namespace tavrel::cli
