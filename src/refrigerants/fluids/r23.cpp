// Equation of state of R23: not transcribed yet.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {
const PureFluidData* fluidR23() { return nullptr; }
}  // namespace tavrel::props
