// tavrel-cli texts: the built-in texts and language files.
#include "command.h"

#include "core/ini_file.h"
#include "core/translation.h"

#include <iostream>

namespace {
void setupTexts(CLI::App& app) {
    auto* texts = app.add_subcommand("texts", "Built-in texts and language files");
    texts->require_subcommand(1);
    auto* english = texts->add_subcommand("write-english", "Write english.lng from the built-in English table");
    static std::string output;
    english->add_option("file", output, "The language file to write")->required();
    english->callback([] {
        std::string error;
        if (!tavrel::writeFileAtomically(output, tavrel::EnglishLanguageFileBytes(), &error))
            throw tavrel::cli::CliError(error);
        const auto count = tavrel::BuiltInEnglishTexts().size();
        if (tavrel::cli::globals().json)
            tavrel::cli::printJson({{"file", output}, {"texts", count}});
        else
            std::cout << "wrote " << count << " texts to " << output << '\n';
    });
}
}  // namespace

TAVREL_CLI_COMMAND(900, setupTexts);
