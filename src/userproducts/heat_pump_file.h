// The user's heat-pump file as a whole, the same for the window and the command line: where it
// lives (the user folder; the shipped sample of the program folder is only read), opening it
// without losing the list in hand, and saving it without dropping unseen what could not be read.
#pragma once

#include "database/data_store.h"

#include <optional>
#include <string>
#include <vector>

namespace tavrel::userproducts {

inline constexpr const char* kHeatPumpFileName = "hpump7.ZPT";

// The file a list came from and what of it could not be read.
struct HeatPumpFileState {
    std::string path;                  // empty: no file (an empty list)
    std::size_t held = 0;              // heat-pump records the file held, a cut-short one included
    std::size_t unread = 0;            // of them, not listed (damaged, cut short, no compressor)
    std::vector<std::string> damaged;  // one line per damaged or cut-short record
};

// What opening a heat-pump file gave.
struct HeatPumpOpenResult {
    bool opened = false;  // false: the list and its file were left as they were
    std::string error;    // why not opened
    // Opened: the file the list now comes from. Not opened: the file as a save would find it
    // (nothing of it listed, so a save to it asks first and keeps it as ".damaged").
    HeatPumpFileState state;
};

// Reads a heat-pump file into the catalogue's list. A file that cannot be read, or that holds
// bytes of which not one heat pump can be read, leaves the list as it was (opened false). A
// missing file gives an empty list only with `missingIsEmpty`.
HeatPumpOpenResult OpenHeatPumpFile(db::TdataStore& store, const std::string& path, bool missingIsEmpty);

// The file read at start-up: the settings' file (when named and present), else the user folder's
// "hpump7.ZPT", else the shipped sample of the program folder. Empty when there is none.
std::string StartupHeatPumpFile(const std::string& settingsFile, const std::string& userFolder,
                                const std::string& programFolder);

// True when `path` lies in the program folder, which is only read.
bool InProgramFolder(const std::string& path, const std::string& programFolder);

// Where "Save" writes a list that came from `state.path`: the same file, or the user folder's
// "hpump7.ZPT" for a file of the program folder (the shipped sample is copied on its first save).
// Nothing when that user file already exists and is another file: the user then chooses a name.
std::optional<std::string> SaveTarget(const HeatPumpFileState& state, const std::string& userFolder,
                                      const std::string& programFolder);

// The question to ask before a save to `path` would write fewer heat pumps than its file held
// because some could not be read; nothing when no question is needed.
std::optional<std::string> LossQuestion(const HeatPumpFileState& state, const std::string& path);

// Writes the list to `path`. When the list came from this file and some of its records could not
// be read, the file as it was is first kept beside it as "<path>.damaged". Throws
// codec::FormatError with the system's reason when anything fails; the old file then stays.
// Returns the new state (the file now holds exactly the list).
HeatPumpFileState SaveHeatPumpFile(db::TdataStore& store, const HeatPumpFileState& state, const std::string& path);

// One message for the window or the terminal: what of the file could not be read.
std::string DamagedRecordsText(const HeatPumpFileState& state);

}  // namespace tavrel::userproducts
