// Equation of state of R1234yf: not transcribed yet.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {
const PureFluidData* fluidR1234yf() { return nullptr; }
}  // namespace tavrel::props
