/*
 * Turns the customer settings into the running-cost study's starting values. The IniFile overload
 * reads the customer settings and passes them through StudySettingsOf, and LoadStudySettings does
 * the same from the user folder's settings file.
 */
#include "studies/energy_prices.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "core/settings.h"

namespace tavrel {

StudySettings ReadStudySettings(const IniFile& ini) { return StudySettingsOf(ReadCustomerSettings(ini)); }

StudySettings StudySettingsOf(const CustomerSettings& customer) {
    StudySettings s;
    s.dayPrice = customer.dayPrice();
    s.nightPrice = customer.nightPrice();
    s.directPrice = customer.directPrice();
    // "X" is the placeholder a settings file holds before any place was chosen.
    s.place = customer.place == "X" ? std::string() : customer.place;
    s.currency = customer.currency;
    s.money = customer.format();
    // An emission factor that fails validation leaves the 0.264 default of StudySettings in place.
    if (IsValidEmissionFactor(customer.emissionFactor)) s.emissionFactor = ParsePrice(customer.emissionFactor);
    s.gwpBasis = props::GwpBasisFromName(customer.gwpBasis).value_or(props::GwpBasis::AR4);
    return s;
}

StudySettings LoadStudySettings() {
    IniFile ini;
    // The result of load is not checked, so whatever the IniFile holds afterwards is read as is.
    ini.load(userFolder() + kSettingsFileName);
    return ReadStudySettings(ini);
}

}  // namespace tavrel
