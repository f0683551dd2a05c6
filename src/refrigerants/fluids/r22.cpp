// Equation of state of R22: not transcribed yet.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {
const PureFluidData* fluidR22() { return nullptr; }
}  // namespace tavrel::props
