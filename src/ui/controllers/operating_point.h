// The main window's use of the operating-point check (refrigerants/operating_point.h).
#pragma once

#include "refrigerants/operating_point.h"

namespace tavrel::ui {
using tavrel::CheckOperatingPoint;
using tavrel::FitPointToRefrigerant;
using tavrel::PointProblem;
using tavrel::PointSide;
}  // namespace tavrel::ui
