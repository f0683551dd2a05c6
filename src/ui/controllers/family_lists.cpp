/*
 * Sorts the catalogue and user families into the main window's list boxes and sections, and maps
 * product modes and list sections to family groups, pages and valve modes. PlaceOf decides each
 * family's box and section from its kind letter and range code. PlaceFamilies builds the whole set
 * of lists from the store, and PlaceNewUserFamilies later appends user families that are in no
 * list yet. The section vectors are sized from FamilyBoxDefinitions, and every place PlaceOf
 * returns falls inside the sections declared there, so section() stays in range.
 */
#include "ui/controllers/family_lists.h"

#include <cmath>

namespace tavrel::ui {

// Built once on first call. The entries must stay in FamilyBoxId order, because PlaceFamilies
// sizes lists.boxes[b] from entry b.
const std::array<BoxDefinition, kFamilyBoxCount>& FamilyBoxDefinitions() {
    static const std::array<BoxDefinition, kFamilyBoxCount> boxes = {{
        {"boxScroll", kPageComp,
         {{"strCompCatScrollAC", "Air Conditioning"}, {"strCompCatScrollRef", "Refrigeration"}, {"strCompCatScrollHeat", "Heat Pumps"}}},
        {"boxSemi", kPageComp,
         {{"strCompCatTessel", "Tessel"}, {"strCompCatVostrand", "Vostrand"}, {"strCompCatService", "Service tessel"},
          {"strCompCatZPT", "ZPT Vostrand"}}},
        {"boxCUscroll", kPageCond, {{"strUnitCatScrollIn", "Indoor"}, {"strCompUnitCat", "Cond-Comp"}}},
        {"boxCUEasy", kPageCond, {{"strUnitCatScrollOut", "Stand alone"}, {"strUnitCatNetwork", "Networking"}}},
        {"boxCUzpt", kPageCond, {{"strUnitCatZptIn", "Indoor"}}},
        {"boxVerd", kPageVerd,
         {{"strThermals", "Thermal"}, {"strElectronics", "Electronic"}, {"strSolenoids", "Solenoid"},
          {"strRegulators", "Pressure Regulators"}, {"strHeadPressControl", "Head Pressure Control"},
          {"strProtectors", "System Protectors"}, {"strSuctFilters", "Suction Line Filter / Drier"}}},
        {"boxBrine", kPageHP, {{"strBrineWater", "Brine / Water"}}},
        {"boxAir", kPageHP, {{"strAirWater", "Air / Water"}}},
    }};
    return boxes;
}

// Codes above 100 for 'C' and 'H' list only code 102, in the "Cond-Comp" section of boxCUscroll.
// Code 12, for example, lands in boxSemi section 1, "Vostrand".
std::optional<FamilyPlace> PlaceOf(char kind, int code) {
    switch (kind) {
    case 'C':
    case 'H':
        if (code > 100) {
            if (code == 102) return FamilyPlace{kBoxCUscroll, 1};
            return std::nullopt;
        }
        if (code >= 1 && code <= 3) return FamilyPlace{kBoxScroll, code - 1};
        if (code >= 11 && code <= 14) return FamilyPlace{kBoxSemi, code - 11};
        return std::nullopt;
    case 'U': {
        // 'U' codes above 100 fold onto their base code, so 111 lands in "Stand alone" just as 11
        // does. Code 10 and negative codes are not listed.
        const int c = code > 100 ? code - 100 : code;
        if (c >= 0 && c <= 9) return FamilyPlace{kBoxCUscroll, 0};
        if (c == 11 || c == 12) return FamilyPlace{kBoxCUEasy, c - 11};
        if (c >= 20) return FamilyPlace{kBoxCUzpt, 0};
        return std::nullopt;
    }
    case 'V':
    case 'Q':
        if (code >= 1 && code <= 7) return FamilyPlace{kBoxVerd, code - 1};
        return std::nullopt;
    case 'P':
        // Every 'P' family is listed: codes of 10 and above go to boxAir, all others to boxBrine.
        return FamilyPlace{code >= 10 ? kBoxAir : kBoxBrine, 0};
    default:
        return std::nullopt;
    }
}

// Every mode other than 0, 1, 2, 7 and 8 counts as a valve, including negative modes.
FamilyGroup GroupOfMode(int productMode) {
    switch (productMode) {
    case 0:
    case 2:
        return kGroupCompressor;
    case 1:
        return kGroupUnit;
    case 7:
    case 8:
        return kGroupHeatPump;
    default:
        return kGroupValve;
    }
}

// Section 1 of boxCUscroll ("Cond-Comp") holds compressors on the unit page. boxBrine and boxAir
// reach the default and count as heat pumps.
FamilyGroup GroupOfSection(FamilyBoxId box, int section) {
    switch (box) {
    case kBoxScroll:
    case kBoxSemi:
        return kGroupCompressor;
    case kBoxCUscroll:
        return section == 1 ? kGroupCompressor : kGroupUnit;
    case kBoxCUEasy:
    case kBoxCUzpt:
        return kGroupUnit;
    case kBoxVerd:
        return kGroupValve;
    default:
        return kGroupHeatPump;
    }
}

// Only mode 0 depends on the flag. Mode 2 stays on the compressor page either way.
FamilyPage PageOfMode(int productMode, bool compressorsOnUnitPage) {
    switch (productMode) {
    case 0:
        return compressorsOnUnitPage ? kPageCond : kPageComp;
    case 2:
        return kPageComp;
    case 1:
        return kPageCond;
    case 7:
    case 8:
        return kPageHP;
    default:
        return kPageVerd;
    }
}

// Sections 0 and 1 (Thermal, Electronic) and any unknown section give mode 3.
int ValveModeOfSection(int section) {
    switch (section) {
    case 2:
        return 4;
    case 4:
    case 5:
        return 5;
    case 3:
    case 6:
        return 6;
    default:
        return 3;
    }
}

// Stops at the first ticked item.
bool FamilyLists::anyChecked(FamilyBoxId box, int s) const {
    for (const FamilyItem& item : section(box, s))
        if (item.checked) return true;
    return false;
}

bool FamilyLists::anyChecked(FamilyBoxId box) const {
    for (std::size_t s = 0; s < boxes[box].size(); ++s)
        if (anyChecked(box, static_cast<int>(s))) return true;
    return false;
}

void FamilyLists::untick(FamilyBoxId box, int s) {
    for (FamilyItem& item : section(box, s)) item.checked = false;
}

void FamilyLists::untick(FamilyBoxId box) {
    for (std::size_t s = 0; s < boxes[box].size(); ++s) untick(box, static_cast<int>(s));
}

// The sections are sized before any push, because section() indexes without a bounds check. Within
// a section, catalogue families come before user families. Families with no place are skipped.
FamilyLists PlaceFamilies(const db::TdataStore& store) {
    FamilyLists lists;
    const auto& definitions = FamilyBoxDefinitions();
    for (std::size_t b = 0; b < definitions.size(); ++b) lists.boxes[b].resize(definitions[b].sections.size());
    for (const auto& family : store.families) {
        auto place = PlaceOf(family->kind, family->range());
        if (!place) continue;
        FamilyItem item;
        item.family = family.get();
        lists.section(place->box, place->section).push_back(item);
    }
    for (const auto& custom : store.userFamilies) {
        // rangeCode is a double rounded to the nearest integer, so 11.6 is placed as code 12.
        auto place = PlaceOf(custom->kind, static_cast<int>(std::nearbyint(custom->rangeCode)));
        if (!place) continue;
        FamilyItem item;
        item.custom = custom.get();
        lists.section(place->box, place->section).push_back(item);
    }
    return lists;
}

// PlaceFamilies leaves listSection untouched, so user families it placed are caught by the pointer
// scan below rather than by this test. That scan keeps a family from being listed twice.
void PlaceNewUserFamilies(FamilyLists& lists, const db::TdataStore& store) {
    for (const auto& custom : store.userFamilies) {
        if (custom->listSection >= 0) continue;
        bool listed = false;
        for (const auto& box : lists.boxes)
            for (const auto& section : box)
                for (const FamilyItem& item : section) listed = listed || item.custom == custom.get();
        if (listed) continue;
        auto place = PlaceOf(custom->kind, static_cast<int>(std::nearbyint(custom->rangeCode)));
        if (!place) continue;
        auto& items = lists.section(place->box, place->section);
        FamilyItem item;
        item.custom = custom.get();
        // listPosition is the index the item gets, since it is pushed right after.
        custom->listSection = place->section;
        custom->listPosition = static_cast<int>(items.size());
        items.push_back(item);
    }
}

}  // namespace tavrel::ui
