// The blends Tavrel carries, each a multi-fluid mixture model at its nominal composition.
#pragma once

#include "refrigerants/eos/fluid_model.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::props {

// The blend names, in a fixed order ("R404A", "R407A", ...).
const std::vector<std::string>& blendNames();
// The model of a blend by name, without regard to case; null when unknown or when its mixture
// data is not complete in the program yet.
std::unique_ptr<FluidModel> makeBlendModel(std::string_view name);

}  // namespace tavrel::props
