// The CO2 equivalent of a refrigerant charge and its EU leak-check band against hand
// calculations from the published AR4 GWPs (IPCC AR4 WG1 Table 2.14: R32 675, R125 3500,
// R134a 1430, R143a 4470, R1234yf 4; blends by mass fraction), the band edges (Regulation (EU)
// No 517/2014 Art. 4: 5, 50 and 500 t CO2e, inclusive), the charge's text and the input check.
#include "studies/refrigerant_charge.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

struct ChargeCase {
    const char* refrigerant;
    double charge;      // kg
    double tonnes;      // t CO2e by hand
    int months;         // leak check, 0 none
    int withDetection;
};

// R404A: 0.44 × 3500 + 0.52 × 4470 + 0.04 × 1430 = 3921.6
// R449A: 0.243 × 675 + 0.247 × 3500 + 0.253 × 4 + 0.257 × 1430 = 1397.047
// R410A: 0.5 × 675 + 0.5 × 3500 = 2087.5
const ChargeCase kCases[] = {
    {"R404A", 12, 12 * 3921.6 / 1000, 12, 24},       // 47.0592 t: from 5 t, below 50 t
    {"R404A", 13, 13 * 3921.6 / 1000, 6, 12},        // 50.9808 t: from 50 t
    {"R404A", 130, 130 * 3921.6 / 1000, 3, 6},       // 509.808 t: from 500 t
    {"R404A", 1.2749, 1.2749 * 3921.6 / 1000, 0, 0}, // 4.99965 t: just below the 5 t edge
    {"R404A", 1.2750, 1.2750 * 3921.6 / 1000, 12, 24}, // 5.00004 t: just above it
    {"R449A", 40, 40 * 1397.047 / 1000, 6, 12},      // 55.88188 t
    {"R134a", 10, 14.3, 12, 24},
    {"R410A", 2.4, 2.4 * 2087.5 / 1000, 12, 24},     // 5.01 t
    {"R32", 4, 2.7, 0, 0},
    {"R290", 20, 0.06, 0, 0},
    // Exactly on the edges (GWP 1): the band includes its edge.
    {"R744", 5000, 5, 12, 24},
    {"R744", 50000, 50, 6, 12},
    {"R744", 500000, 500, 3, 6},
    {"R404A", 0, 0, 0, 0},
};

TEST(RefrigerantCharge, AgreesWithTheHandCalculationAndTheLeakCheckBands) {
    for (const ChargeCase& c : kCases) {
        SCOPED_TRACE(std::string(c.refrigerant) + " " + std::to_string(c.charge) + " kg");
        const ChargeResult r = RefrigerantCharge(c.refrigerant, c.charge);
        ASSERT_TRUE(r.ok());
        EXPECT_NEAR(r.chargeCo2e, c.tonnes, 1e-9 * std::max(1.0, c.tonnes));
        EXPECT_EQ(r.leakCheck.months, c.months);
        EXPECT_EQ(r.leakCheck.monthsWithDetection, c.withDetection);
        EXPECT_EQ(r.text, ChargeText(r.chargeCo2e, r.leakCheck));
    }
}

TEST(RefrigerantCharge, TextsAsTheWindowsShowThem) {
    EXPECT_EQ(RefrigerantCharge("R404A", 12).text, "Charge 47.06 t CO2e (AR4): leak check every 12 months (24 with leak detection)");
    EXPECT_EQ(RefrigerantCharge("R32", 4).text, "Charge 2.70 t CO2e (AR4): below 5 t CO2e, no periodic leak check");
    EXPECT_EQ(RefrigerantGwpLine("R404A"), "R404A: GWP AR4 3922, AR5 3943, AR6 4728, Safety class A1");
    const ChargeResult unknown = RefrigerantCharge("R999X", 10);
    EXPECT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.text, "No GWP is known for the refrigerant R999X");
    EXPECT_EQ(ChargeFieldText("R404A", ""), "Enter the system's refrigerant charge");
    EXPECT_EQ(ChargeFieldText("R404A", " 12 "), RefrigerantCharge("R404A", 12).text);
}

TEST(RefrigerantCharge, ReadsANumberOfKgZeroOrMoreAndRefusesTheRestWithOneMessage) {
    const std::pair<const char*, double> good[] = {{"12", 12}, {" 12.5 ", 12.5}, {"0", 0}, {"-0", 0}, {"1e3", 1000}};
    for (auto [text, value] : good) {
        std::string message = "untouched";
        const auto charge = ReadCharge(text, &message);
        ASSERT_TRUE(charge) << text;
        EXPECT_EQ(*charge, value);
    }
    for (const char* text : {"", "  ", "-1", "-0.001", "abc", "12kg", "12,5", "nan", "inf", "1e400"}) {
        std::string message;
        EXPECT_FALSE(ReadCharge(text, &message)) << text;
        EXPECT_EQ(message, "The refrigerant charge must be a number of kg, 0 or more") << text;
        if (*text != '\0' && std::string(text) != "  ") {
            EXPECT_EQ(ChargeFieldText("R404A", text), message) << text;
        }
    }
}

}  // namespace
}  // namespace tavrel
