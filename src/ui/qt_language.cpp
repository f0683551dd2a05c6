/*
 * Maps a language file's number to a Qt language code and swaps the application's qtbase
 * translation to match, keeping at most one such translator installed at a time.
 */
#include "ui/qt_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace tavrel::ui {

std::string QtLanguageCode(std::string_view languageNumber) {
    // The language files number their language by its telephone country code.
    struct Pair {
        std::string_view number;
        const char* code;
    };
    static constexpr Pair kCodes[] = {{"49", "de"}, {"33", "fr"}, {"39", "it"}, {"34", "es"}};
    for (const Pair& p : kCodes)
        if (p.number == languageNumber) return p.code;
    return {};
}

bool InstallQtTranslations(std::string_view languageNumber) {
    // Any translator installed earlier is removed first, so an English or failed load leaves Qt's
    // texts untranslated.
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const std::string code = QtLanguageCode(languageNumber);
    // Nothing is installed without a running QCoreApplication.
    if (code.empty() || QCoreApplication::instance() == nullptr) return false;
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // For "49", this loads the "de" qtbase translation from Qt's translations folder. If it cannot
    // be loaded, the translator is discarded and false is returned.
    if (!translator->load(QLocale(QString::fromStdString(code)), "qtbase", "_", folder)) return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

}  // namespace tavrel::ui
