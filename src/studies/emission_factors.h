// The emission factors of electricity by country that the preferences offer for the TEWI of the
// running-cost study: the program folder's "emission_factors.ini", which names its source.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

class IniFile;

inline constexpr const char* kEmissionFactorsFileName = "emission_factors.ini";

struct CountryEmissionFactor {
    std::string code;     // ISO 3166-1 alpha-2, "EU" for the EU-27 average
    std::string name;
    double factor = 0.0;  // kg CO2 per kWh, above 0 and at most 10
};

struct EmissionFactorTable {
    std::vector<CountryEmissionFactor> countries;  // in file order
    std::string source;                            // where the figures come from
    std::string error;                             // why the file could not be read; empty when it was
};

// "[Source] text=…" and "[Countries] code=factor,name". A row whose factor is not a number above 0
// and at most 10 is left out.
EmissionFactorTable ReadEmissionFactors(const IniFile& ini);
// The table of the program folder; empty with a reason in `error` when there is none.
EmissionFactorTable LoadEmissionFactors();
// The row of a country code (without regard to case); null when the table has none.
const CountryEmissionFactor* FindCountry(const EmissionFactorTable& table, std::string_view code);

}  // namespace tavrel
