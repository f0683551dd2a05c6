// The pure fluids whose equations of state Tavrel carries. Each fluid's coefficients live in
// fluids/<name>.cpp with the publication they come from.
#pragma once

#include "refrigerants/eos/helmholtz_data.h"

#include <string_view>
#include <vector>

namespace tavrel::props {

const PureFluidData* fluidR32();
const PureFluidData* fluidR125();
const PureFluidData* fluidR134a();
const PureFluidData* fluidR143a();
const PureFluidData* fluidR1234yf();
const PureFluidData* fluidR1234zeE();
const PureFluidData* fluidR744();
const PureFluidData* fluidR290();
const PureFluidData* fluidR600a();
const PureFluidData* fluidR1270();
const PureFluidData* fluidR717();
const PureFluidData* fluidR22();
const PureFluidData* fluidR23();
const PureFluidData* fluidR124();
const PureFluidData* fluidR227ea();

// Every pure fluid with data that is a refrigerant of its own, in a fixed order.
const std::vector<const PureFluidData*>& pureFluids();
// The pure fluids carried only as components of blends (not refrigerants of their own).
const std::vector<const PureFluidData*>& componentOnlyFluids();
// A pure fluid by name, without regard to case ("r134a", "R1234ZE(E)"), among both lists; null
// when unknown.
const PureFluidData* pureFluidByName(std::string_view name);

}  // namespace tavrel::props
