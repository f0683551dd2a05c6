// Equation of state of R744: not transcribed yet.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {
const PureFluidData* fluidR744() { return nullptr; }
}  // namespace tavrel::props
