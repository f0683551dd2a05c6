// Operating envelopes: the point test with its tolerances, edges, speed-dependent and digital
// envelopes and the extended (limited-superheat) polygon.
#include "engine/envelope.h"

#include <gtest/gtest.h>

using namespace tavrel;

namespace {

TenvPoint point(bool lower, float c, float e, std::uint8_t slot = 1, float speed = 0.0f) {
    TenvPoint p;
    p.lower = lower;
    p.c = p.c2 = c;
    p.e = p.e2 = e;
    p.slot = slot;
    p.speed = speed;
    return p;
}

// Lower boundary (-40 at 20 °C to -30 at 60 °C), upper boundary (10 at 20 °C to 5 at 60 °C).
void addBox(Tenvelope& env, float shift = 0.0f, std::uint8_t slot = 1, float speed = 0.0f) {
    env.AddPoint(point(true, 20, -40 + shift, slot, speed));
    env.AddPoint(point(true, 60, -30 + shift, slot, speed));
    env.AddPoint(point(false, 20, 10 + shift, slot, speed));
    env.AddPoint(point(false, 60, 5 + shift, slot, speed));
}

}  // namespace

TEST(Envelope, TestPointCodesAndTolerances) {
    Tenvelope env(1, 0);
    addBox(env);
    struct Case {
        double e, c;
        int code;
    };
    const Case cases[] = {
        {0.0, 40.0, kEnvInside},
        {0.0, 19.996, kEnvInside},                      // 0.004 below the low condensing edge
        {0.0, 19.99, kEnvBelowLowCondensingEdge},
        {-50.0, 10.0, kEnvBelowLowCondensingEdge},     // below both first points and the lower boundary
        {0.0, 60.004, kEnvInside},
        {0.0, 60.01, kEnvAboveHighCondensingEdge},
        {-35.0, 40.0, kEnvInside},                      // on the lower boundary
        {-35.004, 40.0, kEnvInside},
        {-35.01, 40.0, kEnvBelowLowerBoundary},
        {7.5, 40.0, kEnvInside},                        // on the upper boundary
        {7.504, 40.0, kEnvInside},
        {7.51, 40.0, kEnvAboveUpperBoundary},
    };
    for (const Case& k : cases) EXPECT_EQ(env.TestPoint('N', k.e, k.c), k.code) << k.e << " / " << k.c;

    Tenvelope empty(2, 0);
    empty.AddPoint(point(true, 20, -40));
    EXPECT_EQ(empty.TestPoint('N', 0, 40), kEnvEmpty);
}

TEST(Envelope, SecondCoordinatePairServesTheOtherBasis) {
    Tenvelope env(1, 0);
    for (TenvPoint p : {point(true, 20, -40), point(true, 60, -30), point(false, 20, 10), point(false, 60, 5)}) {
        p.basis = 'D';
        p.e2 = p.e - 3.0f;  // mid-point coordinates
        env.AddPoint(p);
    }
    EXPECT_EQ(env.TestPoint('D', 6.0, 40.0), kEnvInside);
    EXPECT_EQ(env.TestPoint('N', 6.0, 40.0), kEnvInside);
    EXPECT_EQ(env.TestPoint('M', 6.0, 40.0), kEnvAboveUpperBoundary);
}

TEST(Envelope, ExtentAndEdges) {
    Tenvelope env(1, 0);
    addBox(env);
    double minC = 0, maxC = 0, maxE = 0, minE = 0;
    ASSERT_TRUE(env.GetExtent(minC, maxC, 'N', false, maxE, minE));
    EXPECT_EQ(minC, 20.0);
    EXPECT_EQ(maxC, 60.0);
    EXPECT_EQ(minE, -40.0);
    EXPECT_EQ(maxE, 10.0);
    Tenvelope wider(2, 0);
    addBox(wider, 5.0f);
    ASSERT_TRUE(wider.GetExtent(minC, maxC, 'N', true, maxE, minE));
    EXPECT_EQ(minE, -40.0);
    EXPECT_EQ(maxE, 15.0);

    double c = 0;
    ASSERT_TRUE(env.LeftEdgeAt('N', 0.0, c));
    EXPECT_DOUBLE_EQ(c, 20.0);
    ASSERT_TRUE(env.RightEdgeAt('N', 0.0, c));
    EXPECT_DOUBLE_EQ(c, 60.0);
    Tenvelope rising(3, 0);  // an upper boundary rising from 0 to 10 °C
    rising.AddPoint(point(true, 20, -40));
    rising.AddPoint(point(true, 60, -30));
    rising.AddPoint(point(false, 20, 0));
    rising.AddPoint(point(false, 60, 10));
    ASSERT_TRUE(rising.LeftEdgeAt('N', 5.0, c));  // along the upper boundary
    EXPECT_DOUBLE_EQ(c, 40.0);
    ASSERT_TRUE(env.RightEdgeAt('N', -35.0, c));  // along the lower boundary, walked backwards
    EXPECT_DOUBLE_EQ(c, 40.0);
    EXPECT_FALSE(env.LeftEdgeAt('N', 20.0, c));
    EXPECT_DOUBLE_EQ(env.UpperAt('N', 40.0), 7.5);
    EXPECT_EQ(env.UpperAt('N', 80.0), -999.0);
}

TEST(Envelope, VariableSpeedInterpolatesBetweenSpeedEnvelopes) {
    // Base boundaries (even slot) valid from 80 to 90 Hz; speed-specific envelopes at 40 and 60 Hz.
    TVSenvelope env(1, 0, 90.0f);
    addBox(env, 0.0f, 2, 80.0f);
    addBox(env, -10.0f, 1, 40.0f);
    addBox(env, 10.0f, 1, 60.0f);
    EXPECT_EQ(env.minimumSpeed(), 40.0f);
    EXPECT_EQ(env.maximumSpeed(), 80.0f);
    EXPECT_EQ(env.baseSpeed(), 80.0f);
    ASSERT_EQ(env.speedEnvelopes().size(), 2u);

    Tenvelope* at50 = env.EnvelopeForSpeed(50.0);
    ASSERT_NE(at50, nullptr);
    ASSERT_EQ(at50->lowerPoints().size(), 2u);
    EXPECT_FLOAT_EQ(at50->lowerPoints()[0].e, -40.0f);  // halfway between -50 and -30
    EXPECT_FLOAT_EQ(at50->upperPoints()[1].e, 5.0f);
    EXPECT_EQ(env.EnvelopeForSpeed(85.0), &env);
    EXPECT_EQ(env.EnvelopeForSpeed(30.0), nullptr);

    EXPECT_EQ(env.TestAtSpeed('N', 0.0, 40.0, 30.0), kEnvBelowMinimumSpeed);
    EXPECT_EQ(env.TestAtSpeed('N', 0.0, 40.0, 95.0), kEnvAboveMaximumSpeed);
    EXPECT_EQ(env.TestAtSpeed('N', 16.0, 40.0, 60.0), kEnvInside);   // the 60 Hz envelope reaches 17.5
    EXPECT_EQ(env.TestAtSpeed('N', 16.0, 40.0, 80.0), kEnvAboveUpperBoundary);

    // Speeds in rpm: the same envelope asked in Hz.
    TVSenvelope rpm(2, 0, 5400.0f);
    rpm.SetSpeedsInHz(false);
    addBox(rpm, 0.0f, 2, 4800.0f);
    EXPECT_TRUE(rpm.SpeedInBaseRange(85.0));
    EXPECT_FALSE(rpm.SpeedInBaseRange(70.0));
}

TEST(Envelope, DigitalEnvelopeLiesBetweenTheDataSets) {
    Tenvelope full(1, 0), half(1, 0);
    addBox(full);
    addBox(half, -10.0f);
    std::unique_ptr<TDigitalEnvelope> slot;
    BuildDigitalEnvelope(slot, 75, &full, &half, 0.5);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->percent, 75);
    EXPECT_FLOAT_EQ(slot->lowerPoints()[0].e, -45.0f);
    EXPECT_FLOAT_EQ(slot->upperPoints()[1].e, 0.0f);
    BuildDigitalEnvelope(slot, 100, &full, &half, 1.0);
    EXPECT_FLOAT_EQ(slot->lowerPoints()[0].e, -40.0f);
    BuildDigitalEnvelope(slot, 50, nullptr, &half, 0.0);
    EXPECT_FALSE(slot);
}

TEST(Envelope, ExtendedPolygon) {
    // A quadrilateral given out of order: corners at c 20..60, e -40..0.
    const std::vector<TenvPoint> square = {point(true, 60, -40), point(true, 20, 0), point(true, 20, -40),
                                           point(true, 60, 0)};
    EXPECT_TRUE(InExtendedEnvelope(square, 'N', -20.0, 40.0));
    EXPECT_FALSE(InExtendedEnvelope(square, 'N', 5.0, 40.0));
    EXPECT_FALSE(InExtendedEnvelope(square, 'N', -20.0, 70.0));
    const std::vector<TenvPoint> triangle = {point(true, 20, -40), point(true, 60, -40), point(true, 40, 0)};
    EXPECT_TRUE(InExtendedEnvelope(triangle, 'N', -25.0, 30.0));
    EXPECT_FALSE(InExtendedEnvelope(triangle, 'N', -10.0, 25.0));
    EXPECT_FALSE(InExtendedEnvelope({point(true, 20, -40), point(true, 60, -40)}, 'N', -40.0, 30.0));
}
