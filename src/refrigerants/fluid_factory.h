// The property models of every refrigerant Tavrel carries, pure or blended, by name.
#pragma once

#include "refrigerants/eos/fluid_model.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::props {

// A new model of the refrigerant `name` (without regard to case): a pure fluid's equation of
// state or a blend's mixture model. Null when the name is unknown or its data is missing.
std::unique_ptr<FluidModel> makeFluidModel(std::string_view name);

// The model of `name` shared by the whole program: built on first use, kept for the run.
// Null when unknown. Safe to call from several threads.
const FluidModel* sharedFluidModel(std::string_view name);

// Every refrigerant with data: the pure fluids, then the blends, in a fixed order.
std::vector<std::string> refrigerantNames();

// Equality of refrigerant names without regard to case.
bool sameRefrigerantName(std::string_view a, std::string_view b);

}  // namespace tavrel::props
