// What `season` and `running-cost` share: their options, the case they read from them (product,
// place, conditions, loads, prices) and the JSON of a seasonal result.
#pragma once

#include "cmd_rate_products.h"

#include "studies/energy_prices.h"
#include "studies/running_cost.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tavrel::cli {

struct SeasonOptions {
    ConditionOptions conditions;
    std::string model;
    std::string capacity, place, nightLoad, above, minCond, dayPrice, nightPrice;
    std::string packCount, slave, slaveCount;
    std::string loading;
    CLI::Option* placeOption = nullptr;  // given, even as an empty text
};
void addSeasonOptions(CLI::App& command, SeasonOptions& options);

// The case as read: everything the calculation needs, owned here.
struct SeasonCase {
    std::unique_ptr<ProductSet> set;
    std::vector<Tplace> places;
    SeasonalInput input;
    StudySettings prices;
};
SeasonCase readSeasonCase(const SeasonOptions& options);

// The model of a name as the case reads it (for option B's other refrigerant).
TCModel* seasonModelNamed(const SeasonCase& c, const std::string& name, const ConditionOptions& options);

// Totals, bins and cost of a seasonal result; a result that failed (an error, or the capacity too
// low in a bin) has its status and why, and no figures (null). `minCondNote` goes with it as
// "minCondensingNote" when set.
nlohmann::ordered_json seasonalJson(const SeasonalInput& in, const SeasonalResult& r, double dayPrice, double nightPrice,
                                    const std::string& minCondNote = {});
// The bins of a result as an aligned table, and its totals.
void printSeasonal(const nlohmann::ordered_json& doc);

}  // namespace tavrel::cli
