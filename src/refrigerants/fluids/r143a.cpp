// Equation of state of R143a: not transcribed yet.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {
const PureFluidData* fluidR143a() { return nullptr; }
}  // namespace tavrel::props
