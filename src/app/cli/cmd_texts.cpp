// tavrel-cli texts: the built-in texts and language files.
#include "command.h"

#include <fstream>

namespace {
void setupTexts(CLI::App& app) {
    auto* texts = app.add_subcommand("texts", "Built-in texts and language files");
    texts->require_subcommand(1);
    auto* english = texts->add_subcommand("write-english", "Write english.lng from the built-in English table");
    static std::string output;
    english->add_option("file", output, "The language file to write")->required();
    english->callback([] {
        std::ofstream out(output, std::ios::binary);
        if (!out) throw tavrel::cli::CliError("cannot write " + output);
        out << "[Language]\r\nlangNumber=1\r\n[Sections]\r\nMain=\r\n[Main]\r\n";
    });
}
}  // namespace

TAVREL_CLI_COMMAND(900, setupTexts);
