// Numbers in grid cells: their text, the layout that keeps decimal points under one another,
// and the painting into a cell (margins, clipping, the coloured variant).
#include "engine/views/aligned_number.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace tavrel;

TEST(AlignedNumber, TextIsRightJustifiedFixedPoint) {
    struct Case {
        int width, decimals;
        double x;
        const char* text;
    };
    const std::vector<Case> cases = {
        {6, 2, 1.5, "  1.50"},
        {6, 2, 123.25, "123.25"},
        {6, 1, -12.34, " -12.3"},
        {6, 0, 42.0, "    42"},
        {6, 2, 12345.678, "12345.68"},  // wider than the cell: nothing is lost
        {8, 1, -0.04, "     0.0"},      // no negative zero
        {6, 2, std::numeric_limits<double>::quiet_NaN(), "    --"},
        {6, 2, std::numeric_limits<double>::infinity(), "    --"},
    };
    for (const Case& c : cases) EXPECT_EQ(AlignedNumberText(c.width, c.decimals, c.x), c.text) << c.x;
}

TEST(AlignedNumber, DecimalPointsLineUpAtTheRightEdge) {
    const int advance = 10;
    // The decimal point gets half an advance, so it lies (decimals + 1/2) advances from the
    // right end of every number of the column, however many digits stand before it.
    for (double x : {1.5, 123.25, -7.0, 99999.99}) {
        AlignedNumberLayout layout = LayoutAlignedNumber(6, 2, x, advance);
        size_t point = layout.text.find('.');
        ASSERT_NE(point, std::string::npos);
        EXPECT_EQ(layout.advance[point], advance / 2);
        EXPECT_EQ(layout.total - layout.left[point], 2 * advance + advance / 2) << x;
    }
    EXPECT_EQ(LayoutAlignedNumber(6, 2, 1.5, advance).total, 5 * advance + advance / 2);
    // Without decimals every character gets the full advance.
    EXPECT_EQ(LayoutAlignedNumber(6, 0, 12, advance).total, 6 * advance);
    // The half advance needs the point position (width − decimals − 1) between 1 and 19.
    EXPECT_EQ(LayoutAlignedNumber(22, 2, 1.5, advance).total, 21 * advance + advance / 2);  // position 19
    EXPECT_EQ(LayoutAlignedNumber(23, 2, 1.5, advance).total, 23 * advance);                // position 20
    EXPECT_EQ(LayoutAlignedNumber(2, 1, 1.5, advance).total, 3 * advance);                  // position 0: "1.5"
}

namespace {

QFont testFont() {
    QFont font("DejaVu Sans Mono");
    font.setPixelSize(12);
    return font;
}

bool columnIsBlank(const QImage& image, int x, int top, int bottom, QRgb background) {
    for (int y = top; y < bottom; ++y)
        if (image.pixel(x, y) != background) return false;
    return true;
}

}  // namespace

TEST(AlignedNumber, PaintsInsideTheCellWithItsMargins) {
    QImage image(120, 30, QImage::Format_RGB32);
    const QRgb white = qRgb(255, 255, 255);
    image.fill(white);
    const QRect cell(20, 5, 70, 20);
    {
        QPainter painter(&image);
        painter.setFont(testFont());
        painter.setPen(Qt::black);
        DrawAlignedNumber(painter, 6, 2, cell, 12.5);
    }
    bool inked = false;
    for (int x = cell.left(); x <= cell.right(); ++x) inked = inked || !columnIsBlank(image, x, 0, 30, white);
    EXPECT_TRUE(inked);
    // Nothing right of the 5-pixel margin, nothing above the 2-pixel one, nothing outside.
    for (int x = cell.x() + cell.width() - 3; x < image.width(); ++x) EXPECT_TRUE(columnIsBlank(image, x, 0, 30, white)) << x;
    for (int x = 0; x < cell.left(); ++x) EXPECT_TRUE(columnIsBlank(image, x, 0, 30, white)) << x;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < cell.top() + 2; ++y) EXPECT_EQ(image.pixel(x, y), white) << x << "," << y;
}

TEST(AlignedNumber, AWideNumberIsClippedToTheCell) {
    QImage image(120, 30, QImage::Format_RGB32);
    const QRgb white = qRgb(255, 255, 255);
    image.fill(white);
    const QRect cell(40, 5, 30, 20);
    {
        QPainter painter(&image);
        painter.setFont(testFont());
        painter.setPen(Qt::black);
        DrawAlignedNumber(painter, 6, 2, cell, 123456789.0);
    }
    for (int x = 0; x < cell.left(); ++x) EXPECT_TRUE(columnIsBlank(image, x, 0, 30, white)) << x;
}

TEST(AlignedNumber, ColouredCellIsFilledAndTheBackgroundModeRestored) {
    QImage image(120, 30, QImage::Format_RGB32);
    const QRgb white = qRgb(255, 255, 255);
    image.fill(white);
    const QRect cell(20, 5, 70, 20);
    const QColor fill(0xBE, 0xD6, 0xF8);
    for (Qt::BGMode mode : {Qt::OpaqueMode, Qt::TransparentMode}) {
        QPainter painter(&image);
        painter.setFont(testFont());
        painter.setPen(Qt::black);
        painter.setBackground(Qt::yellow);
        painter.setBackgroundMode(mode);
        DrawAlignedNumber(painter, 6, 2, fill, cell, 3.25);
        EXPECT_EQ(painter.backgroundMode(), mode);
    }
    EXPECT_EQ(image.pixel(cell.left(), cell.top()), fill.rgb());
    EXPECT_EQ(image.pixel(cell.right(), cell.bottom()), fill.rgb());
    EXPECT_EQ(image.pixel(cell.left() - 1, cell.top()), white);
    // The text is drawn without a background: no yellow anywhere.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) ASSERT_NE(image.pixel(x, y), qRgb(255, 255, 0)) << x << "," << y;
}
