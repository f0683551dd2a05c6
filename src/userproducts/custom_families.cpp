#include "userproducts/custom_families.h"

#include "core/ini_file.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

namespace tavrel::userproducts {

namespace {

constexpr const char* kSection = "FAMILIES";

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// A whole number written without anything else ("+" and blanks around allowed).
std::optional<long> whole(std::string_view text) {
    std::string t = trimmed(text);
    if (!t.empty() && t.front() == '+') t.erase(0, 1);
    if (t.empty()) return std::nullopt;
    long v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

// The index written after a prefix ("fam12" -> 12), only in its plain form.
std::optional<long> indexAfter(const std::string& key, std::size_t prefix) {
    if (key.size() <= prefix) return std::nullopt;
    auto v = whole(std::string_view(key).substr(prefix));
    if (!v || *v < 0 || std::to_string(*v) != key.substr(prefix)) return std::nullopt;
    return v;
}

}  // namespace

int RangeCodeOfCategory(int category) {
    static const int codes[kCustomFamilyCategories] = {1, 2, 12};
    return category >= 0 && category < kCustomFamilyCategories ? codes[category] : 0;
}

db::TcustFam* CreateCustomFamily(db::TdataStore& store, const std::string& name, int category) {
    const std::string n = trimmed(name);
    if (n.empty() || RangeCodeOfCategory(category) == 0) return nullptr;
    auto family = std::make_unique<db::TcustFam>();
    family->name = n;
    family->kind = 'C';
    family->rangeCode = static_cast<float>(RangeCodeOfCategory(category));
    family->listSection = -1;
    family->listPosition = -1;
    store.userFamilies.push_back(std::move(family));
    return store.userFamilies.back().get();
}

int AddFamilyMembers(db::TcustFam& family, const std::vector<const db::ModelEntry*>& models) {
    int added = 0;
    for (const db::ModelEntry* m : models) {
        if (m == nullptr || family.hasMember(m)) continue;
        family.members.push_back(m);
        ++added;
    }
    return added;
}

int RemoveFamilyMembers(db::TcustFam& family, const std::vector<const db::ModelEntry*>& models) {
    const std::size_t before = family.members.size();
    std::erase_if(family.members,
                  [&](const db::ModelEntry* m) { return std::find(models.begin(), models.end(), m) != models.end(); });
    return static_cast<int>(before - family.members.size());
}

std::vector<db::TcustFam*> EditableFamilies(const db::TdataStore& store) {
    std::vector<db::TcustFam*> out;
    for (const auto& f : store.userFamilies)
        if (!f->deleted) out.push_back(f.get());
    return out;
}

std::vector<std::string> CheckUserFamilies(const IniFile& settings, const db::TdataStore& store) {
    std::vector<std::string> problems;
    if (!settings.hasSection(kSection)) return problems;
    std::map<std::string, std::string> values;           // lower-case key -> value (the first of a key)
    std::map<long, std::string> names;                    // fam i
    std::map<long, std::map<long, std::string>> members;  // F i M j
    for (const auto& [key, value] : settings.lines(kSection)) {
        const std::string k = lower(key);
        if (!values.emplace(k, value).second) continue;
        if (k.rfind("fam", 0) == 0) {
            if (auto i = indexAfter(k, 3)) names.emplace(*i, value);
        } else if (k.size() >= 4 && k[0] == 'f') {
            const std::size_t m = k.find('m');
            if (m == std::string::npos) continue;
            auto i = indexAfter(k.substr(0, m), 1);
            auto j = indexAfter(k, m + 1);
            if (i && j) members[*i].emplace(*j, value);
        }
    }
    auto count = values.count("numfam") ? whole(values["numfam"]) : std::optional<long>(0);
    if (!count || *count < 0) {
        problems.push_back("Custom families: the family count '" + values["numfam"] + "' is not a number; no family is read");
        return problems;
    }
    long present = 0;
    for (const auto& [i, name] : names)
        if (i < *count) ++present;
    if (present != *count || names.size() != static_cast<std::size_t>(present))
        problems.push_back("Custom families: " + std::to_string(*count) + " families are counted but " +
                           std::to_string(names.size()) + " are stored; only those numbered below the count are read");
    auto byId = [](const auto& list, long number) -> bool {
        for (const auto& e : list)
            if (static_cast<long>(e->catalogueId) == number) return true;
        return false;
    };
    for (const auto& [i, raw] : names) {
        if (i >= *count) continue;
        const std::string index = std::to_string(i);
        const std::string name = toUtf8FromFileText(raw);
        if (trimmed(name).empty()) {
            problems.push_back("Custom family " + index + " has no name and is left out");
            continue;
        }
        const std::string kindText = values.count("kind" + index) ? values["kind" + index] : std::string("C");
        const char kind = kindText.empty() ? 'C' : kindText[0];
        auto m = values.count("numfam" + index) ? whole(values["numfam" + index]) : std::optional<long>(0);
        const auto& stored = members[i];
        if (!m || *m < 0) {
            problems.push_back("Custom family '" + name + "': the member count is not a number; it is read without members");
            continue;
        }
        long below = 0;
        for (const auto& [j, v] : stored)
            if (j < *m) ++below;
        if (below != *m || static_cast<long>(stored.size()) != below)
            problems.push_back("Custom family '" + name + "': " + std::to_string(*m) + " members are counted but " +
                               std::to_string(stored.size()) + " are stored; only those numbered below the count are read");
        if (kind == 'P') continue;  // heat pumps come from their own file, read later
        for (const auto& [j, v] : stored) {
            if (j >= *m) continue;
            auto number = whole(v);
            bool found = false;
            if (number && *number >= 0)
                found = kind == 'U' ? byId(store.condensingUnits, *number) || byId(store.networkUnits, *number)
                                    : byId(store.compressors, *number);
            if (!number || *number < 0)
                problems.push_back("Custom family '" + name + "': member '" + v + "' is not a model number and is left out");
            else if (!found)
                problems.push_back("Custom family '" + name + "': model number " + std::to_string(*number) +
                                   " is no longer in the catalogue and is left out");
        }
    }
    return problems;
}

}  // namespace tavrel::userproducts
