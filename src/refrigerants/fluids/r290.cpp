// Equation of state of R290: not transcribed yet.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {
const PureFluidData* fluidR290() { return nullptr; }
}  // namespace tavrel::props
