// The running-cost study reads its prices, currency and place from what the preferences keep.
#include "studies/energy_prices.h"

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

}  // namespace
}  // namespace tavrel
