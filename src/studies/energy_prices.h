// The electricity price the running-cost study starts from, and the place it last used: the
// customer section of the settings file.
#pragma once

#include "core/customer_settings.h"
#include "refrigerants/environment.h"

#include <string>

namespace tavrel {

class IniFile;

struct StudySettings {
    double dayPrice = 1.0;    // per kWh; text that is not a number reads as 0
    double nightPrice = 1.0;  // the Preferences' night price, their day price when none is set
    double directPrice = 1.0; // per kWh of direct electric heating
    std::string place;        // name of the place last chosen, empty when none
    std::string currency = "$";
    CurrencyFormat money;     // how the costs are written
    // kg CO2 per kWh of electricity (TEWI); the default is the EU-27 average of electricity
    // generation, the "EU" row of the program folder's emission factor table (SDES, Key figures on
    // climate 2023, from IEA data for 2021: 0.264 kg CO2/kWh).
    double emissionFactor = 0.264;
    props::GwpBasis gwpBasis = props::GwpBasis::AR4;  // the GWP basis of TEWI
};

// The study's start from the customer settings as the preferences hold them.
StudySettings StudySettingsOf(const CustomerSettings& customer);
// From the settings' "CUST" section as the preferences keep it: "electricity" (default "1"),
// "nightelectricity" (empty: the day price), "place", "currency" and its format, and the TEWI
// keys "emissionfactor" and "gwpbasis".
StudySettings ReadStudySettings(const IniFile& ini);
// The same from the settings file of the user folder; defaults when there is none.
StudySettings LoadStudySettings();

}  // namespace tavrel
