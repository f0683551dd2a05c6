// Equation of state of R125: not transcribed yet.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {
const PureFluidData* fluidR125() { return nullptr; }
}  // namespace tavrel::props
