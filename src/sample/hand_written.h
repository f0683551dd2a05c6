// The hand-written sources the sample range is generated against: families, refrigerants (with
// their properties), supplies, envelope types, motor codes and technical headings.
#pragma once

#include "database/data_store.h"
#include "refrigerants/trefrigerant.h"
#include "sample/source_node.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::sample {

struct FamilyInfo {
    std::string name;
    int number = 0;
    char kind = 'C';
};

struct RefrigerantInfo {
    std::string name;
    int number = 0;
    char glide = 'N';
    float kappa = 1.1f;
    std::unique_ptr<Trefrigerant> properties;
};

struct HandWritten {
    std::vector<FamilyInfo> families;
    std::vector<std::unique_ptr<RefrigerantInfo>> refrigerants;
    std::map<int, db::TSupply> supplies;
    std::vector<std::unique_ptr<db::TenvObj>> envelopeTypes;
    std::set<std::string> motorCodes;
    std::set<int> headings;

    // Each lookup fails at `where` when there is no such entry.
    const FamilyInfo& family(const std::string& name, std::string_view kinds, const Node& where) const;
    RefrigerantInfo& refrigerant(const std::string& name, const Node& where) const;
    const db::TSupply& supply(int code, const Node& where) const;
    const db::TenvObj* envelopeType(const std::string& name, const Node& where) const;
};

// Reads families.json, refrigerants.json, supplies.json, envelope_types.json, motor_codes.json
// and headings.json of a source folder.
HandWritten ReadHandWritten(const std::filesystem::path& folder);

}  // namespace tavrel::sample
