// Equation of state of R600a: not transcribed yet.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {
const PureFluidData* fluidR600a() { return nullptr; }
}  // namespace tavrel::props
