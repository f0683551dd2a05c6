// The user's own company (section "DEALER") and the currency and energy prices (section "CUST")
// of the settings file, and the one money formatter that windows, studies and reports share.
// Plain C++: the running-cost and seasonal studies read their prices through this module.
//
// Texts are held in UTF-8. The file keeps 8-bit text; the currency symbol is written in
// Windows-1252, so the euro sign survives a round trip.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrel {

class IniFile;

// Kept lengths of the dealer fields, in characters.
inline constexpr std::size_t kDealerNameLength = 30;
inline constexpr std::size_t kDealerPostcodeLength = 10;
inline constexpr std::size_t kDealerPhoneLength = 20;
inline constexpr std::size_t kPriceLength = 10;  // a price as text

// The user's own company, printed on reports (section "DEALER").
struct DealerDetails {
    std::string salesman, company, address1, address2, address3, postcode, phone, fax, email;
    std::string printFont = "Arial";  // read only: never written
    std::string pdfFont = "Arial";    // read only: never written
};

// How money amounts are written: the symbol, where it stands, the negative pattern, decimals.
struct CurrencyFormat {
    std::string symbol = "$";
    int positive = 0;  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int negative = 0;  // 0..15, the standard negative currency patterns (see FormatCurrency)
    int decimals = 2;
    char decimalSeparator = '.';
    char thousandsSeparator = ',';  // 0: none
};

// Locale and energy prices (section "CUST"). Prices are kept as the user typed them (at most
// 10 characters); the accessors read them as numbers.
struct CustomerSettings {
    std::string place = "X";  // climate place name, at most 30 characters
    std::string currency = "$";
    std::string electricity = "1";   // day electricity price per kWh
    std::string nightElectricity;    // night electricity price per kWh; empty: the day price
    std::string directCost = "1";    // direct heating price per kWh
    int currencyFormat = 0;    // 0 before the amount, 1 after, 2 before with a blank, 3 after with a blank
    int currencyNegative = 0;  // one of the 16 negative currency formats
    int currencyDecimals = 2;
    // The TEWI of the running-cost study: the emission factor of electricity in kg CO2 per kWh as
    // typed (empty: the study's default), the country it was taken from ("" when typed), and the
    // GWP basis ("AR4", "AR5" or "AR6").
    std::string emissionFactor;
    std::string emissionCountry;
    std::string gwpBasis = "AR4";

    double dayPrice() const;
    double nightPrice() const;
    double directPrice() const;
    // The symbol, patterns and decimals above with '.' and ',' as separators.
    CurrencyFormat format() const;
    void setFormat(const CurrencyFormat& f);
};

// "DEALER": missing keys read as empty ("Arial" for the fonts); longer values are cut.
DealerDetails ReadDealerDetails(const IniFile& ini);
// Writes every dealer field but the two fonts.
void WriteDealerDetails(IniFile& ini, const DealerDetails& dealer);
// Cuts every field to its kept length.
void CutDealerDetails(DealerDetails& dealer);

// "CUST": "place", "currency", "electricity", "nightelectricity", "directcost", "currFormat"
// (0..3), "currNeg" (0..15), "currDps" (0..9), "emissionfactor" (above 0, at most 10 kg CO2/kWh),
// "emissioncountry" and "gwpbasis" (AR4, AR5, AR6); missing or out-of-range values read as defaults.
CustomerSettings ReadCustomerSettings(const IniFile& ini);
// The same from the settings file at `path` (the defaults when it cannot be read).
CustomerSettings ReadCustomerSettingsFile(const std::string& path);
// Writes every key of "CUST"; "nightelectricity" only when a night price is set.
void WriteCustomerSettings(IniFile& ini, const CustomerSettings& customer);

// A price typed as text: blanks around it are ignored, a decimal comma counts as a point;
// text that is not a finite number gives 0.
double ParsePrice(std::string_view text);
// True when the text reads as a finite number that is not negative.
bool IsValidPrice(std::string_view text);
// True when the text reads as an emission factor: a number above 0 and at most 10 kg CO2/kWh.
bool IsValidEmissionFactor(std::string_view text);

// An amount in a currency format, rounded to its decimals, with thousands separators.
// Positive patterns: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $". Negative patterns:
//  0 "($1)"  1 "-$1"  2 "$-1"  3 "$1-"  4 "(1$)"  5 "-1$"  6 "1-$"  7 "1$-"
//  8 "-1 $"  9 "-$ 1" 10 "1 $-" 11 "$ 1-" 12 "$ -1" 13 "1- $" 14 "($ 1)" 15 "(1 $)"
// Patterns outside these ranges are read as 0. An amount that rounds to zero is positive.
std::string FormatCurrency(double amount, const CurrencyFormat& format);

// The two fixed currencies of the preferences: U.S. dollar ("$", 0, 0, 2) and euro (euro sign
// after the amount: 1, 5, 2).
CurrencyFormat DollarCurrency();
CurrencyFormat EuroCurrency();

}  // namespace tavrel
