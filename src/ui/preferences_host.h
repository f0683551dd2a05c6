// The preferences as the main window holds them: the custom tables (read once at start), the
// preferences dialog and the table editor (made once and kept), the about box and the
// disclaimer; and what the window applies when the preferences close: the unit system, the
// default table, the language and help, the dealer's details, the currency and the prices.
#pragma once

#include "engine/custom_tables.h"
#include "ui/controllers/preferences.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QDialog;

namespace tavrel::db {
class TdataStore;
}

namespace tavrel::ui {

class MainController;
class TfrmActivity;
class TfrmCustabDLG;
class TfrmPreferences;

class PreferencesHost : public PreferencesServices {
public:
    PreferencesHost(TfrmActivity& window, MainController& controller, db::TdataStore& store);
    ~PreferencesHost() override;

    // The Preferences menu: the dialog on a page (0 tables, 1 user, 2 language, 3 units).
    void open(int page, bool unitsLocked = false);
    // The main window's performance table follows the default of its product mode and unit
    // system; call before the table is refreshed.
    void syncTable();
    void showAbout();
    void showDisclaimer();

    CustomTableStore& tables() { return store_; }
    PreferencesController& controller() { return *controller_; }
    TfrmPreferences& dialog();
    TfrmCustabDLG& editorDialog();
    // Tests: runs a dialog instead of exec() (the dialog is shown, not modal).
    std::function<void(QDialog&)> runDialog;

    // PreferencesServices
    bool editTable(TableDefinition& table, bool regular, int productMode) override;
    void showMessage(const std::string& text) override;
    CurrencyFormat localeCurrency(const std::string& localeName) override;

private:
    int run(QDialog& dialog);
    void apply(const PreferencesOutcome& outcome);

    TfrmActivity& window_;
    MainController& main_;
    db::TdataStore& catalogue_;
    CustomTableStore store_;
    std::unique_ptr<PreferencesController> controller_;
    CurrencyFormat localCurrency_;
    QPointer<TfrmPreferences> dialog_;
    QPointer<TfrmCustabDLG> editor_;
    std::optional<TableDefinition> applied_;  // the table last handed to the window
    bool standardApplied_ = false;
};

}  // namespace tavrel::ui
