// The sizes the user last gave the program's windows, kept in section "windows" of the settings
// file as "<window name>=<width>,<height>" (pixels). Read at start, written with the settings
// when the main window closes; a window not named there opens at the size its layout asks.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace tavrel {

class IniFile;

inline constexpr const char* kWindowSizesSection = "windows";

struct WindowSize {
    int width = 0, height = 0;
};

class WindowSizes {
public:
    // The size last kept for a window (names without regard to case); none when never kept.
    std::optional<WindowSize> find(const std::string& window) const;
    // Keeps a window's size; sizes below 50 pixels are not kept.
    void keep(const std::string& window, WindowSize size);
    void clear() { sizes_.clear(); }
    // Reads section "windows"; values that are not two whole numbers above 49 are passed over.
    void read(const IniFile& ini);
    // Writes every kept size into section "windows", leaving other keys of the section as they are.
    void write(IniFile& ini) const;

private:
    struct Kept {
        std::string name;  // as the window spells it
        WindowSize size;
    };
    std::map<std::string, Kept> sizes_;  // by lower-case window name
};

// The program's one set of window sizes.
WindowSizes& RememberedWindowSizes();

}  // namespace tavrel
