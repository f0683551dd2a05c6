// The processor's vector registers between foreign code and the calculations.
#pragma once

namespace tavrel {

// Clears the upper halves of the AVX registers (vzeroupper) on processors that have them, and
// does nothing elsewhere. Graphics code of the toolkit may leave them dirty; until they are
// cleared, every SSE instruction of the property engine pays a transition penalty that makes a
// calculation an order of magnitude slower. Called before the calculations of each user action.
void ClearUpperVectorState();

}  // namespace tavrel
