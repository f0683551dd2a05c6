#include "core/conditions.h"

#include "core/ini_file.h"

#include <cmath>
#include <string>

namespace tavrel {

void ResetDerived(TConditions& c) {
    c.advanced = false;
    c.useAll = true;
    c.suctionLineDrop = 0.0;
    c.dischargeLineDrop = 0.0;
    c.liquidLineRise = 0.0;
    c.satDischargeTemp = c.condTemp;
    c.satSuctionTemp = c.evapTemp;
    c.compSubcooling = c.subcooling;
    if (c.useReturnGas)
        c.superheat = c.returnGasTemp - c.satSuctionTemp;
    else
        c.returnGasTemp = c.satSuctionTemp + c.superheat;
    c.usefulSuperheat = c.superheat;
}

namespace {

void setSuperheat(TConditions& c, double superheat) {
    c.superheat = superheat;
    c.useReturnGas = false;
}

void setReturnGas(TConditions& c, double returnGas) {
    c.returnGasTemp = returnGas;
    c.useReturnGas = true;
}

void setSubcooling(TConditions& c, double subcooling) {
    c.subcooling = subcooling;
    c.compSubcooling = subcooling;
}

}  // namespace

void ApplyRatingPreset(int preset, bool en, TConditions& c) {
    c.subcooling = 0.0;
    c.compSubcooling = 0.0;
    ResetDerived(c);
    c.evapAsPressure = 0;
    c.condAsPressure = 0;
    c.liquidAsTemp = false;

    // AHRI values are the exact Fahrenheit definitions: 65 °F return gas, 20 °F, 40 °F, 10 °F
    // superheat, 15 °F subcooling.
    switch (preset) {
    case 1:
        setReturnGas(c, en ? 20.0 : FahrenheitToCelsius(65.0));
        break;
    case 2:
        if (en) {
            setSuperheat(c, 10.0);
        } else {
            setSuperheat(c, FahrenheitDifference(20.0));
            setSubcooling(c, FahrenheitDifference(15.0));
        }
        break;
    case 3:
        setSuperheat(c, en ? 20.0 : FahrenheitDifference(40.0));
        break;
    case 4:
        setSuperheat(c, 5.0);
        setSubcooling(c, 4.0);
        break;
    case 5:
        setSuperheat(c, en ? 5.0 : FahrenheitDifference(10.0));
        break;
    case 7:
        if (en) {
            setSuperheat(c, 5.0);
            setSubcooling(c, 4.0);
        }
        break;
    case 8:
        setSuperheat(c, en ? 10.0 : FahrenheitDifference(20.0));
        break;
    case 9:
        if (en) {
            setSuperheat(c, 10.0);
            c.gasCoolerOutletTemp = 35.0;
            c.liquidAsTemp = true;
        } else {
            setSuperheat(c, FahrenheitDifference(20.0));
        }
        break;
    case 10:
        setSuperheat(c, 10.0);
        if (en) {
            c.gasCoolerOutletTemp = 35.0;
        } else {
            c.liquidTemp = 35.0;
        }
        c.liquidAsTemp = true;
        break;
    default:  // 6 and unknown presets change nothing more
        break;
    }
}

namespace {

constexpr const char* kSection = "settings";

double readScaled(const IniFile& ini, const char* key, long storedDefault) {
    return static_cast<double>(ini.readInt(kSection, key, storedDefault)) / 100.0;
}

bool readFlag(const IniFile& ini, const char* key, bool fallback, bool emptyIsFalse = false) {
    auto text = ini.value(kSection, key);
    if (!text) return fallback;
    if (text->empty()) return emptyIsFalse ? false : fallback;
    return (*text)[0] == 't' || (*text)[0] == 'T';
}

long scaled(double value) { return static_cast<long>(std::nearbyint(value * 100.0)); }

const char* boolText(bool value) { return value ? "true" : "false"; }

}  // namespace

void ReadConditions(const IniFile& ini, TConditions& c) {
    c.condTemp = readScaled(ini, "cond", 3000);
    c.evapTemp = readScaled(ini, "evap", -1000);
    c.subcooling = readScaled(ini, "cool", 0);
    c.returnGasTemp = readScaled(ini, "sgr", 2500);
    c.superheat = readScaled(ini, "superht", 2000);
    c.gasCoolerOutletTemp = readScaled(ini, "coolgas", 3000);
    c.capacity = readScaled(ini, "capacity", 0);
    c.satSuctionTemp = readScaled(ini, "et", -1000);
    c.satDischargeTemp = readScaled(ini, "ct", 3000);

    double hz = readScaled(ini, "hzspeed", 0);
    if (hz == 0.0) {
        long rpm = ini.readInt(kSection, "RPM", 0);
        hz = rpm >= 1 ? static_cast<double>(rpm) / 60.0 : 50.0;
    }
    c.speedHz = static_cast<float>(hz);

    c.valveSystemDrop = static_cast<float>(readScaled(ini, "verdsyspd", 0));
    c.valveComponentDrop = static_cast<float>(readScaled(ini, "verdcomppd", 0));
    c.valveMinDiff = static_cast<float>(readScaled(ini, "verddiff", 15));
    c.totalNetCapacity = static_cast<float>(readScaled(ini, "totnetcap", 6000));
    c.baseLoad = static_cast<float>(readScaled(ini, "baseload", 0));
    c.capacitySteps = static_cast<std::int32_t>(ini.readInt(kSection, "capsteps", 2));
    c.numNetUnits = static_cast<std::int32_t>(ini.readInt(kSection, "numNetunits", 3));
    c.netKind = static_cast<std::int32_t>(ini.readInt(kSection, "netkind", 2));
    c.useReturnGas = readFlag(ini, "useSGR", true);
    c.useBase = readFlag(ini, "useBase", true, true);
    c.number = static_cast<std::int32_t>(ini.readInt(kSection, "Number", 2));
    c.demand = static_cast<float>(readScaled(ini, "demand", 1000));
    c.minAmbient = static_cast<float>(readScaled(ini, "minamb", -1800));

    // Older files stop here: a system rating is not restored from them.
    c.advanced = false;
    c.useAll = true;
    c.usefulSuperheat = c.superheat;

    // The rest of the operating point, so that a saved project reproduces its rating. Each key
    // defaults to the record's start value, so files written before these keys existed still load.
    const TConditions start;
    c.ambientTemp = readScaled(ini, "ambient", scaled(start.ambientTemp));
    c.liquidTemp = readScaled(ini, "liquid", scaled(start.liquidTemp));
    c.liquidAsTemp = readFlag(ini, "useLiquid", start.liquidAsTemp);
    c.condPressure = readScaled(ini, "condpress", scaled(start.condPressure));
    c.evapPressure = readScaled(ini, "evappress", scaled(start.evapPressure));
    c.condAsPressure = readFlag(ini, "condAsPress", false) ? 1 : 0;
    c.evapAsPressure = readFlag(ini, "evapAsPress", false) ? 1 : 0;
    auto point = ini.value(kSection, "ratingPoint");
    c.ratingPoint = (point && !point->empty() && ((*point)[0] == 'M' || (*point)[0] == 'm')) ? 'M' : 'D';
    c.hpWaterOutTemp = static_cast<float>(readScaled(ini, "hpwaterout", scaled(start.hpWaterOutTemp)));
    c.hpSourceInTemp = static_cast<float>(readScaled(ini, "hpsourcein", scaled(start.hpSourceInTemp)));
    c.loadingPercent = static_cast<std::int32_t>(ini.readInt(kSection, "loading", start.loadingPercent));
    if (ini.hasKey(kSection, "suctiondrop")) {
        c.suctionLineDrop = readScaled(ini, "suctiondrop", 0);
        c.dischargeLineDrop = readScaled(ini, "dischargedrop", 0);
        c.liquidLineRise = readScaled(ini, "liquidrise", 0);
        c.advanced = readFlag(ini, "advanced", false);
        c.useAll = readFlag(ini, "useAll", true);
        c.usefulSuperheat = readScaled(ini, "usefulsh", scaled(c.superheat));
    }
}

void WriteConditions(IniFile& ini, const TConditions& c) {
    auto put = [&ini](const char* key, long value) { ini.writeInt(kSection, key, value); };
    auto putText = [&ini](const char* key, const char* value) { ini.writeString(kSection, key, value); };
    put("cond", scaled(c.condTemp));
    put("evap", scaled(c.evapTemp));
    put("cool", scaled(c.subcooling));
    put("sgr", scaled(c.returnGasTemp));
    put("superht", scaled(c.superheat));
    put("coolgas", scaled(c.gasCoolerOutletTemp));
    put("capacity", scaled(c.capacity));
    put("satsuc", scaled(c.satSuctionTemp));
    put("satdis", scaled(c.satDischargeTemp));
    put("hzspeed", scaled(c.speedHz));
    put("verdSyspd", scaled(c.valveSystemDrop));
    put("verdComppd", scaled(c.valveComponentDrop));
    put("verddiff", scaled(c.valveMinDiff));
    put("totnetcap", scaled(c.totalNetCapacity));
    put("baseload", scaled(c.baseLoad));
    put("capsteps", c.capacitySteps);
    put("numNetunits", c.numNetUnits);
    put("netkind", c.netKind);
    putText("useSGR", boolText(c.useReturnGas));
    putText("advanced", boolText(c.advanced));
    putText("useAll", boolText(c.useAll));
    put("usefulsh", scaled(c.usefulSuperheat));
    putText("useBase", boolText(c.useBase));
    put("Number", c.number);
    put("demand", scaled(c.demand));
    put("minamb", scaled(c.minAmbient));
    // The rest of the operating point (read back with start values as defaults).
    put("ambient", scaled(c.ambientTemp));
    put("liquid", scaled(c.liquidTemp));
    putText("useLiquid", boolText(c.liquidAsTemp));
    put("condpress", scaled(c.condPressure));
    put("evappress", scaled(c.evapPressure));
    putText("condAsPress", boolText(c.condAsPressure != 0));
    putText("evapAsPress", boolText(c.evapAsPressure != 0));
    putText("ratingPoint", c.ratingPoint == 'M' ? "M" : "D");
    put("hpwaterout", scaled(c.hpWaterOutTemp));
    put("hpsourcein", scaled(c.hpSourceInTemp));
    put("loading", c.loadingPercent);
    put("suctiondrop", scaled(c.suctionLineDrop));
    put("dischargedrop", scaled(c.dischargeLineDrop));
    put("liquidrise", scaled(c.liquidLineRise));
}

}  // namespace tavrel
