// tavrel: the desktop application.
//
// For now the main window is a shell: its menus, pages and status bar show the texts of the
// language loaded at start (english.lng of the program folder, or another file named with
// --language), and the Preferences menu switches the language and the unit system.
#include "core/folders.h"
#include "core/translation.h"
#include "core/units.h"
#include "ui/translate_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

namespace {

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The parts of the shell window whose texts change with the language.
struct Shell {
    QMainWindow window;
    QTabWidget* pages = nullptr;
    std::vector<std::string> pageKeys;
    QLabel* notSelected = nullptr;
    QLabel* version = nullptr;
    QLabel* units = nullptr;
    QMenu* unitsMenu = nullptr;
    QMenu* languageMenu = nullptr;
    int unitSystem = tavrel::kUnitsSI;

    // The language routine: after every language load.
    void retranslate() {
        tavrel::TranslateMenu(window.menuBar());
        tavrel::TranslateWindow(&window);
        window.setWindowTitle(text(tavrel::GlobalText("strTavrel")));
        for (int i = 0; i < pages->count(); ++i) pages->setTabText(i, text(tavrel::GlobalText(pageKeys[i])));
        notSelected->setText(text(tavrel::GlobalText("strNotSelected")));
        version->setText(text(tavrel::GlobalText("strVersion")) + " " + QApplication::applicationVersion());
        showUnits();
    }

    // "Units: SI    Data subject to change", from the caption of the Units menu.
    void showUnits() {
        const char* name = unitSystem == tavrel::kUnitsImperial ? "strImperial" : unitSystem == tavrel::kUnitsKCal ? "strKCAl" : "strSI";
        std::string caption = tavrel::StripChar('&', unitsMenu->title().toStdString());
        units->setText(text(caption + ": " + tavrel::GlobalText(name) + "    " + tavrel::GlobalText("strDataChange")));
    }

    void loadLanguage(const std::string& name) {
        auto path = tavrel::resolveProgramFile(name);
        std::string error;
        if (!path) {
            tavrel::FreeLanguage();
            tavrel::LoadGlobalTexts();
            std::fprintf(stderr, "tavrel: language file %s not found in %s; showing the built-in English texts\n",
                         name.c_str(), tavrel::programFolder().c_str());
        } else if (!tavrel::LoadLanguage(*path, &error)) {
            std::fprintf(stderr, "tavrel: %s; showing the built-in English texts\n", error.c_str());
        }
        retranslate();
    }
};

QAction* addEntry(QMenu* menu, const char* name, const char* caption, bool enabled = false) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setEnabled(enabled);  // entries whose windows do not exist yet are disabled
    return action;
}

QMenu* addMenu(QMenuBar* bar, const char* name, const char* caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

void buildMenus(Shell& shell) {
    QMenuBar* bar = shell.window.menuBar();
    QMenu* file = addMenu(bar, "mnuFile", "&File");
    addEntry(file, "mnuFileNew", "&New Project");
    addEntry(file, "mnuFileLoad", "&Open Project...");
    addEntry(file, "mnuFileSave", "&Save Project");
    addEntry(file, "mnuFileSaveas", "Save Project &As...");
    file->addSeparator();
    QAction* exit = addEntry(file, "mnuFileExit", "E&xit", true);
    QObject::connect(exit, &QAction::triggered, &shell.window, &QMainWindow::close);

    QMenu* config = addMenu(bar, "mnuConfig", "&Preferences");
    shell.unitsMenu = config->addMenu("&Units");
    shell.unitsMenu->menuAction()->setObjectName("mnuConfigUnits");
    auto* unitGroup = new QActionGroup(&shell.window);
    const std::pair<const char*, int> systems[] = {
        {"mnuConfigUnitsSI", tavrel::kUnitsSI}, {"mnuConfigUnitsImperial", tavrel::kUnitsImperial}, {"mnuConfigUnitsKCal", tavrel::kUnitsKCal}};
    for (auto [name, system] : systems) {
        QAction* action = addEntry(shell.unitsMenu, name, name, true);
        action->setCheckable(true);
        action->setChecked(system == shell.unitSystem);
        unitGroup->addAction(action);
        QObject::connect(action, &QAction::triggered, &shell.window, [&shell, system = system] {
            shell.unitSystem = system;
            shell.showUnits();
        });
    }
    shell.languageMenu = config->addMenu("&Language");
    shell.languageMenu->menuAction()->setObjectName("mnuConfigLang");
    auto* languageGroup = new QActionGroup(&shell.window);
    const QStringList files = QDir(QString::fromStdString(tavrel::programFolder()))
                                  .entryList({"*.lng", "*.LNG"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : files) {
        QAction* action = shell.languageMenu->addAction(name);  // a file name is no key: never translated
        action->setCheckable(true);
        action->setChecked(name.compare(text(tavrel::CurrentLanguageFile()), Qt::CaseInsensitive) == 0);
        languageGroup->addAction(action);
        QObject::connect(action, &QAction::triggered, &shell.window, [&shell, name] { shell.loadLanguage(name.toStdString()); });
    }
    addEntry(config, "mnuConfigTables", "Performance &Tables...");
    addEntry(config, "mnuConfigUser", "&User Details...");

    QMenu* view = addMenu(bar, "mnuView", "&View");
    addEntry(view, "mnuViewProject", "&Project Details...");
    addEntry(view, "mnuViewRefProp", "&Refrigerant Properties...");

    QMenu* help = addMenu(bar, "mnuHelp", "&Help");
    addEntry(help, "mnuHelpHelp", "&Contents");
    addEntry(help, "mnuHelpAbout", "&About...");
    addEntry(help, "mnuDisclaimer", "Disclaimer");
}

void buildPages(Shell& shell) {
    shell.pages = new QTabWidget(&shell.window);
    shell.pages->setObjectName("pageControl");
    for (const char* key : {"tabSummary", "tabTable", "tabEnvelope", "tabDrawing", "tabTechData", "tabCompare", "tabExport"}) {
        auto* page = new QWidget(shell.pages);
        page->setObjectName(key);
        shell.pages->addTab(page, key);
        shell.pageKeys.emplace_back(key);
    }
    shell.notSelected = new QLabel(shell.pages->widget(0));
    shell.notSelected->setObjectName("lblNotSelected");
    shell.notSelected->move(16, 16);
    shell.notSelected->setMinimumWidth(400);
    shell.window.setCentralWidget(shell.pages);

    shell.version = new QLabel(&shell.window);
    shell.units = new QLabel(&shell.window);
    shell.window.statusBar()->addWidget(shell.version);
    shell.window.statusBar()->addWidget(shell.units, 1);
}

}  // namespace

int main(int argc, char** argv) {
    tavrel::setExecutablePath(argc > 0 ? argv[0] : "");
    QApplication application(argc, argv);
    QApplication::setApplicationName("tavrel");
    QApplication::setApplicationVersion("0.1");
    std::setlocale(LC_NUMERIC, "C");

    std::string language = "english.lng";
    const QStringList arguments = QApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--language" && i + 1 < arguments.size()) {
            language = arguments[++i].toStdString();
        } else if (arguments[i].startsWith("--language=")) {
            language = arguments[i].mid(11).toStdString();
        } else {
            std::fprintf(stderr, "usage: tavrel [--language FILE.lng]\n");
            return 2;
        }
    }

    Shell shell;
    shell.window.setObjectName("frmMain");
    shell.window.resize(1024, 720);
    buildMenus(shell);
    buildPages(shell);
    shell.loadLanguage(language);
    for (QAction* action : shell.languageMenu->actions())
        action->setChecked(action->text().compare(text(tavrel::CurrentLanguageFile()), Qt::CaseInsensitive) == 0);
    shell.window.show();
    return QApplication::exec();
}
