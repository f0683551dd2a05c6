// Qt's own texts (the buttons of message boxes, the file and print dialogs) in the language of
// the loaded language file, from Qt's translations (qtbase_xx.qm).
#pragma once

#include <string>
#include <string_view>

namespace tavrel::ui {

// The Qt language code of a language number ("49" -> "de", "33" -> "fr", "39" -> "it",
// "34" -> "es"); empty for English ("01") and for numbers without Qt translations.
std::string QtLanguageCode(std::string_view languageNumber);

// Installs Qt's translations for the language of `languageNumber` in the running application,
// replacing those of a language before; English (or a language Qt has no file for) removes them.
// Returns whether a translation file was installed.
bool InstallQtTranslations(std::string_view languageNumber);

}  // namespace tavrel::ui
