// Units of measure and value formatting: conversions of every kind in every unit system,
// labels, captions, rounding steps and their boundaries, formatting and summary kinds.
#include "core/units.h"

#include "core/translation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace tavrel;

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Tests of this file read the built-in English texts.
class Units : public ::testing::Test {
protected:
    void SetUp() override {
        FreeLanguage();
        LoadGlobalTexts();
    }
};

}  // namespace

// The conversion constants are exact: 3.41214 kBtu/h and 0.8596 Mcal/h per kW, 7.93656 lb/h
// per g/s, 14.5 psi per bar, (t + 40) × 1.8 − 40 °F per °C, 1.8 °F per K.
TEST_F(Units, EveryKindConvertsToDisplayInEveryUnitSystem) {
    struct Case {
        int kind;
        double si, imperial, kcal;
    };
    const std::vector<Case> cases = {
        {1, 1, 3.41214, 0.8596},   {2, 10, 10, 10},           {3, 12, 12, 12},
        {4, 3, 10.23642, 3},       {5, 80, 80, 80},           {6, 0.7, 0.7, 0.7},
        {7, 10, 79.3656, 0.01},    {8, 1, 3.41214, 0.8596},   {9, 0, 32, 0},
        {9, -40, -40, -40},        {9, 100, 212, 100},        {10, 0, 32, 0},
        {11, 2, 6.82428, 1.7192},  {12, 0, 32, 0},            {13, 0.8, 0.8, 0.8},
        {14, 0, 32, 0},            {15, 10, 145, 10},         {16, 12.5, 12.5, 12.5},
        {17, 1, 3.41214, 0.8596},  {18, 50, 50, 50},          {19, 1, 3.41214, 0.8596},
        {20, 3, 10.23642, 3},      {21, 10, 145, 10},         {22, 7, 7, 7},
        {23, 7, 7, 7},             {24, 10, 79.3656, 0.01},   {25, 0, 32, 0},
        {26, 10, 145, 10},         {27, 50, 50, 50},          {28, 75, 75, 75},
        {29, 7, 7, 7},             {30, 7, 7, 7},             {31, 0, 32, 0},
        {32, 0, 32, 0},            {33, 10, 50, 10},          {41, 10, 18, 10},
        {42, 7, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        EXPECT_EQ(ConvertToDisplay(c.kind, kUnitsSI, c.si), c.si);
        EXPECT_NEAR(ConvertToDisplay(c.kind, kUnitsImperial, c.si), c.imperial, 1e-12 * std::fabs(c.imperial) + 1e-12);
        EXPECT_NEAR(ConvertToDisplay(c.kind, kUnitsKCal, c.si), c.kcal, 1e-12 * std::fabs(c.kcal) + 1e-12);
        // Back from the display to SI, in every system.
        EXPECT_NEAR(ConvertFromDisplay(c.kind, kUnitsImperial, c.imperial), c.si, 1e-12 * std::fabs(c.si) + 1e-12);
        EXPECT_NEAR(ConvertFromDisplay(c.kind, kUnitsKCal, c.kcal), c.si, 1e-12 * std::fabs(c.si) + 1e-12);
        EXPECT_EQ(ConvertFromDisplay(c.kind, kUnitsSI, c.si), c.si);
    }
}

TEST_F(Units, UnknownUnitSystemsAreTreatedAsSI) {
    for (int system : {0, 4, -1}) {
        EXPECT_EQ(ConvertToDisplay(1, system, 2.5), 2.5);
        EXPECT_EQ(ConvertFromDisplay(9, system, 2.5), 2.5);
        EXPECT_EQ(UnitLabel(1, system), "kW");
    }
}

TEST_F(Units, DisplayAndBackReturnsTheValueForEveryKind) {
    for (int system : {kUnitsSI, kUnitsImperial, kUnitsKCal})
        for (int kind = 0; kind <= 42; ++kind)
            for (double x : {-40.0, -12.5, 0.0, 0.0734, 1.0, 37.25, 1234.5}) {
                double back = ConvertFromDisplay(kind, system, ConvertToDisplay(kind, system, x));
                EXPECT_NEAR(back, x, 1e-12 * std::fabs(x) + 1e-12) << "kind " << kind << " system " << system;
            }
}

TEST_F(Units, UnitLabels) {
    struct Case {
        int kind;
        const char *si, *imperial, *kcal;
    };
    const std::vector<Case> cases = {
        {1, "kW", "kBtu/h", "MCal/h"},    {2, "kW", "kW", "kW"},           {3, "A", "A", "A"},
        {4, "", "Btu/h/W", ""},           {5, "", "", ""},                 {6, "", "", ""},
        {7, "g/s", "lb/h", "kg/s"},       {8, "kW", "kBtu/h", "MCal/h"},   {9, "°C", "°F", "°C"},
        {10, "°C", "°F", "°C"},           {11, "kW", "kBtu/h", "MCal/h"},  {12, "°C", "°F", "°C"},
        {13, "", "", ""},                 {14, "°C", "°F", "°C"},          {15, "bar", "psi", "bar"},
        {16, "m3/h", "m3/h", "m3/h"},     {17, "kW", "kBtu/h", "MCal/h"},  {18, "", "", ""},
        {19, "kW", "kBtu/h", "MCal/h"},   {20, "", "Btu/h/W", ""},         {21, "bar", "psi", "bar"},
        {22, "", "", ""},                 {23, "", "", ""},                {24, "g/s", "lb/h", "kg/s"},
        {25, "°C", "°F", "°C"},           {26, "bar", "psi", "bar"},       {27, "", "", ""},
        {28, "", "", ""},                 {29, "", "", ""},                {30, "", "", ""},
        {31, "°C", "°F", "°C"},           {32, "°C", "°F", "°C"},          {33, "°C", "°F", "°C"},
        {41, "K", "°F", "K"},             {0, "", "", ""},                 {99, "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnitLabel(c.kind, kUnitsSI), c.si) << "kind " << c.kind;
        EXPECT_EQ(UnitLabel(c.kind, kUnitsImperial), c.imperial) << "kind " << c.kind;
        EXPECT_EQ(UnitLabel(c.kind, kUnitsKCal), c.kcal) << "kind " << c.kind;
    }
}

TEST_F(Units, ValueCaptionsByContext) {
    struct Case {
        int kind, system, mode;
        bool advanced, useAll;
        const char* key;  // the caption is the text of this key; nullptr: empty
    };
    const std::vector<Case> cases = {
        {4, 2, 0, true, true, "litSysEER"},
        {4, 2, 2, true, true, "litEER"},
        {4, 2, 0, false, true, "litEER"},
        {4, 1, 0, true, true, "litSysCOP"},
        {4, 3, 2, true, true, "litSysCOP"},
        {4, 1, 0, false, true, "litCOP"},
        {1, 1, 7, false, true, "strRefrigCap"},
        {1, 1, 2, false, true, "strRefrigCap"},
        {1, 1, 8, true, false, "strRefrigCap"},
        {1, 1, 0, true, true, "strEvapCap"},
        {1, 1, 0, false, false, "litCapacity"},
        {1, 1, 1, false, false, "strEvapCap"},
        {1, 1, 1, true, true, "litCapacity"},
        {1, 1, 3, true, false, "litCapacity"},
        {15, 1, 0, false, true, "lblDiffPress"},
        {16, 1, 0, false, true, "strDisp"},
        {24, 1, 0, false, true, "strInjMassFlow"},
        {25, 1, 0, false, true, "strTsiBubble"},
        {26, 1, 0, false, true, "strIpress"},
        {31, 1, 0, false, true, "strVOTemp"},
        {32, 1, 0, false, true, "strLiqTempLI"},
        {33, 1, 0, false, true, "strLiqTempLX"},
        {2, 1, 0, false, true, "litPower"},
        {10, 2, 0, false, true, "strDiscTemp"},
        {14, 1, 0, false, true, "strTSI"},
        {28, 1, 0, false, true, "lblLoading"},
        {17, 1, 0, false, true, nullptr},
        {21, 1, 0, false, true, nullptr},
        {22, 1, 0, false, true, nullptr},
        {23, 1, 0, false, true, nullptr},
        {29, 1, 0, false, true, nullptr},
        {30, 1, 0, false, true, nullptr},
        {34, 1, 0, false, true, nullptr},
        {41, 1, 0, false, true, nullptr},
        {0, 1, 0, false, true, nullptr},
    };
    for (const Case& c : cases) {
        std::string expected = c.key ? Translate(c.key) : "";
        if (c.key) {
            EXPECT_FALSE(expected.empty()) << c.key;
        }
        EXPECT_EQ(ValueCaption(c.kind, c.system, c.mode, c.advanced, c.useAll), expected)
            << "kind " << c.kind << " system " << c.system << " mode " << c.mode;
    }
    // The table entries of kinds 15 and 25 differ from what ValueCaption gives.
    EXPECT_EQ(KindCaption(15), Translate("strPressDrop"));
    EXPECT_EQ(KindCaption(25), Translate("strTVI"));
}

TEST_F(Units, DecimalsByKind) {
    for (int kind = 0; kind <= 42; ++kind) {
        bool temperature = kind == 9 || kind == 10 || kind == 12 || kind == 14 || kind == 25 || kind == 41;
        EXPECT_EQ(DecimalsFor(kind), temperature ? 1 : 2) << "kind " << kind;
    }
}

// Each case sits beside a boundary of the step table and rounds differently with the step of
// the other side, so a boundary in the wrong place shows.
TEST_F(Units, RoundingStepsAtTheirBoundaries) {
    struct Case {
        int kind;
        double x, rounded;
    };
    const std::vector<Case> cases = {
        // capacities and power
        {1, 0.07344, 0.0734},  {1, 0.07488, 0.0749},  {1, 0.07512, 0.0750},  {1, 0.1496, 0.1495},
        {1, 0.1504, 0.150},    {1, 0.9994, 0.999},    {1, 1.0016, 1.000},    {1, 1.9968, 1.995},
        {1, 2.0026, 2.00},     {1, 9.987, 9.99},      {1, 10.03, 10.05},     {1, 19.96, 19.95},
        {1, 20.03, 20.0},      {1, 99.93, 99.9},      {1, 100.3, 100.5},     {1, 150.3, 150.5},
        {1, 199.6, 199.5},     {1, 200.3, 200},       {2, 10.03, 10.05},     {8, 20.03, 20.0},
        {11, 0.07344, 0.0734}, {17, 1.9968, 1.995},   {19, 100.3, 100.5},    {1, -3.14159, -3.1416},
        // every other kind
        {9, 74.93, 74.9},      {9, 75.2, 75.0},       {9, 149.8, 150.0},     {9, 150.4, 150},
        {9, 999.4, 999},       {9, 1002, 1000},       {9, 1997, 1995},       {9, 2003, 2000},
        {9, 9994, 9990},       {9, 10030, 10050},     {9, 19960, 19950},     {9, 20030, 20000},
        {9, 99940, 99900},     {9, 100300, 100500},   {9, 199600, 199500},   {9, 200300, 200000},
        {9, -12.34, -12.3},    {7, 12.34, 12.3},      {20, 3.456, 3.46},     {13, 0.87, 0.87},
        // fixed steps
        {3, 12.344, 12.34},    {4, 3.456, 3.46},      {5, 81.234, 81.23},    {6, 0.7049, 0.70},
        {15, 1.2345, 1.23},    {15, 145.678, 145.68}, {27, 2950.4, 2950},    {27, 49.6, 50},
    };
    for (const Case& c : cases) {
        // The step is held in single precision, so a result can lie a few 1e-9 beside the
        // decimal value.
        EXPECT_NEAR(RoundToStep(c.kind, c.x), c.rounded, 1e-7 * std::fabs(c.rounded) + 1e-9)
            << "kind " << c.kind << " x " << c.x;
    }
}

TEST_F(Units, HalvesRoundToTheEvenMultiple) {
    struct Case {
        int kind;
        double x, rounded;
    };
    const std::vector<Case> cases = {
        {1, 250.5, 250},   {1, 251.5, 252},    {1, 100.25, 100.0}, {1, 100.75, 101.0},
        {9, 200.5, 200},   {9, 201.5, 202},    {9, 1002.5, 1000},  {9, 1007.5, 1010},
        {9, 100.25, 100},  {9, 100.75, 101},   {27, 2950.5, 2950}, {27, 2951.5, 2952},
        {27, -0.5, 0},     {9, 20250, 20200},  {9, 20350, 20400},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundToStep(c.kind, c.x), c.rounded) << "kind " << c.kind << " x " << c.x;
}

TEST_F(Units, FormattedValues) {
    struct Case {
        int kind, system;
        double x;
        const char* text;
    };
    const std::vector<Case> cases = {
        {1, 1, 0.0734, "0.07"},        // rounded to 0.0734, written with 2 decimals
        {1, 1, 150.3, "150.50"},
        {9, 1, 149.8, "150.0"},
        {3, 1, 12.344, "12.34"},
        {27, 1, 2950.4, "2950.00"},
        {9, 2, 0, "32.0"},
        {9, 2, -40, "-40.0"},
        {41, 2, 10, "18.0"},
        {1, 2, 1, "3.41"},             // 3.41214 kBtu/h at a step of 0.005
        {1, 3, 1, "0.86"},             // 0.8596 Mcal/h at a step of 0.001
        {7, 2, 10, "79.50"},           // 79.3656 lb/h at a step of 0.5
        {15, 2, 10, "145.00"},
        {9, 1, 5, "5.0"},
        {9, 1, -0.04, "0.0"},          // no negative zero
        {1, 1, -0.0034, "0.00"},
        {4, 2, 3, "10.24"},
        {19, 2, 1, "3.41"},
        {32, 2, 0, "32.00"},
        {33, 2, -40, "-40.00"},
        // mass flow in kg/s keeps three significant digits
        {7, 3, 10, "0.0100"},
        {7, 3, 12.345, "0.0123"},
        {7, 3, 0.5, "0.000500"},
        {7, 3, 49, "0.0490"},
        {24, 3, 49.96, "0.0500"},
        {7, 3, 150, "0.150"},
        {7, 3, 1234, "1.23"},
        {7, 3, 56789, "56.80"},
        {7, 3, 0, "0.00"},
        {7, 1, 12.34, "12.30"},
        {24, 1, 0.04, "0.00"},
        {1, 1, kNan, "--"},
        {9, 2, std::numeric_limits<double>::infinity(), "--"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatValue(c.kind, c.system, c.x), c.text) << "kind " << c.kind << " system " << c.system << " x " << c.x;
    EXPECT_EQ(FormatValue(9, 1, 12.34, ','), "12,3");
    EXPECT_EQ(FormatValue(1, 3, 1, ','), "0,86");
}

TEST_F(Units, MassFlowInKgPerSecondRoundsToThreeSignificantDigits) {
    struct Case {
        double x, rounded;
        int decimals;
    };
    const std::vector<Case> cases = {
        {0.0123456, 0.0123, 4}, {0.00999, 0.00999, 5}, {0.099951, 0.1, 3},  {0.15, 0.15, 3},
        {1.2345, 1.23, 2},      {123.4, 123, 2},       {-0.012345, -0.0123, 4}, {1e-9, 0, 2},
    };
    for (const Case& c : cases) {
        double r = RoundToStep(7, kUnitsKCal, c.x);
        EXPECT_NEAR(r, c.rounded, 1e-12) << c.x;
        EXPECT_EQ(DecimalsFor(7, kUnitsKCal, r), c.decimals) << c.x;
    }
    // Other systems and kinds keep the ordinary steps and decimals.
    EXPECT_EQ(RoundToStep(7, kUnitsSI, 12.34), RoundToStep(7, 12.34));
    EXPECT_EQ(RoundToStep(1, kUnitsKCal, 0.07344), RoundToStep(1, 0.07344));
    EXPECT_EQ(DecimalsFor(7, kUnitsSI, 0.0123), 2);
    EXPECT_EQ(DecimalsFor(9, kUnitsKCal, 0.0123), 1);
}

TEST_F(Units, SummaryKindsOfEveryProductMode) {
    const std::vector<std::pair<int, std::vector<int>>> modes = {
        {0, {1, 2, 4, 3, 7, 6, 8, 11, 19}}, {1, {1, 2, 4, 3, 7, 8, 9}}, {2, {11, 2, 4, 3, 7, 1, 19}},
        {3, {}}, {4, {}}, {5, {}}, {6, {}}, {7, {11, 2, 4, 3}}, {8, {11, 2, 4, 3}}, {9, {}}, {-1, {}},
    };
    for (const auto& [mode, kinds] : modes) {
        for (int position = -1; position <= 17; ++position) {
            int expected = (position >= 1 && position <= static_cast<int>(kinds.size())) ? kinds[position - 1] : -1;
            EXPECT_EQ(SummaryKinds(position, mode), expected) << "mode " << mode << " position " << position;
        }
    }
    EXPECT_EQ(SummaryKinds(10, 0), -1);
    EXPECT_EQ(SummaryKinds(1, 4), -1);
}

TEST_F(Units, StripCharRemovesEveryOccurrence) {
    EXPECT_EQ(StripChar('&', "&Units"), "Units");
    EXPECT_EQ(StripChar('&', "Save Project &As..."), "Save Project As...");
    EXPECT_EQ(StripChar('&', "a&&b&"), "ab");
    EXPECT_EQ(StripChar('&', ""), "");
    EXPECT_EQ(StripChar('x', "none here"), "none here");
}
