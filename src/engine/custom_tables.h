// The user's custom performance tables ("table.dat"): read from the user folder, else from the
// program folder; written to the user folder atomically, and only when something changed. Each
// 452-byte record goes through the one layout of the custom-table record. A damaged record
// (a count outside 0..22, a value that is not a finite number, a record cut short) is left out
// and reported; the records after it are still read.
//
// Default tables: one per table family (compressors, condensing units, heat-pump compressors)
// and unit family (°C, °F). A default is kept as a key (product mode, unit system and name),
// which survives deletions of other tables and restarts; the position among the family's
// tables is written beside it for older settings files.
#pragma once

#include "engine/table.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tavrel {

inline constexpr const char* kCustomTableFileName = "table.dat";

// Table family of a product mode: 1 condensing units, 2 heat-pump compressors, 0 any other.
int TableFamilyOf(int productMode);
// Unit family of a unit system: 1 for °F (unit system 2), 0 for °C.
int UnitFamilyOf(int unitSystem);
// Index of the settings slot of a family pair, in the order of AppSettings::defaultTables:
// DefCTable, DefUCTable, DefHCTable, DefFTable, DefUFTable, DefHFTable.
int DefaultSlotOf(int productMode, int unitSystem);

// The key of a table as the settings keep it: "mode|units|name".
std::string TableKeyOf(const TableDefinition& table);

class CustomTableStore {
public:
    // Reads "table.dat" of the user folder, else of the program folder (folders end with '/').
    // A missing file gives no tables. Returns false when the file was damaged; problems() says
    // what was left out.
    bool Load(const std::string& userFolder, const std::string& programFolder);
    // Reads the bytes of a file (fuzzing, tests).
    void LoadBytes(const std::vector<unsigned char>& bytes, const std::string& fileName = kCustomTableFileName);
    // What reading left out, one line per damaged record; empty when nothing was.
    const std::vector<std::string>& problems() const { return problems_; }

    const std::vector<TableDefinition>& tables() const { return tables_; }
    int count() const { return static_cast<int>(tables_.size()); }

    // Tables in file order that fit a product mode and unit system exactly (the preferences list).
    std::vector<int> ListedFor(int productMode, int unitSystem) const;
    // Tables in file order of the same table family and unit family.
    std::vector<int> FamilyMembers(int productMode, int unitSystem) const;

    // Adds a table at the end; returns its index. Marks the file for saving.
    int Add(const TableDefinition& table);
    // Replaces a table (name and values); the default follows it. Marks the file for saving.
    void Replace(int index, const TableDefinition& table);
    // Removes a table; when it was a default, the standard table becomes that default.
    void Remove(int index);

    // The default of the family pair of (productMode, unitSystem): a table index, or nothing
    // for the standard table.
    std::optional<int> DefaultFor(int productMode, int unitSystem) const;
    // Makes a table (nothing: the standard table) the default of its family pair.
    void SetDefault(int productMode, int unitSystem, std::optional<int> index);

    // The stored defaults: keys first; where a key is empty or names no table, the old position
    // (1-based among the family's tables, 0 standard) is used. Slots as DefaultSlotOf.
    void ApplyStored(const std::array<int, 6>& positions, const std::array<std::string, 6>& keys);
    // The defaults to store: positions among the family's tables and keys.
    std::array<int, 6> StoredPositions() const;
    std::array<std::string, 6> StoredKeys() const;

    bool dirty() const { return dirty_; }
    // Writes every table to "table.dat" in the user folder when something changed and there is
    // at least one table. A file that held damaged records is kept beside it as
    // "table.dat.damaged" before it is replaced. False with `error` when writing failed.
    bool SaveIfChanged(const std::string& userFolder, std::string* error = nullptr);
    // The bytes the file would hold.
    std::vector<unsigned char> FileBytes() const;

private:
    std::vector<TableDefinition> tables_;
    std::array<std::optional<int>, 6> defaults_{};
    std::vector<std::string> problems_;
    std::string loadedFrom_;
    bool dirty_ = false;
};

}  // namespace tavrel
