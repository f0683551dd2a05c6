// Every top-level window of the program opens at a size that fits its screen: the size the user
// last gave it, else the size its layout asks for, grown towards a roomier size where the screen
// has room; never below what its layout needs, never beyond the screen's free area, and placed
// on the screen. The size is kept (under the window's object name) whenever the window hides,
// and the settings file keeps it from one run to the next.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace tavrel::ui {

// Sizes `window` each time it is shown and keeps its size each time it hides. `roomy` is the
// size the window takes on a screen with room for it (none: its layout's size).
void FitWindow(QWidget* window, QSize roomy = QSize());

// The part of the screen a window may cover: the screen's available area less the window frame
// (the title bar and borders, estimated while the window has none yet).
QRect ScreenRoom(const QWidget* window);

}  // namespace tavrel::ui
