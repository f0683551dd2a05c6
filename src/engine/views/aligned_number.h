// Numbers in grid cells with their decimal points under one another: every character gets the
// advance of the digit "5" of the canvas font, the decimal point half of it, and the text is
// right-aligned 5 pixels inside the cell. Performance tables and comparison grids use it.
#pragma once

#include <string>
#include <vector>

class QColor;
class QPainter;
class QRect;

namespace tavrel {

// Draws x as fixed-point text of `width` characters with `decimals` decimals (right-justified,
// padded with blanks) into the cell `rect`: right edge 5 pixels inside the cell's right edge,
// top 2 pixels below the cell's top, clipped to the cell. Callers use width 6.
void DrawAlignedNumber(QPainter& canvas, int width, int decimals, const QRect& rect, double x);
// The same on a cell first filled with `colour`; the text is drawn with a transparent
// background, and the canvas's background mode is restored afterwards.
void DrawAlignedNumber(QPainter& canvas, int width, int decimals, const QColor& colour, const QRect& rect, double x);

// The text of a number: `width` characters, `decimals` decimals, '.' as decimal point; a value
// that is not a finite number is written "--".
std::string AlignedNumberText(int width, int decimals, double x);

// Where each character of the text goes: the left edge of its cell, counted from the text's
// left edge, and its advance; `total` is the width of the whole text.
struct AlignedNumberLayout {
    std::string text;
    std::vector<int> left;
    std::vector<int> advance;
    int total = 0;
};
// The half advance goes to the decimal point when it stands at character position
// width − decimals − 1 between 1 and 19 and decimals is not 0.
AlignedNumberLayout LayoutAlignedNumber(int width, int decimals, double x, int digitAdvance);

}  // namespace tavrel
