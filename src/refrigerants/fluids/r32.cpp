// Equation of state of R32: not transcribed yet.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {
const PureFluidData* fluidR32() { return nullptr; }
}  // namespace tavrel::props
