#include "studies/energy_prices.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "core/settings.h"

namespace tavrel {

StudySettings ReadStudySettings(const IniFile& ini) {
    StudySettings s = StudySettingsOf(ReadCustomerSettings(ini));
    // TEWI: "emissionfactor" (kg CO2/kWh, 0 to 10) and "gwpbasis" (AR4, AR5, AR6) of "CUST".
    const double factor = ParsePrice(ini.readString("CUST", "emissionfactor", ""));
    if (factor > 0.0 && factor <= 10.0) s.emissionFactor = factor;
    s.gwpBasis = props::GwpBasisFromName(ini.readString("CUST", "gwpbasis", "AR4")).value_or(props::GwpBasis::AR4);
    return s;
}

StudySettings StudySettingsOf(const CustomerSettings& customer) {
    StudySettings s;
    s.dayPrice = customer.dayPrice();
    s.nightPrice = customer.nightPrice();
    s.directPrice = customer.directPrice();
    // "X" is the placeholder a settings file holds before any place was chosen.
    s.place = customer.place == "X" ? std::string() : customer.place;
    s.currency = customer.currency;
    s.money = customer.format();
    return s;
}

StudySettings LoadStudySettings() {
    IniFile ini;
    ini.load(userFolder() + kSettingsFileName);
    return ReadStudySettings(ini);
}

}  // namespace tavrel
