// The user's own families: created with a name and a category, filled and emptied with models of
// the current list, marked for deletion (gone after the next start), and the check of the
// settings file's family section for entries that can no longer be used.
#pragma once

#include "database/data_store.h"

#include <string>
#include <vector>

namespace tavrel {
class IniFile;
}

namespace tavrel::userproducts {

// The three categories of a new family and the range codes they give (1, 2 and 12), which place
// it in the scroll list's first two sections or the semi-hermetic list's second.
inline constexpr int kCustomFamilyCategories = 3;
int RangeCodeOfCategory(int category);

// A new family of kind "C" appended to the catalogue's user families; nullptr (nothing changed)
// for a name that is empty or blank, or a category out of range.
db::TcustFam* CreateCustomFamily(db::TdataStore& store, const std::string& name, int category);

// Appends the models that are not members yet; the number appended.
int AddFamilyMembers(db::TcustFam& family, const std::vector<const db::ModelEntry*>& models);
// Removes those models from the members; the number removed.
int RemoveFamilyMembers(db::TcustFam& family, const std::vector<const db::ModelEntry*>& models);

// The families offered for editing: those not marked for deletion, in catalogue order.
std::vector<db::TcustFam*> EditableFamilies(const db::TdataStore& store);

// What the reader of the settings file's family section leaves out, one message per entry: a
// family count that does not match the families present, a family without a name, a member
// count that does not match the members present, a member that is not in the catalogue, a
// member that is not a number. Heat-pump families are not checked for members: their heat
// pumps come from a file read later.
std::vector<std::string> CheckUserFamilies(const IniFile& settings, const db::TdataStore& store);

}  // namespace tavrel::userproducts
