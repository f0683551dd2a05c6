// Whether an operating point can be rated for its refrigerant, and the repairs the main window
// makes when the refrigerant or the kind of point changes. The window and the command line give
// the same reason for a point that cannot be rated.
#pragma once

#include "core/conditions.h"

#include <string>

namespace tavrel {

class Trefrigerant;

// Which input makes the point impossible.
enum class PointSide { None, Evaporating, Condensing, Other };

struct PointProblem {
    PointSide side = PointSide::None;
    std::string text;  // what is wrong, in words, with the limit the input exceeds
    bool invalid() const { return side != PointSide::None; }
};

// The reason a completed point cannot be rated (nothing when it can): an evaporating or
// condensing pressure or temperature at or above the refrigerant's critical point (carbon
// dioxide condenses above it: transcritical), or any other failure of the completion.
// Heat pumps (modes 7 and 8) rate at their own water and source temperatures: never invalid.
PointProblem CheckOperatingPoint(const TConditions& c, const Trefrigerant* refrigerant, int completeResult,
                                 int productMode, int unitSystem);

// Before a point is completed for a newly chosen refrigerant (other than carbon dioxide): a
// condensing or evaporating pressure at or above its critical pressure is given up for a
// temperature input, and that temperature is kept below the critical temperature, so that the
// switch lands on a point the refrigerant can be rated at.
void FitPointToRefrigerant(TConditions& c, const Trefrigerant& refrigerant);

}  // namespace tavrel
