/*
 * Lets the user pick among the store's editable custom families, view the chosen family's members
 * that are also in the available list, and add, remove or delete them. family_ points at a family
 * object owned by the store, and every action changes that object at once. The list of families is
 * fetched again on each call, so indices given by the window refer to the list as it stands now.
 * The chosen list is filtered the same way in view() and removeMembers(), so its row numbers
 * match.
 */
#include "ui/controllers/cust_fam.h"

#include "core/translation.h"
#include "userproducts/custom_families.h"

#include <algorithm>

namespace tavrel::ui {

CustFamController::CustFamController(UiServices& services, db::TdataStore& store, std::vector<const db::ModelEntry*> available)
    : services_(services), store_(store), available_(std::move(available)) {
    const auto families = userproducts::EditableFamilies(store_);
    // The first editable family is chosen at opening; with none, every action that needs a family
    // does nothing.
    family_ = families.empty() ? nullptr : families.front();
}

db::TcustFam* CustFamController::family() const { return family_; }

std::vector<const db::ModelEntry*> CustFamController::chosenModels() const {
    // Members that are not in the available list are left out, and the order is the family's
    // member order.
    std::vector<const db::ModelEntry*> out;
    if (family_ == nullptr) return out;
    for (const db::ModelEntry* m : family_->members)
        if (std::find(available_.begin(), available_.end(), m) != available_.end()) out.push_back(m);
    return out;
}

CustFamView CustFamController::view() const {
    CustFamView v;
    v.caption = Translate("strCustFamCaption");
    for (const db::ModelEntry* m : available_) v.available.push_back(m->name);
    const auto families = userproducts::EditableFamilies(store_);
    for (std::size_t i = 0; i < families.size(); ++i) {
        v.families.push_back(families[i]->name);
        // When family_ is no longer in the list, for example after a deletion, the index stays −1
        // and all three buttons are disabled.
        if (families[i] == family_) v.family = static_cast<int>(i);
    }
    for (const db::ModelEntry* m : chosenModels()) v.chosen.push_back(m->name);
    v.addEnabled = v.deleteEnabled = v.deleteFamilyEnabled = v.family >= 0;
    return v;
}

void CustFamController::chooseFamily(int index) {
    const auto families = userproducts::EditableFamilies(store_);
    // Out-of-range indices are ignored and the current family stays.
    if (index >= 0 && index < static_cast<int>(families.size())) family_ = families[static_cast<std::size_t>(index)];
}

bool CustFamController::addFamily(const std::string& name, int category) {
    db::TcustFam* f = userproducts::CreateCustomFamily(store_, name, category);
    if (f == nullptr) return false;
    // A newly created family becomes the chosen one.
    family_ = f;
    return true;
}

void CustFamController::addMembers(const std::vector<int>& availableRows) {
    if (family_ == nullptr) return;
    std::vector<const db::ModelEntry*> models;
    for (int r : availableRows)
        if (r >= 0 && r < static_cast<int>(available_.size())) models.push_back(available_[static_cast<std::size_t>(r)]);
    userproducts::AddFamilyMembers(*family_, models);
}

void CustFamController::removeMembers(const std::vector<int>& chosenRows) {
    if (family_ == nullptr) return;
    // Rows index the filtered member list that view() shows, not the family's full member list.
    const auto shown = chosenModels();
    std::vector<const db::ModelEntry*> models;
    for (int r : chosenRows)
        if (r >= 0 && r < static_cast<int>(shown.size())) models.push_back(shown[static_cast<std::size_t>(r)]);
    userproducts::RemoveFamilyMembers(*family_, models);
}

void CustFamController::deleteFamily() {
    if (family_ == nullptr || family_->deleted) return;
    const std::string question = family_->name + "\n\r" + Translate("btnDelete") + "?" + "\n\r" + Translate("strRestart");
    if (!services_.askYesNo(question)) return;
    // The family is only marked; it stays in the store, so only the mark makes EditableFamilies
    // drop it.
    family_->deleted = true;
    // Set up again: the family leaves the box and the first remaining one is chosen.
    const auto families = userproducts::EditableFamilies(store_);
    family_ = families.empty() ? nullptr : families.front();
}

}  // namespace tavrel::ui
