// The chiller study as JSON: the input file of `tavrel-cli iplv` (compressors by name over a
// catalogue, the study's fields), the result document, and an example input to start from.
#pragma once

#include "studies/iplv.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tavrel {

class ModelCatalogue;

// An input read from JSON: the study input, or why it cannot be (`error`, one line).
struct IplvJsonInput {
    IplvInput input;
    std::string error;
};
IplvJsonInput IplvInputFromJson(const nlohmann::json& doc, const ModelCatalogue& catalogue);

// The result: weights, the four points, the weighted result and the 19 rows, with the status,
// the label, the messages and the calculation log.
nlohmann::ordered_json IplvResultJson(const IplvResult& result);

// A complete input over the catalogue: two circuits of two of its first air-conditioning
// compressor (a compressor of the first refrigerant the approach table knows).
nlohmann::ordered_json IplvExampleJson(const ModelCatalogue& catalogue);

}  // namespace tavrel
