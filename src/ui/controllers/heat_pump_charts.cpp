/*
 * Lays out the temperature-difference chart of a heat pump's evaporator or condenser. The
 * constructor fixes the axis ranges and the plot margins from the chart kind and the ground flag.
 * Picture then maps a TdChartInput to pixels: the axis labels, the reference positions, four drag
 * handles and the TD line. Tblob::Hit tests a pointer against one handle of that picture.
 */
#include "ui/controllers/heat_pump_charts.h"

#include "core/translation.h"

#include "userproducts/heat_pump_form.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tavrel::ui {

namespace up = userproducts;

// Kind 0 is a disc of radius s. Kinds 1 and 2 are triangles with their apex at (x, y) that widen
// one pixel per pixel of height, up to s. For kind 1 with s 6, a point 3 px above the apex hits
// when it is less than 3 px off x.
bool Tblob::Hit(double px, double py) const {
    if (!visible) return false;
    if (kind == 0) return std::hypot(px - x, py - y) < s;
    const double height = kind == 1 ? y - py : py - y;  // above the point for kind 1, below for kind 2
    return height >= 0 && height < s && std::fabs(px - x) < height;
}

TdChartGeometry::TdChartGeometry(TdChartKind kind, bool ground, int width, int height)
    : kind_(kind), ground_(ground), width_(width), height_(height) {
    if (kind == TdChartKind::Evaporator) {
        xMin_ = -15;
        xMax_ = 30;
        tdMax_ = ground ? 8 : 15;
        tdStep_ = ground ? 2 : 5;
    } else {
        xMin_ = 15;
        xMax_ = 65;
        tdMax_ = 8;
        tdStep_ = 2;
    }
    // The right and bottom edges stay at least 20 px past the left and top edges, so PixelX and
    // TdAt never divide by a zero span. A width of 40 gives right = max(54, 28) = 54.
    left_ = 34;
    right_ = std::max(left_ + 20.0, width - 12.0);
    top_ = 10;
    bottom_ = std::max(top_ + 20.0, height - 30.0);
}

double TdChartGeometry::referenceLow() const {
    return kind_ == TdChartKind::Evaporator ? up::EvaporatorPointB(ground_) : up::kCondenserPointD;
}
double TdChartGeometry::referenceHigh() const {
    return kind_ == TdChartKind::Evaporator ? up::EvaporatorPointA(ground_) : up::kCondenserPointC;
}
// 15 for an air-source evaporator, 10 otherwise.
double TdChartGeometry::dragLimit() const { return kind_ == TdChartKind::Evaporator && !ground_ ? 15.0 : 10.0; }

double TdChartGeometry::PixelX(double t) const { return left_ + (t - xMin_) / (xMax_ - xMin_) * (right_ - left_); }
double TdChartGeometry::PixelY(double td) const { return bottom_ - td / tdMax_ * (bottom_ - top_); }
// Inverse of PixelY.
double TdChartGeometry::TdAt(double py) const { return (bottom_ - py) / (bottom_ - top_) * tdMax_; }

TdChartPicture TdChartGeometry::Picture(const TdChartInput& in) const {
    TdChartPicture p;
    p.width = width_;
    p.height = height_;
    p.left = left_;
    p.top = top_;
    p.right = right_;
    p.bottom = bottom_;
    const bool evaporator = kind_ == TdChartKind::Evaporator;
    for (int t = evaporator ? -10 : 20; t <= (evaporator ? 30 : 60); t += 10) p.xLabels.emplace_back(PixelX(t), std::to_string(t));
    // The epsilon makes sure tdMax itself gets a label despite rounding in the repeated additions,
    // for example 0, 5, 10, 15.
    for (double td = 0; td <= tdMax_ + 1e-9; td += tdStep_) p.yLabels.emplace_back(PixelY(td), fmt::format("{:g}", td));
    p.xCaption = Translate(evaporator ? "strTdChartSource" : "strTdChartWater");
    p.yCaption = Translate("strTdChartTD");
    p.referenceLowX = PixelX(referenceLow());
    p.referenceHighX = PixelX(referenceHigh());

    // Points outside the chart are drawn on its edge.
    auto y = [&](double td) { return std::clamp(PixelY(td), top_, bottom_); };
    // Low and high sit at the reference temperatures. Minimum is an upward triangle on the left
    // edge, and maximum a downward one 6 px inside the right edge.
    p.blobs[kHandleLow] = {p.referenceLowX, y(in.low), 6, 0, in.lowValid};
    p.blobs[kHandleHigh] = {p.referenceHighX, y(in.high), 6, 0, in.highValid};
    p.blobs[kHandleMinimum] = {left_, y(in.minimum), 6, 1, in.minimumValid};
    p.blobs[kHandleMaximum] = {right_ - 6, y(in.maximum), 6, 2, in.maximumValid};

    // The line is drawn only when all four values are valid.
    if (in.lowValid && in.highValid && in.minimumValid && in.maximumValid) {
        const double lo = std::min(in.minimum, in.maximum), hi = std::max(in.minimum, in.maximum);
        // When low and high are equal, the line is flat at that value, held between minimum and
        // maximum.
        if (std::fabs(in.high - in.low) < 1e-6) {
            const double td = std::clamp(in.low, lo, hi);
            p.line = {{left_, y(td)}, {right_, y(td)}};
        } else {
            // The line passes through (referenceLow, low) and (referenceHigh, high). It is sampled
            // at 91 points, and each TD is clamped to [minimum, maximum], so it flattens at the
            // limits.
            const double slope = (in.high - in.low) / (referenceHigh() - referenceLow());
            const int steps = 90;
            for (int i = 0; i <= steps; ++i) {
                const double t = xMin_ + (xMax_ - xMin_) * i / steps;
                const double td = std::clamp(in.low + slope * (t - referenceLow()), lo, hi);
                p.line.emplace_back(PixelX(t), y(td));
            }
        }
    }
    return p;
}

}  // namespace tavrel::ui
