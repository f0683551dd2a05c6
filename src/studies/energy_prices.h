// The electricity price the running-cost study starts from, and the place it last used: the
// customer section of the settings file.
#pragma once

#include <string>

namespace tavrel {

class IniFile;

struct StudySettings {
    double dayPrice = 1.0;    // per kWh; text that is not a number reads as 0
    double nightPrice = 1.0;  // starts equal to the day price
    std::string place;        // name of the place last chosen, empty when none
    std::string currency = "$";
};

// From the settings' "CUST" section: "electricity" (default "1"), "place", "currency".
StudySettings ReadStudySettings(const IniFile& ini);
// The same from the settings file of the user folder; defaults when there is none.
StudySettings LoadStudySettings();

}  // namespace tavrel
