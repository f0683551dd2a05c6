// The subcommands of tavrel-cli register themselves here; main() builds the parser from them.
#pragma once

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>
#include <string>

namespace tavrel::cli {

// A failure the user caused (bad input, missing file): printed as one line, exit code 1.
struct CliError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Options shared by every subcommand.
struct GlobalOptions {
    bool json = false;  // --json: one JSON document on standard output
};
GlobalOptions& globals();

// Adds one subcommand to the parser; the subcommand's callback does the work.
using CommandSetup = std::function<void(CLI::App& app)>;
int registerCommand(int order, CommandSetup setup);

// Writes a JSON document to standard output, indented.
void printJson(const nlohmann::json& doc);

}  // namespace tavrel::cli

// Registers a subcommand; `order` sets its place in --help.
#define TAVREL_CLI_COMMAND(order, setupFunction) \
    static const int tavrel_cli_registered_##setupFunction = ::tavrel::cli::registerCommand(order, setupFunction)
