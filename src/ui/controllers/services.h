// What a controller asks of the desktop: message boxes, file dialogs, the project details
// dialog, the shell, help and printing. The Qt windows implement it; tests use a recording fake.
#pragma once

#include "core/conditions.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavrel {
namespace db {
class TdataStore;
struct ModelEntry;
}  // namespace db
class TCModel;
class Trefrigerant;
}  // namespace tavrel

namespace tavrel::db {
class TdataStore;
struct HeatPumpEntry;
struct CompressorEntry;
}  // namespace tavrel::db

namespace tavrel::ui {

struct RefPropInputs;
struct IplvOpenInputs;
struct ScopOpenInputs;
struct HpSeasonOpenInputs;
struct NetworkOpenInputs;
struct NetworkHandOver;
struct ComponentsOpenInputs;

enum class Answer { Yes, No, Cancel };

// The kind of spreadsheet file a save dialog's filter chose.
enum class SpreadsheetChoice { Workbook = 0, Text = 1 };

class UiServices {
public:
    virtual ~UiServices() = default;

    // A question with Yes, No and Cancel.
    virtual Answer askYesNoCancel(const std::string& text) = 0;
    // A question with Yes and No.
    virtual bool askYesNo(const std::string& text) = 0;
    virtual void showMessage(const std::string& text) = 0;
    virtual void showError(const std::string& text) = 0;

    // An open dialog for a project ("*.sel") starting in a folder; nothing when cancelled.
    virtual std::optional<std::string> openProjectPath(const std::string& folder) = 0;
    // A save dialog for a project (default extension "sel"; asks before overwriting a file).
    virtual std::optional<std::string> saveProjectPath(const std::string& folder) = 0;
    // A save dialog for a copy of a PDF drawing.
    virtual std::optional<std::string> saveDrawingPath(const std::string& folder, const std::string& proposedName) = 0;

    // The project details dialog over the seven editable fields; false when cancelled.
    virtual bool editProjectDetails(std::string (&fields)[7]) = 0;

    // Opens a web address with the system shell; false when that fails.
    virtual bool openUrl(const std::string& url) = 0;
    // The help window at a help context; 0 opens its contents.
    virtual void showHelp(int context) = 0;
    // Prints a PDF file; false when it could not be printed (or the user cancelled).
    virtual bool printPdf(const std::string& path) = 0;

    // The advanced conditions window over a copy of the conditions, for a model or (model null)
    // for a refrigerant; the record the user confirmed, nothing when cancelled.
    virtual std::optional<TConditions> editAdvancedConditions(TCModel* model, Trefrigerant* refrigerant,
                                                              const TConditions& conditions, int unitSystem) = 0;
    // The same window as a read-only view of a vapour-injection compressor's economiser.
    virtual void showInjectionView(TCModel& model, Trefrigerant* refrigerant, const TConditions& conditions, int unitSystem) = 0;
    // The refrigerant properties window, modal.
    virtual void showRefrigerantProperties(const RefPropInputs& inputs) = 0;

    // A save dialog for a tab-separated export ("*.XLS", default extension "XLS") starting in a
    // folder; nothing when cancelled.
    virtual std::optional<std::string> saveSpreadsheetPath(const std::string& /*folder*/) { return std::nullopt; }
    // A save dialog for a spreadsheet offering a workbook ("*.xlsx") first and tab-separated text
    // ("*.XLS") second, starting in a folder: the name and the kind the filter chose (the filter
    // decides, not the name typed); nothing when cancelled. Without such a dialog, text.
    virtual std::optional<std::pair<std::string, SpreadsheetChoice>> saveWorkbookOrTextPath(const std::string& folder) {
        if (auto path = saveSpreadsheetPath(folder)) return std::make_pair(*path, SpreadsheetChoice::Text);
        return std::nullopt;
    }
    // Opens a file with the program the desktop associates with it; false when that fails.
    virtual bool openFile(const std::string& /*path*/) { return false; }
    // The chiller part-load study window, modal.
    virtual void showIplv(const IplvOpenInputs& /*inputs*/) {}
    // A save dialog for a log file with the filters "Workbook (*.xlsx)" (0, chosen at the
    // start), "Tab Separated (xls)" (1) and "Text Files (txt)" (2), starting in a folder at a
    // proposed name: the name and the filter chosen; nothing when cancelled.
    virtual std::optional<std::pair<std::string, int>> saveLogFilePath(const std::string& /*folder*/,
                                                                       const std::string& /*proposed*/) {
        return std::nullopt;
    }
    // The heat-pump SCOP window, modal.
    virtual void showScop(const ScopOpenInputs& /*inputs*/) {}
    // The heat-pump seasonal study's input window, modal (its results window goes with it).
    virtual void showHpSeason(const HpSeasonOpenInputs& /*inputs*/) {}
    // The custom-families window over the catalogue's user families, with the models of the
    // current list to choose from; modal.
    virtual void showCustomFamilies(db::TdataStore& /*store*/, const std::vector<const db::ModelEntry*>& /*available*/) {}
    // The network window, modal: true, with the chosen network, when it closed with "OK".
    virtual bool showNetwork(const NetworkOpenInputs& /*inputs*/, NetworkHandOver& /*chosen*/) { return false; }
    // The circuit components dialog, modal.
    virtual void showComponents(const ComponentsOpenInputs& /*inputs*/) {}
    // The heat-pump editor (TfrmHPAdmin), modal, opened with a heat pump or a compressor (either
    // may be null); true when it changed the catalogue's heat-pump list.
    virtual bool editHeatPumps(db::TdataStore& /*store*/, const db::HeatPumpEntry* /*heatPump*/,
                               const db::CompressorEntry* /*compressor*/) {
        return false;
    }
    // Open and save dialogs for a heat-pump file ("*.ZPT"); nothing when cancelled.
    virtual std::optional<std::string> openHeatPumpPath(const std::string& /*folder*/) { return std::nullopt; }
    virtual std::optional<std::string> saveHeatPumpPath(const std::string& /*folder*/) { return std::nullopt; }
};

}  // namespace tavrel::ui
