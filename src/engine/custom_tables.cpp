/*
 * Keeps the custom table definitions as a list read from and written to a file of fixed-size
 * records, plus six default slots, one for each pair of table family (product mode 1, 2 or other)
 * and unit family (unit system 2 or other). Load reads the user folder's file, or else the program
 * folder's, and hands the bytes to LoadBytes, which decodes whole records and notes damaged ones
 * in problems_. Add, Replace and Remove set dirty_, and Remove keeps the defaults on the same
 * tables. ApplyStored restores the defaults from stored keys or positions, and StoredKeys and
 * StoredPositions produce them again. SaveIfChanged writes every table back to the user folder.
 */
#include "engine/custom_tables.h"

#include "core/ini_file.h"
#include "database/data_files.h"
#include "database/records.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tavrel {

// Product mode 1 gives family 1, mode 2 gives family 2, and any other mode gives family 0.
int TableFamilyOf(int productMode) { return productMode == 1 ? 1 : productMode == 2 ? 2 : 0; }

int UnitFamilyOf(int unitSystem) { return unitSystem == 2 ? 1 : 0; }

// The slot runs from 0 to 5 and indexes defaults_. For example, product mode 2 with unit system 2
// gives 2 + 3 × 1 = 5.
int DefaultSlotOf(int productMode, int unitSystem) { return TableFamilyOf(productMode) + 3 * UnitFamilyOf(unitSystem); }

std::string TableKeyOf(const TableDefinition& t) {
    // For example, product mode 1, unit system 2 and name "A" give "1|2|A". Tables with equal
    // mode, unit and name share a key, and ApplyStored then takes the first of them.
    return std::to_string(t.productMode) + "|" + std::to_string(t.unitSystem) + "|" + t.name;
}

namespace {

// Compares families, not exact values, so product modes 0 and 3 fall in the same slot.
bool sameFamilies(const TableDefinition& t, int slot) {
    return DefaultSlotOf(t.productMode, t.unitSystem) == slot;
}

}  // namespace

// ---- reading ---------------------------------------------------------------------------------

void CustomTableStore::LoadBytes(const std::vector<unsigned char>& bytes, const std::string& fileName) {
    tables_.clear();
    problems_.clear();
    defaults_ = {};
    dirty_ = false;
    const auto& layout = db::customTableLayout();
    const std::size_t size = layout.size();
    // Only whole records are decoded. For example, 250 bytes with a 100-byte layout give 2
    // records, and the 50 left over are reported below.
    const std::size_t whole = bytes.size() / size;
    const codec::ByteView all(bytes.data(), bytes.size());
    for (std::size_t i = 0; i < whole; ++i) {
        try {
            // A damaged record is skipped, so every later table sits one index lower than its
            // place in the file. The reported table number counts from 1.
            tables_.push_back(DefinitionFromRecord(layout.decode(all.subspan(i * size, size))));
        } catch (const codec::FormatError& e) {
            problems_.push_back(fileName + ": table " + std::to_string(i + 1) + " is damaged and was left out (" + e.what() + ")");
        }
    }
    if (bytes.size() % size != 0)
        problems_.push_back(fileName + ": the last " + std::to_string(bytes.size() % size) +
                            " bytes are not a whole table and were left out");
}

bool CustomTableStore::Load(const std::string& userFolder, const std::string& programFolder) {
    namespace fs = std::filesystem;
    tables_.clear();
    problems_.clear();
    defaults_ = {};
    dirty_ = false;
    loadedFrom_.clear();
    // The first folder holding a regular file ends the loop, so the program folder is read only
    // when the user folder has no file.
    for (const std::string& folder : {userFolder, programFolder}) {
        const std::string path = folder + kCustomTableFileName;
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) continue;
        std::vector<unsigned char> bytes;
        try {
            // An empty result from readWholeFile leaves bytes empty, and the store then has no
            // tables.
            if (auto read = db::readWholeFile(path)) bytes = std::move(*read);
        } catch (const codec::FormatError& e) {
            // Its tables are not replaced unseen: a save must first keep it, which fails too.
            problems_.push_back(e.what());
            // Setting the path lets SaveIfChanged see that this file was damaged.
            loadedFrom_ = path;
            return false;
        }
        LoadBytes(bytes, path);
        loadedFrom_ = path;
        // Returns false when any record was dropped, though the readable tables stay loaded.
        return problems_.empty();
    }
    // Finding no file in either folder counts as success, with an empty store.
    return true;
}

// ---- the lists --------------------------------------------------------------------------------

std::vector<int> CustomTableStore::ListedFor(int productMode, int unitSystem) const {
    std::vector<int> out;
    for (int i = 0; i < count(); ++i) {
        const TableDefinition& t = tables_[static_cast<std::size_t>(i)];
        // Matches exact product mode and unit system, unlike FamilyMembers, which matches
        // families.
        if (t.productMode == productMode && t.unitSystem == unitSystem) out.push_back(i);
    }
    return out;
}

std::vector<int> CustomTableStore::FamilyMembers(int productMode, int unitSystem) const {
    std::vector<int> out;
    const int slot = DefaultSlotOf(productMode, unitSystem);
    for (int i = 0; i < count(); ++i)
        if (sameFamilies(tables_[static_cast<std::size_t>(i)], slot)) out.push_back(i);
    return out;
}

// ---- changes ----------------------------------------------------------------------------------

int CustomTableStore::Add(const TableDefinition& table) {
    tables_.push_back(table);
    dirty_ = true;
    return count() - 1;
}

void CustomTableStore::Replace(int index, const TableDefinition& table) {
    // An out-of-range index changes nothing and reports nothing.
    if (index < 0 || index >= count()) return;
    tables_[static_cast<std::size_t>(index)] = table;
    dirty_ = true;
}

void CustomTableStore::Remove(int index) {
    if (index < 0 || index >= count()) return;
    tables_.erase(tables_.begin() + index);
    // For example, with defaults at 2 and 5, removing table 2 clears the first default and moves
    // the second to 4.
    for (auto& d : defaults_) {
        if (!d) continue;
        if (*d == index)
            d.reset();
        else if (*d > index)
            --*d;
    }
    dirty_ = true;
}

// ---- defaults ---------------------------------------------------------------------------------

std::optional<int> CustomTableStore::DefaultFor(int productMode, int unitSystem) const {
    return defaults_[static_cast<std::size_t>(DefaultSlotOf(productMode, unitSystem))];
}

void CustomTableStore::SetDefault(int productMode, int unitSystem, std::optional<int> index) {
    // An out-of-range index empties the slot rather than being stored.
    if (index && (*index < 0 || *index >= count())) index.reset();
    defaults_[static_cast<std::size_t>(DefaultSlotOf(productMode, unitSystem))] = index;
}

void CustomTableStore::ApplyStored(const std::array<int, 6>& positions, const std::array<std::string, 6>& keys) {
    for (int slot = 0; slot < 6; ++slot) {
        std::optional<int> found;
        const std::string& key = keys[static_cast<std::size_t>(slot)];
        if (!key.empty()) {
            for (int i = 0; i < count() && !found; ++i) {
                const TableDefinition& t = tables_[static_cast<std::size_t>(i)];
                // A stored key counts only for a table of the slot's own family.
                if (sameFamilies(t, slot) && TableKeyOf(t) == key) found = i;
            }
        }
        // Positions are used only when no key was stored, so a key that matches nothing leaves the
        // slot empty. Position 0 or less selects nothing.
        if (!found && key.empty()) {
            // The old form: the n-th table of the family pair, in file order.
            const int n = positions[static_cast<std::size_t>(slot)];
            int seen = 0;
            for (int i = 0; i < count() && !found && n > 0; ++i)
                if (sameFamilies(tables_[static_cast<std::size_t>(i)], slot) && ++seen == n) found = i;
        }
        defaults_[static_cast<std::size_t>(slot)] = found;
    }
}

std::array<int, 6> CustomTableStore::StoredPositions() const {
    std::array<int, 6> out{};
    for (int slot = 0; slot < 6; ++slot) {
        const auto& d = defaults_[static_cast<std::size_t>(slot)];
        if (!d) continue;
        int position = 0;
        // Counts from 1 the family members up to and including the default, the inverse of the
        // position lookup in ApplyStored. For example, with family members at indices 1 and 4 and
        // the default at 4, the position is 2.
        for (int i = 0; i <= *d; ++i)
            if (sameFamilies(tables_[static_cast<std::size_t>(i)], slot)) ++position;
        out[static_cast<std::size_t>(slot)] = position;
    }
    return out;
}

std::array<std::string, 6> CustomTableStore::StoredKeys() const {
    std::array<std::string, 6> out{};
    for (int slot = 0; slot < 6; ++slot)
        if (const auto& d = defaults_[static_cast<std::size_t>(slot)]) out[static_cast<std::size_t>(slot)] = TableKeyOf(tables_[static_cast<std::size_t>(*d)]);
    return out;
}

// ---- writing ----------------------------------------------------------------------------------

std::vector<unsigned char> CustomTableStore::FileBytes() const {
    const auto& layout = db::customTableLayout();
    std::vector<unsigned char> out;
    codec::Bytes record(layout.size());
    for (const TableDefinition& t : tables_) {
        db::CustomTableRecord r = RecordFromDefinition(t);
        // The ignored field is written as 0 in every record.
        r.ignored = 0;
        layout.encode(r, record);
        out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}

bool CustomTableStore::SaveIfChanged(const std::string& userFolder, std::string* error) {
    // An empty store is never written, so removing every table leaves the existing file as it was.
    if (!dirty_ || tables_.empty()) return true;
    const std::string path = userFolder + kCustomTableFileName;
    // A damaged file of the user folder is kept beside the new one: nothing is lost unseen.
    if (!problems_.empty() && loadedFrom_ == path && !copyFileAtomically(path, path + ".damaged", error)) return false;
    const auto bytes = FileBytes();
    if (!writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error))
        return false;
    // The file now holds every table; the damaged one stays kept as it was.
    problems_.clear();
    loadedFrom_ = path;
    dirty_ = false;
    return true;
}

}  // namespace tavrel
