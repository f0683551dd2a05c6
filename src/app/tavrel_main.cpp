// tavrel: the desktop application. Options: --language FILE (a language file of the program
// folder that overrides the one the settings name).
#include "core/folders.h"
#include "ui/application.h"

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    tavrel::setExecutablePath(argc > 0 ? argv[0] : "");
    QApplication application(argc, argv);
    QApplication::setApplicationVersion("7.14");
    std::setlocale(LC_NUMERIC, "C");

    tavrel::ui::LaunchOptions options;
    const QStringList arguments = QApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--language" && i + 1 < arguments.size()) {
            options.language = arguments[++i].toStdString();
        } else if (arguments[i].startsWith("--language=")) {
            options.language = arguments[i].mid(11).toStdString();
        } else {
            std::fprintf(stderr, "usage: tavrel [--language FILE.lng]\n");
            return 2;
        }
    }
    return tavrel::ui::RunTavrel(options);
}
