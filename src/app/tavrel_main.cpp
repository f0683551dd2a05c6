// tavrel: the desktop application. Options: --language FILE (a language file of the program
// folder that overrides the one the settings name); --startup-time (prints the time to a ready
// main window and leaves without writing anything); a project file (".sel") to open at start.
#include "core/folders.h"
#include "core/vector_state.h"
#include "ui/application.h"

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

// Every event starts its handlers with clean vector registers (see ClearUpperVectorState).
class TavrelApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        tavrel::ClearUpperVectorState();
        return QApplication::notify(receiver, event);
    }
};

}  // namespace

int main(int argc, char** argv) {
    tavrel::ui::LaunchOptions options;
    tavrel::setExecutablePath(argc > 0 ? argv[0] : "");
    TavrelApplication application(argc, argv);
    QApplication::setApplicationVersion("7.14");
    std::setlocale(LC_NUMERIC, "C");

    const QStringList arguments = QApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--language" && i + 1 < arguments.size()) {
            options.language = arguments[++i].toStdString();
        } else if (arguments[i].startsWith("--language=")) {
            options.language = arguments[i].mid(11).toStdString();
        } else if (arguments[i] == "--startup-time") {
            options.reportStartup = true;
        } else if (!arguments[i].startsWith("-") && !options.project) {
            options.project = arguments[i].toStdString();
        } else {
            std::fprintf(stderr, "usage: tavrel [--language FILE.lng] [--startup-time] [PROJECT.sel]\n");
            return 2;
        }
    }
    return tavrel::ui::RunTavrel(options);
}
