/*
 * Finds the refrigerants that other catalogue models of the product's family use with a lower AR4
 * GWP, and turns them into one translated hint line. Compressors, condensing units and network
 * units are scanned in that order, and each refrigerant is kept where it is first seen.
 */
#include "studies/lower_gwp.h"

#include "core/translation.h"
#include "database/data_store.h"
#include "refrigerants/environment.h"

#include <fmt/format.h>

#include <algorithm>

namespace tavrel {

std::vector<LowerGwpChoice> LowerGwpRefrigerants(const db::TdataStore& store, const db::ModelEntry& product) {
    std::vector<LowerGwpChoice> out;
    if (!product.refrigerant) return out;
    const double own = props::GwpValue(product.refrigerant->name, props::GwpBasis::AR4);
    // A negative GWP means no value is known, so there is nothing to compare against.
    if (own < 0.0) return out;
    auto consider = [&](const db::ModelEntry& e) {
        if (e.familyNumber != product.familyNumber || !e.refrigerant) return;
        const std::string& name = e.refrigerant->name;
        if (std::any_of(out.begin(), out.end(), [&](const LowerGwpChoice& c) { return c.refrigerant == name; })) return;
        const double gwp = props::GwpValue(name, props::GwpBasis::AR4);
        if (gwp >= 0.0 && gwp < own) out.push_back({name, gwp});
    };
    for (const auto& e : store.compressors) consider(*e);
    for (const auto& e : store.condensingUnits) consider(*e);
    for (const auto& e : store.networkUnits) consider(*e);
    // Refrigerants with equal GWPs keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(), [](const LowerGwpChoice& a, const LowerGwpChoice& b) { return a.gwp < b.gwp; });
    return out;
}

std::string LowerGwpHint(const std::vector<LowerGwpChoice>& choices) {
    if (choices.empty()) return {};
    std::string text = Translate("strLowerGwp");
    // The first choice follows a colon, and each later one follows a comma.
    for (std::size_t i = 0; i < choices.size(); ++i)
        text += fmt::format("{} {} ({} {:.0f})", i == 0 ? ":" : ",", choices[i].refrigerant, Translate("strGwp"), choices[i].gwp);
    return text;
}

}  // namespace tavrel
