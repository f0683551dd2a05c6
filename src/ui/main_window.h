// TfrmActivity: the main window. It builds the components under their component names, forwards
// every user action to the MainController and shows the view state the controller derives.
#pragma once

#include "core/settings.h"
#include "database/data_store.h"
#include "ui/controllers/charge_window.h"
#include "ui/controllers/main_controller.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QPdfDocument;
class QPdfView;
class QTabWidget;
class QTableWidget;
class QTextBrowser;
class QGridLayout;
class QWidget;

namespace tavrel::ui {

class PreferencesHost;
class ReportTab;
class SectionListBox;
class SidewaysScroll;
class TframeCompare;
class TframeEnv;
class TframeTable;

// Loads a language file of the program folder (the built-in English when it is missing or
// unreadable) with Qt's own translations for it; the catalogue is not touched.
void LoadProgramLanguage(const std::string& name);
// LoadProgramLanguage, then translates the catalogue's names and the refrigerant suffixes.
void ApplyLanguage(const std::string& name, db::TdataStore& store);

class TfrmActivity : public QMainWindow {
    Q_OBJECT

public:
    // `settingsPath` is where the settings are written at close; empty: nowhere.
    TfrmActivity(MainController& controller, db::TdataStore& store, std::string settingsPath, QWidget* parent = nullptr);
    ~TfrmActivity() override;

    // Shows what the controller holds now.
    void refresh();
    // Loads a language file of the program folder and translates every text; a missing file
    // falls back to the built-in English.
    void loadLanguage(const std::string& name);
    // Window position and size from the settings.
    void applyPlacement(const WindowPlacement& placement);
    WindowPlacement placement() const;

    // The component of a name (tests): a widget or a menu entry.
    QObject* component(const std::string& name) const;
    // The preferences, the custom tables and the Help menu's dialogs.
    PreferencesHost& preferences() { return *preferences_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildTop(QWidget* top);
    void buildBottom(QWidget* bottom);
    void buildStatusBar();
    void indexComponents();
    void connectInputs();
    void retranslate();
    void apply(const MainViewState& view);
    void applyControl(QObject* object, const Control& control);
    void showGrid(QTableWidget* grid, const GridRows& rows, bool heading);
    void showDrawing(const std::string& path);
    // Runs a handler of the controller, then shows the result.
    void act(const std::function<void()>& handler);
    void refreshEnvelope();
    // The running-cost window for the current model; the models are rated again when it closes.
    void openSeasonalStudy();
    // The compressor pack window over the listed models; the models are rated again after it.
    void openPack();
    // The refrigerant charge of the current selection; the charge typed is kept per product mode.
    void openCharge();
    // Drops the layout sizes cached while other components were shown.
    void relayout();
    // Holds the top pane's columns at the widths their captions take in any unit system and
    // whichever of the captions that share a place shows, so that no input moves when an
    // option changes.
    void steadyTopPane();

    MainController& controller_;
    db::TdataStore& store_;
    SessionCharges charges_;
    std::string settingsPath_;
    std::map<std::string, QObject*> components_;
    std::map<std::string, SectionListBox*> familyBoxes_;
    QTabWidget* tabFamily_ = nullptr;
    QTabWidget* tabActivity_ = nullptr;
    QTableWidget* detsGrid_ = nullptr;
    QTableWidget* techGrid_ = nullptr;
    QTableWidget* accsGrid_ = nullptr;
    QTableWidget* motorGrid_ = nullptr;
    QTextBrowser* notes_ = nullptr;
    TframeTable* frameTable_ = nullptr;
    TframeEnv* frameEnv_ = nullptr;
    TframeCompare* frameCompare_ = nullptr;
    bool envelopeShown_ = false;  // what the chart was last set up for
    TCModel* envelopeModel_ = nullptr;
    int envelopeMode_ = -1;
    TConditions envelopeConditions_;
    QPdfView* viewer_ = nullptr;
    QPdfDocument* document_ = nullptr;
    std::string drawingShown_;
    std::string notesShown_;
    QLabel* statusVersion_ = nullptr;
    QLabel* statusText_ = nullptr;
    QLabel* statusUnits_ = nullptr;
    QMenu* unitsMenu_ = nullptr;
    QMenu* languageMenu_ = nullptr;
    QGridLayout* conditionGrid_ = nullptr;
    QWidget* ambientRowCond_ = nullptr;
    QWidget* ambientRowDrop_ = nullptr;
    SidewaysScroll* topScroll_ = nullptr;
    bool applying_ = false;
    std::unique_ptr<PreferencesHost> preferences_;
    ReportTab* reportTab_ = nullptr;  // the Report tab's page
};

}  // namespace tavrel::ui
