// The SCOP study's result as JSON (tavrel-cli scop --json): SCOPon, the direct-heating share, the
// design load, the bivalent temperature, the operating limit, the test points and the bins.
#pragma once

#include "studies/scop.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tavrel {

// `model` names the heat pump (left out when empty: declared points).
nlohmann::ordered_json ScopResultJson(const ScopInput& input, const ScopResult& result, const std::string& model);

}  // namespace tavrel
