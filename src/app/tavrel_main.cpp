// tavrel: the desktop application. Options: --language FILE (a language file of the program
// folder that overrides the one the settings name); --startup-time (prints the time to a ready
// main window and leaves without writing anything); a FILE to open (a project, or a user
// heat-pump file). --help and --version answer without a display.
#include "core/folders.h"
#include "core/version.h"
#include "core/vector_state.h"
#include "ui/application.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <optional>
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

constexpr const char* kUsage = "Usage: tavrel [OPTION]... [FILE]\n";

void printHelp() {
    std::printf("%s", kUsage);
    std::printf(
        "Choose and rate compressors, condensing units, heat pumps and valves, and run seasonal\n"
        "and running-cost studies, in the Tavrel desktop window.\n"
        "\n"
        "FILE is a project (.sel) to open once the main window is ready, or a file of the user's\n"
        "own heat pumps (.zpt) to use for this and later runs.\n"
        "\n"
        "Options:\n"
        "  --language FILE.lng  use this language file of the program folder in place of the\n"
        "                       one the settings name\n"
        "  --startup-time       print the time taken to a ready main window and leave at once,\n"
        "                       writing no settings\n"
        "  -h, --help           print this help and leave\n"
        "  --version            print the version and leave\n"
        "\n"
        "Qt's own options (for example -platform NAME or -style NAME) are accepted too.\n"
        "\n"
        "Environment:\n"
        "  TAVREL_DATA       the program folder (default: ../share/tavrel beside the program)\n"
        "  TAVREL_USER_DIR   the user folder with the settings and projects\n"
        "                    (default: $XDG_DATA_HOME/tavrel, else ~/.local/share/tavrel)\n"
        "  TAVREL_DOCUMENTS  the documents folder (default: the desktop's documents folder)\n");
}

bool isHeatPumpFile(const QString& path) { return path.endsWith(".zpt", Qt::CaseInsensitive); }

// The application icon of every window: the renderings built into the program, else the
// desktop's icon theme.
QIcon applicationIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString file = QString(":/icon/%1.png").arg(size);
        if (QFileInfo::exists(file)) icon.addFile(file, QSize(size, size));
    }
    return icon.isNull() ? QIcon::fromTheme("org.tavrel.Tavrel") : icon;
}

}  // namespace

int main(int argc, char** argv) {
    // Help and version need no display, so they are answered before the window system starts.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printHelp();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tavrel %s\n", tavrel::ProgramVersionFull());
            return 0;
        }
    }

    tavrel::ui::LaunchOptions options;
    tavrel::setExecutablePath(argc > 0 ? argv[0] : "");
    TavrelApplication application(argc, argv);
    QApplication::setApplicationName(tavrel::ui::kApplicationName);
    QApplication::setApplicationVersion(tavrel::ProgramVersion());
    QGuiApplication::setDesktopFileName("org.tavrel.Tavrel");
    QApplication::setWindowIcon(applicationIcon());
    std::setlocale(LC_NUMERIC, "C");

    const QStringList arguments = QApplication::arguments();
    std::optional<QString> file;
    bool usageError = false;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--language" && i + 1 < arguments.size()) {
            options.language = arguments[++i].toStdString();
        } else if (arguments[i].startsWith("--language=")) {
            options.language = arguments[i].mid(11).toStdString();
        } else if (arguments[i] == "--startup-time") {
            options.reportStartup = true;
        } else if (arguments[i] == "--") {
            if (i + 2 == arguments.size() && !file)
                file = arguments[++i];
            else
                usageError = true;
            break;
        } else if (!arguments[i].startsWith("-") && !file) {
            file = arguments[i];
        } else {
            usageError = true;
        }
    }
    if (usageError) {
        std::fprintf(stderr, "%sTry 'tavrel --help' for more information.\n", kUsage);
        return 2;
    }
    if (file) {
        // Kept absolute, so that saving the project later finds it whatever the working folder.
        const std::string path = QFileInfo(*file).absoluteFilePath().toStdString();
        if (isHeatPumpFile(*file))
            options.heatPumpFile = path;
        else
            options.project = path;
    }
    return tavrel::ui::RunTavrel(options);
}
