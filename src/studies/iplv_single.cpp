// The chiller of one compressor: rated at full load, then at each part-load point as a condensing
// unit whose condenser keeps its full-load rating; the compressor cycles to meet the load.
#include "engine/comp.h"
#include "engine/unit.h"
#include "studies/iplv_internal.h"

#include <fmt/format.h>

#include <cmath>

namespace tavrel::iplv_detail {

namespace {

bool finite(double x) { return std::isfinite(x); }

// The unit's rating at a point with the condensing-temperature floor.
struct UnitPoint {
    int status = 0;
    double capacity = 0;
    double power = 0;  // compressor and fan, kW
    double fan = 0;    // kW
    double cop = 0;
    double condensing = 0;
};

UnitPoint EvaluateUnit(Work& w, Tunit& unit, TComp& compressor, double rating, double fan) {
    UnitPoint u;
    unit.SetUnitValues(rating, fan * 1000.0, 0.0);
    TConditions& c = w.c;
    c.condTemp = c.satDischargeTemp;
    c.evapTemp = c.satSuctionTemp;
    c.subcooling = c.compSubcooling;
    const double keptDischarge = c.satDischargeTemp;
    const double ambient = c.ambientTemp;
    const double floor = w.floorAt(ambient);

    u.status = unit.Calculate(c, 0);
    u.capacity = unit.GetValue(1);
    u.power = unit.GetValue(2);
    u.cop = unit.GetValue(4);
    u.condensing = unit.GetValue(9);
    const bool floorApplies = u.status == -1 || u.status == -3 || (u.status >= 0 && u.condensing < floor);
    if (floorApplies) {
        c.satDischargeTemp = c.condTemp = floor;
        u.status = compressor.Calculate(c, 0);
        u.capacity = compressor.GetValue(1);
        u.condensing = floor;
        if (u.status >= 0) {
            double effective = 0;
            if (floor == ambient)
                w.message(fmt::format("Error ambient=satDis= {:g}", ambient));
            else
                effective = compressor.GetValue(8) / (floor - ambient);
            const double watts = fan * 1000.0 * (w.in.condensing + kKelvin) / (floor + kKelvin) * std::pow(effective / rating, kFanExponent);
            u.fan = watts / 1000.0;
            u.power = u.fan + compressor.GetValue(2);
            u.cop = u.power != 0.0 ? u.capacity / u.power : 0.0;
            if (!finite(u.fan) || !finite(u.power) || !finite(u.cop)) {
                w.message("Problem with fan power");
                u.fan = u.power = u.cop = 0;
            }
        }
    } else if (u.status >= 0) {
        // Full air flow; the fans draw more in cooler air.
        u.fan = fan * (w.in.condensing + kKelvin) / (u.condensing + kKelvin);
        u.power = u.power - fan + u.fan;
        u.cop = u.power != 0.0 ? u.capacity / u.power : 0.0;
    }
    w.fail(u.status);
    c.condTemp = c.satDischargeTemp = keptDischarge;
    return u;
}

}  // namespace

void CalculateSingle(Work& w, TComp& compressor) {
    IplvResult& out = w.out;
    const IplvInput& in = w.in;
    const double q100 = compressor.GetValue(1);
    const double p100 = compressor.GetValue(2);
    const double hr100 = compressor.GetValue(8);
    const double difference = in.condensing - in.ambients[0];
    const double r100 = difference != 0.0 ? hr100 / difference : 0.0;
    const double f100 = in.fanPercent / 100.0 * p100;
    const double pump = IplvPumpPower(q100, in.waterLeaving, in.waterReturn, in.waterPressureDrop).power;
    const double total = p100 + f100 + pump;
    out.fullLoadCapacity = q100;
    out.fanPower = f100;
    out.pumpPower = pump;
    out.ratingA = r100;
    if (total == 0.0) w.message("Error, no power");
    const double cop100 = p100 + f100 != 0.0 && total != 0.0 ? q100 / total : 0.0;

    w.set(1, 1, Cell(q100));
    w.set(2, 1, Cell(p100));
    w.set(3, 1, Cell(f100));
    w.set(4, 1, Cell(pump));
    w.set(5, 1, Cell(total));
    w.set(6, 1, "100.0");
    w.set(7, 1, p100 + f100 != 0.0 ? Cell(q100 / (p100 + f100)) : "");
    w.set(8, 1, total != 0.0 ? Cell(q100 / total) : "");
    w.set(9, 1, Cell(in.condensing, 1));
    w.set(10, 1, Cell(cop100));
    w.set(12, 1, Cell(r100, 3));
    w.set(13, 1, "100");
    w.set(14, 1, w.pressureRatio(in.condensing));
    out.points[0].capacity = q100;
    out.points[0].power = total;
    out.points[0].eer = cop100;

    // The compressor as a condensing unit with the condenser of the full load.
    Tunit unit(compressor.name(), 0);
    unit.setRefrigerant(w.refrigerant);
    if (in.supply != nullptr) unit.setSupply(in.supply);
    unit.SetCompressor(&compressor);

    const bool variable = compressor.IsVariableSpeed();
    const float fullSpeed = compressor.speed();
    out.variableSpeed = variable;
    out.points[0].speed = variable ? fullSpeed : 0.0;
    if (variable) w.set(15, 1, Cell(fullSpeed, 0));

    for (int p = 1; p < 4; ++p) {
        const auto i = static_cast<std::size_t>(p);
        const int col = 1 + p;
        w.atPoint(p);
        if (variable) {
            // The lowest speed, in 1 Hz steps down from the full-load speed, whose capacity still
            // exceeds the point's share of the full load; tried on a scratch result so that the
            // speeds out of range leave no message.
            const double required = q100 * kIplvLoads[i];
            float speed = fullSpeed;
            for (float s = fullSpeed - 1.0f; s >= 16.0f; s -= 1.0f) {
                compressor.SetSpeed(s);
                IplvResult scratch;
                Work trial(w.in, scratch);
                trial.c = w.c;
                trial.evaporating = w.evaporating;
                trial.fullLoadDifference = w.fullLoadDifference;
                trial.evapPressure100 = w.evapPressure100;
                trial.refrigerant = w.refrigerant;
                const UnitPoint t = EvaluateUnit(trial, unit, compressor, r100, f100);
                if (t.status < 0 || !(t.capacity > required)) break;
                speed = s;
            }
            compressor.SetSpeed(speed);
            out.points[i].speed = speed;
            w.set(15, col, Cell(speed, 0));
        }
        const UnitPoint u = EvaluateUnit(w, unit, compressor, r100, f100);
        out.points[i].status = u.status;
        if (u.status < 0) continue;
        if (!(u.capacity > 0.0)) {
            // Nothing to cycle: the point cannot be rated.
            w.message("Error, no capacity");
            w.fail(kFault);
            continue;
        }
        const double required = q100 * kIplvLoads[i];
        const double pointTotal = u.power + pump;
        double onTime = required / u.capacity * 100.0;
        IplvPoint& point = out.points[i];
        if (onTime > 100.0) {
            // The compressor cannot meet the share of the full load: it runs all the time.
            onTime = 100.0;
            point.shortOfCapacity = true;
        }
        const double declared = pointTotal > 0.0 ? u.capacity / pointTotal : u.cop;
        point.capacity = u.capacity;
        point.power = pointTotal;
        point.eer = IplvDegrade(declared, onTime / 100.0, in.degradation);
        w.set(1, col, Cell(u.capacity));
        w.set(2, col, Cell(u.power - u.fan));
        w.set(3, col, Cell(u.fan));
        w.set(4, col, Cell(pump));
        w.set(5, col, Cell(pointTotal));
        w.set(6, col, Cell(onTime, 1));
        w.set(7, col, Cell(u.cop));
        w.set(8, col, pointTotal != 0.0 ? Cell(u.capacity / pointTotal) : "");
        w.set(9, col, Cell(u.condensing, 1));
        w.set(10, col, Cell(point.eer));
        w.set(14, col, w.pressureRatio(u.condensing));
    }
}

}  // namespace tavrel::iplv_detail
