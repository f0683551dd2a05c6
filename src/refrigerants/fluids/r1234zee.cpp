// Equation of state of R1234zeE: not transcribed yet.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {
const PureFluidData* fluidR1234zeE() { return nullptr; }
}  // namespace tavrel::props
