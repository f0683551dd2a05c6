// The launch of the desktop application: folders, sample projects, the product catalogue behind
// a splash window, the settings file or the first-run dialog, the user heat pumps, the language,
// and the main window. Closing writes the settings (the main window does that).
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace tavrel::db {
class TdataStore;
}

namespace tavrel::ui {

// The database error shown when the catalogue of a program folder cannot be used (the program
// then closes without writing its settings); nothing when it can be used.
std::optional<std::string> CatalogueLoadError(const db::TdataStore& store, const std::string& programFolder);

struct LaunchOptions {
    std::optional<std::string> language;  // a language file that overrides the settings' choice
    std::optional<std::string> project;   // a project file opened once the window shows
    // Prints the time from `started` to a ready main window and leaves at once, writing nothing
    // (without a settings file it takes the first run's refrigeration choice without asking).
    bool reportStartup = false;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// Runs the application until the main window closes; returns the exit code. Needs a
// QApplication.
int RunTavrel(const LaunchOptions& options);

}  // namespace tavrel::ui
