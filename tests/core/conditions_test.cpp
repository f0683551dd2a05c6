// The operating conditions record: start values, derived values, rating presets and storage.
#include "core/conditions.h"
#include "core/ini_file.h"
#include "core/rating_presets.h"

#include <gtest/gtest.h>

using namespace tavrel;

TEST(Conditions, ResetDerivedFollowsReturnGasOrSuperheat) {
    TConditions c;
    c.advanced = true;
    c.useAll = false;
    c.suctionLineDrop = 2.0;
    c.dischargeLineDrop = 1.0;
    c.liquidLineRise = 3.0;
    c.evapTemp = -10.0;
    c.condTemp = 40.0;
    c.subcooling = 3.0;
    c.useReturnGas = true;
    c.returnGasTemp = 20.0;
    ResetDerived(c);
    EXPECT_FALSE(c.advanced);
    EXPECT_TRUE(c.useAll);
    EXPECT_EQ(c.suctionLineDrop, 0.0);
    EXPECT_EQ(c.dischargeLineDrop, 0.0);
    EXPECT_EQ(c.liquidLineRise, 0.0);
    EXPECT_EQ(c.satSuctionTemp, -10.0);
    EXPECT_EQ(c.satDischargeTemp, 40.0);
    EXPECT_EQ(c.compSubcooling, 3.0);
    EXPECT_DOUBLE_EQ(c.superheat, 30.0);
    EXPECT_DOUBLE_EQ(c.usefulSuperheat, 30.0);

    c.useReturnGas = false;
    c.superheat = 8.0;
    ResetDerived(c);
    EXPECT_DOUBLE_EQ(c.returnGasTemp, -2.0);
}

// The preset table of the rating standards; AHRI values are their Fahrenheit definitions.
TEST(Conditions, RatingPresetsSetSuperheatReturnGasAndSubcooling) {
    struct Case {
        int preset;
        bool en;
        bool useReturnGas;
        double value;       // return gas (°C) or superheat (K)
        double subcooling;  // K
    };
    const Case cases[] = {
        {1, true, true, 20.0, 0.0},
        {1, false, true, (65.0 - 32.0) * 5.0 / 9.0, 0.0},
        {2, true, false, 10.0, 0.0},
        {2, false, false, 20.0 * 5.0 / 9.0, 15.0 * 5.0 / 9.0},
        {3, true, false, 20.0, 0.0},
        {3, false, false, 40.0 * 5.0 / 9.0, 0.0},
        {4, true, false, 5.0, 4.0},
        {4, false, false, 5.0, 4.0},
        {5, true, false, 5.0, 0.0},
        {5, false, false, 10.0 * 5.0 / 9.0, 0.0},
        {7, true, false, 5.0, 4.0},
        {8, true, false, 10.0, 0.0},
        {8, false, false, 20.0 * 5.0 / 9.0, 0.0},
        {9, false, false, 20.0 * 5.0 / 9.0, 0.0},
        {10, true, false, 10.0, 0.0},
    };
    for (const Case& k : cases) {
        TConditions c;
        c.subcooling = 7.0;
        c.evapAsPressure = c.condAsPressure = 1;
        c.liquidAsTemp = true;
        ApplyRatingPreset(k.preset, k.en, c);
        SCOPED_TRACE(testing::Message() << "preset " << k.preset << (k.en ? " EN" : " AHRI"));
        EXPECT_EQ(c.useReturnGas, k.useReturnGas);
        EXPECT_NEAR(k.useReturnGas ? c.returnGasTemp : c.superheat, k.value, 1e-12);
        EXPECT_NEAR(c.subcooling, k.subcooling, 1e-12);
        EXPECT_EQ(c.compSubcooling, c.subcooling);
        EXPECT_EQ(c.evapAsPressure, 0);
        EXPECT_EQ(c.condAsPressure, 0);
    }
    TConditions c;
    ApplyRatingPreset(9, true, c);
    EXPECT_EQ(c.gasCoolerOutletTemp, 35.0);
    EXPECT_TRUE(c.liquidAsTemp);
    c = TConditions{};
    ApplyRatingPreset(10, false, c);
    EXPECT_EQ(c.liquidTemp, 35.0);
    EXPECT_TRUE(c.liquidAsTemp);
    // Preset 6, and 7 for AHRI, change nothing beyond the reset.
    c = TConditions{};
    c.superheat = 12.0;
    ApplyRatingPreset(7, false, c);
    EXPECT_EQ(c.superheat, 12.0);
}

TEST(Conditions, ButtonPresetsOfEveryProductMode) {
    struct Case {
        const char* what;
        PresetRequest request;
        double evap, cond, superheat, returnGas, subcooling;
        bool useReturnGas;
    };
    const double nan = -999.0;  // not checked
    auto req = [](PresetButton b, int mode, bool en, int code) {
        PresetRequest r;
        r.button = b;
        r.productMode = mode;
        r.en = en;
        r.refrigerantCode = code;
        return r;
    };
    const Case cases[] = {
        {"EN MT", req(PresetButton::MT, 0, true, 5), -10.0, 45.0, nan, 20.0, 0.0, true},
        {"EN HT", req(PresetButton::HT, 0, true, 5), 5.0, 50.0, 10.0, nan, 0.0, false},
        {"EN LT", req(PresetButton::LT, 0, true, 5), -35.0, 40.0, nan, 20.0, 0.0, true},
        {"AHRI HT", req(PresetButton::HT, 0, false, 5), 7.222222, 54.444444, 11.111111, nan, 8.333333, false},
        {"AHRI MT", req(PresetButton::MT, 0, false, 5), -6.666667, 48.888889, nan, 18.333333, 0.0, true},
        {"AHRI LT", req(PresetButton::LT, 0, false, 5), -31.666667, 40.555556, nan, 18.333333, 0.0, true},
        {"LT code 23", req(PresetButton::LT, 0, true, 23), -35.0, 40.0, 5.0, nan, 0.0, false},
        {"R744 LT", req(PresetButton::LT, 0, true, 10), -35.0, -5.0, 10.0, nan, 0.0, false},
        {"units HT", req(PresetButton::HT, 1, false, 5), 5.0, nan, 10.0, nan, 0.0, false},
        {"units MT", req(PresetButton::MT, 1, true, 5), -10.0, nan, nan, 20.0, 0.0, true},
        {"HP compressor LT EN", req(PresetButton::LT, 2, true, 5), -15.0, 60.0, 5.0, nan, 4.0, false},
        {"HP compressor LT AHRI", req(PresetButton::LT, 2, false, 5), -15.0, 60.0, 5.0, nan, 4.0, false},
        {"valves HT", req(PresetButton::HT, 3, true, 5), 5.0, 50.0, 20.0, nan, 0.0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TConditions c;
        c.subcooling = 6.0;
        ASSERT_TRUE(ApplyPreset(k.request, c));
        EXPECT_NEAR(c.evapTemp, k.evap, 1e-6);
        if (k.cond != nan) {
            EXPECT_NEAR(c.condTemp, k.cond, 1e-6);
        }
        if (k.superheat != nan) {
            EXPECT_NEAR(c.superheat, k.superheat, 1e-6);
        }
        if (k.returnGas != nan) {
            EXPECT_NEAR(c.returnGasTemp, k.returnGas, 1e-6);
        }
        EXPECT_NEAR(c.subcooling, k.subcooling, 1e-6);
        EXPECT_EQ(c.useReturnGas, k.useReturnGas);
    }
}

TEST(Conditions, TranscriticalCarbonDioxidePresets) {
    for (PresetButton button : {PresetButton::MT, PresetButton::R744Default}) {
        TConditions c;
        PresetRequest r;
        r.button = button;
        r.productMode = 0;
        r.refrigerantCode = 10;
        ASSERT_TRUE(ApplyPreset(r, c));
        EXPECT_EQ(c.evapTemp, -10.0);
        EXPECT_EQ(c.condPressure, 90.0);
        EXPECT_EQ(c.condAsPressure, 1);
        EXPECT_EQ(c.superheat, 10.0);
        EXPECT_EQ(c.gasCoolerOutletTemp, 35.0);
        EXPECT_FALSE(c.useReturnGas);
    }
}

TEST(Conditions, HeatPumpValveAndCertifiedPresets) {
    TConditions c;
    PresetRequest r;
    r.productMode = 8;
    r.button = PresetButton::HP3;
    ASSERT_TRUE(ApplyPreset(r, c));
    EXPECT_EQ(c.hpSourceInTemp, -7.0f);
    EXPECT_EQ(c.hpWaterOutTemp, 35.0f);
    r.productMode = 7;
    r.button = PresetButton::HP2;
    ASSERT_TRUE(ApplyPreset(r, c));
    EXPECT_EQ(c.hpSourceInTemp, 0.0f);
    EXPECT_EQ(c.hpWaterOutTemp, 45.0f);
    r.productMode = 0;
    EXPECT_FALSE(ApplyPreset(r, c));  // heat-pump points act only on heat pumps

    struct Valve {
        const char* name;
        int code;
        double evap, cond;
    };
    for (const Valve& v : {Valve{"R407C", 0, 4.0, 43.0}, Valve{"R134a", 0, 4.0, 38.0}, Valve{"R744", 10, -40.0, -10.0},
                           Valve{"R23", 0, -60.0, -25.0}, Valve{"r124", 0, 20.0, 80.0}}) {
        TConditions v0;
        PresetRequest valve;
        valve.button = PresetButton::ValveNominal;
        valve.productMode = 3;
        valve.refrigerantName = v.name;
        valve.refrigerantCode = v.code;
        ASSERT_TRUE(ApplyPreset(valve, v0));
        EXPECT_EQ(v0.evapTemp, v.evap) << v.name;
        EXPECT_EQ(v0.condTemp, v.cond) << v.name;
        EXPECT_EQ(v0.subcooling, 1.0);
        EXPECT_FLOAT_EQ(v0.valveComponentDrop, 0.07f);
        EXPECT_FLOAT_EQ(v0.valveMinDiff, 0.15f);
        EXPECT_EQ(v0.valveSystemDrop, 0.0f);
    }

    // The certified rating keeps the temperatures and changes superheat, subcooling and flags.
    TConditions cert;
    cert.evapTemp = -12.0;
    cert.condTemp = 41.0;
    cert.advanced = true;
    cert.useAll = false;
    PresetRequest certified;
    certified.button = PresetButton::Certified;
    certified.productMode = 0;
    certified.applicationCode = 3;
    ASSERT_TRUE(ApplyPreset(certified, cert));
    EXPECT_EQ(cert.evapTemp, -12.0);
    EXPECT_EQ(cert.condTemp, 41.0);
    EXPECT_EQ(cert.superheat, 10.0);
    EXPECT_FALSE(cert.useReturnGas);
    EXPECT_FALSE(cert.advanced);
    EXPECT_TRUE(cert.useAll);
    certified.productMode = 4;
    EXPECT_FALSE(ApplyPreset(certified, cert));
}

TEST(Conditions, PresetHints) {
    EXPECT_STREQ(PresetHintFor(PresetButton::LT, 0, true, 5).key, "hntEN12900LTCond");
    EXPECT_STREQ(PresetHintFor(PresetButton::MT, 4, false, 5).key, "hntMTARI");
    EXPECT_STREQ(PresetHintFor(PresetButton::HT, 0, false, 10).key, "hntHTR744");
    EXPECT_STREQ(PresetHintFor(PresetButton::HT, 1, true, 10).key, "hntEN13215HTCond");
    EXPECT_STREQ(PresetHintFor(PresetButton::MT, 2, true, 5).key, "hntHP_M");
    EXPECT_STREQ(PresetHintFor(PresetButton::HP4, 8, true, 5).text,
                 "Set to standard condition air 2degC, water 35degC, EN14511");
    EXPECT_STREQ(PresetHintFor(PresetButton::HP1, 7, true, 5).key, "hntGrd1");
}

TEST(Conditions, ReadDefaultsAndSpeedFromRpm) {
    IniFile ini;
    ini.parse("[settings]\r\nevap=-1250\r\nRPM=3000\r\n");
    TConditions c;
    ReadConditions(ini, c);
    EXPECT_DOUBLE_EQ(c.evapTemp, -12.5);
    EXPECT_FLOAT_EQ(c.speedHz, 50.0f);
    EXPECT_DOUBLE_EQ(c.condTemp, 30.0);
    EXPECT_DOUBLE_EQ(c.returnGasTemp, 25.0);
    EXPECT_TRUE(c.useReturnGas);
    EXPECT_TRUE(c.useBase);
    EXPECT_EQ(c.numNetUnits, 3);
    EXPECT_EQ(c.number, 2);
    EXPECT_FLOAT_EQ(c.minAmbient, -18.0f);
    EXPECT_FLOAT_EQ(c.valveMinDiff, 0.15f);
    // Start values for what older files do not hold.
    EXPECT_DOUBLE_EQ(c.ambientTemp, 32.0);
    EXPECT_EQ(c.ratingPoint, 'D');
    EXPECT_FALSE(c.advanced);

    ini.parse("[Settings]\r\nHZSPEED=6000\r\nuseBase=\r\nuseSGR=False\r\nevap=abc\r\n");
    ReadConditions(ini, c);
    EXPECT_FLOAT_EQ(c.speedHz, 60.0f);
    EXPECT_FALSE(c.useBase);
    EXPECT_FALSE(c.useReturnGas);
    EXPECT_DOUBLE_EQ(c.evapTemp, -10.0);
}

TEST(Conditions, WriteThenReadReproducesTheOperatingPoint) {
    TConditions c;
    c.condTemp = 42.5;
    c.evapTemp = -7.25;
    c.subcooling = 3.0;
    c.returnGasTemp = 18.0;
    c.superheat = 25.25;
    c.gasCoolerOutletTemp = 33.0;
    c.capacity = 12.34;
    c.speedHz = 60.0f;
    c.valveSystemDrop = 1.25f;
    c.valveComponentDrop = 0.5f;
    c.valveMinDiff = 0.2f;
    c.totalNetCapacity = 55.5f;
    c.baseLoad = 10.0f;
    c.capacitySteps = 3;
    c.numNetUnits = 5;
    c.netKind = 1;
    c.useReturnGas = true;
    c.useBase = false;
    c.number = 4;
    c.demand = 7.5f;
    c.minAmbient = -12.0f;
    c.ambientTemp = 27.0;
    c.liquidTemp = 38.5;
    c.liquidAsTemp = true;
    c.condPressure = 18.75;
    c.evapPressure = 3.5;
    c.condAsPressure = 1;
    c.evapAsPressure = 1;
    c.ratingPoint = 'M';
    c.hpWaterOutTemp = 45.0f;
    c.hpSourceInTemp = 7.0f;
    c.loadingPercent = 75;
    c.suctionLineDrop = 1.5;
    c.dischargeLineDrop = 0.5;
    c.liquidLineRise = 2.0;
    c.advanced = true;
    c.useAll = false;
    c.usefulSuperheat = 6.0;

    IniFile ini;
    WriteConditions(ini, c);
    IniFile reread;
    reread.parse(ini.serialize());
    TConditions r;
    ReadConditions(reread, r);
    EXPECT_DOUBLE_EQ(r.condTemp, c.condTemp);
    EXPECT_DOUBLE_EQ(r.evapTemp, c.evapTemp);
    EXPECT_DOUBLE_EQ(r.subcooling, c.subcooling);
    EXPECT_DOUBLE_EQ(r.returnGasTemp, c.returnGasTemp);
    EXPECT_DOUBLE_EQ(r.superheat, c.superheat);
    EXPECT_DOUBLE_EQ(r.gasCoolerOutletTemp, c.gasCoolerOutletTemp);
    EXPECT_DOUBLE_EQ(r.capacity, c.capacity);
    EXPECT_FLOAT_EQ(r.speedHz, c.speedHz);
    EXPECT_FLOAT_EQ(r.valveSystemDrop, c.valveSystemDrop);
    EXPECT_FLOAT_EQ(r.valveComponentDrop, c.valveComponentDrop);
    EXPECT_FLOAT_EQ(r.valveMinDiff, c.valveMinDiff);
    EXPECT_FLOAT_EQ(r.totalNetCapacity, c.totalNetCapacity);
    EXPECT_FLOAT_EQ(r.baseLoad, c.baseLoad);
    EXPECT_EQ(r.capacitySteps, c.capacitySteps);
    EXPECT_EQ(r.numNetUnits, c.numNetUnits);
    EXPECT_EQ(r.netKind, c.netKind);
    EXPECT_EQ(r.useReturnGas, c.useReturnGas);
    EXPECT_EQ(r.useBase, c.useBase);
    EXPECT_EQ(r.number, c.number);
    EXPECT_FLOAT_EQ(r.demand, c.demand);
    EXPECT_FLOAT_EQ(r.minAmbient, c.minAmbient);
    EXPECT_DOUBLE_EQ(r.ambientTemp, c.ambientTemp);
    EXPECT_DOUBLE_EQ(r.liquidTemp, c.liquidTemp);
    EXPECT_EQ(r.liquidAsTemp, c.liquidAsTemp);
    EXPECT_DOUBLE_EQ(r.condPressure, c.condPressure);
    EXPECT_DOUBLE_EQ(r.evapPressure, c.evapPressure);
    EXPECT_EQ(r.condAsPressure, c.condAsPressure);
    EXPECT_EQ(r.evapAsPressure, c.evapAsPressure);
    EXPECT_EQ(r.ratingPoint, c.ratingPoint);
    EXPECT_FLOAT_EQ(r.hpWaterOutTemp, c.hpWaterOutTemp);
    EXPECT_FLOAT_EQ(r.hpSourceInTemp, c.hpSourceInTemp);
    EXPECT_EQ(r.loadingPercent, c.loadingPercent);
    EXPECT_DOUBLE_EQ(r.suctionLineDrop, c.suctionLineDrop);
    EXPECT_DOUBLE_EQ(r.dischargeLineDrop, c.dischargeLineDrop);
    EXPECT_DOUBLE_EQ(r.liquidLineRise, c.liquidLineRise);
    EXPECT_EQ(r.advanced, c.advanced);
    EXPECT_EQ(r.useAll, c.useAll);
    EXPECT_DOUBLE_EQ(r.usefulSuperheat, c.usefulSuperheat);
}
