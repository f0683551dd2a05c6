// The launch of the desktop application: folders, sample projects, the product catalogue behind
// a splash window, the settings file or the first-run dialog, the user heat pumps, the language,
// and the main window. Closing writes the settings (the main window does that).
#pragma once

#include <QMainWindow>  // qt_services.h needs QWidget whole

#include "ui/qt_services.h"

#include <chrono>
#include <optional>
#include <string>

namespace tavrel::db {
class TdataStore;
}

namespace tavrel::ui {

// The application's name, which is also the class of its windows on X11 (WM_CLASS), so the
// desktop entry names it as its StartupWMClass.
inline constexpr const char* kApplicationName = "Tavrel 7";

// The database error shown when the catalogue of a program folder cannot be used (the program
// then closes without writing its settings); nothing when it can be used.
std::optional<std::string> CatalogueLoadError(const db::TdataStore& store, const std::string& programFolder);

struct LaunchOptions {
    std::optional<std::string> language;  // a language file that overrides the settings' choice
    // Prints the time from `started` to a ready main window and leaves at once, writing nothing
    // (without a settings file it takes the first run's refrigeration choice without asking).
    bool reportStartup = false;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    // A file named on the command line: a project to open once the main window is shown, or a
    // user heat-pump file (".zpt") to use in place of the one the settings name.
    std::optional<std::string> project;
    std::optional<std::string> heatPumpFile;
};

// The desktop services of a launch: a project named on the command line is opened through the
// main window's own "Open Project" entry, its open dialog answered by the name, so the project
// loads, and fails with its errors, exactly as one chosen from the menu.
class LaunchServices : public QtServices {
public:
    using QtServices::QtServices;
    void openProject(QMainWindow& window, const std::string& path);
    std::optional<std::string> openProjectPath(const std::string& folder) override;

private:
    std::optional<std::string> named_;
};

// Runs the application until the main window closes; returns the exit code. Needs a
// QApplication.
int RunTavrel(const LaunchOptions& options);

}  // namespace tavrel::ui
