#include "refrigerants/fluid_factory.h"

#include "refrigerants/eos/pure_fluid_model.h"
#include "refrigerants/fluids/fluid_registry.h"
#include "refrigerants/mixture/blend_model.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace tavrel::props {

bool sameRefrigerantName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::unique_ptr<FluidModel> makeFluidModel(std::string_view name) {
    if (const PureFluidData* data = pureFluidByName(name)) {
        auto model = std::make_unique<PureFluidModel>(*data);
        if (!model->valid()) return nullptr;
        return model;
    }
    return makeBlendModel(name);
}

const FluidModel* sharedFluidModel(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<FluidModel>> models;  // key: lower-case name
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::lock_guard<std::mutex> lock(mutex);
    auto it = models.find(key);
    if (it == models.end()) it = models.emplace(key, makeFluidModel(name)).first;
    return it->second.get();
}

std::vector<std::string> refrigerantNames() {
    std::vector<std::string> names;
    for (const PureFluidData* fluid : pureFluids()) names.emplace_back(fluid->name);
    for (const std::string& blend : blendNames()) names.push_back(blend);
    return names;
}

}  // namespace tavrel::props
