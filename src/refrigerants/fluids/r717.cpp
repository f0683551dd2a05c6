// Equation of state of R717: not transcribed yet.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {
const PureFluidData* fluidR717() { return nullptr; }
}  // namespace tavrel::props
