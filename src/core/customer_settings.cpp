#include "core/customer_settings.h"

#include "core/ini_file.h"
#include "core/ini_text.h"
#include "core/translation.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tavrel {

namespace {

constexpr const char* kDealer = "DEALER";
constexpr const char* kCust = "CUST";

// The digits of |amount| rounded to `decimals`, with separators.
std::string digits(double magnitude, const CurrencyFormat& f) {
    const int decimals = f.decimals < 0 ? 0 : f.decimals > 9 ? 9 : f.decimals;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, magnitude);
    std::string text = buffer;
    const auto point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0 && f.thousandsSeparator != 0) grouped += f.thousandsSeparator;
        grouped += whole[i];
    }
    if (!fraction.empty()) grouped += f.decimalSeparator + fraction;
    return grouped;
}

}  // namespace

// ---- prices ------------------------------------------------------------------------------------

double ParsePrice(std::string_view text) {
    std::string s(text);
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return 0.0;
    s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
    for (char& c : s)
        if (c == ',') c = '.';
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v)) return 0.0;
    return v;
}

bool IsValidPrice(std::string_view text) {
    std::string s(text);
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
    for (char& c : s)
        if (c == ',') c = '.';
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return end != s.c_str() && *end == '\0' && std::isfinite(v) && v >= 0.0;
}

double CustomerSettings::dayPrice() const { return ParsePrice(electricity); }
double CustomerSettings::nightPrice() const { return nightElectricity.empty() ? dayPrice() : ParsePrice(nightElectricity); }
double CustomerSettings::directPrice() const { return ParsePrice(directCost); }

CurrencyFormat CustomerSettings::format() const {
    CurrencyFormat f;
    f.symbol = currency;
    f.positive = currencyFormat;
    f.negative = currencyNegative;
    f.decimals = currencyDecimals;
    return f;
}

void CustomerSettings::setFormat(const CurrencyFormat& f) {
    currency = CutToCharacters(f.symbol, 10);
    currencyFormat = f.positive >= 0 && f.positive <= 3 ? f.positive : 0;
    currencyNegative = f.negative >= 0 && f.negative <= 15 ? f.negative : 0;
    currencyDecimals = f.decimals >= 0 && f.decimals <= 9 ? f.decimals : 2;
}

// ---- the settings file ---------------------------------------------------------------------------

DealerDetails ReadDealerDetails(const IniFile& ini) {
    DealerDetails d;
    d.salesman = ReadIniText(ini, kDealer, "salesman", "", kDealerNameLength);
    d.company = ReadIniText(ini, kDealer, "company", "", kDealerNameLength);
    d.address1 = ReadIniText(ini, kDealer, "address1", "", kDealerNameLength);
    d.address2 = ReadIniText(ini, kDealer, "address2", "", kDealerNameLength);
    d.address3 = ReadIniText(ini, kDealer, "address3", "", kDealerNameLength);
    d.postcode = ReadIniText(ini, kDealer, "postcode", "", kDealerPostcodeLength);
    d.phone = ReadIniText(ini, kDealer, "phone", "", kDealerPhoneLength);
    d.fax = ReadIniText(ini, kDealer, "fax", "", kDealerPhoneLength);
    d.email = ReadIniText(ini, kDealer, "email", "", kDealerNameLength);
    d.printFont = ReadIniText(ini, kDealer, "printFont", "Arial", kDealerNameLength);
    d.pdfFont = ReadIniText(ini, kDealer, "pdfFont", "Arial", kDealerNameLength);
    return d;
}

void CutDealerDetails(DealerDetails& d) {
    for (std::string* s : {&d.salesman, &d.company, &d.address1, &d.address2, &d.address3, &d.email})
        *s = CutToCharacters(*s, kDealerNameLength);
    d.postcode = CutToCharacters(d.postcode, kDealerPostcodeLength);
    d.phone = CutToCharacters(d.phone, kDealerPhoneLength);
    d.fax = CutToCharacters(d.fax, kDealerPhoneLength);
}

void WriteDealerDetails(IniFile& ini, const DealerDetails& d) {
    WriteIniText(ini, kDealer, "salesman", d.salesman);
    WriteIniText(ini, kDealer, "company", d.company);
    WriteIniText(ini, kDealer, "address1", d.address1);
    WriteIniText(ini, kDealer, "address2", d.address2);
    WriteIniText(ini, kDealer, "address3", d.address3);
    WriteIniText(ini, kDealer, "postcode", d.postcode);
    WriteIniText(ini, kDealer, "phone", d.phone);
    WriteIniText(ini, kDealer, "fax", d.fax);
    WriteIniText(ini, kDealer, "email", d.email);
}

CustomerSettings ReadCustomerSettings(const IniFile& ini) {
    CustomerSettings c;
    c.place = ReadIniText(ini, kCust, "place", "X", 30);
    c.currency = ReadIniText(ini, kCust, "currency", "$", 10);
    c.electricity = ReadIniText(ini, kCust, "electricity", "1", kPriceLength);
    c.nightElectricity = ReadIniText(ini, kCust, "nightelectricity", "", kPriceLength);
    c.directCost = ReadIniText(ini, kCust, "directcost", "1", kPriceLength);
    c.currencyFormat = ReadIniInRange(ini, kCust, "currFormat", 0, 0, 3);
    c.currencyNegative = ReadIniInRange(ini, kCust, "currNeg", 0, 0, 15);
    c.currencyDecimals = ReadIniInRange(ini, kCust, "currDps", 2, 0, 9);
    c.emissionFactor = ReadIniText(ini, kCust, "emissionfactor", "", kPriceLength);
    if (!IsValidEmissionFactor(c.emissionFactor)) c.emissionFactor.clear();
    c.emissionCountry = ReadIniText(ini, kCust, "emissioncountry", "", 10);
    const std::string basis = ReadIniText(ini, kCust, "gwpbasis", "AR4", 3);
    c.gwpBasis = (basis == "AR5" || basis == "ar5") ? "AR5" : (basis == "AR6" || basis == "ar6") ? "AR6" : "AR4";
    return c;
}

CustomerSettings ReadCustomerSettingsFile(const std::string& path) {
    IniFile ini;
    ini.load(path);  // a missing file gives the defaults
    return ReadCustomerSettings(ini);
}

void WriteCustomerSettings(IniFile& ini, const CustomerSettings& c) {
    WriteIniText(ini, kCust, "place", c.place);
    ini.writeString(kCust, "currency", toWindows1252(c.currency));
    WriteIniText(ini, kCust, "electricity", c.electricity);
    if (!c.nightElectricity.empty())
        WriteIniText(ini, kCust, "nightelectricity", c.nightElectricity);
    else
        ini.eraseKey(kCust, "nightelectricity");
    WriteIniText(ini, kCust, "directcost", c.directCost);
    ini.writeInt(kCust, "currFormat", c.currencyFormat);
    ini.writeInt(kCust, "currNeg", c.currencyNegative);
    ini.writeInt(kCust, "currDps", c.currencyDecimals);
    if (!c.emissionFactor.empty())
        WriteIniText(ini, kCust, "emissionfactor", c.emissionFactor);
    else
        ini.eraseKey(kCust, "emissionfactor");
    if (!c.emissionCountry.empty())
        WriteIniText(ini, kCust, "emissioncountry", c.emissionCountry);
    else
        ini.eraseKey(kCust, "emissioncountry");
    if (c.gwpBasis != "AR4")
        ini.writeString(kCust, "gwpbasis", c.gwpBasis);
    else
        ini.eraseKey(kCust, "gwpbasis");
}

bool IsValidEmissionFactor(std::string_view text) {
    if (!IsValidPrice(text)) return false;
    const double value = ParsePrice(text);
    return value > 0.0 && value <= 10.0;
}

// ---- money ---------------------------------------------------------------------------------------

std::string FormatCurrency(double amount, const CurrencyFormat& f) {
    if (!std::isfinite(amount)) amount = 0.0;
    const std::string number = digits(std::fabs(amount), f);
    // Zero after rounding is written as a positive amount.
    bool negative = amount < 0.0;
    if (negative && number.find_first_of("123456789") == std::string::npos) negative = false;
    const std::string& s = f.symbol;
    if (!negative) {
        switch (f.positive) {
        case 1: return number + s;
        case 2: return s + " " + number;
        case 3: return number + " " + s;
        default: return s + number;
        }
    }
    switch (f.negative) {
    case 1: return "-" + s + number;
    case 2: return s + "-" + number;
    case 3: return s + number + "-";
    case 4: return "(" + number + s + ")";
    case 5: return "-" + number + s;
    case 6: return number + "-" + s;
    case 7: return number + s + "-";
    case 8: return "-" + number + " " + s;
    case 9: return "-" + s + " " + number;
    case 10: return number + " " + s + "-";
    case 11: return s + " " + number + "-";
    case 12: return s + " -" + number;
    case 13: return number + "- " + s;
    case 14: return "(" + s + " " + number + ")";
    case 15: return "(" + number + " " + s + ")";
    default: return "(" + s + number + ")";
    }
}

CurrencyFormat DollarCurrency() {
    CurrencyFormat f;
    f.symbol = "$";
    f.positive = 0;
    f.negative = 0;
    f.decimals = 2;
    return f;
}

CurrencyFormat EuroCurrency() {
    CurrencyFormat f;
    f.symbol = "\u20AC";
    f.positive = 1;
    f.negative = 5;
    f.decimals = 2;
    return f;
}

}  // namespace tavrel
