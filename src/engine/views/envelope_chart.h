// The envelope chart: the operating envelopes of a compressor as condensing value (temperature,
// or discharge pressure for transcritical compressors) over evaporating temperature, with the
// operating point as a cross and a legend naming each envelope.
//
// The content (axes, legend, envelope outlines, the point) is computed once per model or point
// change into a plain EnvelopeChart without any widget; one drawing function paints it onto any
// QPainter, on screen (colours, hatching) or in print style (black lines, line styles). The
// envelope tab, its clipboard picture, tavrel-cli's PNG and the reports all draw through it.
#pragma once

#include "core/conditions.h"

#include <QColor>
#include <QPointF>
#include <QRect>

#include <string>
#include <vector>

class QPainter;

namespace tavrel {

class TCModel;
class TComp;
namespace db {
struct TenvObj;
}

// The legend caption of an envelope type ("10K Superheat", "20°C Suction Gas Return (OEM)", ...).
std::string EnvelopeCaption(const db::TenvObj& type, bool certified);

// The colour of legend entry 1..6 (black for any other number).
QColor EnvelopeEntryColour(int number);

// The grid of the chart: condensing rows of 10 from `low` to `high`, evaporating columns of 5 K
// from `e0`.
struct EnvelopeAxes {
    int low = 0, high = 0, rows = 0;
    int e0 = 0, columns = 0;
};
// Rows hold every condensing value from minCond to maxCond; columns start at or below minEvap
// (rounded down to a multiple of 5) and reach maxEvap.
EnvelopeAxes EnvelopeChartAxes(double minCond, double maxCond, double maxEvap, double minEvap);

struct EnvelopeLegendEntry {
    int slot = 0;
    int number = 0;  // entry number 1..6: the colour
    int envelopeClass = 0;
    std::string caption;
};

// One envelope as drawn: its boundaries as (evaporating, condensing) points, each from the
// smallest to the largest condensing value.
struct EnvelopeShape {
    int slot = 0;
    int number = 0;  // legend entry number, 0 without a legend entry (drawn black)
    int envelopeClass = 0;
    bool outline = false;  // the base boundaries of a variable-speed envelope outside its speed range
    std::vector<QPointF> lower, upper;
    // The closed outline: first upper point, all lower points, then the upper points back.
    std::vector<QPointF> polygon() const;
};

struct EnvelopeChart {
    // Nothing to draw; `message` says why (empty when the chart only stays blank).
    bool noEnvelope = true;
    std::string message;
    std::string modelName, refrigerantName;
    std::string compressorName;  // the compressor of a unit or heat pump, else empty
    int productMode = 0;
    char basis = 'N';
    bool transcritical = false;

    double minCond = 0, maxCond = 0, maxEvap = 0, minEvap = 0;
    EnvelopeAxes axes;

    // The operating point (evaporating, condensing) and its caption.
    bool hasPoint = false;
    double pointEvap = 0, pointCond = 0;
    std::string pointCaption;

    std::string minEvapCaption, maxEvapCaption;
    // Lines of the legend above the envelope entries (empty text: not shown).
    std::string powerLineCaption;
    bool hasPowerLine = false;
    double powerLineEvap = 0;
    std::string extendedCaption;
    std::vector<QPointF> extended;  // polygon of the extended envelope
    std::string speedCaption;
    bool speedCaptionVisible = false;
    std::string maxPressureCaption;
    bool hasMaxPressureLine = false;
    double maxPressureCond = 0;

    std::vector<EnvelopeLegendEntry> entries;
    bool singleLineLegend = false;  // more than four entries
    std::vector<EnvelopeShape> shapes;  // in drawing order (slot 6 first)
};

// Builds the chart of a model (compressor, unit or heat pump) for a product mode. The model is
// not changed, except that a unit (mode 1) or heat pump (modes 7 and 8) is calculated.
// `errorReading` is set when the compressor has no envelope extent.
EnvelopeChart BuildEnvelopeChart(TCModel* model, const TConditions& conditions, int productMode,
                                 bool* errorReading = nullptr);
// Moves the operating point for new conditions from the last results of a unit or heat pump;
// re-evaluates the speed envelopes for the model's current speed.
void MoveEnvelopePoint(EnvelopeChart& chart, TCModel* model, const TConditions& conditions);
// The compressor whose envelopes a model in a product mode shows (null in modes 3 to 6).
TComp* EnvelopeCompressor(TCModel* model, int productMode);

// Where the chart goes inside a paint box, and the mapping of values to pixels.
struct EnvelopeChartLayout {
    QRect plot;
    int columnWidth = 0, rowHeight = 0;
    int x0 = 0;     // x of the first column line (value e0)
    int yLow = 0;   // y of the lowest row line (value `low`)
    int e0 = 0, low = 0, columns = 0, rows = 0;
    double x(double evaporating) const { return x0 + columnWidth * (evaporating - e0) / 5.0; }
    double y(double condensing) const { return yLow - rowHeight * (condensing - low) / 10.0; }
    QPointF map(const QPointF& ec) const { return {x(ec.x()), y(ec.y())}; }
};
EnvelopeChartLayout LayoutEnvelopeChart(const EnvelopeChart& chart, const QRect& paintBox);

enum class EnvelopeChartStyle { Screen, Print };

// Paints the chart into `rect`. Screen style: the plot fills the rect (the legend is the
// window's own), or with `legend` the rect's right part holds the legend panel. Print style:
// black lines with line styles, the legend below the plot.
void PaintEnvelopeChart(QPainter& painter, const QRect& rect, const EnvelopeChart& chart, EnvelopeChartStyle style,
                        bool legend = false);
// The legend panel of the screen style (compressor name, limits, entries, operating point).
void PaintEnvelopeLegend(QPainter& painter, const QRect& rect, const EnvelopeChart& chart);
// Width of the legend panel of the screen style.
inline constexpr int kEnvelopeLegendWidth = 250;

}  // namespace tavrel
