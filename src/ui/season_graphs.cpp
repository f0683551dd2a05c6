/*
 * Paints the running-cost graphs. BinColour picks a bar colour and BinAxis a temperature scale.
 * BinGraph keeps the bins that setBins hands it and draws them in paintEvent, in one of two modes
 * fixed at construction. The load mode draws green kW bars from zero. The temperature mode draws
 * bars coloured by temperature from the axis bottom, with option A's and B's condensing
 * temperatures as stepped lines over them. In both modes a bar's width is its share of the total
 * hours.
 */
#include "ui/season_graphs.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tavrel::ui {

QColor BinColour(int v) {
    if (v < -10) return QColor(Qt::blue);
    // Red rises by 10 per degree from 5 at −10 to 245 at 14, so for example 0 °C gives (105, 0,
    // 255).
    if (v < 15) return QColor(std::clamp(105 + 10 * v, 0, 255), 0, 255);
    // Blue falls by 10 per degree from 250 at 15 to 10 at 39; the clamps keep each channel in
    // 0–255.
    if (v < 40) return QColor(255, 0, std::clamp(400 - 10 * v, 0, 255));
    return QColor(Qt::red);
}

void BinAxis(double lowest, double highest, int& bottom, int& top, int& step) {
    // Integer division truncates toward zero, so negative minimums get 10 below the rounded-down
    // multiple of five. For example lowest −7.6 gives lo −7, −7/5 = −1, bottom −15; highest 32
    // gives top 35, then 45.
    const int lo = static_cast<int>(std::trunc(lowest)), hi = static_cast<int>(std::trunc(highest));
    bottom = lo >= 0 ? 5 * (lo / 5) - 5 : 5 * (lo / 5) - 10;
    top = 5 * (hi / 5 + 1);
    // A zero span would make y() divide by zero; this only happens when lowest lies above highest.
    if (top == bottom) top += 5;
    // Leaves headroom above the highest value for the condensing lines.
    top += 10;
    const int range = top - bottom;
    // Example: bottom −15, top 45 gives range 60 and step 20; bottom −5, top 15 gives range 20 and
    // step 10.
    step = range < 5 ? 1 : range < 20 ? 5 : range < 40 ? 10 : 20;
}

BinGraph::BinGraph(QColor background, QString caption, bool loads, QWidget* parent)
    : QWidget(parent), background_(background), caption_(std::move(caption)), loads_(loads) {
    // Small enough that four graphs side by side and the inputs fit a small screen; the axes
    // and their labels stay readable.
    setMinimumSize(200, 120);
}

void BinGraph::setBins(std::vector<BinBar> bins, bool showA, bool showB) {
    bins_ = std::move(bins);
    showA_ = showA;
    showB_ = showB;
    // Only schedules a repaint; the drawing happens in paintEvent.
    update();
}

void BinGraph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(rect(), background_);
    // The left margin holds the tick labels and the bottom margin holds the caption.
    const QRect plot = rect().adjusted(38, 14, -10, -34);
    double hours = 0;
    for (const auto& b : bins_) hours += b.hours;
    p.setPen(Qt::black);
    // The caption is drawn before the empty check, so a graph with no bins or no hours still shows
    // its name.
    p.drawText(rect().adjusted(0, 0, 0, -4), Qt::AlignHCenter | Qt::AlignBottom, caption_);
    if (bins_.empty() || hours <= 0) return;

    int bottom = 0, top = 0, step = 1;
    double scaleMax = 0;
    if (loads_) {
        for (const auto& b : bins_) scaleMax = std::max(scaleMax, b.load);
        // Gives 15% headroom, and a scale of 1 when every load is zero, so y() never divides by
        // zero.
        scaleMax = scaleMax > 0 ? scaleMax * 1.15 : 1;
    } else {
        double lo = 1e9, hi = -1e9;
        for (const auto& b : bins_) {
            lo = std::min(lo, std::round(b.temperature));
            hi = std::max(hi, std::round(b.temperature));
            // Only finite condensing temperatures raise the top; NaN marks an option with no line.
            for (double c : {b.condensingA, b.condensingB})
                if (std::isfinite(c)) hi = std::max(hi, c);
        }
        BinAxis(lo, hi, bottom, top, step);
    }
    // Maps a value to a pixel row: zero or bottom at the plot's bottom edge, scaleMax or top at
    // its top edge.
    auto y = [&](double v) {
        const double f = loads_ ? v / scaleMax : (v - bottom) / static_cast<double>(top - bottom);
        return plot.bottom() - f * plot.height();
    };
    // Axis and ticks.
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    if (loads_) {
        // Example: scaleMax 12 picks a tick of 2, labelling 0, 2 … 12.
        const double tick = scaleMax > 50 ? 20 : scaleMax > 20 ? 10 : scaleMax > 8 ? 2 : scaleMax > 3 ? 1 : 0.5;
        for (double v = 0; v <= scaleMax; v += tick) {
            const int yy = static_cast<int>(y(v));
            p.drawLine(plot.left() - 3, yy, plot.left(), yy);
            p.drawText(QRect(0, yy - 7, plot.left() - 5, 14), Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
        }
        p.drawText(QRect(0, 0, plot.left() + 20, 12), Qt::AlignLeft, "kW");
    } else {
        for (int v = bottom; v <= top; v += step) {
            const int yy = static_cast<int>(y(v));
            p.drawLine(plot.left() - 3, yy, plot.left(), yy);
            p.drawText(QRect(0, yy - 7, plot.left() - 5, 14), Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
        }
        p.drawText(QRect(0, 0, plot.left() + 20, 12), Qt::AlignLeft, QString::fromUtf8("°C"));
    }
    // Bars, as wide as their share of the hours.
    double x = plot.left();
    std::vector<std::pair<double, double>> edges;
    for (const auto& b : bins_) {
        // Example: hours of 100, 300 and 600 on a 500-pixel plot give widths of 50, 150 and 300.
        const double w = plot.width() * b.hours / hours;
        const double value = loads_ ? b.load : b.temperature;
        const double base = loads_ ? y(0) : y(bottom);  // from the axis base
        // min and abs keep the rectangle's height positive when the value lies below the base.
        const QRectF bar(x, std::min(base, y(value)), w, std::abs(base - y(value)));
        p.fillRect(bar, loads_ ? QColor(80, 160, 80) : BinColour(static_cast<int>(std::lround(b.temperature))));
        // Records each bar's x range so that the condensing lines step exactly over their bars.
        edges.emplace_back(x, x + w);
        x += w;
    }
    if (loads_) return;
    // The condensing temperature of each option as a stepped line.
    auto line = [&](bool optionB, QColor colour) {
        QPainterPath path;
        bool started = false;
        for (std::size_t i = 0; i < bins_.size(); ++i) {
            const double c = optionB ? bins_[i].condensingB : bins_[i].condensingA;
            // Bins with no line or no hours are skipped. The next drawn step then joins from the
            // last one.
            if (!std::isfinite(c) || bins_[i].hours <= 0) continue;
            const QPointF a(edges[i].first, y(c)), e(edges[i].second, y(c));
            if (!started) {
                path.moveTo(a);
                started = true;
            } else {
                // Joining to the start of each step draws the vertical riser between neighbouring
                // bins.
                path.lineTo(a);
            }
            path.lineTo(e);
        }
        p.setPen(QPen(colour, 2));
        p.drawPath(path);
    };
    if (showA_) line(false, QColor(128, 0, 128));
    if (showB_) line(true, QColor(0, 0, 128));
}

}  // namespace tavrel::ui
