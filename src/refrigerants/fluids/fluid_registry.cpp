#include "refrigerants/fluids/fluid_registry.h"

#include <algorithm>
#include <cctype>

namespace tavrel::props {

const std::vector<const PureFluidData*>& pureFluids() {
    static const std::vector<const PureFluidData*> fluids = [] {
        std::vector<const PureFluidData*> all;
        for (auto* get : {fluidR32, fluidR125, fluidR134a, fluidR143a, fluidR1234yf, fluidR1234zeE, fluidR744,
                          fluidR290, fluidR600a, fluidR1270, fluidR717, fluidR22, fluidR23, fluidR124}) {
            if (const PureFluidData* data = get()) all.push_back(data);
        }
        return all;
    }();
    return fluids;
}

const std::vector<const PureFluidData*>& componentOnlyFluids() {
    static const std::vector<const PureFluidData*> fluids = [] {
        std::vector<const PureFluidData*> all;
        if (const PureFluidData* data = fluidR227ea()) all.push_back(data);
        return all;
    }();
    return fluids;
}

const PureFluidData* pureFluidByName(std::string_view name) {
    auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (const PureFluidData* fluid : pureFluids())
        if (same(fluid->name, name)) return fluid;
    for (const PureFluidData* fluid : componentOnlyFluids())
        if (same(fluid->name, name)) return fluid;
    return nullptr;
}

}  // namespace tavrel::props
