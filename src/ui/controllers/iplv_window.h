// The chiller part-load study window behind its dialog: the fields of the chiller (arrangement,
// compressors, points, condenser, fans, water), the enabling rules, the weight buttons and the
// "Custom" renaming, the result table, the case log of every case calculated while the window is
// open, the calculation log file and the tab-separated export. Plain C++, no Qt.
#pragma once

#include "core/conditions.h"
#include "studies/iplv.h"
#include "ui/controllers/services.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {
class TCModel;
namespace db {
struct RefrigerantEntry;
struct TSupply;
}  // namespace db
}  // namespace tavrel

namespace tavrel::ui {

// What the main window passes when it opens the study.
struct IplvOpenInputs {
    std::vector<TCModel*> models;  // the models listed; compressors are offered in the boxes
    TCModel* chosen = nullptr;
    TConditions conditions;
    int unitSystem = 1;
    const db::TSupply* supply = nullptr;
    const db::RefrigerantEntry* refrigerant = nullptr;
    std::string title = "Tavrel";  // the application title, for the export
    std::string versionText;       // "Version 7.14 / 45810 (06/25)", for the export
};

// One case of the case log.
struct IplvCase {
    int number = 0;
    double weighted = 0;
    double capacity = 0;
    std::array<std::string, 4> circuitA{}, circuitB{};
    std::array<double, 4> evaporating{}, cop{};
    double condensing = 0, fanPercent = 0, pump = 0, fanPower = 0, pressureDrop = 0, minCondensing = 0;
    std::string airFlow;
    double cycling = 0, ratingA = 0, ratingB = 0;
};
// A text of the chiller study in the user's language. The study and its window speak English
// inside; each English text is looked up under the key "strIplv" + its letters and digits
// ("System Q" -> "strIplvSystemQ"), and a text without a key stays as it is.
std::string IplvText(std::string_view english);
std::string IplvTextKey(std::string_view english);

// The 29 captions of the summary grid and of the export's summary header.
const std::array<const char*, 29>& IplvSummaryCaptions();
const std::array<const char*, 29>& IplvExportSummaryCaptions();

struct IplvControl {
    std::string text;
    bool enabled = true;
    bool visible = true;
};

struct IplvViewState {
    std::string caption;
    int arrangement = 0;
    // Edits (ed…) and labels (lbl…) by component name.
    std::map<std::string, IplvControl> controls;
    bool answerRed = false;
    std::vector<std::string> modelItems;    // "None", then the compressors by name
    std::array<int, 6> modelIndex{};        // boxModel1..3, boxModel5..7
    std::array<bool, 6> modelEnabled{};
    std::vector<std::string> airFlowItems;
    int airFlow = 0;
    bool automatic = true;
    std::vector<std::string> chillerItems;
    int chiller = 0;
    bool chillerEnabled = true;
    std::string resultName;
    bool expert = false;
    std::vector<std::vector<std::string>> grid;        // theGrid
    std::vector<std::vector<std::string>> expertGrid;  // the case-log view's result grid
    std::vector<std::vector<std::string>> summary;     // header row and one row per case
};

class IplvController {
public:
    // Edits by component name.
    static const std::vector<std::string>& FieldNames();
    static const char* const kModelBoxes[6];  // boxModel1..3, boxModel5..7

    IplvController(UiServices& services, const IplvOpenInputs& inputs);

    IplvViewState viewState() const;

    // ---- handlers ----
    void setArrangement(int arrangement);             // radClick: 0 single, 1 one circuit, 2 two circuits
    void setModel(int box, int item);                 // box 0..5 (A1..A3, B1..B3); item 0 = "None"
    void setField(const std::string& name, const std::string& text);
    void setAirFlow(int index);                       // boxFlowtypeChange
    void setAutomatic(bool automatic);                // radManualClick
    void setChiller(int index);                       // boxChillerChange
    void pressWeights(int set);                       // btnSEER, btnIPLV, btnChinese: 0, 1, 2
    void expressTandem();
    void expressTrio();
    void calculate();                                 // btnCalcClick
    void exportResults();                             // btnExcelClick
    void openLog();                                   // btnLogClick
    void setExpert(bool on);                          // chkExpertClick
    void help();

    // ---- state ----
    // The study input the fields hold; `error` names a field that is not a number.
    IplvInput input(std::string* error = nullptr) const;
    const IplvResult& lastResult() const { return result_; }
    bool hasResult() const { return hasResult_; }
    const std::vector<IplvCase>& cases() const { return cases_; }
    const std::string& logPath() const { return logPath_; }
    const std::string& resultName() const { return resultName_; }
    const TConditions& conditions() const { return conditions_; }
    // The export text (what exportResults writes).
    std::string exportText() const;
    std::string answerText() const;

private:
    void set(const std::string& name, const std::string& text);  // as the window, without renaming
    double number(const std::string& name, bool* ok = nullptr) const;
    void updateAutomatic();
    void clearResults();
    void completeRecord();
    std::string pressureLabel() const;
    TComp* boxModel(int box) const;

    UiServices& services_;
    IplvOpenInputs open_;
    TConditions conditions_;
    std::vector<TComp*> compressors_;  // the models of the boxes, after "None"
    std::map<std::string, std::string> fields_;
    std::array<int, 6> modelIndex_{};
    int arrangement_ = 0;
    int airFlow_ = static_cast<int>(IplvAirFlow::MaximumCop);
    bool automatic_ = true;
    int chiller_ = 0;
    bool expert_ = false;
    bool expertCleared_ = false;
    bool filling_ = false;
    std::string resultName_ = "ESEER";
    IplvResult result_;
    bool hasResult_ = false;
    std::vector<IplvCase> cases_;
    std::string logPath_;
};

}  // namespace tavrel::ui
