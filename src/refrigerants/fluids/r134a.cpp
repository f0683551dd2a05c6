// Equation of state of R134a: not transcribed yet.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {
const PureFluidData* fluidR134a() { return nullptr; }
}  // namespace tavrel::props
