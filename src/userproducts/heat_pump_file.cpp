#include "userproducts/heat_pump_file.h"

#include "core/atomic_file.h"
#include "core/folders.h"
#include "core/translation.h"
#include "database/data_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tavrel::userproducts {

namespace {

namespace fs = std::filesystem;

std::string text(std::string_view key, std::string_view english) {
    std::string t = Translate(key);
    return t.empty() ? std::string(english) : t;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

// Two names of the same file.
bool sameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code ec;
    return exists(a) && exists(b) && fs::equivalent(a, b, ec);
}

}  // namespace

HeatPumpOpenResult OpenHeatPumpFile(db::TdataStore& store, const std::string& path, bool missingIsEmpty) {
    HeatPumpOpenResult result;
    std::optional<codec::Bytes> bytes;
    // Should the caller keep this file as its own, what it held is unknown: a save asks first.
    result.state.path = path;
    result.state.unread = 1;
    try {
        bytes = db::readWholeFile(path);
    } catch (const std::exception& e) {
        result.error = e.what();
        return result;
    }
    if (!bytes && !missingIsEmpty) {
        result.state.unread = 0;
        result.error = path + ": " + std::strerror(ENOENT);
        return result;
    }
    const db::DecodedHeatPumps decoded = db::DecodeHeatPumpFile(bytes ? codec::ByteView(*bytes) : codec::ByteView());
    if (decoded.records.empty() && !decoded.read.damaged.empty()) {
        // Not one heat pump could be read: this is no heat-pump file, or one beyond saving.
        result.error = path + ": not a heat-pump file (" + decoded.read.damaged.front() + ")";
        result.state.held = decoded.read.records + (decoded.read.droppedBytes > 0 ? 1 : 0);
        result.state.unread = decoded.read.damaged.size();
        result.state.damaged = decoded.read.damaged;
        return result;
    }
    result.state = {};
    const db::HeatPumpFileRead read = store.InstallHeatPumps(decoded);
    result.opened = true;
    result.state.path = bytes ? path : std::string();
    result.state.held = read.records + (read.droppedBytes > 0 ? 1 : 0);
    result.state.unread = read.unread();
    result.state.damaged = read.damaged;
    return result;
}

std::string StartupHeatPumpFile(const std::string& settingsFile, const std::string& userFolder,
                                const std::string& programFolder) {
    if (settingsFile.size() > 4 && exists(settingsFile)) return settingsFile;
    if (const std::string mine = userFolder + kHeatPumpFileName; exists(mine)) return mine;
    if (auto shipped = resolveFileIn(programFolder, kHeatPumpFileName)) return *shipped;
    return {};
}

bool InProgramFolder(const std::string& path, const std::string& programFolder) {
    if (path.empty() || programFolder.empty()) return false;
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    return fs::equivalent(folder, programFolder, ec) && !ec;
}

std::optional<std::string> SaveTarget(const HeatPumpFileState& state, const std::string& userFolder,
                                      const std::string& programFolder) {
    if (state.path.empty()) return std::nullopt;
    if (!InProgramFolder(state.path, programFolder)) return state.path;
    const std::string mine = userFolder + kHeatPumpFileName;
    if (exists(mine) && !sameFile(mine, state.path)) return std::nullopt;
    return mine;
}

std::optional<std::string> LossQuestion(const HeatPumpFileState& state, const std::string& path) {
    if (state.unread == 0 || !sameFile(state.path, path)) return std::nullopt;
    return path + "\n" + std::to_string(state.unread) + " " +
           text("strHPWouldLose", "heat pumps of this file could not be read and would not be written again.") + "\n" +
           text("strHPKeptBeside", "The file as it was is kept beside it as") + " " +
           fs::path(path + ".damaged").filename().string() + ".\n" + text("strHPSaveOthers", "Save the others?");
}

HeatPumpFileState SaveHeatPumpFile(db::TdataStore& store, const HeatPumpFileState& state, const std::string& path) {
    std::string error;
    if (state.unread > 0 && sameFile(state.path, path) && exists(path)) {
        // What could not be read stays on the disk, beside the new file.
        if (!copyFileAtomically(path, path + ".damaged", &error)) throw codec::FormatError(error);
    }
    store.SaveHeatPumpFile(path);
    HeatPumpFileState saved;
    saved.path = path;
    saved.held = store.heatPumps.size();
    return saved;
}

std::string DamagedRecordsText(const HeatPumpFileState& state) {
    if (state.damaged.empty()) return {};
    std::string out = state.path + "\n" + text("strHPNotRead", "These heat pumps could not be read and are left out:");
    for (const std::string& line : state.damaged) out += "\n  " + line;
    out += "\n" + text("strHPKeptOnSave", "The file is not changed; when it is saved, the file as it was is kept beside it as") +
           " " + fs::path(state.path + ".damaged").filename().string() + ".";
    return out;
}

}  // namespace tavrel::userproducts
