// The refrigerants a product's model line is also offered in with a lower GWP: the plain hint
// beside a charge's CO2 equivalent.
#pragma once

#include <string>
#include <vector>

namespace tavrel {

namespace db {
class TdataStore;
struct ModelEntry;
}  // namespace db

struct LowerGwpChoice {
    std::string refrigerant;
    double gwp = 0.0;  // AR4, the basis of the CO2-equivalent figures
};

// The refrigerants of the catalogue models of the product's family (its model line) whose GWP on
// the AR4 basis is below the product's refrigerant's, lowest first, each once. Empty when the
// product's refrigerant has no GWP.
std::vector<LowerGwpChoice> LowerGwpRefrigerants(const db::TdataStore& store, const db::ModelEntry& product);
// "Lower-GWP refrigerants of this model line: R449A (GWP 1397)"; empty when there is none.
std::string LowerGwpHint(const std::vector<LowerGwpChoice>& choices);

}  // namespace tavrel
