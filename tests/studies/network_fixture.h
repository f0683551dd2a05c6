// Network sets built by hand: each unit carries a capacity set directly (no rating), so that
// every listed combination can be worked out on paper.
#pragma once

#include "database/data_store.h"
#include "engine/product_catalogue.h"
#include "engine/unit.h"
#include "studies/network.h"

#include <memory>
#include <string>
#include <vector>

namespace tavrel::testing {

struct HandNetworks {
    std::vector<std::unique_ptr<db::TnetObj>> objects;
    std::vector<std::unique_ptr<Tunit>> units;
    std::vector<NetworkSet> sets;

    // A set of four variants, every one of the same capacity (kW) and application bits
    // (0 none, 1 LT, 2 MT, 3 both). `base` names it: "T" makes it two-step, "D" modulated.
    void add(const std::string& base, double capacity, int bits = 2, int refrigerant = 1, int supply = 1, int status = 0) {
        auto obj = std::make_unique<db::TnetObj>();
        obj->baseName = base;
        obj->refrigerantNumber = refrigerant;
        obj->supplyCode = supply;
        obj->hasT = base.find('T') != std::string::npos;
        obj->hasD = base.find('D') != std::string::npos;
        NetworkSet s;
        s.set = obj.get();
        static const char* suffix[4] = {"-NO", "-NLO", "-N", "-NL"};
        for (int i = 0; i < 4; ++i) {
            auto u = std::make_unique<Tunit>(base + suffix[i], static_cast<std::uint32_t>(units.size() + 1));
            u->setKindCode(bits);
            u->StoreStudyResult(status, 1, capacity);
            s.units[static_cast<std::size_t>(i)] = u.get();
            units.push_back(std::move(u));
        }
        objects.push_back(std::move(obj));
        sets.push_back(s);
    }

    NetworkSearchInput input(NetworkKind kind, double required, double baseLoad = 0) const {
        NetworkSearchInput in;
        in.sets = &sets;
        in.refrigerantNumber = 1;
        in.supplyCode = 1;
        in.rateUnits = false;
        in.kind = kind;
        in.required = required;
        in.baseLoad = baseLoad;
        return in;
    }
};

}  // namespace tavrel::testing
