// The catalogue's user data: the user's families in the settings file, the user's heat pumps,
// the custom tables and the climate places.
#include "database/data_store.h"
#include "database/data_store_internal.h"

#include "core/ini_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

namespace tavrel::db {

using detail::entryOnCompressor;

// ---- user families ---------------------------------------------------------------------------------

namespace {
constexpr const char* kFamilies = "FAMILIES";
constexpr long kMostEntries = 65535;  // model numbers are 16-bit, so no family holds more
}  // namespace

namespace {

// The section's keys read once (names without regard to case, the first of a key defined
// twice), so that a settings file with absurd counts costs no more than its own length.
struct FamilySection {
    std::map<std::string, std::string> values;                 // lower-case key -> raw value
    std::map<std::pair<long, long>, std::string> members;      // (family, member) -> raw value

    static std::optional<long> parseWhole(std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        if (text.empty()) return std::nullopt;
        long v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return v;
    }
    static std::optional<double> parseNumber(std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        if (text.empty()) return std::nullopt;
        double v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    }

    explicit FamilySection(const IniFile& ini, const char* section) {
        for (const auto& [key, value] : ini.lines(section)) {
            std::string k = key;
            for (char& c : k) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            values.emplace(k, value);
            // "F" i "M" j
            if (k.size() >= 4 && k[0] == 'f' && std::isdigit(static_cast<unsigned char>(k[1]))) {
                auto m = k.find('m');
                if (m == std::string::npos) continue;
                auto i = parseWhole(std::string_view(k).substr(1, m - 1));
                auto j = parseWhole(std::string_view(k).substr(m + 1));
                if (i && j && std::to_string(*i) == k.substr(1, m - 1) && std::to_string(*j) == k.substr(m + 1))
                    members.emplace(std::make_pair(*i, *j), value);
            }
        }
    }
    std::optional<std::string> text(const std::string& key) const {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    long whole(const std::string& key, long fallback) const {
        auto t = text(key);
        auto v = t ? parseWhole(*t) : std::nullopt;
        return v ? *v : fallback;
    }
    double number(const std::string& key, double fallback) const {
        auto t = text(key);
        auto v = t ? parseNumber(*t) : std::nullopt;
        return v ? *v : fallback;
    }
};

}  // namespace

void TdataStore::LoadUserFamilies(const IniFile& ini) {
    userFamilies.clear();
    FamilySection section(ini, kFamilies);
    long n = std::clamp(section.whole("numfam", 0), 0L, kMostEntries);
    // The families named "fam" i with i below n, in the order of i.
    std::map<long, std::string> names;
    for (const auto& [key, value] : section.values) {
        if (key.size() < 4 || key.compare(0, 3, "fam") != 0) continue;
        auto i = FamilySection::parseWhole(std::string_view(key).substr(3));
        if (i && *i >= 0 && *i < n && std::to_string(*i) == key.substr(3)) names.emplace(*i, value);
    }
    for (const auto& [i, rawName] : names) {
        std::string name = toUtf8FromFileText(rawName);
        if (name.empty()) continue;
        std::string index = std::to_string(i);
        auto f = std::make_unique<TcustFam>();
        f->name = name;
        auto kind = section.text("kind" + index);
        f->kind = (kind && !kind->empty()) ? (*kind)[0] : 'C';
        f->rangeCode = static_cast<float>(std::clamp(section.number("cat" + index, 9), -32768.0, 32767.0));
        f->ticked = section.whole("tick" + index, 0) != 0;
        long m = std::clamp(section.whole("numfam" + index, 0), 0L, kMostEntries);
        for (auto it = section.members.lower_bound({i, 0}); it != section.members.end() && it->first.first == i; ++it) {
            if (it->first.second >= m) break;
            auto number = FamilySection::parseWhole(it->second);
            if (!number || *number < 0) continue;
            const ModelEntry* model = nullptr;
            auto byId = [&](const auto& list) -> const ModelEntry* {
                for (const auto& e : list)
                    if (e->catalogueId == static_cast<std::uint32_t>(*number)) return e.get();
                return nullptr;
            };
            if (f->kind == 'U') {
                model = byId(condensingUnits);
                if (!model) model = byId(networkUnits);
            } else if (f->kind == 'P') {
                model = byId(heatPumps);
                // The heat-pump file is read after the catalogue: keep the number until then.
                if (!model && *number <= kMostEntries) f->pendingMembers.push_back(static_cast<int>(*number));
            } else {
                model = byId(compressors);
            }
            if (model && !f->hasMember(model)) f->members.push_back(model);
        }
        userFamilies.push_back(std::move(f));
    }
}

void TdataStore::resolvePendingMembers() {
    for (auto& f : userFamilies) {
        if (f->kind != 'P') continue;
        // Heat pumps are freed when a file is loaded: members are numbers again.
        std::vector<int> numbers;
        for (const auto* m : f->members) numbers.push_back(static_cast<int>(m->catalogueId));
        numbers.insert(numbers.end(), f->pendingMembers.begin(), f->pendingMembers.end());
        f->members.clear();
        f->pendingMembers.clear();
        for (int number : numbers) {
            const ModelEntry* model = nullptr;
            for (const auto& h : heatPumps)
                if (static_cast<int>(h->catalogueId) == number) {
                    model = h.get();
                    break;
                }
            if (model) {
                if (!f->hasMember(model)) f->members.push_back(model);
            } else {
                f->pendingMembers.push_back(number);
            }
        }
    }
}

void TdataStore::SaveUserFamilies(IniFile& ini) const {
    if (userFamilies.empty()) return;
    // Rewritten from scratch, so that deleted families and their members do not survive.
    ini.eraseSection(kFamilies);
    long written = 0;
    for (const auto& f : userFamilies)
        if (!f->deleted) ++written;
    ini.writeInt(kFamilies, "numFam", written);
    long i = 0;
    for (const auto& f : userFamilies) {
        if (f->deleted) continue;
        std::string index = std::to_string(i);
        ini.writeString(kFamilies, "fam" + index, f->name);
        ini.writeString(kFamilies, "kind" + index, std::string(1, f->kind));
        ini.writeInt(kFamilies, "cat" + index, f->range());
        if (f->ticked) ini.writeInt(kFamilies, "tick" + index, 1);
        std::vector<long> numbers;
        for (const auto* m : f->members) numbers.push_back(static_cast<long>(m->catalogueId));
        for (int p : f->pendingMembers) numbers.push_back(p);
        ini.writeInt(kFamilies, "numfam" + index, static_cast<long>(numbers.size()));
        for (std::size_t j = 0; j < numbers.size(); ++j)
            ini.writeInt(kFamilies, "F" + index + "M" + std::to_string(j), numbers[j]);
        ++i;
    }
}

// ---- user heat pumps -------------------------------------------------------------------------------

namespace {

// The name a damaged record carries, for the message that names it.
std::string nameInRecord(codec::ByteView record) {
    constexpr std::size_t kAt = 2, kLength = 25;
    if (record.size() < kAt) return {};
    std::string name;
    for (std::size_t i = kAt; i < std::min(record.size(), kAt + kLength) && record[i] != 0; ++i)
        name += static_cast<char>(record[i] < 0x20 || record[i] == 0x7F ? '?' : record[i]);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    return toUtf8FromFileText(name);
}

std::string recordLabel(std::size_t number, codec::ByteView record) {
    std::string name = nameInRecord(record);
    return "heat pump " + std::to_string(number) + (name.empty() ? std::string() : " \"" + name + "\"");
}

}  // namespace

DecodedHeatPumps DecodeHeatPumpFile(codec::ByteView bytes) {
    DecodedHeatPumps out;
    HeatPumpFileRead& read = out.read;
    const auto& layout = heatPumpLayout();
    const std::size_t size = layout.size();
    if (!bytes.empty() && bytes.size() < size) {
        read.droppedBytes = bytes.size();
        read.damaged.push_back("the header is cut short: its " + std::to_string(bytes.size()) + " bytes are ignored");
        return out;
    }
    if (bytes.empty()) return out;
    // The header is read over whole; then each record stands on its own.
    const std::size_t whole = bytes.size() / size - 1;
    read.records = whole;
    for (std::size_t i = 0; i < whole; ++i) {
        const codec::ByteView raw = bytes.subspan((i + 1) * size, size);
        try {
            out.records.push_back(layout.decode(raw));
        } catch (const codec::FormatError& e) {
            read.damaged.push_back(recordLabel(i + 1, raw) + ": " + e.what());
        }
    }
    read.droppedBytes = bytes.size() % size;
    if (read.droppedBytes > 0)
        read.damaged.push_back(recordLabel(whole + 1, bytes.subspan((whole + 1) * size)) + " is cut short: its " +
                               std::to_string(read.droppedBytes) + " bytes are ignored");
    return out;
}

HeatPumpFileRead TdataStore::LoadHeatPumps(codec::ByteView bytes) { return InstallHeatPumps(DecodeHeatPumpFile(bytes)); }

HeatPumpFileRead TdataStore::InstallHeatPumps(const DecodedHeatPumps& file) {
    // Members of heat-pump families refer to heat pumps by number; keep the numbers.
    for (auto& f : userFamilies) {
        if (f->kind != 'P') continue;
        std::vector<int> numbers;
        for (const auto* m : f->members) numbers.push_back(static_cast<int>(m->catalogueId));
        numbers.insert(numbers.end(), f->pendingMembers.begin(), f->pendingMembers.end());
        f->members.clear();
        f->pendingMembers = numbers;
    }
    heatPumps.clear();
    HeatPumpFileRead read = file.read;

    // A heat pump keeps the number it was written with: user families name it by that number.
    // A number met twice (a file put together by hand) names the first; the later one gets a
    // number of its own.
    std::set<std::uint32_t> taken;
    std::uint32_t highest = 0;
    for (const auto& r : file.records) highest = std::max<std::uint32_t>(highest, r.number);
    for (const auto& r : file.records) {
        auto* comp = compressorForLink(r.compressorId, r.classLetter);
        if (!comp) {
            ++read.unlinked;
            continue;
        }
        std::uint32_t id = r.number;
        if (!taken.insert(id).second) {
            id = ++highest;
            taken.insert(id);
        }
        auto h = entryOnCompressor<HeatPumpEntry>(r, 'P', id, *comp);
        h->record.number = static_cast<std::uint16_t>(id);
        h->family = familyByNumber(r.family, 'P');
        heatPumps.push_back(std::move(h));
    }
    read.listed = heatPumps.size();
    resolvePendingMembers();
    return read;
}

HeatPumpFileRead TdataStore::LoadHeatPumpFile(const std::string& path) {
    // Read first: a file that cannot be read leaves the list as it is.
    std::optional<codec::Bytes> bytes = readWholeFile(path);
    return LoadHeatPumps(bytes ? codec::ByteView(*bytes) : codec::ByteView());
}

codec::Bytes TdataStore::HeatPumpFileBytes() const {
    RecordFile<HeatPumpRecord> file;
    HeatPumpHeader header;
    header.date = static_cast<float>(date_);
    file.first = heatPumpHeaderLayout().encode(header);
    for (const auto& h : heatPumps) {
        HeatPumpRecord r = h->record;
        r.number = static_cast<std::uint16_t>(h->catalogueId);
        r.name = h->name;
        r.classLetter = 'C';
        r.family = static_cast<std::int16_t>(h->familyNumber);
        r.compressorId = h->compressor ? static_cast<std::uint16_t>(h->compressor->catalogueId) : r.compressorId;
        r.motorCodes = h->motorCodes;
        file.records.push_back(r);
    }
    return writeFile(kHeatPumpFile, file);
}

void TdataStore::SaveHeatPumpFile(const std::string& path) {
    auto bytes = HeatPumpFileBytes();
    std::string error;
    if (!writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error))
        throw codec::FormatError(error);
    for (auto& h : heatPumps) h->record.number = static_cast<std::uint16_t>(h->catalogueId);
}

// ---- custom tables and places ------------------------------------------------------------------------

namespace {
template <class R>
std::vector<R> readUntilDamaged(const FileFormat<R>& format, codec::ByteView bytes, std::string* error) {
    std::vector<R> out;
    const auto& layout = format.layout();
    std::size_t whole = bytes.size() / layout.size();
    if (error) error->clear();
    for (std::size_t i = 0; i < whole; ++i) {
        try {
            out.push_back(layout.decode(bytes.subspan(i * layout.size(), layout.size())));
        } catch (const codec::FormatError& e) {
            if (error) *error = std::string(format.fileName) + ": record " + std::to_string(i + 1) + ": " + e.what();
            return out;
        }
    }
    if (bytes.size() % layout.size() != 0 && error)
        *error = std::string(format.fileName) + ": record " + std::to_string(whole + 1) + " is cut short: its " +
                 std::to_string(bytes.size() % layout.size()) + " bytes are ignored";
    return out;
}
}  // namespace

std::vector<CustomTableRecord> readCustomTables(codec::ByteView bytes, std::string* error) {
    return readUntilDamaged(kCustomTableFile, bytes, error);
}

std::vector<PlaceRecord> readPlaces(codec::ByteView bytes, std::string* error) {
    return readUntilDamaged(kPlaceFile, bytes, error);
}

bool saveCustomTables(const std::string& path, const std::vector<CustomTableRecord>& tables, std::string* error) {
    RecordFile<CustomTableRecord> file;
    file.records = tables;
    for (auto& t : file.records) t.ignored = 0;
    auto bytes = writeFile(kCustomTableFile, file);
    return writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}


std::optional<CertifiedRange> CertifiedRangeOf(const CompressorRecord& record) {
    if (record.attributeB == 0 && record.attributeC == 0) return std::nullopt;
    CertifiedRange r;
    r.evapLow = (record.attributeB & 0xFF) - 100;
    r.evapHigh = (record.attributeB >> 8) - 100;
    r.condLow = (record.attributeC & 0xFF) - 100;
    r.condHigh = (record.attributeC >> 8) - 100;
    return r;
}

}  // namespace tavrel::db
