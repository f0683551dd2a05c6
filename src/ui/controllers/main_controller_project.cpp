// The main window's project files: new, open, save and save-as, the question before work is
// discarded, and the window title of a project.
#include "ui/controllers/main_controller.h"

#include "core/atomic_file.h"
#include "core/folders.h"
#include "core/ini_file.h"
#include "core/translation.h"
#include "core/units.h"

namespace tavrel::ui {

// The title is the translated program name, the translated word for a project, a colon, then
// ProjectTitleName of the current path. It is set after a successful save-as and after a file
// opens, while newProject puts back the program name alone.
void MainController::setTitleForProject() {
    title_ = Translate("strTavrel") + " " + Translate("strProject") + ":" + ProjectTitleName(projectPath_);
}

// Returns true when the caller may go on and discard the current work. A project that has no path,
// or has no unsaved change, is not asked about. Yes saves in place and passes on the save's
// result, so a failed write also stops the caller. No goes on without saving, and Cancel stops.
// The final return false covers an answer outside the three handled cases.
bool MainController::askToSaveProject() {
    if (projectPath_.empty() || !modified_) return true;
    // The '&' is taken out of the translated menu caption so the question reads as plain text,
    // followed by the project name and, on the next line, its path.
    const std::string text = StripChar('&', Translate("mnuFileSave")) + " " + details_.name + " \n" + projectPath_;
    switch (services_.askYesNoCancel(text)) {
    case Answer::Yes:
        return writeProjectTo(projectPath_);
    case Answer::No:
        return true;
    case Answer::Cancel:
        return false;
    }
    return false;
}

// Copies the controller's state into a ProjectData and writes it. Only on success does the path
// become the project's path and the damaged and modified flags clear. On either failure an error
// is shown, false is returned and none of those three fields change.
bool MainController::writeProjectTo(const std::string& path) {
    ProjectData data;
    data.details = details_;
    data.conditions = conditions_;
    data.productMode = productMode_;
    data.unitSystem = unitSystem_;
    data.help = settings_.help;
    data.language = CurrentLanguageFile().empty() ? std::string() : CurrentLanguageFile();
    data.group = sets_[kGroupCompressor];
    data.groupU = sets_[kGroupUnit];
    data.groupV = sets_[kGroupValve];
    // With no model chosen, data.model keeps its default and no model is written.
    if (current_) {
        ProjectModel model;
        model.name = current_->name();
        const db::ModelEntry* entry = current_->entry();
        // The model's own catalogue entry wins; otherwise the controller's chosen refrigerant is
        // used, else an empty name. The supply code falls back the same way and ends at 1 when
        // neither exists.
        model.refrigerant = entry && entry->refrigerant ? entry->refrigerant->name : (refrigerant_ ? refrigerant_->name : "");
        model.supplyCode = entry && entry->supply ? entry->supply->code : (supply_ ? supply_->code : 1);
        data.model = model;
    }
    std::string error;
    // Only a save over the same file copies a damaged original aside; save-as to another path
    // leaves the damaged file untouched where it is.
    const bool sameFile = path == projectPath_;
    // Lines kept from the last read and the schedule go back out unchanged, so saving does not
    // drop what the window cannot edit.
    data.keptLines = projectKept_;
    data.schedule = projectSchedule_;
    // A damaged project file stays beside the new one: nothing of it is lost unseen.
    if (sameFile && projectDamaged_ && !copyFileAtomically(path, path + ".damaged", &error)) {
        services_.showError(error);
        return false;
    }
    if (!WriteProject(path, data, &error)) {
        // WriteProject may fail without error text, and then a generic message naming the path is
        // shown.
        services_.showError(error.empty() ? "The project could not be saved: " + path : error);
        return false;
    }
    projectPath_ = path;
    projectDamaged_ = false;
    modified_ = false;
    return true;
}

// Goes ahead only when askToSaveProject agrees. It clears the seven identity fields, while
// conditions, mode and model stay as they are. Electricity is kept, or set to "1" when empty.
void MainController::newProject() {
    if (!askToSaveProject()) return;
    details_.name.clear();
    details_.contact.clear();
    details_.company.clear();
    details_.address1.clear();
    details_.address2.clear();
    details_.address3.clear();
    details_.postcode.clear();
    if (details_.electricity.empty()) details_.electricity = "1";
    projectPath_.clear();
    projectKept_.clear();
    projectSchedule_.clear();
    projectDamaged_ = false;
    // Until the new project is saved, the title shows only the program name.
    title_ = Translate("strTavrel");
    editProjectDetails();
}

void MainController::editProjectDetails() {
    // The dialog edits these seven strings in place. The order is name, contact, company, three
    // address lines, postcode, and the copy back below depends on that same order.
    std::string fields[7] = {details_.name,     details_.contact,  details_.company, details_.address1,
                             details_.address2, details_.address3, details_.postcode};
    // Cancelling the dialog leaves the details and the modified flag as they were.
    if (!services_.editProjectDetails(fields)) return;
    details_.name = fields[0];
    details_.contact = fields[1];
    details_.company = fields[2];
    details_.address1 = fields[3];
    details_.address2 = fields[4];
    details_.address3 = fields[5];
    details_.postcode = fields[6];
    CutProjectDetails(details_);
    modified_ = true;
    // A project without a path asks for a file at once; cancelling that leaves it modified and
    // unnamed.
    if (projectPath_.empty()) saveProjectAs();
}

void MainController::openProject() {
    // The save question comes before the file dialog. If the file dialog is cancelled, the current
    // project stays loaded, though it may already have been saved.
    if (!askToSaveProject()) return;
    auto chosen = services_.openProjectPath(userFolder());
    if (chosen) openProjectFile(*chosen);
}

// Reads the INI file and passes its serialized text to ReadProjectBytes together with the current
// mode, units, refrigerant name and conditions. The result is then applied: path and kept data,
// details, help and language, refrigerant and supply, family groups, mode and page, conditions and
// units, and last the model list and model. It ends by clearing the modified flag and reporting
// any problems.
void MainController::openProjectFile(const std::string& path) {
    IniFile ini;
    std::string error;
    if (!ini.load(path, &error)) {
        services_.showError(error.empty() ? "The project could not be read: " + path : error);
        return;
    }
    const ProjectRead r =
        ReadProjectBytes(ini.serialize(), productMode_, unitSystem_, refrigerant_ ? refrigerant_->name : std::string(), conditions_);
    if (!r.recognised) {
        // Another program's file: nothing is taken from it, and saving never overwrites it.
        services_.showError(Translate("strNotAProject") + "\n" + path);
        return;
    }
    std::vector<std::string> notes;
    // The path is taken before any setting is applied, so a later save goes to this file.
    projectPath_ = path;
    // What the window cannot show is written back; a damaged file is kept as it was on the next save.
    projectKept_ = r.keptLines;
    projectSchedule_ = r.schedule;
    projectDamaged_ = r.damaged();
    details_ = r.details;
    if (!r.help.empty()) {
        const std::string help = NormaliseHelpName(r.help);
        // The help name is accepted if it resolves as given, or as a file under help/ without its
        // last four characters. For example "guide.htm" is also tried as "help/guide".
        if (resolveProgramFile(help) || resolveProgramFile("help/" + help.substr(0, help.size() - 4))) settings_.help = help;
    }
    if (r.language && !r.language->empty() && *r.language != CurrentLanguageFile()) {
        // When no language loader is set, the project's language is ignored and the current one
        // stays.
        if (loadLanguage_) loadLanguage_(*r.language);
    }

    if (const db::RefrigerantEntry* named = store_.refrigerantByName(r.refrigerant)) {
        refrigerant_ = named;
    } else {
        // An unknown refrigerant leaves the current one chosen, and the message says so.
        notes.push_back("refrigerant=" + r.refrigerant + " (" + Translate("strKeptRefrigerant") + " " +
                        (refrigerant_ ? refrigerant_->name : std::string("-")) + ")");
    }
    // An unknown supply code leaves the supply and frequency as they were, with no note. Anything
    // above 54 Hz counts as sixty: 60 sets it, 50 clears it.
    if (const db::TSupply* supply = store_.supplyByCode(r.supplyCode)) {
        supply_ = supply;
        sixtyHertz_ = supply->frequency > 54;
    }
    sets_[kGroupCompressor] = r.group;
    sets_[kGroupUnit] = r.groupU;
    sets_[kGroupValve] = r.groupV;
    // Both page slots take the compressor group.
    compressorPageSlot_ = unitPageSlot_ = r.group;
    recheckFamilies();
    productMode_ = r.productMode;
    // Compressors are shown on the unit page only in mode 0, and only when the scroll box of the
    // refreshed family lists has a ticked entry.
    compOnUnitPage_ = productMode_ == 0 && lists_.anyChecked(kBoxCUscroll, 1);
    settleUnitTicks();
    familyPage_ = PageOfMode(productMode_, compOnUnitPage_);
    setTitleForProject();

    conditions_ = r.conditions;
    unitSystem_ = r.unitSystem;
    // The model is cleared before setupProductMode rebuilds candidates_, and the name is
    // remembered for the mode's group.
    current_ = nullptr;
    remembered_[GroupOfMode(productMode_)] = r.modelName;
    setupProductMode(true);
    if (!r.modelName.empty()) {
        // The first candidate with exactly the saved name becomes the model. With no match, no
        // model is chosen and no note is added.
        for (TCModel* model : candidates_) {
            if (model->name() == r.modelName) {
                current_ = model;
                showModel();
                break;
            }
        }
    }
    // The flag is cleared after all the setup, so the loaded project counts as unchanged.
    modified_ = false;
    // What could not be read comes first; the note on the refrigerant after it.
    std::string text = ProjectDamageText(r, path);
    if (!notes.empty()) {
        // When only notes exist, a general heading about bad values goes before them.
        if (text.empty()) text = Translate("strProjectBadValues");
        for (const std::string& note : notes) text += "\n" + note;
    }
    if (!text.empty()) services_.showMessage(text);
}

bool MainController::saveProject() {
    if (projectPath_.empty()) return saveProjectAs();
    const std::string text = StripChar('&', Translate("mnuFileSave")) + " " + details_.name + " \n" + projectPath_;
    // An existing path still asks for confirmation; answering no returns false and writes nothing.
    if (!services_.askYesNo(text)) return false;
    return writeProjectTo(projectPath_);
}

bool MainController::saveProjectAs() {
    auto path = services_.saveProjectPath(userFolder());
    if (!path) return false;
    if (!writeProjectTo(*path)) return false;
    // The title follows the new path only after the write succeeded, and writeProjectTo has
    // already stored that path.
    setTitleForProject();
    return true;
}

}  // namespace tavrel::ui
