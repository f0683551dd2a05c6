// Dealer details and currency/prices of the settings file, and the money formatter.
#include "core/customer_settings.h"
#include "core/ini_file.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tavrel;

namespace {
IniFile parsed(std::string_view text) {
    IniFile ini;
    ini.parse(text);
    return ini;
}
}  // namespace

TEST(CustomerSettings, DefaultsWhereTheFileSaysNothing) {
    const CustomerSettings c = ReadCustomerSettings(parsed(""));
    EXPECT_EQ(c.currency, "$");
    EXPECT_EQ(c.place, "X");
    EXPECT_DOUBLE_EQ(c.dayPrice(), 1.0);
    EXPECT_DOUBLE_EQ(c.nightPrice(), 1.0);  // the day price
    EXPECT_DOUBLE_EQ(c.directPrice(), 1.0);
    EXPECT_EQ(c.format().positive, 0);
    EXPECT_EQ(c.format().decimals, 2);
    const DealerDetails d = ReadDealerDetails(parsed(""));
    EXPECT_EQ(d.company, "");
    EXPECT_EQ(d.pdfFont, "Arial");
}

TEST(CustomerSettings, PricesAndPatternsRoundTripThroughTheFile) {
    CustomerSettings c;
    c.setFormat(EuroCurrency());
    c.electricity = "0.31";
    c.nightElectricity = "0,12";  // a decimal comma reads as a point
    c.directCost = "0.2";
    IniFile ini;
    WriteCustomerSettings(ini, c);
    const CustomerSettings r = ReadCustomerSettings(parsed(ini.serialize()));
    EXPECT_EQ(r.currency, "€");
    EXPECT_EQ(r.currencyFormat, 1);
    EXPECT_EQ(r.currencyNegative, 5);
    EXPECT_DOUBLE_EQ(r.dayPrice(), 0.31);
    EXPECT_DOUBLE_EQ(r.nightPrice(), 0.12);
    EXPECT_DOUBLE_EQ(r.directPrice(), 0.2);
    // No night price: the key goes and the night follows the day.
    c.nightElectricity.clear();
    WriteCustomerSettings(ini, c);
    EXPECT_FALSE(ini.hasKey("CUST", "nightelectricity"));
    EXPECT_DOUBLE_EQ(ReadCustomerSettings(parsed(ini.serialize())).nightPrice(), 0.31);
}

TEST(CustomerSettings, OutOfRangeFormatsAndUnreadablePrices) {
    const CustomerSettings c =
        ReadCustomerSettings(parsed("[CUST]\ncurrFormat=7\ncurrNeg=-1\ncurrDps=40\nelectricity=abc\ndirectcost=12345678901234\n"));
    EXPECT_EQ(c.currencyFormat, 0);
    EXPECT_EQ(c.currencyNegative, 0);
    EXPECT_EQ(c.currencyDecimals, 2);
    EXPECT_DOUBLE_EQ(c.dayPrice(), 0.0);  // unreadable text counts 0
    EXPECT_EQ(c.directCost, "1234567890");  // cut to 10 characters
    EXPECT_TRUE(IsValidPrice(" 0.25 "));
    EXPECT_FALSE(IsValidPrice("-1"));
    EXPECT_FALSE(IsValidPrice("1e999"));
    EXPECT_FALSE(IsValidPrice(""));
}

TEST(CustomerSettings, DealerFieldsAreCutToTheirLengths) {
    DealerDetails d;
    d.company = std::string(40, 'c');
    d.postcode = "12345678901";
    d.phone = std::string(25, '1');
    d.printFont = "Courier";
    CutDealerDetails(d);
    EXPECT_EQ(d.company.size(), 30u);
    EXPECT_EQ(d.postcode.size(), 10u);
    EXPECT_EQ(d.phone.size(), 20u);
    IniFile ini;
    WriteDealerDetails(ini, d);
    EXPECT_FALSE(ini.hasKey("DEALER", "printFont"));  // the fonts are never written
    EXPECT_EQ(ReadDealerDetails(parsed(ini.serialize())).company, d.company);
}

TEST(FormatCurrency, EveryPositiveAndNegativePattern) {
    CurrencyFormat f;
    f.symbol = "$";
    const char* positive[] = {"$1,234.57", "1,234.57$", "$ 1,234.57", "1,234.57 $"};
    for (int p = 0; p < 4; ++p) {
        f.positive = p;
        EXPECT_EQ(FormatCurrency(1234.5679, f), positive[p]) << p;
    }
    const char* negative[] = {"($1.50)", "-$1.50", "$-1.50", "$1.50-", "(1.50$)", "-1.50$", "1.50-$", "1.50$-",
                              "-1.50 $", "-$ 1.50", "1.50 $-", "$ 1.50-", "$ -1.50", "1.50- $", "($ 1.50)", "(1.50 $)"};
    for (int n = 0; n < 16; ++n) {
        f.negative = n;
        EXPECT_EQ(FormatCurrency(-1.5, f), negative[n]) << n;
    }
}

TEST(FormatCurrency, DecimalsSeparatorsAndOddAmounts) {
    CurrencyFormat f = EuroCurrency();
    EXPECT_EQ(FormatCurrency(1234567.891, f), "1,234,567.89€");
    EXPECT_EQ(FormatCurrency(-1234.5, f), "-1,234.50€");
    f.decimals = 0;
    EXPECT_EQ(FormatCurrency(999.6, f), "1,000€");
    f.decimals = 2;
    f.decimalSeparator = ',';
    f.thousandsSeparator = '.';
    EXPECT_EQ(FormatCurrency(1234.5, f), "1.234,50€");
    EXPECT_EQ(FormatCurrency(-0.001, f), "0,00€");  // rounds to zero: no minus sign
    EXPECT_EQ(FormatCurrency(std::numeric_limits<double>::quiet_NaN(), f), "0,00€");
    f.thousandsSeparator = 0;
    EXPECT_EQ(FormatCurrency(12345.0, f), "12345,00€");
    EXPECT_EQ(FormatCurrency(1.0, DollarCurrency()), "$1.00");
}
