// Condensing units, heat pumps and valves on the command line: the catalogue with the engine's
// models of every product kind, results by value kind as `rate` shows them, and the rating of one
// unit (at --ambient), heat pump (at --water-out and --source) or valve.
#pragma once

#include "condition_options.h"

#include "engine/product_catalogue.h"
#include "engine/rating.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tavrel::cli {

// The catalogue of the program folder with its compressors, units, valves and the heat pumps of
// the program folder's heat-pump file.
struct ProductSet {
    std::unique_ptr<LoadedCatalogue> owned;  // when the set loaded the catalogue itself
    LoadedCatalogue* catalogue = nullptr;
    std::unique_ptr<ProductCatalogue> products;
    std::string heatPumpNote;  // why the heat-pump file was read only in part, or not at all
};
std::unique_ptr<ProductSet> loadProducts(const ConditionOptions& options);
// The same over a catalogue loaded already (its heat-pump list is replaced by the file's).
std::unique_ptr<ProductSet> productsOf(LoadedCatalogue& catalogue, const ConditionOptions& options);

// The model of a name: a compressor (for the refrigerant and supply of the options, when given),
// else a condensing unit, network unit, heat pump or valve; null when none has the name.
TCModel* findModel(const ProductSet& set, const std::string& name, const ConditionOptions& options);

// What kind of product a model is, as the command line names it: "compressor", "condensingUnit",
// "heatPump" or "valve".
std::string productKindOf(const TCModel& model);
// The product mode a model is rated in by default: 0 compressors (or --mode), 1 units, 7 and 8
// heat pumps (water and air source), the mode of the valve's kind.
int productModeFor(const TCModel& model, const ConditionOptions& options);

// --units: si, imperial or kcal.
int unitSystemNamed(const std::string& text);

// The value kinds a model's rating writes, in the order they are shown.
std::vector<int> resultKindsFor(const TCModel& model, int productMode);
// One result as `rate` shows it: value (SI), display, caption and unit.
nlohmann::json resultJson(int kind, double value, int unitSystem, int productMode, const TConditions& c);
// The results of a results vector keyed by value kind.
nlohmann::json resultsJson(const TCModel& model, const Results& results, int unitSystem, int productMode,
                           const TConditions& c);

// The control of a rating from --speed (a variable-speed model's speed, default its nominal
// speed) and --loading (a modulated model's modulation, default 100 %), noted in the conditions
// too; an option the model has no use for is an error. The model is not changed.
RatingControl controlFromOptions(const TCModel& model, const std::string& speed, const std::string& loading,
                                 TConditions& c);
// The same control set on the model itself (for the commands that rate the catalogue model).
void applySpeedAndLoading(TCModel& model, const std::string& speed, const std::string& loading, TConditions& c);
// The control a rating used, as `rate` and `table` show it.
nlohmann::json controlJson(const TCModel& model, const AppliedControl& control);

// The options of `rate` that apply to units, heat pumps and valves.
struct ProductRateOptions {
    std::string ambient;   // --ambient: air-on temperature of condensing units, °C
    std::string waterOut;  // --water-out: water outlet temperature of heat pumps, °C
    std::string source;    // --source: source inlet temperature of heat pumps, °C
    std::string capacity;  // --capacity: required capacity (solenoid valves), kW
};
void addProductRateOptions(CLI::App& command, ProductRateOptions& options);
// The conditions a unit, heat pump or valve is rated at: the condition options, with what the
// product does not take from them left out of what they require (not yet completed).
TConditions productConditions(TCModel& model, ConditionOptions options, const ProductRateOptions& product,
                              int productMode);

// Rates the unit, heat pump or valve of a name at the conditions of the options and prints the
// rating (JSON with --json). False, having printed nothing, when no unit, heat pump or valve has
// the name, or a compressor has it (the rate command rates compressors itself); then the options
// of this kind must not have been given (a one-line error otherwise).
bool rateProduct(LoadedCatalogue& catalogue, const std::string& model, const ConditionOptions& conditions,
                 const ProductRateOptions& product, const std::string& speed, const std::string& loading,
                 const std::string& units);

}  // namespace tavrel::cli
