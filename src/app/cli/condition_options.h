// The operating-condition options that rate, conditions and envelope share: how they are
// declared, read (presets first, then the options given beside them) and shown; and the product
// catalogue of the program folder with the engine's models on it.
#pragma once

#include "core/conditions.h"
#include "database/data_store.h"
#include "engine/model_catalogue.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::cli {

// The options as typed (numbers are read by readConditions, so that a value that is not a
// number gets a clear message and negative numbers work: --evap -10).
struct ConditionOptions {
    std::string refrigerant;
    std::string supply;
    std::string preset;
    std::string evap, cond, superheat, returnGas, subcool, liquid;
    std::string ratingPoint;
    std::string gasCooler, dischargePressure;
    std::string mode;
    std::string data;  // --data: the program folder instead of TAVREL_DATA
};

// Declares the condition options on a subcommand.
void addConditionOptions(CLI::App& command, ConditionOptions& options);

// The names of the rating presets with what each sets, for --help.
std::string presetHelp();

// The product mode of --mode (0 compressors, 2 heat-pump compressors).
int productModeOf(const ConditionOptions& options);
// The supply code of --supply, 0 when not given.
int supplyCodeOf(const ConditionOptions& options);

// What a preset needs to know of the model it is applied for.
struct PresetContext {
    int productMode = 0;
    int refrigerantCode = 0;
    std::string refrigerantName;
    int applicationCode = 1;  // rating preset of the model's published data: 1 return gas 20 °C, else 10 K superheat
    double criticalTemperature = 0;  // °C, of the refrigerant: the certified basis of CO2 above it
    double criticalPressure = 0;     // bar
};
// The context of a catalogue refrigerant in a product mode.
PresetContext presetContextFor(const db::RefrigerantEntry& refrigerant, int productMode);

// The conditions record: the start values, then the preset, then every option given. Without a
// preset, --evap and --cond (or --discharge-pressure) must be given.
TConditions readConditions(const ConditionOptions& options, const PresetContext& context);

// A number option: the value, or a one-line error naming the option.
double parseNumber(const std::string& text, const std::string& option);

// Every field of the record by its name, SI, in record order.
nlohmann::ordered_json conditionsJson(const TConditions& c);
// Writes a JSON document in the order it was built (the JSON output of rate, conditions and envelope).
void printOrderedJson(const nlohmann::ordered_json& doc);
// The same as aligned "name value" lines.
std::string conditionsText(const TConditions& c);

// The catalogue of the program folder with the engine's models and shared refrigerants.
struct LoadedCatalogue {
    db::TdataStore store;
    std::unique_ptr<ModelCatalogue> models;
};
// Loads the program folder (--data, else the program folder); a folder that is not a usable
// catalogue is a one-line error.
std::unique_ptr<LoadedCatalogue> loadCatalogue(const ConditionOptions& options);
// The catalogue refrigerant of a name (without regard to case); a one-line error when unknown.
db::RefrigerantEntry& refrigerantNamed(const LoadedCatalogue& catalogue, const std::string& name);

}  // namespace tavrel::cli
