// Status -5 stands for several causes; the model tells them apart and says which: the envelope
// check first (below the envelope's lower boundary, or only inside envelopes that need the
// maker's approval), then a result of the data that is not physical, then a refrigerant property
// that failed.
#include "unit_fixture.h"

#include "core/translation.h"
#include "engine/comp.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrel {
namespace {

using testing::CompFixture;

// Rating conditions set directly (no completion, which would refuse the points beyond the
// refrigerant's range).
TConditions pointAt(double evap, double cond) {
    TConditions c;
    c.evapTemp = c.satSuctionTemp = evap;
    c.condTemp = c.satDischargeTemp = cond;
    c.superheat = 10;
    c.subcooling = c.compSubcooling = 0;
    c.useReturnGas = false;
    c.useAll = true;
    return c;
}

TEST(StatusCause, MinusFiveSaysWhichCauseHolds) {
    struct Case {
        const char* what;
        int envelopeClass;                          // of the only envelope
        float eLow, eHigh, cLow, cHigh;             // its box
        double capacityW;                           // the capacity polynomial's constant, W
        double evap, cond;
        int status;
        StatusCause cause;
        const char* key;                            // the text shown
    };
    const Case cases[] = {
        {"below the envelope", 0, -40, 10, 20, 60, 10000, -45, 40, -5, StatusCause::BelowEnvelope, "strError5Envelope"},
        {"only in an approval envelope", 25, -40, 10, 20, 60, 10000, -10, 40, -5, StatusCause::ApprovalEnvelope,
         "strError5Approval"},
        {"a map giving negative capacity", 0, -40, 10, 20, 60, -5000, -10, 40, -5, StatusCause::DataNotPhysical,
         "strError5Data"},
        {"no saturation above the critical point", 0, -40, 10, 20, 120, 10000, -10, 105, -5, StatusCause::Property,
         "strError5Property"},
        // A point both outside the envelope and beyond the properties: the envelope speaks first.
        {"above the envelope and the critical point", 0, -40, 10, 20, 60, 10000, -10, 105, -4, StatusCause::None,
         "strError4"},
        {"inside", 0, -40, 10, 20, 60, 10000, -10, 40, 0, StatusCause::None, ""},
    };
    for (const Case& k : cases) {
        CompFixture f;
        db::TenvObj type = testing::envelopeType(9, static_cast<std::int16_t>(k.envelopeClass), 30.0f);
        f.crate.envelopes = {};
        f.crate.envelopes[0] = testing::boxEnvelope(1, &type, k.eLow, k.eHigh, k.cLow, k.cHigh);
        f.crate.record.unitFlags = 2;  // capacity in W
        f.crate.record.blockA[0] = k.capacityW;
        TComp& comp = f.build(testing::r134a());
        EXPECT_EQ(comp.Calculate(pointAt(k.evap, k.cond), 0), k.status) << k.what;
        EXPECT_EQ(comp.statusCause(), k.cause) << k.what;
        const std::string expected = *k.key ? Translate(k.key) : std::string();
        EXPECT_EQ(StatusTextOf(comp), k.status < 0 ? expected : StatusText(k.status)) << k.what;
        if (k.status == -5) {
            EXPECT_NE(StatusTextOf(comp), StatusText(-5)) << k.what;
        }
    }
}

// Each cause has its own text, and none is the general one.
TEST(StatusCause, TextsAreDistinct) {
    const std::string texts[] = {Translate("strError5Envelope"), Translate("strError5Approval"), Translate("strError5Data"),
                                 Translate("strError5Property")};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(texts[i].empty());
        EXPECT_LE(texts[i].size(), 100u);
        EXPECT_NE(texts[i], StatusText(-5));
        for (std::size_t j = i + 1; j < 4; ++j) EXPECT_NE(texts[i], texts[j]);
    }
}

// A condensing unit whose compressor fails with -5 keeps the compressor's cause; the next
// successful rating clears it.
TEST(StatusCause, UnitKeepsTheCompressorsCause) {
    testing::UnitFixture f;
    f.comp.crate.record.blockA = {};
    f.comp.crate.record.blockA[0] = -5000.0;  // a mis-entered map: negative capacity everywhere
    Tunit& unit = f.build();
    EXPECT_EQ(unit.Calculate(testing::unitConditions(-10, 32), 1), -5);
    EXPECT_EQ(unit.statusCause(), StatusCause::DataNotPhysical);
    EXPECT_EQ(StatusTextOf(unit), Translate("strError5Data"));
}

}  // namespace
}  // namespace tavrel
