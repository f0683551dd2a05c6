#include "core/duty.h"

#include "core/ini_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace tavrel {

namespace {

struct ModeWord {
    DutyMode mode;
    std::string_view word;
};
constexpr std::array<ModeWord, 5> kModeWords{{
    {DutyMode::Compressor, "compressor"},
    {DutyMode::CondensingUnit, "condensing-unit"},
    {DutyMode::HeatPump, "heat-pump"},
    {DutyMode::WaterHeatPump, "heat-pump-water"},
    {DutyMode::AirHeatPump, "heat-pump-air"},
}};

bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// The optional numbers of a duty with their keys.
struct NumberKey {
    const char* key;
    std::optional<double> Duty::*field;
};
constexpr std::array<NumberKey, 8> kNumberKeys{{
    {"evap", &Duty::evapC},
    {"cond", &Duty::condC},
    {"ambient", &Duty::ambientC},
    {"source", &Duty::sourceC},
    {"waterOut", &Duty::waterOutC},
    {"superheat", &Duty::superheatK},
    {"returnGas", &Duty::returnGasC},
    {"subcooling", &Duty::subcoolingK},
}};
constexpr std::array<const char*, 7> kOtherKeys{{"name", "mode", "refrigerant", "capacity", "quantity", "families", "supply"}};
constexpr const char* kModelKey = "model";

// A text on one line: a line break inside a value would end it in the file.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

std::string keyOf(const char* key, std::size_t number) { return std::string(key) + std::to_string(number); }

// Family lists are kept as one value, the names separated by ";".
std::string joinFamilies(const std::vector<std::string>& families) {
    std::string out;
    for (const std::string& f : families) out += (out.empty() ? "" : ";") + f;
    return out;
}

std::vector<std::string> splitFamilies(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        std::string_view item = text.substr(start, end - start);
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.front()))) item.remove_prefix(1);
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.back()))) item.remove_suffix(1);
        if (!item.empty()) out.emplace_back(item);
        start = end + 1;
    }
    return out;
}

std::optional<int> readWhole(std::string_view text, int low, int high) {
    const std::optional<double> v = ReadDutyNumber(text);
    if (!v || *v != std::floor(*v) || *v < low || *v > high) return std::nullopt;
    return static_cast<int>(*v);
}

}  // namespace

std::string_view DutyModeWord(DutyMode mode) {
    for (const ModeWord& m : kModeWords)
        if (m.mode == mode) return m.word;
    return kModeWords.front().word;
}

std::optional<DutyMode> DutyModeOfWord(std::string_view word) {
    for (const ModeWord& m : kModeWords)
        if (sameWord(m.word, word)) return m.mode;
    return std::nullopt;
}

std::string DutyNumberText(double value) {
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (ec != std::errc()) return "0";
    return std::string(buffer.data(), end);
}

std::optional<double> ReadDutyNumber(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

void WriteScheduleSection(IniFile& ini, const std::vector<Duty>& duties) {
    ini.eraseSection(kScheduleSection);
    if (duties.empty()) return;
    ini.writeInt(kScheduleSection, "duties", static_cast<long>(duties.size()));
    for (std::size_t i = 0; i < duties.size(); ++i) {
        const Duty& d = duties[i];
        const std::size_t n = i + 1;
        ini.writeString(kScheduleSection, keyOf("name", n), oneLine(d.name));
        ini.writeString(kScheduleSection, keyOf("mode", n), DutyModeWord(d.mode));
        ini.writeString(kScheduleSection, keyOf("refrigerant", n), oneLine(d.refrigerant));
        ini.writeString(kScheduleSection, keyOf("capacity", n), DutyNumberText(d.capacityKw));
        for (const NumberKey& k : kNumberKeys)
            if (const auto& v = d.*k.field) ini.writeString(kScheduleSection, keyOf(k.key, n), DutyNumberText(*v));
        ini.writeInt(kScheduleSection, keyOf("quantity", n), d.quantity);
        if (!d.families.empty()) ini.writeString(kScheduleSection, keyOf("families", n), oneLine(joinFamilies(d.families)));
        if (d.supply > 0) ini.writeInt(kScheduleSection, keyOf("supply", n), d.supply);
        if (!d.model.empty()) ini.writeString(kScheduleSection, keyOf(kModelKey, n), oneLine(d.model));
    }
}

ScheduleSectionRead ReadScheduleSection(const IniFile& ini) {
    ScheduleSectionRead r;
    if (!ini.hasSection(kScheduleSection)) return r;
    auto text = [&](const std::string& key) -> std::optional<std::string> {
        auto raw = ini.value(kScheduleSection, key);
        if (!raw) return std::nullopt;
        return toUtf8FromFileText(*raw);
    };
    auto bad = [&](const std::string& key, const std::string& value) { r.badValues.push_back(key + "=" + value); };
    const std::optional<std::string> countText = text("duties");
    if (!countText) return r;
    const std::optional<int> count = readWhole(*countText, 0, 100000);
    if (!count) {
        bad("duties", *countText);
        return r;
    }
    for (int i = 1; i <= *count; ++i) {
        const std::size_t n = static_cast<std::size_t>(i);
        Duty d;
        const std::optional<std::string> mode = text(keyOf("mode", n));
        const std::optional<std::string> capacity = text(keyOf("capacity", n));
        if (!mode && !capacity && !text(keyOf("name", n))) continue;  // a duty the file does not hold
        const std::optional<DutyMode> m = mode ? DutyModeOfWord(*mode) : std::nullopt;
        const double q = capacity ? ReadDutyNumber(*capacity).value_or(-1.0) : -1.0;
        if (!m) bad(keyOf("mode", n), mode.value_or(""));
        if (!(q > 0.0)) bad(keyOf("capacity", n), capacity.value_or(""));
        if (!m || !(q > 0.0)) continue;
        d.mode = *m;
        d.capacityKw = q;
        d.name = text(keyOf("name", n)).value_or("");
        d.refrigerant = text(keyOf("refrigerant", n)).value_or("");
        for (const NumberKey& k : kNumberKeys) {
            const std::string key = keyOf(k.key, n);
            if (const auto value = text(key)) {
                if (const auto v = ReadDutyNumber(*value))
                    d.*k.field = *v;
                else
                    bad(key, *value);
            }
        }
        if (const auto value = text(keyOf("quantity", n))) {
            if (const auto v = readWhole(*value, 1, 100000))
                d.quantity = *v;
            else
                bad(keyOf("quantity", n), *value);
        }
        if (const auto value = text(keyOf("families", n))) d.families = splitFamilies(*value);
        if (const auto value = text(keyOf("supply", n))) {
            if (const auto v = readWhole(*value, 1, 32767))
                d.supply = *v;
            else
                bad(keyOf("supply", n), *value);
        }
        d.model = text(keyOf(kModelKey, n)).value_or("");
        r.duties.push_back(std::move(d));
    }
    return r;
}

bool IsScheduleKey(std::string_view key) {
    if (sameWord(key, "duties")) return true;
    auto numbered = [&](std::string_view stem) {
        if (key.size() <= stem.size() || !sameWord(key.substr(0, stem.size()), stem)) return false;
        for (char c : key.substr(stem.size()))
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        return true;
    };
    for (const NumberKey& k : kNumberKeys)
        if (numbered(k.key)) return true;
    for (const char* k : kOtherKeys)
        if (numbered(k)) return true;
    return numbered(kModelKey);
}

}  // namespace tavrel
