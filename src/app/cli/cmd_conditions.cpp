// tavrel-cli conditions: completes an operating point for a refrigerant and shows every field of
// the conditions record (SI) with the completion's result code.
//   tavrel-cli conditions --refrigerant R407C --evap -10 --cond 45 --rating-point mid
#include "command.h"
#include "condition_options.h"

#include "core/translation.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <iostream>

namespace {

namespace cli = tavrel::cli;
using tavrel::cli::CliError;

void run(const cli::ConditionOptions& o) {
    if (o.refrigerant.empty()) throw CliError("--refrigerant is required");
    const int productMode = cli::productModeOf(o);
    auto catalogue = cli::loadCatalogue(o);
    tavrel::db::RefrigerantEntry& refrigerant = cli::refrigerantNamed(*catalogue, o.refrigerant);
    tavrel::TConditions c = cli::readConditions(o, cli::presetContextFor(refrigerant, productMode));
    const int result = tavrel::Complete(c, refrigerant.properties.get());

    if (cli::globals().json) {
        nlohmann::ordered_json doc;
        doc["refrigerant"] = refrigerant.name;
        doc["result"] = result;
        doc.update(cli::conditionsJson(c));
        cli::printOrderedJson(doc);
        return;
    }
    std::cout << "refrigerant  " << refrigerant.properties->DisplayName(c.ratingPoint) << '\n';
    const std::string& text = tavrel::StatusText(result);
    std::cout << "result       " << result << (text.empty() ? "" : "  " + text) << '\n';
    std::cout << cli::conditionsText(c);
}

void setupConditions(CLI::App& app) {
    static cli::ConditionOptions options;
    auto* cmd = app.add_subcommand("conditions", "Complete an operating point for a refrigerant and show the conditions record");
    cli::addConditionOptions(*cmd, options);
    cmd->footer("Condition values are °C, K and bar absolute.");
    cmd->callback([] { run(options); });
}

}  // namespace

TAVREL_CLI_COMMAND(150, setupConditions);
