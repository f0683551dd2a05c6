// tavrel-cli catalogue: build, dump and synthesize the product database.
#include "command.h"

namespace {
void setupCatalogue(CLI::App& app) {
    auto* catalogue = app.add_subcommand("catalogue", "Build, dump and synthesize the product database");
    catalogue->require_subcommand(1);
    auto* build = catalogue->add_subcommand("build", "Write the binary product database from its JSON sources");
    static std::string source, output;
    build->add_option("source", source, "Folder of the JSON sources")->required();
    build->add_option("-o,--output", output, "Program folder to write")->required();
    build->callback([] {});
}
}  // namespace

TAVREL_CLI_COMMAND(500, setupCatalogue);
