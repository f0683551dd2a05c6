/*
 * Builds the table of electricity emission factors by country from an INI file.
 * LoadEmissionFactors finds and loads the program folder's file, and ReadEmissionFactors turns its
 * Countries section into rows. FindCountry looks a code up in the result. A file that cannot be
 * found or loaded gives an empty table with only `error` set.
 */
#include "studies/emission_factors.h"

#include "core/customer_settings.h"
#include "core/folders.h"
#include "core/ini_file.h"

#include <cctype>

namespace tavrel {

namespace {

// Compares byte by byte with ASCII case folding, so "eu" matches "EU"; strings of different length
// never match.
bool sameCode(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Strips only spaces and tabs from both ends; text made only of blanks gives an empty string.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

EmissionFactorTable ReadEmissionFactors(const IniFile& ini) {
    EmissionFactorTable table;
    table.source = trimmed(ini.readString("Source", "text", ""));
    for (const std::string& code : ini.keys("Countries")) {
        const std::string value = ini.readString("Countries", code, "");
        const auto comma = value.find(',');
        // With no comma, substr(0, npos) takes the whole value as the factor, and the code then
        // serves as the name.
        const std::string number = trimmed(std::string_view(value).substr(0, comma));
        if (!IsValidPrice(number)) continue;
        const double factor = ParsePrice(number);
        // The negated range test also drops a NaN factor; 0 or 12.5 is skipped, 10 is kept.
        if (!(factor > 0.0 && factor <= 10.0)) continue;
        CountryEmissionFactor row;
        row.code = trimmed(code);
        row.name = comma == std::string::npos ? row.code : trimmed(std::string_view(value).substr(comma + 1));
        row.factor = factor;
        table.countries.push_back(std::move(row));
    }
    return table;
}

EmissionFactorTable LoadEmissionFactors() {
    const auto path = resolveProgramFile(kEmissionFactorsFileName);
    // The braces fill countries, source and error in that order, so only `error` is set.
    if (!path) return EmissionFactorTable{{}, {}, std::string(kEmissionFactorsFileName) + " is not in the program folder"};
    IniFile ini;
    std::string error;
    if (!ini.load(*path, &error)) return EmissionFactorTable{{}, {}, error.empty() ? *path + " could not be read" : error};
    return ReadEmissionFactors(ini);
}

const CountryEmissionFactor* FindCountry(const EmissionFactorTable& table, std::string_view code) {
    for (const CountryEmissionFactor& c : table.countries)
        if (sameCode(c.code, code)) return &c;
    return nullptr;
}

}  // namespace tavrel
