// The TEWI options that `tewi` and `running-cost` share, and the JSON and text of a result.
#pragma once

#include "studies/tewi.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <string>

namespace tavrel::cli {

struct TewiOptions {
    std::string charge, leakage, lifetime, recovery, emissionFactor, basis;
};
// --charge, --leakage, --lifetime, --recovery, --emission-factor, --gwp-basis.
void addTewiOptions(CLI::App& command, TewiOptions& options);
// True when any TEWI option was given.
bool anyTewiOption(const TewiOptions& options);
// The input from the options (the refrigerant and energy left to the caller); a number that
// cannot be read or a missing option is a CliError. Ranges are checked by CheckTewiInput.
TewiInput readTewiInput(const TewiOptions& options);

nlohmann::ordered_json tewiJson(const TewiInput& in, const TewiResult& r);
// One line per figure: "TEWI 411570 kg CO2e", "  direct …", "  indirect …", the charge's CO2e.
void printTewi(const nlohmann::ordered_json& doc, const std::string& indent = "");

}  // namespace tavrel::cli
