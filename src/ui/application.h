// The launch of the desktop application: folders, sample projects, the product catalogue behind
// a splash window, the settings file or the first-run dialog, the user heat pumps, the language,
// and the main window. Closing writes the settings (the main window does that).
#pragma once

#include <optional>
#include <string>

namespace tavrel::ui {

struct LaunchOptions {
    std::optional<std::string> language;  // a language file that overrides the settings' choice
};

// Runs the application until the main window closes; returns the exit code. Needs a
// QApplication.
int RunTavrel(const LaunchOptions& options);

}  // namespace tavrel::ui
