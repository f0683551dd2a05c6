/*
 * Turns a charge in kg into tonnes of CO2e using the AR4 GWP, and builds the translated texts
 * shown for it. ChargeFieldText calls ReadCharge and then RefrigerantCharge; RefrigerantCharge
 * derives the leak check with LeakCheckFor and its line with ChargeText. RefrigerantGwpLine stands
 * apart and lists the refrigerant's GWP on every basis.
 */
#include "studies/refrigerant_charge.h"

#include "core/translation.h"
#include "refrigerants/environment.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tavrel {

ChargeResult RefrigerantCharge(const std::string& refrigerant, double chargeKg) {
    ChargeResult r;
    r.refrigerant = refrigerant;
    r.charge = chargeKg;
    r.gwpAr4 = props::GwpValue(refrigerant, props::GwpBasis::AR4);
    // A negative GWP means the refrigerant is unknown. The result then keeps zero CO2e, ok() false
    // and a text naming the refrigerant.
    if (r.gwpAr4 < 0.0) {
        r.text = Translate("strTewiBadRefrig") + " " + refrigerant;
        return r;
    }
    // kg times kg CO2e per kg gives kg CO2e, and dividing by 1000 gives tonnes. For example, 12 kg
    // at GWP 3922 gives 47.064 t, shown as 47.06.
    r.chargeCo2e = r.gwpAr4 * chargeKg / 1000.0;
    r.leakCheck = LeakCheckFor(r.chargeCo2e);
    r.text = ChargeText(r.chargeCo2e, r.leakCheck);
    return r;
}

std::string ChargeText(double tonnesCo2e, const LeakCheck& check) {
    std::string text = fmt::format("{} {:.2f} t CO2e (AR4): ", Translate("strTewiCharge"), tonnesCo2e);
    // Zero months selects the no-leak-check text; any other value prints both intervals.
    text += check.months == 0 ? Translate("strLeakCheckNone")
                              : fmt::format("{} {} {} ({} {})", Translate("strLeakCheckEvery"), check.months, Translate("strMonths"),
                                            check.monthsWithDetection, Translate("strLeakCheckDetection"));
    return text;
}

std::string RefrigerantGwpLine(const std::string& refrigerant) {
    const auto data = props::EnvironmentalData(refrigerant);
    if (!data) return {};
    std::string line = refrigerant + ": " + Translate("strGwp");
    for (int b = 0; b < props::kGwpBasisCount; ++b)
        line += fmt::format("{} {} {}", b == 0 ? "" : ",", props::GwpBasisName(static_cast<props::GwpBasis>(b)), props::FormatGwp(data->gwp[b]));
    if (!data->safetyClass.empty()) line += ", " + Translate("strSafetyClass") + " " + data->safetyClass;
    return line;
}

std::optional<double> ReadCharge(const std::string& text, std::string* message) {
    // Blanks around the number are allowed, nothing else.
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    const std::string number = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    const char* begin = number.c_str();
    char* end = nullptr;
    // errno is reset so that an ERANGE seen next comes from this strtod call.
    errno = 0;
    const double value = number.empty() ? 0.0 : std::strtod(begin, &end);
    // Refuses trailing characters (end stops short of the string), overflow or underflow flagged
    // by ERANGE, infinity or NaN text, and negative values.
    if (number.empty() || end != begin + number.size() || errno == ERANGE || !std::isfinite(value) || value < 0.0) {
        if (message) *message = Translate("strChargeBad");
        return std::nullopt;
    }
    // -0.0 compares equal to 0.0, so it comes back as plain 0.
    return value == 0.0 ? 0.0 : value;  // "-0" reads as 0
}

std::string ChargeFieldText(const std::string& refrigerant, const std::string& fieldText) {
    // A field that is empty or holds only blanks asks for a charge instead of showing a refusal.
    if (fieldText.find_first_not_of(" \t") == std::string::npos) return Translate("strChargeEnter");
    std::string message;
    const auto charge = ReadCharge(fieldText, &message);
    if (!charge) return message;
    return RefrigerantCharge(refrigerant, *charge).text;
}

}  // namespace tavrel
