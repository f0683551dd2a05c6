// Equation of state of R1270: not transcribed yet.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {
const PureFluidData* fluidR1270() { return nullptr; }
}  // namespace tavrel::props
