/*
 * Turns a compressor model, or the compressor inside a unit or heat pump, into an EnvelopeChart of
 * evaporating against condensing values and paints it for the screen or for print.
 * BuildEnvelopeChart gathers the names, the refrigerant's glide letter as the basis, the
 * compressor's envelope extent, the operating point, the reference lines, the legend entries and
 * the envelope shapes, then fits the axes to all of them. MoveEnvelopePoint later redoes only the
 * point, the shapes and the axes from the model's last results. LayoutEnvelopeChart maps the axes
 * into a pixel box, and the paint functions draw from the chart alone. Legend entry numbers tie
 * each shape to its screen colour, while print uses black line styles and leaves out engineering
 * and class 10 envelopes.
 */
#include "engine/views/envelope_chart.h"

#include "engine/check_envelopes.h"

#include "core/translation.h"
#include "core/units.h"
#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/heat_pump.h"
#include "engine/unit.h"
#include "refrigerants/trefrigerant.h"

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tavrel {

namespace {


// Halves to even, as every rounding of the chart.
long roundEven(double x) { return std::lrint(std::nearbyint(x)); }

// A condensing value at or above 200 means that there is no point.
constexpr double kNoPoint = 201.0;

// Grey is the grid, blue the maximum evaporating line (upper boundaries) and the hatched extended
// area, red the reference lines and the point, light blue the printed extended area, and panel the
// background around the plot and legend.
const QColor kGrey(192, 192, 192);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kLightBlue(208, 240, 255);
const QColor kPanel(240, 240, 240);

// The second evaporating value is taken only when a basis other than 'N' is asked for and it
// differs from the point's own basis.
double pointE(const db::EnvelopePoint& p, char asked) { return (asked == 'N' || asked == p.basis) ? p.e : p.e2; }

// The data set whose envelopes the legend names: for a modulated compressor the one of its
// current modulation.
const TCompData* legendSet(const TComp& comp) {
    // Because percent is an int, the thresholds read as below 67 for data(2) and below 100 for
    // data(1). For example, at 50 % data(2) is used if it exists, otherwise data(1). At 100 %, or
    // when the compressor is not modulated, data(0) is used.
    if (comp.IsModulated()) {
        const int percent = comp.modulationPercent();
        if (comp.data(2) && percent < 66.6) return comp.data(2);
        if (comp.data(1) && percent < 100) return comp.data(1);
    }
    return comp.data(0);
}

// Each envelope point is read in the given basis, with the evaporating value as x and the
// condensing value as y, the same layout that LayoutEnvelopeChart::map expects.
std::vector<QPointF> boundary(const std::vector<TenvPoint>& points, char basis) {
    std::vector<QPointF> out;
    out.reserve(points.size());
    for (const TenvPoint& p : points) out.emplace_back(p.E(basis), p.C(basis));
    return out;
}

// The envelopes as drawn, slot 6 down to 1, at the compressor's current speed; whether some
// variable-speed envelope's base range excludes that speed.
bool collectShapes(EnvelopeChart& chart, TComp& comp) {
    // The shapes are rebuilt from scratch on every call, because the compressor's speed or
    // modulation may have changed since the last build.
    chart.shapes.clear();
    const TCompData* set = legendSet(comp);
    if (set == nullptr) return false;
    // A compressor whose control kind is 102 uses its digital envelope for a slot when it has one,
    // and the data set's envelope otherwise. The envelope and its type are chosen separately.
    const bool digital = comp.CapacityControlKind() == 102;
    const double speed = comp.speed();
    bool outside = false;
    // Slots run from 6 down to 1, so slot 1 ends up last in shapes and is painted on top.
    for (int slot = 6; slot >= 1; --slot) {
        Tenvelope* env = digital && comp.DigitalEnvelope(slot) ? comp.DigitalEnvelope(slot) : set->envelope(slot);
        const db::TenvObj* type =
            digital && comp.DigitalEnvelopeType(slot) ? comp.DigitalEnvelopeType(slot) : set->envelopeType(slot);
        if (env == nullptr || env->empty()) continue;
        // An envelope flagged as given in pressure is read with basis 'N' whatever the
        // refrigerant's glide letter is.
        const char basis = env->hasPressureFlag() ? 'N' : chart.basis;
        EnvelopeShape shape;
        shape.slot = slot;
        shape.envelopeClass = type ? type->envelopeClass : 0;
        // The number comes from the legend entries that already exist, so BuildEnvelopeChart must
        // fill entries before it calls this. When no entry has the slot, number keeps its default.
        for (const EnvelopeLegendEntry& e : chart.entries)
            if (e.slot == slot) shape.number = e.number;
        // When the speed is outside the base range, the base envelope is kept as a dashed outline
        // shape and the envelope for the current speed is drawn instead. If there is no envelope
        // for that speed, only the outline remains.
        if (env->isVariableSpeed() && !env->SpeedInBaseRange(speed)) {
            outside = true;
            EnvelopeShape base = shape;
            base.outline = true;
            base.lower = boundary(env->lowerPoints(), basis);
            base.upper = boundary(env->upperPoints(), basis);
            chart.shapes.push_back(std::move(base));
            env = env->EnvelopeForSpeed(speed);
            if (env == nullptr || env->empty()) continue;
        }
        shape.lower = boundary(env->lowerPoints(), basis);
        shape.upper = boundary(env->upperPoints(), basis);
        chart.shapes.push_back(std::move(shape));
    }
    return outside;
}

// The axes from the compressor's extent, widened by whatever is drawn beyond it (speed and
// digital envelopes, the extended envelope), so that nothing lies off the grid.
void fitAxes(EnvelopeChart& chart) {
    // The compressor's own extent is the starting box, and every drawn point can only widen it,
    // never narrow it.
    double minCond = chart.minCond, maxCond = chart.maxCond, maxEvap = chart.maxEvap, minEvap = chart.minEvap;
    auto widen = [&](const QPointF& p) {
        // Non-finite points are skipped, so a single NaN cannot spoil the axes.
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return;
        minEvap = std::min(minEvap, p.x());
        maxEvap = std::max(maxEvap, p.x());
        minCond = std::min(minCond, p.y());
        maxCond = std::max(maxCond, p.y());
    };
    for (const EnvelopeShape& s : chart.shapes) {
        for (const QPointF& p : s.lower) widen(p);
        for (const QPointF& p : s.upper) widen(p);
    }
    for (const QPointF& p : chart.extended) widen(p);
    // The argument order is minCond, maxCond, maxEvap, minEvap, which is EnvelopeChartAxes' order
    // and not min/max pairs.
    chart.axes = EnvelopeChartAxes(minCond, maxCond, maxEvap, minEvap);
}

// The operating point. `recalculate`: a unit or heat pump is calculated (else its last results
// are used).
void placePoint(EnvelopeChart& chart, TCModel* model, TComp& comp, const TConditions& c, bool recalculate) {
    // By default the point is the saturated suction temperature against kNoPoint. With kNoPoint
    // hasPoint ends up false unless some branch below sets a condensing value.
    double evap = c.satSuctionTemp;
    double cond = kNoPoint;
    char shownBasis = 0;  // the basis the point was converted to, when it was
    // The model's refrigerant takes precedence; the compressor's refrigerant is used only when the
    // model has none.
    Trefrigerant* refr = model->refrigerant() ? model->refrigerant() : comp.refrigerant();
    const int mode = chart.productMode;
    if (mode == 1) {
        if (auto* unit = dynamic_cast<Tunit*>(model)) {
            // When recalculate is false, the unit's status from its last calculation decides the
            // point. A negative status leaves cond at kNoPoint.
            const int status = recalculate ? unit->Calculate(c, 1) : unit->status();
            if (status >= 0) cond = unit->GetValue(9);
        }
    } else if (mode == 7 || mode == 8) {
        if (auto* pump = dynamic_cast<THeatPump*>(model)) {
            const int status = recalculate ? pump->Calculate(c, mode) : pump->status();
            if (status >= 0) {
                // For heat pumps in modes 7 and 8, both coordinates come from the pump's water
                // outlet and source inlet temperatures, not from the saturated temperatures.
                cond = pump->CondensingFromWater(c.hpWaterOutTemp);
                evap = pump->EvaporatingFromSource(c.hpSourceInTemp);
            }
        }
    } else if (chart.transcritical) {
        // In a transcritical chart the condensing axis holds pressure, so the point takes the
        // condensing pressure, and the caption and the grid show the pressure unit.
        cond = c.condPressure;
    } else if (refr == nullptr || !(refr->criticalPressure() < c.condPressure)) {
        // Above the critical pressure a saturated discharge temperature means nothing.
        cond = c.satDischargeTemp;
    }
    // A blend's point in the basis its envelopes are read in, exactly as the compressor's
    // envelope check sees it (dew temperatures for glide letter "D", else mid-point temperatures).
    if ((mode == 0 || mode == 2) && refr != nullptr && chart.basis != 'N' && cond < 200.0 && !chart.transcritical) {
        // This branch applies only to compressor modes 0 and 2 with a glide basis and a real
        // point. If EnvelopePointOf fails, the point stays as entered and shownBasis stays 0, so
        // no basis is added to the caption.
        double e = 0.0, k = 0.0;
        if (comp.EnvelopePointOf(c, e, k)) {
            evap = e;
            cond = k;
            shownBasis = chart.basis == 'D' ? 'D' : 'M';
        }
    } else if (mode == 1 && refr != nullptr && chart.basis != 'N' && chart.basis != 'M' && c.ratingPoint == 'M' &&
               cond < 200.0 && !chart.transcritical) {
        // A unit rated at the mid point of a blend whose envelopes are read at dew point: the
        // point in dew temperatures at the mid-point rating's pressures.
        double pCond = 0.0;
        // The mid-point evaporating pressure is returned, and the matching condensing pressure is
        // written into pCond. Both are then turned back into dew temperatures.
        const double pEvap = refr->MidPointEvapPressure(c.compSubcooling, cond, evap, pCond);
        evap = refr->DewTemperature(pEvap);
        cond = refr->DewTemperature(pCond);
        shownBasis = 'D';
    }
    // Both values must be finite and below 200. Otherwise the point is hidden, and pointCond is
    // set to kNoPoint so that stale coordinates never stay on the chart.
    chart.hasPoint = std::isfinite(evap) && std::isfinite(cond) && evap < 200.0 && cond < 200.0;
    chart.pointEvap = chart.hasPoint ? evap : 0.0;
    chart.pointCond = chart.hasPoint ? cond : kNoPoint;
    if (!chart.hasPoint)
        chart.pointCaption.clear();
    else if (chart.transcritical)
        chart.pointCaption = fmt::format(" {:.1f} {} / {:.1f} {}", evap, UnitLabel(9, 1), cond, UnitLabel(21, 1));
    else
        chart.pointCaption = fmt::format("  {:.1f} / {:.1f}", evap, cond) + DegreeC();
    // Temperatures read in another basis than the one the point was entered in say which.
    const char entered = c.ratingPoint == 'M' ? 'M' : 'D';
    // For example, a point entered at dew point (rating point not 'M') but converted to 'M' gets
    // the translated mid-point suffix. A point that was never converted has shownBasis 0 and gets
    // no suffix.
    if (chart.hasPoint && shownBasis != 0 && shownBasis != entered)
        chart.pointCaption += " (" + Translate(shownBasis == 'M' ? "strMidPoint" : "strDewPoint") + ")";
}

// Everything drawable is emptied, so the legend shows only the message and PaintEnvelopeChart
// draws no plot. MoveEnvelopePoint also returns at once while noEnvelope is set.
void noEnvelope(EnvelopeChart& chart, std::string message) {
    chart.noEnvelope = true;
    chart.message = std::move(message);
    chart.hasPoint = false;
    chart.pointCaption.clear();
    chart.entries.clear();
    chart.shapes.clear();
    chart.extended.clear();
    chart.hasPowerLine = chart.hasMaxPressureLine = chart.speedCaptionVisible = false;
    chart.powerLineCaption.clear();
    chart.extendedCaption.clear();
    chart.speedCaption.clear();
    chart.maxPressureCaption.clear();
}

}  // namespace

// The caption starts with the envelope type's limit rounded half to even (20.5 gives "20"). Its
// class then picks which translated words follow and in which unit.
std::string EnvelopeCaption(const db::TenvObj& type, bool certified) {
    const int cls = type.envelopeClass;
    const std::string n = std::to_string(roundEven(type.limit));
    // A nonzero flag writes the limit in °C with the suction gas key. A zero flag writes it in K
    // with the superheat key, which the unitAnd lambda chooses in every branch.
    const bool gas = type.flag != 0;
    auto unitAnd = [&](const char* gasKey, const char* superheatKey) {
        return gas ? DegreeC() + " " + Translate(gasKey) : DegreeK() + " " + Translate(superheatKey);
    };
    // Classes 7, 6, the certified 22/23/26, 24 and 5 return at once without the suffixes below.
    // Classes 22, 23 and 26 take that early return only when the compressor is certified;
    // otherwise they fall through to the general text.
    if (cls == 7) return Translate("strMaxSup") + " " + n + DegreeK();
    if (cls == 6) return n + unitAnd("lblLiqInjSGR", "lblLiqInjSH");
    if ((cls == 22 || cls == 23 || cls == 26) && certified)
        return n + unitAnd("lblSuctGasRet", "lblSuperheat") + " " + Translate(cls == 23 ? "strCertifiedFan" : "strCertified");
    if (cls == 24) return n + unitAnd("lblVapInjSGR", "lblVapInjSH");
    // Class 5 is captioned with the bare number and no unit.
    if (cls == 5) return n;
    // In the general case, fan classes use the fan keys and all others the suction gas or
    // superheat keys. Extra words are appended after that, and at most one of the bracketed or
    // trailing suffixes applies.
    std::string text = n + (IsFanEnvelopeClass(cls) ? unitAnd("lblFan", "lblFan2") : unitAnd("lblSuctGasRet", "lblSuperheat"));
    if (cls == 8 || cls == 9) text += " " + Translate("strLiqInjection");
    if (cls == 13) text += " " + Translate("strVoltageLimit");
    if (IsEngineeringEnvelopeClass(cls))
        text += " (Eng)";
    else if (cls == 10)
        text += " (OEM)";
    else if (cls == 11 || cls == 12)
        text += " (VS)";
    else if (cls == 17)
        text += fmt::format(" {:.0f} h {}", type.value2, Translate("strWorkingLimit"));
    else if (cls == 18)
        text += " " + Translate("strWetInjection");
    return text;
}

QColor EnvelopeEntryColour(int number) {
    static const QColor colours[6] = {{255, 0, 255}, {128, 0, 128}, {128, 128, 0},
                                      {0, 128, 128}, {255, 128, 128}, {255, 128, 255}};
    // Legend numbers 1 to 6 pick a fixed colour, shared by the screen plot's lower boundaries and
    // the legend. Any other number, 0 included, is drawn in black.
    return number >= 1 && number <= 6 ? colours[number - 1] : QColor(0, 0, 0);
}

EnvelopeAxes EnvelopeChartAxes(double minCond, double maxCond, double maxEvap, double minEvap) {
    EnvelopeAxes a;
    a.low = static_cast<int>(10 * (roundEven(minCond) / 10));
    // Rounding can land above the true minimum (19.6 gives 20, then low 20 > 19.6), so the low
    // value steps down one row to keep the minimum on the grid.
    if (a.low > minCond) a.low -= 10;
    // The top is always one row above the rounded maximum. For example, maxCond 63.7 gives 64,
    // then 60, then high 70, and with low 20 there are 5 rows.
    a.high = static_cast<int>(10 * (roundEven(maxCond) / 10) + 10);
    a.rows = std::max(1, (a.high - a.low) / 10);
    // Rounded down, so that the lowest evaporating temperature lies on the grid.
    a.e0 = static_cast<int>(5 * std::floor(minEvap / 5.0));
    // For example, minEvap -23 and maxEvap 12.5 give e0 = -25 and c = roundEven(7.1) = 7. Then
    // 17.5 > 15, so there are 9 columns and the grid spans -25 to 20.
    const long c = roundEven((maxEvap - minEvap) / 5.0);
    a.columns = static_cast<int>(maxEvap + 5 > 5.0 * c + a.e0 + 5 ? c + 2 : c + 1);
    a.columns = std::max(1, a.columns);
    return a;
}

// The outline runs from the first upper point along the whole lower boundary and back along the
// upper boundary reversed. Two upper and three lower points therefore give six vertices. If either
// side is empty, the result is empty.
std::vector<QPointF> EnvelopeShape::polygon() const {
    std::vector<QPointF> out;
    if (upper.empty() || lower.empty()) return out;
    out.push_back(upper.front());
    out.insert(out.end(), lower.begin(), lower.end());
    out.insert(out.end(), upper.rbegin(), upper.rend());  // ends on the first upper point: closed
    return out;
}

// Modes 0 and 2 treat the model itself as the compressor, mode 1 uses a unit's compressor, and
// modes 7 and 8 use a heat pump's. Every other mode, including the valve modes 3 to 6, and any
// model of the wrong type yield nullptr.
TComp* EnvelopeCompressor(TCModel* model, int productMode) {
    if (model == nullptr) return nullptr;
    switch (productMode) {
        case 0:
        case 2: return dynamic_cast<TComp*>(model);
        case 1:
            if (auto* unit = dynamic_cast<Tunit*>(model)) return unit->compressor();
            return nullptr;
        case 7:
        case 8:
            if (auto* pump = dynamic_cast<THeatPump*>(model)) return pump->compressor();
            return nullptr;
        default: return nullptr;
    }
}

// Steps run in a fixed order: the point must be placed before the lines, the legend entries before
// collectShapes (which copies their numbers), and the shapes and extended points before fitAxes
// widens the axes.
EnvelopeChart BuildEnvelopeChart(TCModel* model, const TConditions& conditions, int productMode, bool* errorReading) {
    EnvelopeChart chart;
    // errorReading is optional. It is cleared first and set only when the compressor's envelope
    // extent cannot be read or is not finite.
    if (errorReading) *errorReading = false;
    chart.productMode = productMode;
    chart.minEvapCaption = Translate("lblMinET");
    chart.maxEvapCaption = Translate("lblMaxET");
    if (model != nullptr) {
        chart.modelName = model->name();
        if (model->refrigerant()) {
            chart.refrigerantName = model->refrigerant()->name();
            chart.basis = model->refrigerant()->glideLetter();
        }
    }
    TComp* comp = EnvelopeCompressor(model, productMode);
    const bool valveMode = productMode >= 3 && productMode <= 6;
    if (comp == nullptr) {
        // Without a compressor, the valve modes with a model show "no envelope"; everything else
        // shows "no models".
        noEnvelope(chart, valveMode && model != nullptr ? Translate("lblNoEnvelope") : Translate("strNoModels"));
        return chart;
    }
    if (comp != model) chart.compressorName = comp->name();
    if (chart.refrigerantName.empty() && comp->refrigerant()) {
        chart.refrigerantName = comp->refrigerant()->name();
        chart.basis = comp->refrigerant()->glideLetter();
    }
    chart.transcritical = comp->IsTranscritical();
    // Adding the four limits catches any NaN or infinity in a single isfinite test. In that case
    // the chart keeps an empty message.
    if (!comp->GetEnvelopeExtent(chart.minCond, chart.maxCond, chart.maxEvap, chart.minEvap) ||
        !std::isfinite(chart.minCond + chart.maxCond + chart.maxEvap + chart.minEvap)) {
        if (errorReading) *errorReading = true;
        noEnvelope(chart, {});
        return chart;
    }
    chart.noEnvelope = false;

    const TCompData* set = legendSet(*comp);
    // This is the only place the model is recalculated. MoveEnvelopePoint reuses those results.
    placePoint(chart, model, *comp, conditions, true);

    // The horizontal maximum pressure line exists only for units with a positive maximum
    // condensing pressure. On a mid-point basis it sits at the mean of the dew and bubble
    // temperatures at that pressure.
    if (productMode == 1) {
        auto* unit = dynamic_cast<Tunit*>(model);
        const double p = unit ? unit->maxCondensingPressure() : 0.0;
        Trefrigerant* refr = comp->refrigerant();
        if (p > 0.0 && refr != nullptr) {
            chart.maxPressureCaption = Translate("strMaxPress");
            const double t = chart.basis == 'M' ? 0.5 * (refr->DewTemperature(p) + refr->BubbleTemperature(p))
                                                : refr->DewTemperature(p);
            chart.hasMaxPressureLine = std::isfinite(t);
            chart.maxPressureCond = t;
        }
    }

    if (set != nullptr) {
        const db::TcrateObj& crate = set->crate();
        if (productMode == 0 || productMode == 2) {
            // The power line is drawn only for compressors (modes 0 and 2) and is placed at the
            // evaporating value of its first point. A transcritical compressor or a pressure-based
            // line reads that value with basis 'N'.
            if (crate.powerLine && !crate.powerLine->points.empty()) {
                const db::EnvelopePoint& first = crate.powerLine->points.front();
                const char basis = crate.powerLine->pressure || chart.transcritical ? 'N' : chart.basis;
                const int cls = crate.powerLine->envelopeType ? crate.powerLine->envelopeType->envelopeClass : 0;
                chart.hasPowerLine = true;
                chart.powerLineEvap = pointE(first, basis);
                chart.powerLineCaption = Translate(cls == 21 ? "strMaxPowmin5" : "strMaxPow") + " " +
                                         std::to_string(roundEven(chart.powerLineEvap)) + DegreeC();
            }
            if (!set->extendedPoints().empty() && crate.extendedEnvelope && crate.extendedEnvelope->envelopeType)
                chart.extendedCaption = EnvelopeCaption(*crate.extendedEnvelope->envelopeType, comp->IsCertified());
            if (comp->IsVariableSpeed()) {
                // The speed range caption goes from the base speed to the nominal speed. Base is
                // the base speed of the highest-slot variable-speed envelope that has a positive
                // one, and falls back to nominal.
                double nominal = crate.record.nominalSpeed;
                double base = nominal;
                for (int slot = 1; slot <= 6; ++slot) {
                    const Tenvelope* env = set->envelope(slot);
                    if (env && env->isVariableSpeed() && static_cast<const TVSenvelope*>(env)->baseSpeed() > 0)
                        base = static_cast<const TVSenvelope*>(env)->baseSpeed();
                }
                // For capacity control kind 1 both speeds are divided by 60 before the Hz caption
                // prints them with no decimals.
                if (comp->CapacityControlKind() == 1) {
                    nominal /= 60.0;
                    base /= 60.0;
                }
                chart.speedCaption = fmt::format("{:.0f} - {:.0f} Hz {}", base, nominal, Translate("Envelope"));
            }
        }
        // Extended points are collected in every mode that has a data set, not only for
        // compressors, and are read with basis 'N' when the extended envelope is given in
        // pressure.
        const char extBasis = set->extendedIsPressure() ? 'N' : chart.basis;
        for (const TenvPoint& p : set->extendedPoints()) chart.extended.emplace_back(p.E(extBasis), p.C(extBasis));

        // Entries are numbered 1, 2, 3… over the slots that have both a type and an envelope, so
        // gaps in the slots do not leave gaps in the numbers or the colours.
        int number = 0;
        for (int slot = 1; slot <= 6; ++slot) {
            const db::TenvObj* type = set->envelopeType(slot);
            if (type == nullptr || set->envelope(slot) == nullptr) continue;
            EnvelopeLegendEntry entry;
            entry.slot = slot;
            entry.number = ++number;
            entry.envelopeClass = type->envelopeClass;
            entry.caption = EnvelopeCaption(*type, comp->IsCertified());
            chart.entries.push_back(std::move(entry));
        }
        // With more than four entries, each caption gets one unwrapped row instead of two wrapped
        // lines, so that the legend fits.
        chart.singleLineLegend = chart.entries.size() > 4;
    }
    // The speed caption shows only when some variable-speed envelope actually had to be replaced
    // by its speed-specific form.
    const bool outside = collectShapes(chart, *comp);
    chart.speedCaptionVisible = outside && !chart.speedCaption.empty();
    fitAxes(chart);
    return chart;
}

// Nothing is recalculated here. The point comes from the model's last results, while the shapes
// and axes are rebuilt for the compressor's current speed; the legend entries and reference lines
// stay as built.
void MoveEnvelopePoint(EnvelopeChart& chart, TCModel* model, const TConditions& conditions) {
    if (chart.noEnvelope) return;
    TComp* comp = EnvelopeCompressor(model, chart.productMode);
    if (comp == nullptr) return;
    placePoint(chart, model, *comp, conditions, false);
    const bool outside = collectShapes(chart, *comp);
    chart.speedCaptionVisible = outside && !chart.speedCaption.empty();
    fitAxes(chart);
}

EnvelopeChartLayout LayoutEnvelopeChart(const EnvelopeChart& chart, const QRect& box) {
    EnvelopeChartLayout l;
    const int w = std::max(0, box.width() - 55);
    // The plot leaves 45 pixels on the left and 10 on the right for the condensing labels, 15
    // above and 45 below for the evaporating labels. Its height is capped at its width, so it is
    // never taller than wide.
    const int h = std::max(0, std::min(box.height() - 60, w));
    l.plot = QRect(box.left() + 45, box.top() + 15, w, h);
    l.e0 = chart.axes.e0;
    l.low = chart.axes.low;
    l.columns = std::max(1, chart.axes.columns);
    l.rows = std::max(1, chart.axes.rows);
    // For example, a 500 × 400 box gives w 445 and h 340. With 9 columns and 5 rows, columns are
    // 48 and rows 66 pixels. The 10 spare pixels keep the last grid line inside the plot.
    l.columnWidth = std::max(0, (w - 10) / l.columns);
    l.rowHeight = std::max(0, (h - 10) / l.rows);
    l.x0 = l.plot.left();
    // yLow is the bottom of the plot, where the lowest condensing grid line lies. Rows are stacked
    // upward from it.
    l.yLow = l.plot.top() + h;
    return l;
}

namespace {

// Converts chart coordinates to pixel coordinates point by point with the layout's map.
QPolygonF mapped(const EnvelopeChartLayout& l, const std::vector<QPointF>& points) {
    QPolygonF out;
    out.reserve(static_cast<int>(points.size()));
    for (const QPointF& p : points) out << l.map(p);
    return out;
}

// The grid covers only columns × columnWidth by rows × rowHeight pixels, which can be smaller than
// the plot, while the black axes run along the plot's full left and bottom edges.
void drawGrid(QPainter& p, const EnvelopeChartLayout& l, const EnvelopeChart& chart) {
    const int right = l.x0 + l.columns * l.columnWidth;
    const int top = l.yLow - l.rows * l.rowHeight;
    p.setPen(QPen(kGrey, 1));
    for (int i = 0; i <= l.columns; ++i) p.drawLine(l.x0 + i * l.columnWidth, top, l.x0 + i * l.columnWidth, l.yLow);
    for (int j = 0; j <= l.rows; ++j) p.drawLine(l.x0, l.yLow - j * l.rowHeight, right, l.yLow - j * l.rowHeight);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(l.plot.left(), l.plot.top(), l.plot.left(), l.yLow);
    p.drawLine(l.plot.left(), l.yLow, l.plot.right(), l.yLow);
    const QFontMetrics fm = p.fontMetrics();
    // Evaporating labels under the columns; every second one where they would crowd.
    const int labelWidth = fm.horizontalAdvance("-100") + 4;
    // step is the rounded-up number of columns that one label needs. For example, a 30-pixel label
    // over 20-pixel columns gives step 2, so every second column is labelled. The tick marks are
    // still drawn on every column.
    const int step = l.columnWidth > 0 ? std::max(1, (labelWidth + l.columnWidth - 1) / l.columnWidth) : 1;
    for (int i = 0; i <= l.columns; ++i) {
        const int x = l.x0 + i * l.columnWidth;
        p.drawLine(x, l.yLow, x, l.yLow + 10);
        if (i % step != 0) continue;
        const QString text = QString::number(l.e0 + 5 * i);
        p.drawText(QRect(x - 30, l.yLow + 11, 60, fm.height()), Qt::AlignHCenter | Qt::AlignTop, text);
    }
    for (int j = 0; j <= l.rows; ++j) {
        const int y = l.yLow - j * l.rowHeight;
        p.drawLine(l.x0 - 10, y, l.x0, y);
        const QString text = QString::number(l.low + 10 * j);
        // Each condensing label sits left of the axis and just above its grid line, aligned to the
        // right and bottom.
        p.drawText(QRect(l.x0 - 45, y - fm.height() - 1, 34, fm.height()), Qt::AlignRight | Qt::AlignBottom, text);
    }
    const QString tempUnit = QString::fromStdString(UnitLabel(9, 1));
    // The temperature unit goes below the evaporating labels at the left. In a transcritical chart
    // the pressure unit also goes above the plot for the condensing axis.
    p.drawText(QRect(l.plot.left() - 45, l.yLow + 11 + fm.height(), 40, fm.height()), Qt::AlignLeft | Qt::AlignTop, tempUnit);
    if (chart.transcritical) {
        const QString pressUnit = QString::fromStdString(UnitLabel(21, 1));
        p.drawText(QRect(l.plot.left() - 45, l.plot.top() - 15, 60, 15), Qt::AlignLeft | Qt::AlignVCenter, pressUnit);
    }
}

// Engineering envelopes and class 10 envelopes appear only on screen. Both drawPlot and the print
// legend skip them, so their line styles stay in step.
bool printSkipped(const EnvelopeShape& s) { return IsEngineeringEnvelopeClass(s.envelopeClass) || s.envelopeClass == 10; }

void drawPlot(QPainter& p, const EnvelopeChartLayout& l, const EnvelopeChart& chart, EnvelopeChartStyle style) {
    const bool screen = style == EnvelopeChartStyle::Screen;
    p.fillRect(l.plot, Qt::white);
    drawGrid(p, l, chart);

    p.save();
    // The clip is one pixel larger than the plot so that lines on its right and bottom edges are
    // not cut off.
    p.setClipRect(l.plot.adjusted(0, 0, 1, 1));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    static const Qt::PenStyle printStyles[6] = {Qt::DashLine, Qt::DashDotLine, Qt::DotLine,
                                                Qt::DashLine, Qt::DashDotLine, Qt::DotLine};
    // In print, the first envelope drawn is solid. Each later one takes the style chosen from the
    // slot of the envelope printed before it. PaintEnvelopeChart repeats this sequence so that its
    // legend samples match.
    Qt::PenStyle next = Qt::SolidLine;
    for (const EnvelopeShape& s : chart.shapes) {
        if (s.lower.empty() || s.upper.empty()) continue;
        // Outline shapes, the base envelopes of a variable-speed compressor running off its base
        // range, are dashed on screen and left out of print.
        if (s.outline) {
            if (!screen) continue;
            QPen pen(Qt::black, 1, Qt::DashLine);
            p.setPen(pen);
            p.drawPolygon(mapped(l, s.polygon()));
            continue;
        }
        if (!screen) {
            if (printSkipped(s)) continue;
            p.setPen(QPen(Qt::black, 1, next));
            p.drawPolyline(mapped(l, s.polygon()));
            next = printStyles[(s.slot - 1) % 6];
            continue;
        }
        // On screen each envelope gets black end lines that join its upper and lower boundaries,
        // and its lower boundary in the entry's colour. The upper boundary is drawn later in blue.
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(l.map(s.upper.front()), l.map(s.lower.front()));
        p.drawLine(l.map(s.lower.back()), l.map(s.upper.back()));
        p.setPen(QPen(EnvelopeEntryColour(s.number), 2));
        p.drawPolyline(mapped(l, s.lower));
    }
    // At least three points are needed for an area. It is hatched blue on screen and filled light
    // blue in print.
    if (chart.extended.size() >= 3) {
        if (screen) {
            p.setPen(QPen(kBlue, 1));
            p.setBrush(QBrush(kBlue, Qt::BDiagPattern));
        } else {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(kLightBlue);
        }
        p.drawPolygon(mapped(l, chart.extended));
        p.setBrush(Qt::NoBrush);
    }
    // Upper boundaries are drawn after the extended area, so the blue maximum evaporating lines
    // stay on top of the hatching.
    if (screen) {
        p.setPen(QPen(kBlue, 2));
        for (const EnvelopeShape& s : chart.shapes)
            if (!s.outline && !s.upper.empty()) p.drawPolyline(mapped(l, s.upper));
    }
    // Antialiasing is switched off so that the straight red reference lines stay crisp.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (chart.hasPowerLine) {
        p.setPen(QPen(kRed, 1));
        const double x = l.x(chart.powerLineEvap);
        p.drawLine(QPointF(x, l.plot.top()), QPointF(x, l.plot.bottom()));
    }
    if (chart.hasMaxPressureLine) {
        const double y = l.y(chart.maxPressureCond);
        // The maximum pressure line is drawn only when it falls inside the plot. The vertical
        // power line is always drawn, and the clip cuts it to the plot.
        if (y >= l.plot.top() && y <= l.plot.bottom()) {
            p.setPen(QPen(kRed, 1));
            p.drawLine(QPointF(l.plot.left(), y), QPointF(l.plot.right(), y));
        }
    }
    p.restore();
    // The cross is drawn after restore and so is not clipped. It is drawn only when its centre
    // lies inside the plot, with arms of 5 pixels and 4 downward.
    if (chart.hasPoint) {
        const QPointF c = l.map({chart.pointEvap, chart.pointCond});
        if (l.plot.contains(c.toPoint())) {
            p.setPen(QPen(kRed, screen ? 2 : 1));
            p.drawLine(QPointF(c.x() - 5, c.y()), QPointF(c.x() + 5, c.y()));
            p.drawLine(QPointF(c.x(), c.y() - 5), QPointF(c.x(), c.y() + 4));
        }
    }
}

// A short sample of a legend line at the left of a row.
void sample(QPainter& p, int x, int y, const QPen& pen) {
    p.setPen(pen);
    p.drawLine(x, y, x + 20, y);
}

}  // namespace

// The rows follow the plot's drawing: a bold compressor name when the chart has one, then the blue
// maximum evaporating sample, the optional red, hatched, dashed and red line rows, the minimum
// evaporating caption without a sample, the coloured entries, and finally the point's cross and
// caption.
void PaintEnvelopeLegend(QPainter& p, const QRect& rect, const EnvelopeChart& chart) {
    p.save();
    p.fillRect(rect, kPanel);
    p.setClipRect(rect);
    const QFontMetrics fm = p.fontMetrics();
    const int left = rect.left() + 6;
    const int textLeft = left + 26;
    const int width = rect.right() - textLeft - 4;
    int y = rect.top() + 6;
    // Each text starts 26 pixels right of the sample column. Only the envelope entries wrap, and
    // only when they have two lines each.
    auto line = [&](const std::string& text, const QColor& colour, int height, bool wrap) {
        p.setPen(colour);
        p.drawText(QRect(textLeft, y, width, height), (wrap ? Qt::TextWordWrap : 0) | Qt::AlignLeft | Qt::AlignTop,
                   QString::fromStdString(text));
    };
    const int row = fm.height() + 4;
    // Without an envelope, only the message is shown, in up to three rows.
    if (chart.noEnvelope) {
        p.setPen(Qt::black);
        p.drawText(QRect(left, y, rect.width() - 12, 3 * row), Qt::TextWordWrap, QString::fromStdString(chart.message));
        p.restore();
        return;
    }
    if (!chart.compressorName.empty()) {
        QFont bold = p.font();
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(Qt::black);
        p.drawText(QRect(left, y, rect.width() - 12, row), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromStdString(chart.compressorName));
        // This goes back to a plain non-bold font of the same family and size for the remaining
        // rows.
        p.setFont(QFont(p.font().family(), p.font().pointSize()));
        y += row;
    }
    sample(p, left, y + fm.ascent() / 2 + 1, QPen(kBlue, 2));
    line(chart.maxEvapCaption, Qt::black, row, false);
    y += row;
    if (chart.hasPowerLine) {
        sample(p, left, y + fm.ascent() / 2 + 1, QPen(kRed, 1));
        line(chart.powerLineCaption, Qt::black, row, false);
        y += row;
    }
    if (!chart.extendedCaption.empty()) {
        p.fillRect(QRect(left, y + 1, 20, fm.ascent()), QBrush(kBlue, Qt::BDiagPattern));
        line(chart.extendedCaption, Qt::black, row, false);
        y += row;
    }
    if (chart.speedCaptionVisible) {
        sample(p, left, y + fm.ascent() / 2 + 1, QPen(Qt::black, 1, Qt::DashLine));
        line(chart.speedCaption, Qt::black, row, false);
        y += row;
    }
    if (!chart.maxPressureCaption.empty()) {
        sample(p, left, y + fm.ascent() / 2 + 1, QPen(kRed, 1));
        line(chart.maxPressureCaption, Qt::black, row, false);
        y += row;
    }
    p.setPen(Qt::black);
    p.drawText(QRect(left, y, rect.width() - 12, row), Qt::AlignLeft | Qt::AlignTop,
               QString::fromStdString(chart.minEvapCaption));
    y += row;
    // Single-line entries take at least 13 pixels and step at least 16. Otherwise each entry gets
    // two text lines plus 4 pixels.
    const int entryHeight = chart.singleLineLegend ? std::max(13, fm.height()) : 2 * fm.height();
    const int entryStep = chart.singleLineLegend ? std::max(16, fm.height() + 3) : 2 * fm.height() + 4;
    for (const EnvelopeLegendEntry& e : chart.entries) {
        sample(p, left, y + fm.ascent() / 2 + 1, QPen(EnvelopeEntryColour(e.number), 2));
        line(e.caption, EnvelopeEntryColour(e.number), entryHeight, !chart.singleLineLegend);
        y += entryStep;
    }
    if (chart.hasPoint) {
        const int cy = y + fm.ascent() / 2 + 1;
        p.setPen(QPen(kRed, 2));
        p.drawLine(left + 5, cy, left + 15, cy);
        p.drawLine(left + 10, cy - 5, left + 10, cy + 4);
        line(chart.pointCaption, Qt::black, row, false);
    }
    p.restore();
}

// On screen the legend takes kEnvelopeLegendWidth pixels at the right of rect when legend is set.
// In print the legend is drawn as text lines under the plot and the legend flag is ignored.
void PaintEnvelopeChart(QPainter& p, const QRect& rect, const EnvelopeChart& chart, EnvelopeChartStyle style,
                        bool legend) {
    p.save();
    if (style == EnvelopeChartStyle::Screen) {
        QRect box = rect;
        if (legend) box.setWidth(std::max(0, rect.width() - kEnvelopeLegendWidth));
        p.fillRect(box, kPanel);
        if (!chart.noEnvelope) drawPlot(p, LayoutEnvelopeChart(chart, box), chart, style);
        if (legend)
            PaintEnvelopeLegend(p, QRect(box.right() + 1, rect.top(), rect.right() - box.right(), rect.height()), chart);
        p.restore();
        return;
    }
    // Print style: legend lines under the plot.
    const QFontMetrics fm = p.fontMetrics();
    const int row = fm.height() + 2;
    std::vector<const EnvelopeLegendEntry*> printed;
    for (const EnvelopeLegendEntry& e : chart.entries)
        if (!IsEngineeringEnvelopeClass(e.envelopeClass) && e.envelopeClass != 10) printed.push_back(&e);
    // One row goes to the minimum evaporating caption, plus one for each printed entry, the
    // extended area and the power line. For example, three entries with both extras reserve 6 rows
    // below the plot.
    const int lines = 1 + static_cast<int>(printed.size()) + (chart.extendedCaption.empty() ? 0 : 1) +
                      (chart.hasPowerLine ? 1 : 0);
    if (chart.noEnvelope) {
        p.setPen(Qt::black);
        p.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(chart.message));
        p.restore();
        return;
    }
    // The plot is laid out in what remains of rect after the reserved legend rows.
    const QRect box(rect.left(), rect.top(), rect.width(), std::max(0, rect.height() - lines * row));
    const EnvelopeChartLayout l = LayoutEnvelopeChart(chart, box);
    drawPlot(p, l, chart, style);
    // The legend starts below the evaporating labels: 15 pixels below the axis plus one label line
    // and 4 pixels.
    int y = l.yLow + 15 + fm.height() + 4;
    const int left = l.plot.left();
    auto text = [&](const std::string& s) {
        p.setPen(Qt::black);
        p.drawText(QRect(left + 40, y, rect.right() - left - 40, row), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromStdString(s));
    };
    p.setPen(Qt::black);
    p.drawText(QRect(left, y, rect.right() - left, row), Qt::AlignLeft | Qt::AlignTop,
               QString::fromStdString(chart.minEvapCaption));
    y += row;
    static const Qt::PenStyle styles[6] = {Qt::DashLine, Qt::DashDotLine, Qt::DotLine,
                                           Qt::DashLine, Qt::DashDotLine, Qt::DotLine};
    // The line style each entry's envelope was drawn with (see drawPlot).
    Qt::PenStyle next = Qt::SolidLine;
    // Walking the shapes in drawing order, slot 6 down to 1, with the same skips as drawPlot gives
    // each printed entry the exact line style of its envelope. The entries are listed in that
    // order.
    for (const EnvelopeShape& s : chart.shapes) {
        if (s.outline || printSkipped(s) || s.lower.empty() || s.upper.empty()) continue;
        for (const EnvelopeLegendEntry* e : printed)
            if (e->slot == s.slot) {
                p.setPen(QPen(Qt::black, 1, next));
                p.drawLine(left, y + row / 2, left + 30, y + row / 2);
                text(e->caption);
                y += row;
            }
        next = styles[(s.slot - 1) % 6];
    }
    if (!chart.extendedCaption.empty()) {
        p.fillRect(QRect(left, y + 2, 30, row - 4), kLightBlue);
        text(chart.extendedCaption);
        y += row;
    }
    // The power line caption is the last row, so y is not advanced after it.
    if (chart.hasPowerLine) {
        p.setPen(QPen(kRed, 1));
        p.drawLine(left, y + row / 2, left + 30, y + row / 2);
        text(chart.powerLineCaption);
    }
    p.restore();
}

}  // namespace tavrel
