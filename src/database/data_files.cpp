// The file kinds of the product database and of the user's files, and where their bytes come from.
#include "database/data_files.h"

#include "core/folders.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel::db {

const FileFormat<HeaderRecord> kHeaderFile{"header5.ZPT", headerLayout, FirstRecord::Control, 39, false};
const FileFormat<EnvTypeRecord> kEnvTypeFile{"envtype5.ZPT", envTypeLayout, FirstRecord::Control, 31, false};
const FileFormat<TecHeadRecord> kTecHeadFile{"header25.ZPT", tecHeadLayout, FirstRecord::Skipped};
const FileFormat<MotorCodeRecord> kMotorCodeFile{"motcod5.ZPT", motorCodeLayout, FirstRecord::Control, 66, false};
const FileFormat<CompressorRecord> kCompressorFile{"comp5.ZPT", compressorLayout, FirstRecord::Control, 62, false};
const FileFormat<UnitRecord> kUnitFile{"cond5.ZPT", unitLayout, FirstRecord::Control, 52, false};
const FileFormat<TechRecord> kCompTechFile{"comptech5.ZPT", techLayout, FirstRecord::Control, 39, false};
const FileFormat<TechRecord> kUnitTechFile{"condtech5.ZPT", techLayout, FirstRecord::Control, 39, false};
const FileFormat<AccessoryRecord> kAccessoryFile{"access5.ZPT", accessoryLayout, FirstRecord::None};
const FileFormat<CrateRecord> kCrateFile{"CRATE5.ZPT", crateLayout, FirstRecord::Control, 4, true};
const FileFormat<EnvPointRecord> kEnvPointFile{"ENVDATA5.ZPT", envPointLayout, FirstRecord::Control, 5, false};
const FileFormat<CapControlRecord> kCapControlFile{"rpmData.ZPT", capControlLayout, FirstRecord::None};
const FileFormat<DrawingRecord> kDrawingFile{"draw6.ZPT", drawingLayout, FirstRecord::Skipped};
const FileFormat<ValveRowRecord> kValveRowFile{"verdkorr5.ZPT", valveRowLayout, FirstRecord::Control, 5, false};
const FileFormat<ValveRecord> kValveFile{"verdmod.ZPT", valveLayout, FirstRecord::Control, 58, false};
const FileFormat<ValveTechRecord> kValveTechFile{"verdtech.ZPT", valveTechLayout, FirstRecord::Control, 64, false};
const FileFormat<HeatPumpRecord> kHeatPumpFile{"hpump7.ZPT", heatPumpLayout, FirstRecord::Control, 53, false};
const FileFormat<CustomTableRecord> kCustomTableFile{"table.dat", customTableLayout, FirstRecord::None};
const FileFormat<PlaceRecord> kPlaceFile{"daynight.dat", placeLayout, FirstRecord::None};

double controlDate(std::string_view fileName, codec::ByteView first, std::size_t offset, bool isDouble) {
    double date;
    try {
        date = isDouble ? codec::load<double>(first, offset) : codec::load<float>(first, offset);
    } catch (const codec::FormatError& e) {
        throw codec::FormatError(std::string(fileName) + ": control record: " + e.what());
    }
    if (!std::isfinite(date))
        throw codec::FormatError(std::string(fileName) + ": control record: the catalogue date is not a finite number");
    return date;
}

codec::Bytes makeControlRecord(std::size_t recordSize, std::size_t offset, bool isDouble, double date) {
    codec::Bytes out(recordSize, 0);
    if (isDouble)
        codec::store<double>(out, offset, date);
    else
        codec::store<float>(out, offset, static_cast<float>(date));
    return out;
}

codec::Bytes makeHeaderControl(std::string_view name, float date) {
    HeaderRecord control;
    control.number = kFormatVersion;
    control.name = std::string(name);
    control.value = date;
    return headerLayout().encode(control);
}

// ---- sources -------------------------------------------------------------------------------------

std::optional<codec::Bytes> readWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw codec::FormatError(path + ": cannot be opened: " + std::strerror(errno));
    }
    auto failed = [&](const char* what) {
        const std::string reason = std::strerror(errno);
        ::close(fd);
        return codec::FormatError(path + ": " + what + ": " + reason);
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw failed("cannot be read");
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        throw failed("cannot be read");
    }
    codec::Bytes bytes;
    if (S_ISREG(st.st_mode)) bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw failed("cannot be read");
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

std::optional<codec::Bytes> FolderSource::read(std::string_view fileName) const {
    auto path = resolveFileIn(folder_, fileName);
    if (!path) return std::nullopt;
    std::error_code ec;
    if (std::filesystem::is_directory(*path, ec)) throw codec::FormatError(*path + ": is a folder, not a file");
    return readWholeFile(*path);
}

namespace {
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

void MemorySource::put(std::string_view fileName, codec::Bytes bytes) { files_[lower(fileName)] = std::move(bytes); }
void MemorySource::erase(std::string_view fileName) { files_.erase(lower(fileName)); }
std::optional<codec::Bytes> MemorySource::read(std::string_view fileName) const {
    auto it = files_.find(lower(fileName));
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

// ---- checking a file by its kind -------------------------------------------------------------------

namespace {

template <class R>
FileCheck roundTrip(const FileFormat<R>& format, codec::ByteView bytes) {
    FileCheck check;
    check.fileName = format.fileName;
    check.bytes = bytes.size();
    try {
        auto file = parseFile(format, bytes);
        check.records = file.records.size();
        auto again = writeFile(format, file);
        check.exact = again.size() == bytes.size() && std::equal(again.begin(), again.end(), bytes.begin());
    } catch (const codec::FormatError& e) {
        check.error = e.what();
    }
    return check;
}

struct Kind {
    const char* name;
    std::function<FileCheck(codec::ByteView)> check;
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = [] {
        std::vector<Kind> k;
        auto add = [&k](const auto& format) {
            k.push_back({format.fileName, [&format](codec::ByteView b) { return roundTrip(format, b); }});
        };
        add(kHeaderFile);
        add(kEnvTypeFile);
        add(kTecHeadFile);
        add(kMotorCodeFile);
        add(kCompressorFile);
        add(kUnitFile);
        add(kCompTechFile);
        add(kUnitTechFile);
        add(kAccessoryFile);
        add(kCrateFile);
        add(kEnvPointFile);
        add(kCapControlFile);
        add(kDrawingFile);
        add(kValveRowFile);
        add(kValveFile);
        add(kValveTechFile);
        add(kHeatPumpFile);
        add(kCustomTableFile);
        add(kPlaceFile);
        return k;
    }();
    return all;
}

}  // namespace

std::vector<std::string> knownFileNames() {
    std::vector<std::string> names;
    for (const auto& k : kinds()) names.emplace_back(k.name);
    return names;
}

std::optional<FileCheck> checkFile(std::string_view fileName, codec::ByteView bytes) {
    for (const auto& k : kinds())
        if (lower(k.name) == lower(fileName)) return k.check(bytes);
    return std::nullopt;
}

}  // namespace tavrel::db
