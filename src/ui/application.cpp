#include "ui/application.h"
#include "userproducts/custom_families.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "core/ini_text.h"
#include "core/settings.h"
#include "core/translation.h"
#include "core/vector_state.h"
#include "core/window_sizes.h"
#include "database/data_store.h"
#include "engine/model_catalogue.h"
#include "ui/controllers/main_controller.h"
#include "ui/controllers/model_pool.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/qt_services.h"
#include "ui/study_reports.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QSplashScreen>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

namespace tavrel::ui {

namespace {

QPixmap splashPicture() {
    if (auto about = resolveProgramFile("about.bmp")) {
        QPixmap picture(QString::fromStdString(*about));
        if (!picture.isNull()) return picture;
    }
    QPixmap picture(460, 220);
    picture.fill(QColor(24, 64, 112));
    QPainter p(&picture);
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPointSize(26);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, 40, 460, 60), Qt::AlignCenter, "Vostrand Tavrel 7");
    QFont small = p.font();
    small.setPointSize(11);
    small.setBold(false);
    p.setFont(small);
    p.drawText(QRect(0, 120, 460, 30), Qt::AlignCenter, QString::fromStdString(Translate("strSplashProducts")));
    p.drawText(QRect(0, 170, 460, 30), Qt::AlignCenter, QString::fromStdString(Translate("strSplashLoading")));
    return picture;
}

// Loads the user heat pumps: the file of the settings, else the user folder's, else the shipped
// sample of the program folder. Damaged records are left out one by one; what they were is said
// in the window once it shows.
userproducts::HeatPumpFileState loadHeatPumps(db::TdataStore& store, const AppSettings& settings, std::string& message) {
    const std::string path = userproducts::StartupHeatPumpFile(settings.hpFile, userFolder(), programFolder());
    if (path.empty()) return {};
    userproducts::HeatPumpOpenResult opened = userproducts::OpenHeatPumpFile(store, path, true);
    if (!opened.opened) {
        // No heat pumps are listed; the file stays, and a save to it asks first.
        message = opened.state.damaged.empty() ? opened.error : userproducts::DamagedRecordsText(opened.state);
        std::fprintf(stderr, "tavrel: %s\n", opened.error.c_str());
        return opened.state;
    }
    if (!opened.state.damaged.empty()) message = userproducts::DamagedRecordsText(opened.state);
    return opened.state;
}

// Loads a heat-pump file named on the command line, which then becomes the settings' file;
// when it cannot be read the settings' file is loaded instead and `message` says why.
userproducts::HeatPumpFileState loadNamedHeatPumps(db::TdataStore& store, AppSettings& settings, const std::string& path,
                                                   std::string& message) {
    userproducts::HeatPumpOpenResult opened;
    if (!QFileInfo(QString::fromStdString(path)).isFile())
        opened.error = path + ": no such file";
    else
        opened = userproducts::OpenHeatPumpFile(store, path, false);
    if (opened.opened) {
        settings.hpFile = path;
        if (!opened.state.damaged.empty()) message = userproducts::DamagedRecordsText(opened.state);
        return opened.state;
    }
    std::string ignored;
    userproducts::HeatPumpFileState state = loadHeatPumps(store, settings, ignored);
    message = Translate("strHPFileUnread");
    if (auto at = message.find("%s"); at != std::string::npos) message.replace(at, 2, path);
    message += " (" + opened.error + ")";
    std::fprintf(stderr, "tavrel: %s\n", message.c_str());
    return state;
}

}  // namespace

void LaunchServices::openProject(QMainWindow& window, const std::string& path) {
    auto* open = window.findChild<QAction*>("mnuFileLoad");
    if (!open) return;
    named_ = path;
    open->trigger();
    named_.reset();
}

std::optional<std::string> LaunchServices::openProjectPath(const std::string& folder) {
    if (named_) return std::exchange(named_, std::nullopt);
    return QtServices::openProjectPath(folder);
}

std::optional<std::string> CatalogueLoadError(const db::TdataStore& store, const std::string& program) {
    if (store.usable()) return std::nullopt;
    std::string text = Translate("strDBOpen") + ": " + Translate("strDBNotLoaded");
    if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, program);
    for (const std::string& error : store.errors()) text += "\n" + error;
    return text;
}

int RunTavrel(const LaunchOptions& options) {
    QApplication::setApplicationName(kApplicationName);
    const std::string program = programFolder();
    const std::string user = userFolder();
    const std::string settingsPath = user + kSettingsFileName;
    IniFile ini;
    // A file that cannot be read as settings is kept beside as ".damaged"; the program then
    // starts as on its first run and says so.
    const SettingsFileOpen opened = OpenSettingsFile(settingsPath, ini);
    const bool haveSettings = opened.usable;
    if (!opened.message.empty()) std::fprintf(stderr, "tavrel: %s\n", opened.message.c_str());

    // The splash window and the messages about damaged files come before the main window: they
    // speak the language the settings (or the command line) name.
    if (options.language)
        LoadProgramLanguage(*options.language);
    else if (haveSettings)
        LoadProgramLanguage(ReadIniText(ini, "DEFAULTS", "language", "english.lng", 255));

    QSplashScreen splash(splashPicture());
    splash.show();
    QApplication::processEvents();
    CopySampleProjects(program, user);

    auto store = std::make_unique<db::TdataStore>();
    ClearUpperVectorState();  // the splash window was just painted
    store->load(program, haveSettings ? &ini : nullptr, EngineLoadOptions());
    if (auto error = CatalogueLoadError(*store, program)) {
        // Nothing is asked and nothing is written when the catalogue cannot be used.
        splash.close();
        QMessageBox::critical(nullptr, "Tavrel", QString::fromStdString(*error));
        return 1;
    }
    // Custom families the settings name but that cannot be used any more are left out; say so.
    if (haveSettings && !options.reportStartup) {
        const std::vector<std::string> skipped = userproducts::CheckUserFamilies(ini, *store);
        if (!skipped.empty()) {
            std::string text = Translate("strUserFamiliesSkipped");
            for (const std::string& line : skipped) text += "\n" + line;
            splash.hide();
            QMessageBox::warning(nullptr, "Tavrel", QString::fromStdString(text));
            splash.show();
        }
    }

    AppSettings settings;
    if (haveSettings) {
        ReadWindowKeys(ini, settings);
        ReadSettings(ini, settings);
        ReadModelKeys(ini, settings);
        RememberedWindowSizes().read(ini);
    } else {
        FirstRunChoice choice;
        if (options.reportStartup) {
            // Measuring asks nothing: refrigeration, as most users choose.
            choice.application = FirstRunChoice::Application::Refrigeration;
        } else {
            splash.hide();
            if (!opened.message.empty()) QMessageBox::warning(nullptr, "Tavrel", QString::fromStdString(opened.message));
            TfrmFirstRun dialog(TfrmFirstRun::languageNames(), TfrmFirstRun::helpNames());
            if (dialog.exec() != QDialog::Accepted) return 0;  // nothing chosen, nothing written
            choice = dialog.choice();
            // What is asked from here on speaks the chosen language.
            if (!options.language && !choice.language.empty()) LoadProgramLanguage(choice.language + ".LNG");
        }
        std::vector<FamilyRef> families;
        for (const auto& f : store->families) families.push_back({f->kind, f->number, f->range()});
        const bool helpExists = !choice.help.empty() && resolveProgramFile("help/" + choice.help + "/index.html").has_value();
        settings = FirstRunSettings(choice, families, helpExists);
        splash.show();
        QApplication::processEvents();
    }
    std::string heatPumpMessage;
    const userproducts::HeatPumpFileState heatPumpFile =
        options.heatPumpFile ? loadNamedHeatPumps(*store, settings, *options.heatPumpFile, heatPumpMessage)
                             : loadHeatPumps(*store, settings, heatPumpMessage);
    ApplyLanguage(options.language.value_or(settings.language), *store);
    if (options.language) settings.language = *options.language;

    ClearUpperVectorState();
    ModelPool pool(*store);
    std::unique_ptr<MainController> controller;
    LaunchServices services(nullptr, [&controller] { return controller ? controller->settings().help : std::string(); });
    controller = std::make_unique<MainController>(*store, pool, services, settings);
    controller->setHeatPumpFile(heatPumpFile);
    if (haveSettings) controller->compareList().LoadLayout(ini);  // the Selection List's columns
    TfrmActivity window(*controller, *store, settingsPath);
    ConnectStudyReports(*controller);
    services.setParent(&window);
    // Placed once shown: only then do the components have their final sizes (before it the
    // layout still counts components that the first refresh hid).
    window.show();
    window.applyPlacement(settings.window);
    splash.finish(&window);
    if (!heatPumpMessage.empty() && !options.reportStartup) services.showError(heatPumpMessage);
    // Settings that named what the catalogue does not hold: what the window started on instead.
    if (!controller->startupNotes().empty()) {
        std::string notes;
        for (const std::string& note : controller->startupNotes()) notes += (notes.empty() ? "" : "\n") + note;
        std::fprintf(stderr, "tavrel: %s\n", notes.c_str());
        if (!options.reportStartup) services.showMessage(notes);
    }
    if (options.project) services.openProject(window, *options.project);
    if (options.reportStartup) {
        // Measured once the first events (and the first paint) of the shown window are done.
        QTimer::singleShot(0, [&options] {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - options.started);
            std::printf("start-up: %lld ms\n", static_cast<long long>(ms.count()));
            std::fflush(stdout);
            QApplication::exit(0);
        });
    }
    const int code = QApplication::exec();
    DisconnectStudyReports();
    return code;
}

}  // namespace tavrel::ui
