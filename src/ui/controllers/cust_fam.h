// The custom-families window behind its dialog: the available models it was opened with, the
// family box, the chosen family's members among them, and the add, remove and delete actions,
// which change the catalogue's family objects at once. Plain C++, no Qt.
#pragma once

#include "database/data_store.h"
#include "ui/controllers/services.h"

#include <string>
#include <vector>

namespace tavrel::ui {

struct CustFamView {
    std::string caption;                 // "Custom Families"
    std::vector<std::string> available;  // the available models' names, in list order
    std::vector<std::string> families;   // the families not marked for deletion
    int family = -1;                     // the chosen one; -1 when there is none
    std::vector<std::string> chosen;     // its members among the available models, in member order
    bool addEnabled = false, deleteEnabled = false, deleteFamilyEnabled = false;
};

class CustFamController {
public:
    CustFamController(UiServices& services, db::TdataStore& store, std::vector<const db::ModelEntry*> available);

    CustFamView view() const;

    void chooseFamily(int index);
    // "Add new custom family" with what the add dialog returned: a name and a category (0 to 2);
    // false when nothing was created (empty name).
    bool addFamily(const std::string& name, int category);
    // "Add  >>": the highlighted rows of the available list.
    void addMembers(const std::vector<int>& availableRows);
    // "Delete": the highlighted rows of the chosen list.
    void removeMembers(const std::vector<int>& chosenRows);
    // "Delete Family": asks, then marks the chosen family for deletion.
    void deleteFamily();

    db::TcustFam* family() const;

private:
    std::vector<const db::ModelEntry*> chosenModels() const;

    UiServices& services_;
    db::TdataStore& store_;
    std::vector<const db::ModelEntry*> available_;
    db::TcustFam* family_ = nullptr;
};

}  // namespace tavrel::ui
