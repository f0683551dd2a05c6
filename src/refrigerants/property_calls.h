// Single property calls by name, as the command line makes them: every call goes through a
// refrigerant's catalogue entry (Trefrigerant), the same door the engine's calls go through, so a
// call answers exactly what a rating would get, limits and failures included.
#pragma once

#include "refrigerants/trefrigerant.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// The catalogue number of carbon dioxide: the entry with this number takes its own limits.
inline constexpr std::int16_t kCarbonDioxideNumber = 10;

// A catalogue entry for a refrigerant known by name alone, bound as the catalogue binds its own:
// carbon dioxide ("R744") with its catalogue number, blends with glide letter "M", everything
// else "N". Null when the property engine does not know the name.
std::unique_ptr<Trefrigerant> StandaloneRefrigerant(std::string_view name);

// The outcome of one call.
struct PropertyCallResult {
    bool ok = false;
    std::vector<double> values;  // one value; two for "mid-point-temperature" and "critical"
    // Set when the entry answered with one of its limits instead of the equations' value (carbon
    // dioxide below -56 °C or 5.2 bar): the text says which.
    std::string note;
};

// The operations: "dew-pressure" T, "bubble-pressure" T, "dew-temperature" P,
// "bubble-temperature" P, "liquid-enthalpy" T (saturated liquid at T), "liquid-enthalpy-at" P T,
// "vapour-enthalpy" P T, "vapour-volume" P T, "vapour-entropy" P T, "critical" (temperature and
// pressure), "mid-point-temperature" SUBCOOL PCOND PEVAP. The caller checks the operation name
// and the argument count; an unknown operation fails.
PropertyCallResult CallProperty(Trefrigerant& refrigerant, std::string_view operation, const std::vector<double>& arguments);

}  // namespace tavrel
