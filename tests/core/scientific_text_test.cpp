// The 23-character scientific form of the study exports and logs.
#include "core/scientific_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavrel {
namespace {

TEST(ScientificText, IsRightAlignedInTwentyThreeCharactersWithAFourDigitExponent) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {12.345, "  1.23450000000000E+0001"},
        {-12.345, " -1.23450000000000E+0001"},
        {0.0, "  0.00000000000000E+0000"},
        {0.109914731051044, "  1.09914731051044E-0001"},
        {6.02214076e23, "  6.02214076000000E+0023"},
        {-1.5e-300, " -1.50000000000000E-0300"},
        {std::numeric_limits<double>::quiet_NaN(), "  0.00000000000000E+0000"},  // never a NaN
    };
    for (const auto& c : cases) {
        const std::string text = ScientificText(c.value);
        EXPECT_EQ(text.size(), 23u) << text;
        EXPECT_EQ(" " + text, std::string(c.text)) << c.value;
    }
}

}  // namespace
}  // namespace tavrel
