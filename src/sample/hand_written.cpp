/*
 * Loads six JSON files of a source folder into one HandWritten and answers lookups against what
 * was loaded. ReadHandWritten fills the members file by file; each refrigerant also gets its own
 * Trefrigerant built from the fields just read. Family, refrigerant and envelope-type lookups scan
 * their vector and return the first match, while supplies are found by code in a map. Every miss
 * is reported through the caller's Node with a message naming the file the entry should have come
 * from.
 */
#include "sample/hand_written.h"

namespace tavrel::sample {

// kinds is a set of accepted kind letters, so "CS" takes a family of kind 'C' or 'S'; both the
// name and the kind must match.
const FamilyInfo& HandWritten::family(const std::string& name, std::string_view kinds, const Node& where) const {
    for (const auto& f : families)
        if (f.name == name && kinds.find(f.kind) != std::string_view::npos) return f;
    where.fail("no family of kind " + std::string(kinds) + " named " + name + " in families.json");
}

// Returns a mutable reference from a const method because the vector owns the entries through
// pointers.
RefrigerantInfo& HandWritten::refrigerant(const std::string& name, const Node& where) const {
    for (const auto& r : refrigerants)
        if (r->name == name) {
            // A name that matches but whose Trefrigerant is not bound fails here rather than being
            // returned.
            if (!r->properties->bound()) where.fail("the property engine does not know " + name);
            return *r;
        }
    where.fail("no refrigerant named " + name + " in refrigerants.json");
}

const db::TSupply& HandWritten::supply(int code, const Node& where) const {
    auto it = supplies.find(code);
    if (it == supplies.end()) where.fail("no supply " + std::to_string(code) + " in supplies.json");
    return it->second;
}

const db::TenvObj* HandWritten::envelopeType(const std::string& name, const Node& where) const {
    for (const auto& t : envelopeTypes)
        if (t->name == name) return t.get();
    where.fail("no envelope type named " + name + " in envelope_types.json");
}

HandWritten ReadHandWritten(const std::filesystem::path& folder) {
    HandWritten h;
    for (const auto& f : ReadJsonFile(folder / "families.json"))
        h.families.push_back({f.at("name").get<std::string>(), f.at("number").get<int>(), f.at("kind").get<std::string>()[0]});
    for (const auto& r : ReadJsonFile(folder / "refrigerants.json")) {
        auto info = std::make_unique<RefrigerantInfo>();
        info->name = r.at("name").get<std::string>();
        info->number = r.at("number").get<int>();
        const char glide = r.at("glide").get<std::string>()[0];
        // A glide letter 'G' is stored as 'D', and every other letter is kept as read.
        info->glide = glide == 'G' ? 'D' : glide;
        info->kappa = r.at("isentropicExponent").get<float>();
        // Name, number, glide and kappa are all set before this call, so the property engine is
        // built from the mapped glide letter and a 16-bit number.
        info->properties = std::make_unique<Trefrigerant>(info->name, static_cast<std::int16_t>(info->number), info->glide,
                                                          info->kappa);
        h.refrigerants.push_back(std::move(info));
    }
    for (const auto& s : ReadJsonFile(folder / "supplies.json")) {
        db::TSupply supply;
        supply.code = s.at("code").get<std::int16_t>();
        supply.name = s.at("name").get<std::string>();
        supply.frequency = s.at("frequency").get<std::int16_t>();
        supply.voltage = s.at("voltage").get<float>();
        supply.phases = s.at("phases").get<float>();
        // A code that repeats in supplies.json replaces the earlier entry.
        h.supplies[supply.code] = supply;
    }
    for (const auto& t : ReadJsonFile(folder / "envelope_types.json")) {
        auto e = std::make_unique<db::TenvObj>();
        e->name = t.at("name").get<std::string>();
        e->code = t.at("code").get<std::int16_t>();
        e->envelopeClass = t.at("class").get<std::int16_t>();
        // "flag" and "limit" are optional and default to zero.
        e->flag = t.contains("flag") ? t.at("flag").get<std::int16_t>() : 0;
        e->limit = t.contains("limit") ? t.at("limit").get<float>() : 0.0f;
        h.envelopeTypes.push_back(std::move(e));
    }
    // Motor codes and headings go into sets, so repeated entries collapse.
    for (const auto& m : ReadJsonFile(folder / "motor_codes.json")) h.motorCodes.insert(m.at("code").get<std::string>());
    for (const auto& x : ReadJsonFile(folder / "headings.json")) h.headings.insert(x.at("number").get<int>());
    return h;
}

}  // namespace tavrel::sample
