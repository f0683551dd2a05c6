#include "refrigerants/mixture/blend_model.h"

namespace tavrel::props {

const std::vector<std::string>& blendNames() {
    static const std::vector<std::string> names;
    return names;
}

std::unique_ptr<FluidModel> makeBlendModel(std::string_view) { return nullptr; }

}  // namespace tavrel::props
