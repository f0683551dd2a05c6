// The main window's state and every handler behind it, without Qt: the operating conditions the
// inputs edit, the product mode, refrigerant and supply, the family lists and their ticks, the
// candidate list and the model shown, the project, and the settings written at close. The Qt
// window forwards each user action to a handler and then shows viewState().
#pragma once

#include "core/conditions.h"
#include "core/project.h"
#include "core/rating_presets.h"
#include "core/settings.h"
#include "database/data_store.h"
#include "engine/model.h"
#include "engine/rating.h"
#include "ui/controllers/compare_list.h"
#include "ui/controllers/detail_views.h"
#include "ui/controllers/family_lists.h"
#include "ui/controllers/model_pool.h"
#include "ui/controllers/network_panel.h"
#include "ui/controllers/operating_point.h"
#include "ui/controllers/services.h"
#include "ui/controllers/table_view.h"
#include "ui/controllers/view_state.h"
#include "userproducts/heat_pump_file.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::ui {

// The window interface: what dialogs and studies may ask of the main window. Every operation
// does nothing unless the window overrides it.
class TfrmUpdate {
public:
    virtual ~TfrmUpdate() = default;
    virtual void SetModel(TCModel* /*model*/) {}
    virtual void SetConditions(const TConditions& /*conditions*/) {}
    virtual void RefreshTranscritical() {}
    virtual void RecalcDerived() {}
    virtual void ShowModelStatus(int /*status*/) {}
    virtual void SetBrowseHint(const std::string& /*text*/) {}
    virtual void ListFamilyModels(int /*refrigerantCode*/, std::vector<TCModel*>& /*list*/) {}
    virtual void SetRefrigerant(const db::RefrigerantEntry* /*refrigerant*/) {}
    virtual void LockBrowsing(bool /*locked*/) {}
    virtual void OpenValveKind(char /*kind*/, double /*capacity*/) {}
};

class MainController : public TfrmUpdate {
public:
    // The catalogue must be usable; it, the pool and the services outlive the controller.
    // `settings` come from the settings file or the first run.
    MainController(db::TdataStore& store, ModelPool& pool, UiServices& services, AppSettings settings);

    // Loads a language file by name (the window's routine: texts, catalogue names, captions);
    // used when an opened project names another language.
    void setLanguageLoader(std::function<void(const std::string&)> loader) { loadLanguage_ = std::move(loader); }

    MainViewState viewState() const;

    // ---- inputs (display values) ----
    // A number edit by component name: edEvap, edCond, edSGR, edUseSH, edLiq, edPressDrop,
    // edInlet, edWaterOut, edCap, edRPM, edLoading.
    void onEdit(const std::string& name, double displayValue);
    // A choice box by component name: boxEvap, boxCond, boxSGR, boxLiq, boxUseAll, boxGlide,
    // boxRPM, rangeBox.
    void onChoice(const std::string& name, int index);
    void onRefrigerant(int index);  // boxRefrig
    void onSupply(int index);       // boxSupply
    void onFrequency(int hertz);    // rad50Hz / rad60Hz
    void onCapacityMode(bool capacity);  // radCapacity / radManual
    void onSelectModel(int index);  // boxSelect
    void onErpOnly(bool only);      // chkSEPR
    void onPreset(PresetButton button);
    void onRatingStandard(bool en);  // radISO / radARI
    void onClearSystem();            // btnClearSys
    // btnAdvanced: the advanced conditions window (modes 0 and 1), or its read-only economiser
    // view for a vapour-injection compressor (mode 2).
    void onAdvanced();
    void onBrowse(int direction);    // btnPrevModel (-1), btnNextModel (+1)

    // ---- family lists and tabs ----
    void onFamilyTicked(FamilyBoxId box, int section, int item, bool checked);
    void onFamilyPage(int page);
    void onResultTab(int index);
    void onNotesLink(const std::string& anchor);

    // ---- menus ----
    void onUnitSystem(int unitSystem);
    // After the language changed (texts, catalogue names): captions, notes, summary.
    void onLanguageChanged();
    void newProject();
    void openProject();
    // Opens a project file without asking for it (the path chosen, or named at start).
    void openProjectFile(const std::string& path);
    bool saveProject();
    bool saveProjectAs();
    void editProjectDetails();
    void openOnline(const std::string& entry);  // mnuTavrel8, mnuWebSite, mnuDownload, btnDwnldDraw, btn3Ddraw
    void showHelp(bool atContext);
    void showRefrigerantProperties();  // mnuViewRefProp
    // mnuIPLV: the chiller part-load study over the listed compressors, only for compressors
    // (product modes 0 and 2) with a model chosen and SI units; the models are rated again after.
    bool iplvAvailable() const;
    void openIplv();
    // The heat-pump SCOP window: heat pumps, one chosen, SI units.
    bool scopAvailable() const;
    void openScop();
    // The pack window (mnuViewPack, btnPack): compressors listed in mode 0, browsing unlocked and
    // a point that is not transcritical.
    bool packAvailable() const;
    // The seasonal study (mnuViewSeasEff) opens for the current model in modes 0 and 1, in SI.
    bool seasonalStudyAvailable() const;
    // The heat-pump seasonal study opens from the same entry for a chosen heat pump, in SI.
    bool hpSeasonAvailable() const;
    void openHpSeason();
    // The custom-families window (every product mode but the valve modes); the families it
    // created are placed in the family lists when it closes.
    bool customFamiliesAvailable() const;
    void openCustomFamilies();
    // Tools > Polynomials (EN1200 or ARI): the chosen compressor's polynomials to a file.
    bool polynomialsAvailable() const;
    void exportPolynomials(bool en);
    // After a study window closed: the candidates are rated again at the window's conditions
    // (studies rate them at their own), and a model chosen in the study becomes the current one.
    void studyWindowClosed(TCModel* chosen);
    // btnComponents / mnuComponents: the circuit components dialog for the current model
    // (compressors, condensing units and heat pumps).
    bool componentsAvailable() const;
    void openComponents();
    // The same dialog for a pack of compressors: one of them, the pack's conditions and mode, its
    // name and total capacity (the target of every position).
    void openPackComponents(TCModel* model, const TConditions& conditions, int productMode, const std::string& packName,
                            double packCapacity);
    void printDrawing();
    void saveDrawing();
    // The network window (mnuNetwork, btnNetwork): product mode 1 in network mode with units
    // listed. "OK" hands over the network's units and fields; the models are rated again after.
    bool networkAvailable() const;
    void openNetwork();
    void clearNetwork();                // btnClearPack
    void showNetworkUnit(bool master);  // lblMasterName, lblSlaveName
    const NetworkPanel& network() const { return network_; }
    // ---- the user's heat pumps ----
    // mnuHeatPump, btnEditHP (and mnuViewSeasEff in mode 2): the heat-pump editor, with the
    // current heat pump (modes 7, 8) or compressor (modes 0, 2); the heat pumps are rated again.
    void openHeatPumpEditor();
    void openHeatPumpFile();    // mnuOpenHPfile
    bool saveHeatPumpFile();    // mnuSaveHPfile
    bool saveHeatPumpFileAs();  // mnuSaveHPfileAs
    bool heatPumpFileChanged() const { return heatPumpFileChanged_; }
    // The heat-pump file the list came from (the settings' file, the user folder's, or the
    // shipped sample of the program folder), and what of it could not be read.
    std::string heatPumpFilePath() const;
    const userproducts::HeatPumpFileState& heatPumpFile() const { return heatPumpFile_; }
    // The file the start-up read the list from.
    void setHeatPumpFile(userproducts::HeatPumpFileState state);

    // ---- closing ----
    // Asks about an unsaved project; true when closing may go ahead.
    bool closeRequested();
    // The settings as they are now, with the window's placement and active tab.
    AppSettings currentSettings(const WindowPlacement& placement) const;
    // Writes the settings file (keeping the sections others own) and the user families.
    bool writeSettings(const std::string& path, const WindowPlacement& placement, std::string* error = nullptr) const;

    // The Table tab: handed the current model, conditions, mode and unit system when any of them
    // changed since the last call (the window calls it before showing the view state).
    void refreshTable();
    TableViewController& tableView() { return table_; }
    // The Selection List tab: follows the candidates, model, conditions and units (the window
    // calls it before showing the view state, as it does for the table).
    void refreshCompareList();
    CompareListController& compareList() { return compare_; }
    const CompareListController& compareList() const { return compare_; }
    const TableViewController& tableView() const { return table_; }

    // ---- the window interface ----
    void SetModel(TCModel* model) override;
    void SetConditions(const TConditions& conditions) override;
    void RefreshTranscritical() override;
    void RecalcDerived() override;
    void ShowModelStatus(int status) override;
    void SetBrowseHint(const std::string& text) override;
    void ListFamilyModels(int refrigerantCode, std::vector<TCModel*>& list) override;
    void SetRefrigerant(const db::RefrigerantEntry* refrigerant) override;
    void LockBrowsing(bool locked) override;
    void OpenValveKind(char kind, double capacity) override;

    // ---- state, for the window and the tests ----
    const TConditions& conditions() const { return conditions_; }
    int productMode() const { return productMode_; }
    int unitSystem() const { return unitSystem_; }
    const db::RefrigerantEntry* refrigerant() const { return refrigerant_; }
    const db::TSupply* supply() const { return supply_; }
    TCModel* currentModel() const { return current_; }
    // The window's own rating of a model: its private copy, with the speed and loading the window
    // matched or was given and its results at the window's conditions. The catalogue model is
    // never rated by the window. Null for null.
    TCModel* ratedModel(const TCModel* model) const;
    TCModel* ratedCurrent() const { return ratedModel(current_); }
    const std::vector<TCModel*>& candidates() const { return candidates_; }
    // The status shown for a model: the window's own (7 when no model reaches the capacity) or
    // the model's.
    int statusOf(const TCModel* model) const;
    bool capacityMode() const { return capacityMode_; }
    // The control the window rates its models at: matched to the required capacity in capacity
    // mode, else the speed and loading of the conditions.
    RatingControl ratingControl() const {
        return capacityMode_ ? RatingControl::Matched(conditions_.capacity)
                             : RatingControl::Stated(conditions_.speedHz, conditions_.loadingPercent);
    }
    // The control the window runs a model at now: the speed or loading its copy holds, stated.
    RatingControl controlOf(const TCModel* model) const;
    // The stated controls of the listed variable-speed and modulated models.
    std::map<const TCModel*, RatingControl> listedControls() const;
    // The window's own ratings of its models (none while the point cannot be rated).
    std::map<const TCModel*, RatingResult> ownRatings() const;
    bool enRating() const { return en_; }  // radISO
    bool modified() const { return modified_; }
    bool networkMode() const { return networkMode_; }
    bool compressorsOnUnitPage() const { return compOnUnitPage_; }
    const FamilySet& familySet(FamilyGroup group) const { return sets_[group]; }
    const FamilyLists& familyLists() const { return lists_; }
    int familyPage() const { return familyPage_; }
    int activeTab() const { return activeTab_; }
    bool transcritical() const;
    const std::string& projectPath() const { return projectPath_; }
    const ProjectDetails& projectDetails() const { return details_; }
    const std::string& title() const { return title_; }
    std::optional<PresetButton> pressedPreset() const { return pressed_; }
    int completeResult() const { return completeResult_; }
    const std::string& statusText() const { return statusText_; }
    const PointProblem& pointProblem() const { return pointProblem_; }
    bool rangeBoxVisible() const;
    int rangeIndex() const { return rangeIndex_; }
    const AppSettings& settings() const { return settings_; }
    // What the start-up put right in the settings (a refrigerant, supply or family the catalogue
    // does not hold), one message each; the window shows them once it is up.
    const std::vector<std::string>& startupNotes() const { return startupNotes_; }
    const db::TdataStore& store() const { return store_; }
    // The preferences change the settings written at close (dealer, prices, help, default tables).
    void updateSettings(const std::function<void(AppSettings&)>& edit) { edit(settings_); }

private:
    // ---- chains ----
    void inputsChanged();
    void completeConditions();
    void recalculateAll();
    void setupProductMode(bool refill = true);
    void refillModelList();
    void selectByCapacity();
    void showModel();
    void evaluateSepr();
    void sizeSpeedAndLoading();
    void applyStoredSpeedAndLoading();
    void releasePresets();
    void applyR744Default();
    void refreshRangeBox();
    void loadNotes(const std::string& page);
    void setTitleForProject();
    bool writeProjectTo(const std::string& path);
    bool askToSaveProject();  // false: the user cancelled
    bool askToSaveHeatPumpFile();  // false: the user cancelled
    bool writeHeatPumpFile(const std::string& path);
    // After the heat-pump list changed: the models are built and the list refilled and rated again.
    void heatPumpsReloaded();
    void recheckFamilies();
    // The families of a group ticked in the lists.
    FamilySet tickedFamilies(FamilyGroup group) const;
    // Mode 1: network mode follows the ticks (stand-alone units first) and the unit set is
    // what the ticks show. Other modes: network mode off.
    void settleUnitTicks();

    // ---- derived ----
    std::vector<const db::TSupply*> suppliesShown() const;
    std::vector<const db::RefrigerantEntry*> refrigerantsShown() const { return refrigerants_; }
    bool anyVapourInjection() const { return hasVapourInjection_; }
    // The operating point lies in the certified range of the current model's compressor (any
    // point when its record gives no range).
    bool pointIsCertified() const;
    std::string statusTextFor(int status) const;
    int helpContext() const;
    std::string versionText() const;
    std::string unitsText() const;

    db::TdataStore& store_;
    ModelPool& pool_;
    UiServices& services_;
    AppSettings settings_;
    std::function<void(const std::string&)> loadLanguage_;

    TConditions conditions_;
    int completeResult_ = 0;
    bool wasTranscritical_ = false;  // the last completed point was a transcritical one
    // The user's liquid input (subcooling or liquid temperature) before a refrigerant's preset
    // set the liquid as a temperature (carbon dioxide); given back when another refrigerant is
    // chosen, unless the user chose the liquid input himself in between.
    struct LiquidInput {
        bool asTemperature = false;
        double subcooling = 0, compSubcooling = 0, liquidTemp = 0;
    };
    std::optional<LiquidInput> liquidBeforePreset_;
    PointProblem pointProblem_;      // why the point cannot be rated, when it cannot
    int productMode_ = 0;
    int unitSystem_ = 1;
    std::vector<const db::RefrigerantEntry*> refrigerants_;
    const db::RefrigerantEntry* refrigerant_ = nullptr;
    const db::TSupply* supply_ = nullptr;
    bool sixtyHertz_ = false;

    FamilyLists lists_;
    std::array<FamilySet, 4> sets_{};
    FamilySet compressorPageSlot_, unitPageSlot_;
    int familyPage_ = kPageComp;
    int rangeIndex_ = 0;
    bool capacityMode_ = true;
    bool networkMode_ = false;
    bool compOnUnitPage_ = false;
    bool erpOnly_ = false;
    bool hasVapourInjection_ = false, hasVariableSpeed_ = false, hasRpm_ = false, hasDigital_ = false;
    bool browsingLocked_ = false;
    bool modified_ = false;
    bool speedInRpm_ = false;  // boxRPM shows "rpm"
    bool en_ = true;           // radISO
    std::optional<PresetButton> pressed_;

    std::vector<TCModel*> candidates_;
    TCModel* current_ = nullptr;
    std::array<std::string, 4> remembered_;
    std::vector<std::string> startupNotes_;
    void checkSettingsFamilies();
    std::map<const TCModel*, int> statusOverride_;
    // The window's own copies of the models it shows, by catalogue model.
    mutable std::map<const TCModel*, std::unique_ptr<ModelCopy>> own_;
    // The copy of a model, made (at the window's control) when it has none.
    ModelCopy& ownCopy(const TCModel* model) const;
    // Sets a control on a model's copy and rates it.
    void controlCopy(const TCModel* model, const RatingControl& control);
    // Rates a model's copy at the window's conditions (a new copy at the window's control).
    void rateOwn(const TCModel* model);
    SeprSummary seprLow_, seprMedium_;
    std::string statusText_;

    int activeTab_ = 0;
    TableViewController table_;
    struct TableInputs {
        const TCModel* model = nullptr;
        TConditions conditions;
        int productMode = -1, unitSystem = 0;
        bool capacityMode = false;
        float speed = 0.0f;  // the speed and loading of the window's copy of the model
        int loading = 0;
        bool operator==(const TableInputs&) const = default;
    };
    std::optional<TableInputs> tableInputs_;  // what the table was last handed
    std::string notesPage_;
    std::string notesHtml_;
    std::string notesFolder_;

    bool heatPumpFileChanged_ = false;
    userproducts::HeatPumpFileState heatPumpFile_;

    ProjectDetails details_;
    ComponentsOpenInputs componentsInputs(TCModel* model, const TConditions& conditions, int productMode);
    std::string projectPath_;
    std::vector<ProjectLine> projectKept_;  // keys of the project file the window does not read
    std::vector<Duty> projectSchedule_;     // the project's duty schedule, kept through open and save
    bool projectDamaged_ = false;           // the project file was damaged when it was opened
    std::string title_;
    std::string browseHint_;
    NetworkPanel network_;
    bool componentsNoticeOff_ = false;  // the components notice's "do not show again"
    CompareListController compare_{*this, store_, services_};
};

}  // namespace tavrel::ui
