// Equation of state of R124: not transcribed yet.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {
const PureFluidData* fluidR124() { return nullptr; }
}  // namespace tavrel::props
