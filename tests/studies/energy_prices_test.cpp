// The running-cost study reads its prices, currency and place from what the preferences keep.
#include "studies/energy_prices.h"
#include "studies/emission_factors.h"

#include "core/ini_file.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

IniFile parsed(const std::string& text) {
    IniFile ini;
    ini.parse(text);
    return ini;
}

TEST(StudySettings, PricesCurrencyAndPlaceComeFromTheCustomerSection) {
    const struct {
        const char* text;
        double day, night;
        const char* place;
        const char* cost;  // 1234.5 written in the kept currency format
    } cases[] = {
        // Nothing stored: one unit per kWh by day and by night, no place chosen yet.
        {"", 1.0, 1.0, "", "$1,234.50"},
        {"[CUST]\r\nplace=X\r\n", 1.0, 1.0, "", "$1,234.50"},
        // No night price: the day price holds at night too.
        {"[CUST]\r\nelectricity=0.2\r\nplace=Athens\r\n", 0.2, 0.2, "Athens", "$1,234.50"},
        {"[CUST]\r\nelectricity=0.2\r\nnightelectricity=0.1\r\ncurrency=EUR\r\ncurrFormat=3\r\n", 0.2, 0.1, "",
         "1,234.50 EUR"},
        // Text that is not a price reads as 0, never as a NaN.
        {"[CUST]\r\nelectricity=abc\r\n", 0.0, 0.0, "", "$1,234.50"},
    };
    for (const auto& c : cases) {
        const StudySettings s = ReadStudySettings(parsed(c.text));
        EXPECT_DOUBLE_EQ(s.dayPrice, c.day) << c.text;
        EXPECT_DOUBLE_EQ(s.nightPrice, c.night) << c.text;
        EXPECT_EQ(s.place, c.place) << c.text;
        EXPECT_EQ(FormatCurrency(1234.5, s.money), c.cost) << c.text;
    }
}

// The TEWI keys of the customer section: the emission factor (above 0, at most 10 kg CO2/kWh; else
// the default) and the GWP basis (AR4 unless AR5 or AR6), and what is written reads back.
TEST(StudySettings, TheTewiEmissionFactorAndGwpBasisComeFromTheCustomerSection) {
    const struct {
        const char* text;
        double factor;
        props::GwpBasis basis;
    } cases[] = {
        {"", 0.264, props::GwpBasis::AR4},
        {"[CUST]\r\nemissionfactor=0.384\r\ngwpbasis=AR6\r\n", 0.384, props::GwpBasis::AR6},
        {"[CUST]\r\nemissionfactor=0,06\r\ngwpbasis=ar5\r\n", 0.06, props::GwpBasis::AR5},
        {"[CUST]\r\nemissionfactor=0\r\ngwpbasis=AR9\r\n", 0.264, props::GwpBasis::AR4},
        {"[CUST]\r\nemissionfactor=11\r\n", 0.264, props::GwpBasis::AR4},
        {"[CUST]\r\nemissionfactor=lots\r\n", 0.264, props::GwpBasis::AR4},
    };
    for (const auto& c : cases) {
        const StudySettings s = ReadStudySettings(parsed(c.text));
        EXPECT_DOUBLE_EQ(s.emissionFactor, c.factor) << c.text;
        EXPECT_EQ(s.gwpBasis, c.basis) << c.text;
    }
    CustomerSettings customer;
    customer.emissionFactor = "0.748";
    customer.emissionCountry = "PL";
    customer.gwpBasis = "AR5";
    IniFile ini;
    WriteCustomerSettings(ini, customer);
    const CustomerSettings back = ReadCustomerSettings(ini);
    EXPECT_EQ(back.emissionFactor, "0.748");
    EXPECT_EQ(back.emissionCountry, "PL");
    EXPECT_EQ(back.gwpBasis, "AR5");
    customer.emissionFactor.clear();
    customer.gwpBasis = "AR4";
    WriteCustomerSettings(ini, customer);
    EXPECT_EQ(ini.readString("CUST", "emissionfactor", "none"), "none");
    EXPECT_EQ(ini.readString("CUST", "gwpbasis", "none"), "none");
}

TEST(EmissionFactors, RowsAreReadWithTheirSourceAndUnsoundRowsAreLeftOut) {
    const EmissionFactorTable t = ReadEmissionFactors(parsed(
        "[Source]\r\ntext= A table \r\n[Countries]\r\nEU=0.264,EU-27\r\nDE=0.384, Germany\r\nXX=0,Nowhere\r\n"
        "YY=abc,Bad\r\nZZ=12,Too much\r\nSE=0.034\r\n"));
    EXPECT_EQ(t.source, "A table");
    ASSERT_EQ(t.countries.size(), 3u);
    EXPECT_EQ(t.countries[1].name, "Germany");
    EXPECT_DOUBLE_EQ(t.countries[1].factor, 0.384);
    EXPECT_EQ(t.countries[2].name, "SE");  // no name: the code
    ASSERT_NE(FindCountry(t, "de"), nullptr);
    EXPECT_EQ(FindCountry(t, "de")->code, "DE");
    EXPECT_EQ(FindCountry(t, "US"), nullptr);
}

// The shipped table: every row sound, its source named; the EU-27 figure of the source (2021,
// 264 g CO2/kWh), which is also the study's factor when the preferences name none.
TEST(EmissionFactors, TheShippedTableNamesItsSource) {
    const EmissionFactorTable t = LoadEmissionFactors();
    if (!t.error.empty()) GTEST_SKIP() << t.error;
    EXPECT_NE(t.source.find("IEA"), std::string::npos);
    ASSERT_NE(FindCountry(t, "EU"), nullptr);
    EXPECT_DOUBLE_EQ(FindCountry(t, "EU")->factor, 0.264);
    EXPECT_DOUBLE_EQ(StudySettingsOf(CustomerSettings{}).emissionFactor, FindCountry(t, "EU")->factor);
    for (const CountryEmissionFactor& c : t.countries) EXPECT_FALSE(c.name.empty()) << c.code;
}

}  // namespace
}  // namespace tavrel
