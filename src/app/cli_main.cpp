// tavrel-cli: rating, selection and catalogue tools without the desktop application.
#include "cli/command.h"
#include "core/version.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <iostream>
#include <vector>

namespace tavrel::cli {

namespace {
struct Registered {
    int order;
    CommandSetup setup;
};
std::vector<Registered>& registry() {
    static std::vector<Registered> commands;
    return commands;
}
}  // namespace

GlobalOptions& globals() {
    static GlobalOptions options;
    return options;
}

int registerCommand(int order, CommandSetup setup) {
    registry().push_back({order, std::move(setup)});
    return order;
}

void printJson(const nlohmann::json& doc) { std::cout << doc.dump(2) << '\n'; }

}  // namespace tavrel::cli

int main(int argc, char** argv) {
    using namespace tavrel::cli;
    std::setlocale(LC_ALL, "C");
    CLI::App app{"tavrel-cli: rate and select compressors, condensing units, heat pumps and valves"};
    app.name("tavrel-cli");
    app.set_version_flag("--version", std::string("tavrel-cli ") + tavrel::ProgramVersionFull());
    app.add_flag("--json", globals().json, "Write the result as one JSON document");
    app.require_subcommand(1);
    app.fallthrough();

    auto commands = registry();
    std::stable_sort(commands.begin(), commands.end(),
                     [](const Registered& a, const Registered& b) { return a.order < b.order; });
    for (auto& command : commands) command.setup(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "tavrel-cli: " << e.what() << " (see tavrel-cli --help)\n";
        return 2;
    } catch (const CliError& e) {
        std::cerr << "tavrel-cli: " << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "tavrel-cli: internal error: " << e.what() << '\n';
        return 3;
    }
    return 0;
}
