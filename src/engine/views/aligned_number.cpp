#include "engine/views/aligned_number.h"

#include <fmt/format.h>

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>

namespace tavrel {

namespace {

constexpr int kRightMargin = 5;
constexpr int kTopMargin = 2;

void drawText(QPainter& canvas, int width, int decimals, const QRect& rect, double x) {
    const QFontMetrics metrics = canvas.fontMetrics();
    const AlignedNumberLayout layout = LayoutAlignedNumber(width, decimals, x, metrics.horizontalAdvance(QLatin1Char('5')));
    const int right = rect.x() + rect.width() - kRightMargin;
    const int start = right - layout.total;
    const int baseline = rect.y() + kTopMargin + metrics.ascent();
    canvas.save();
    canvas.setClipRect(rect, Qt::IntersectClip);
    for (size_t i = 0; i < layout.text.size(); ++i) {
        const QChar ch = QLatin1Char(layout.text[i]);
        if (ch == QLatin1Char(' ')) continue;
        // Each character is centred in its cell.
        const int glyph = metrics.horizontalAdvance(ch);
        const int left = start + layout.left[i] + (layout.advance[i] - glyph) / 2;
        canvas.drawText(left, baseline, QString(ch));
    }
    canvas.restore();
}

}  // namespace

std::string AlignedNumberText(int width, int decimals, double x) {
    width = std::max(width, 0);
    decimals = std::clamp(decimals, 0, 20);
    if (!std::isfinite(x)) return fmt::format("{:>{}}", "--", width);
    std::string text = fmt::format("{:>{}.{}f}", x, width, decimals);
    // A negative value that rounds to zero is written as zero.
    if (text.find_first_of("123456789") == std::string::npos) text = fmt::format("{:>{}.{}f}", 0.0, width, decimals);
    return text;
}

AlignedNumberLayout LayoutAlignedNumber(int width, int decimals, double x, int digitAdvance) {
    AlignedNumberLayout layout;
    layout.text = AlignedNumberText(width, decimals, x);
    const int pointPosition = width - decimals - 1;
    const bool halfPoint = pointPosition >= 1 && pointPosition <= 19 && decimals != 0;
    for (char c : layout.text) {
        const int advance = (c == '.' && halfPoint) ? digitAdvance / 2 : digitAdvance;
        layout.left.push_back(layout.total);
        layout.advance.push_back(advance);
        layout.total += advance;
    }
    return layout;
}

void DrawAlignedNumber(QPainter& canvas, int width, int decimals, const QRect& rect, double x) {
    drawText(canvas, width, decimals, rect, x);
}

void DrawAlignedNumber(QPainter& canvas, int width, int decimals, const QColor& colour, const QRect& rect, double x) {
    const Qt::BGMode mode = canvas.backgroundMode();
    canvas.fillRect(rect, colour);
    canvas.setBackgroundMode(Qt::TransparentMode);
    drawText(canvas, width, decimals, rect, x);
    canvas.setBackgroundMode(mode);
}

}  // namespace tavrel
