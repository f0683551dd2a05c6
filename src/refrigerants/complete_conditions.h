// Completion of an operating point for a refrigerant: saturation pressures and temperatures at
// dew or mid point, the liquid and suction states, and (for a system rating) the line losses and
// the useful-superheat factor.
#pragma once

#include "core/conditions.h"

namespace tavrel {

class Trefrigerant;

// Result codes of Complete.
enum CompleteResult {
    kCompleteOk = 0,
    kCompletePropertyFailed = -5,     // a refrigerant property could not be computed
    kCompleteReturnGasTooLow = -6,    // return gas below the evaporator outlet (dew + useful superheat)
    kCompleteFailed = -7,             // the basic completion failed
    kCompleteSuperheatTooSmall = -19  // the superheat is smaller than the useful superheat
};

// Derives every dependent value of `c` for `refrigerant` and returns a CompleteResult.
// Sets c.invalid when the basic completion fails. Never throws.
int Complete(TConditions& c, Trefrigerant* refrigerant);

// True when the record rates the refrigerant at its mid point (a blend with glide, point 'M').
bool UsesMidPoint(const TConditions& c, const Trefrigerant& refrigerant);
// True when carbon dioxide runs above its critical point at these conditions (after Complete).
bool IsTranscritical(const TConditions& c, const Trefrigerant& refrigerant);

}  // namespace tavrel
