#include "studies/energy_prices.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "core/settings.h"

#include <cmath>
#include <cstdlib>

namespace tavrel {

namespace {
// A price as typed: a number, else 0.
double priceOf(std::string text) {
    if (text.size() > 10) text.resize(10);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return 0.0;
    const char* begin = text.c_str() + start;
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin || *end != '\0' || !std::isfinite(value)) return 0.0;
    return value;
}
}  // namespace

StudySettings ReadStudySettings(const IniFile& ini) {
    StudySettings s;
    s.dayPrice = priceOf(ini.readString("CUST", "electricity", "1"));
    s.nightPrice = s.dayPrice;
    s.place = ini.readString("CUST", "place", "");
    if (s.place.size() > 30) s.place.resize(30);
    s.currency = ini.readString("CUST", "currency", "$");
    return s;
}

StudySettings LoadStudySettings() {
    IniFile ini;
    ini.load(userFolder() + kSettingsFileName);
    return ReadStudySettings(ini);
}

}  // namespace tavrel
