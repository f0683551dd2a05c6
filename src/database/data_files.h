// Every binary file Tavrel touches: its name, its record kind, its first record, and the
// reader and writer built on the record's one layout. A file is read whole and checked
// before any record is used: a record cut short, a count out of range, a number that is not
// finite or text that is not valid gives a FormatError naming the file, the record and the field.
#pragma once

#include "core/record_codec.h"
#include "database/records.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::db {

// What the first record of a file is.
enum class FirstRecord {
    None,     // every record is a data record
    Control,  // the control record: it carries the catalogue date
    Skipped,  // read over
};

template <class R>
struct FileFormat {
    const char* fileName;
    const codec::Layout<R>& (*layout)();
    FirstRecord first;
    std::size_t dateOffset = 0;  // control record: where the catalogue date lies
    bool dateIsDouble = false;   // the date is a double (else a Single)
};

// The files of the product database.
extern const FileFormat<HeaderRecord> kHeaderFile;         // header5.ZPT
extern const FileFormat<EnvTypeRecord> kEnvTypeFile;       // envtype5.ZPT
extern const FileFormat<TecHeadRecord> kTecHeadFile;       // header25.ZPT
extern const FileFormat<MotorCodeRecord> kMotorCodeFile;   // motcod5.ZPT
extern const FileFormat<CompressorRecord> kCompressorFile;  // comp5.ZPT
extern const FileFormat<UnitRecord> kUnitFile;             // cond5.ZPT
extern const FileFormat<TechRecord> kCompTechFile;         // comptech5.ZPT
extern const FileFormat<TechRecord> kUnitTechFile;         // condtech5.ZPT
extern const FileFormat<AccessoryRecord> kAccessoryFile;   // access5.ZPT
extern const FileFormat<CrateRecord> kCrateFile;           // CRATE5.ZPT
extern const FileFormat<EnvPointRecord> kEnvPointFile;     // ENVDATA5.ZPT
extern const FileFormat<CapControlRecord> kCapControlFile;  // rpmData.ZPT
extern const FileFormat<DrawingRecord> kDrawingFile;       // draw6.ZPT
extern const FileFormat<ValveRowRecord> kValveRowFile;     // verdkorr5.ZPT
extern const FileFormat<ValveRecord> kValveFile;           // verdmod.ZPT
extern const FileFormat<ValveTechRecord> kValveTechFile;   // verdtech.ZPT
// The user's and the program's other files.
extern const FileFormat<HeatPumpRecord> kHeatPumpFile;        // hpump7.ZPT (the header is the first record)
extern const FileFormat<CustomTableRecord> kCustomTableFile;  // table.dat
extern const FileFormat<PlaceRecord> kPlaceFile;              // daynight.dat

// The contents of one file.
template <class R>
struct RecordFile {
    codec::Bytes first;  // the control or skipped first record as it is; empty for an empty file
    std::vector<R> records;
};

// Reads a whole file. Throws codec::FormatError.
template <class R>
RecordFile<R> parseFile(const FileFormat<R>& format, codec::ByteView bytes) {
    const auto& layout = format.layout();
    auto records = codec::splitRecords(bytes, layout.size(), format.fileName);
    RecordFile<R> file;
    std::size_t skip = 0;
    if (format.first != FirstRecord::None && !records.empty()) {
        file.first.assign(records[0].begin(), records[0].end());
        skip = 1;
    }
    std::vector<codec::ByteView> data(records.begin() + static_cast<std::ptrdiff_t>(skip), records.end());
    file.records = codec::decodeAll(layout, data, format.fileName, 1 + skip);
    return file;
}

// Writes a whole file: the first record as kept, then every record.
template <class R>
codec::Bytes writeFile(const FileFormat<R>& format, const RecordFile<R>& file) {
    const auto& layout = format.layout();
    codec::Bytes out;
    out.reserve((file.records.size() + 1) * layout.size());
    if (format.first != FirstRecord::None) {
        if (file.first.size() != layout.size())
            throw codec::FormatError(std::string(format.fileName) + ": the first record is missing or not one record long");
        out.insert(out.end(), file.first.begin(), file.first.end());
    }
    codec::Bytes record(layout.size());
    for (const auto& r : file.records) {
        layout.encode(r, record);
        out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}

// The first problem that keeps the records from being written exactly, as
// "file: record n: field 'x': why"; empty when there is none. Records are counted as in
// the written file.
template <class R>
std::string checkRecords(const FileFormat<R>& format, const std::vector<R>& records) {
    std::size_t first = format.first == FirstRecord::None ? 1 : 2;
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto problem = format.layout().check(records[i]);
        if (!problem.empty())
            return std::string(format.fileName) + ": record " + std::to_string(first + i) + ": " + problem;
    }
    return {};
}

// The catalogue date of a control record (throws when the date is not a finite number).
double controlDate(std::string_view fileName, codec::ByteView first, std::size_t offset, bool isDouble);
template <class R>
double controlDate(const FileFormat<R>& format, const RecordFile<R>& file) {
    if (file.first.empty()) throw codec::FormatError(std::string(format.fileName) + ": the file holds no control record");
    return controlDate(format.fileName, file.first, format.dateOffset, format.dateIsDouble);
}
// A control record of zeros that carries the date.
codec::Bytes makeControlRecord(std::size_t recordSize, std::size_t offset, bool isDouble, double date);
template <class R>
codec::Bytes makeControlRecord(const FileFormat<R>& format, double date) {
    return makeControlRecord(format.layout().size(), format.dateOffset, format.dateIsDouble, date);
}
// The header file's control record: format version 810, the catalogue's name and its date.
codec::Bytes makeHeaderControl(std::string_view name, float date);

// Where the files of a database come from.
class FileSource {
public:
    virtual ~FileSource() = default;
    // The bytes of a file, or nothing when it does not exist. Throws codec::FormatError
    // when the file exists but cannot be read.
    virtual std::optional<codec::Bytes> read(std::string_view fileName) const = 0;
};

// The files of a folder, names looked up without regard to case.
class FolderSource : public FileSource {
public:
    explicit FolderSource(std::string folder) : folder_(std::move(folder)) {}
    std::optional<codec::Bytes> read(std::string_view fileName) const override;
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
};

// Files held in memory (tests, fuzzing); names compared without regard to case.
class MemorySource : public FileSource {
public:
    void put(std::string_view fileName, codec::Bytes bytes);
    void erase(std::string_view fileName);
    std::optional<codec::Bytes> read(std::string_view fileName) const override;
    const std::map<std::string, codec::Bytes>& files() const { return files_; }

private:
    std::map<std::string, codec::Bytes> files_;  // by lower-case name
};

// Reads a whole file from disk; nothing when it does not exist. Throws codec::FormatError
// on a read error.
std::optional<codec::Bytes> readWholeFile(const std::string& path);

// The names of every file kind above, and, for a file of such a name, how many records it
// holds and whether reading and writing it again gives the same bytes.
struct FileCheck {
    std::string fileName;
    std::size_t bytes = 0;
    std::size_t records = 0;  // data records (without the first record where it is special)
    bool exact = false;       // read and written again, byte for byte the same
    std::string error;        // why the file could not be read
};
std::vector<std::string> knownFileNames();
// Checks one file by its kind; nothing when the name is not one of the known files.
std::optional<FileCheck> checkFile(std::string_view fileName, codec::ByteView bytes);

}  // namespace tavrel::db
