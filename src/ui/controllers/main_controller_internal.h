// What the main controller's files share: the tabs, the maker's addresses and small helpers.
#pragma once

#include "core/translation.h"
#include "core/units.h"
#include "ui/controllers/family_lists.h"

#include <string>
#include <string_view>

namespace tavrel::ui::main_detail {

// kTabCount sizes kTabs and bounds the index check in onResultTab; the three named tab indices are
// positions in kTabs.
constexpr int kTabCount = 10;
constexpr int kTabTable = 1, kTabEnvelope = 2, kTabDrawing = 3;

// Each tab has a name and a key. Four entries differ between the two (for example "tabOutput" with
// key "tabExport"); the other six use the same text for both.
struct TabDefinition {
    const char* name;
    const char* key;
};
constexpr TabDefinition kTabs[kTabCount] = {
    {"tabSummary", "tabSummary"}, {"tabTable", "tabTable"},     {"tabEnvelope", "tabEnvelope"},
    {"tabDrawing", "tabDrawing"}, {"tabCompare", "tabCompare"}, {"tabOutput", "tabExport"},
    {"tabTech", "tabTechData"},   {"tabAccess", "tabAccess"},   {"tabMotorcode", "tabMotorCode"},
    {"tabNotes", "tabTechNotes"},
};

// The text of a key: the language file, the built-in English, else the given default.
inline std::string textOr(std::string_view key, std::string_view fallback) {
    // Only a missing entry falls through to the next source, so a loaded text wins over the
    // built-in English.
    if (auto loaded = LookupLoaded(key)) return *loaded;
    if (auto builtIn = BuiltInEnglish(key)) return std::string(*builtIn);
    return std::string(fallback);
}

inline std::string labelWithUnit(const std::string& caption, int kind, int unitSystem) {
    const std::string unit = UnitLabel(kind, unitSystem);
    // An empty unit label gives the caption alone, with no trailing space; otherwise one space
    // joins them, as in "Capacity" and "kW" giving "Capacity kW".
    return unit.empty() ? caption : caption + " " + unit;
}

// Both ends are inclusive: modeIn(m, 3, 6) holds for 3, 4, 5 and 6.
inline bool modeIn(int mode, int low, int high) { return mode >= low && mode <= high; }

// Kinds 9 and 41 show one decimal; every other kind shows two.
inline int decimalsOfKind(int kind) {
    switch (kind) {
    case 9:
    case 41:
        return 1;
    default:
        return 2;
    }
}

// The maker's addresses, opened with the system shell.
constexpr const char* kOnlineSelection = "https://select.tavrel.example/";
constexpr const char* kWebSite = "https://www.tavrel.example/";
constexpr const char* kDownloads = "https://www.tavrel.example/downloads/";
constexpr const char* kDrawingCollection = "https://www.tavrel.example/downloads/drawings/";
// openOnline appends a drawing's file name to this address, so its trailing slash is needed.
constexpr const char* kDrawings3D = "https://www.tavrel.example/drawings/3d/";

// Gives a set with only the item's family, or an empty set when the item has no family or its
// number is 256 or more.
inline FamilySet single(const FamilyItem& item) {
    FamilySet set;
    if (item.family && item.family->number < 256) set.set(item.family->number);
    return set;
}

}  // namespace tavrel::ui::main_detail
