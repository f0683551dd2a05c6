/*
 * Connects the main window to the preferences. The constructor reads the custom tables once,
 * builds the PreferencesController on them and applies the saved defaults. open() fills the
 * controller's inputs from the main settings, runs the dialog and passes Close()'s outcome to
 * apply(), which writes it back into the settings and forwards any unit system or language change
 * to the window. syncTable() gives the window's table view the default table for its product mode
 * and unit system, and remembers what it last handed over so that repeated refreshes change
 * nothing. The dialogs are made on first use and held through QPointer, and run() lets tests drive
 * them without a modal loop.
 */
#include "ui/preferences_host.h"

#include "core/folders.h"
#include "core/units.h"
#include "core/translation.h"
#include "core/vector_state.h"
#include "database/catalogue_source.h"
#include "database/data_store.h"
#include "ui/about_dialogs.h"
#include "ui/controllers/main_controller.h"
#include "ui/custom_table_dialog.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/preferences_dialog.h"

#include <QLocale>
#include <QMessageBox>

#include <cstdio>
#include <cstring>

namespace tavrel::ui {

namespace {

// Compares field by field. The two point arrays are compared byte by byte over their whole size,
// not just up to the counts.
bool sameTable(const TableDefinition& a, const TableDefinition& b) {
    return a.name == b.name && a.productMode == b.productMode && a.unitSystem == b.unitSystem &&
           a.evaporatingCount == b.evaporatingCount && a.condensingCount == b.condensingCount &&
           std::memcmp(a.evaporating.data(), b.evaporating.data(), sizeof a.evaporating) == 0 &&
           std::memcmp(a.condensing.data(), b.condensing.data(), sizeof a.condensing) == 0;
}

// Converts each entry in order; an empty list gives an empty vector.
std::vector<std::string> strings(const QStringList& list) {
    std::vector<std::string> out;
    for (const QString& s : list) out.push_back(s.toStdString());
    return out;
}

}  // namespace

PreferencesHost::PreferencesHost(TfrmActivity& window, MainController& controller, db::TdataStore& catalogue)
    : window_(window), main_(controller), catalogue_(catalogue) {
    // Read once from the system locale and then passed to every Open as the local currency.
    localCurrency_ = CurrencyOfLocale(QLocale::system());
    // On a failed load, each problem goes to stderr and into one warning, followed by the
    // translated note or its English text when the translation is empty. The controller is still
    // built afterwards.
    if (!store_.Load(userFolder(), programFolder())) {
        std::string text;
        for (const auto& p : store_.problems()) text += p + "\n";
        std::fprintf(stderr, "tavrel: %s", text.c_str());
        showMessage(text + "\n" +
                    [] {
                        std::string t = Translate("strTablesDamaged");
                        return t.empty() ? std::string("The other custom tables were read.") : t;
                    }());
    }
    // Built only after the load so that it starts on the tables just read; the host itself serves
    // as its PreferencesServices.
    controller_ = std::make_unique<PreferencesController>(store_, *this, userFolder());
    const AppSettings& s = main_.settings();
    controller_->ApplyDefaults(s.defaultTables, s.defaultTableKeys);
}

PreferencesHost::~PreferencesHost() = default;

TfrmPreferences& PreferencesHost::dialog() {
    // Made on first call, with the main window as parent. The QPointer turns null if the dialog is
    // destroyed, and the next call then makes a new one.
    if (!dialog_) dialog_ = new TfrmPreferences(*controller_, &window_);
    return *dialog_;
}

TfrmCustabDLG& PreferencesHost::editorDialog() {
    // Parented to the preferences dialog when that exists, otherwise to the main window.
    if (!editor_) editor_ = new TfrmCustabDLG(dialog_ ? static_cast<QWidget*>(dialog_.data()) : &window_);
    return *editor_;
}

int PreferencesHost::run(QDialog& d) {
    // With runDialog set, the dialog is shown non-modally with Rejected preset, so a test that
    // never accepts gets Rejected. The result is read before the dialog is hidden.
    if (runDialog) {
        d.setResult(QDialog::Rejected);
        d.show();
        runDialog(d);
        const int result = d.result();
        d.hide();
        return result;
    }
    return d.exec();
}

void PreferencesHost::open(int page, bool unitsLocked) {
    const AppSettings& s = main_.settings();
    PreferencesController::Inputs in;
    in.page = page;
    in.unitSystem = main_.unitSystem();
    in.productMode = main_.productMode();
    in.dealer = s.dealer;
    in.customer = s.customer;
    in.localCurrency = localCurrency_;
    in.languages = strings(TfrmFirstRun::languageNames());
    in.helps = strings(TfrmFirstRun::helpNames());
    // The language file loaded now takes precedence over the one stored in the settings.
    in.language = CurrentLanguageFile().empty() ? s.language : CurrentLanguageFile();
    in.help = s.help;
    in.unitsLocked = unitsLocked;
    controller_->Open(in);
    TfrmPreferences& d = dialog();
    d.retranslate();
    d.showState();
    // The dialog's result is not used: Close() gives the outcome either way, and apply() always
    // runs.
    run(d);
    apply(controller_->Close());
}

void PreferencesHost::apply(const PreferencesOutcome& out) {
    ClearUpperVectorState();
    main_.updateSettings([&out](AppSettings& s) {
        s.dealer = out.dealer;
        s.customer = out.customer;
        // An empty help choice keeps the saved one.
        if (!out.help.empty()) s.help = out.help;
        s.defaultTables = out.defaultPositions;
        s.defaultTableKeys = out.defaultKeys;
    });
    // Only a changed unit system is passed on to the window.
    if (out.unitSystem != main_.unitSystem()) main_.onUnitSystem(out.unitSystem);
    if (out.language) window_.loadLanguage(*out.language);  // the window's language routine, in full
    window_.refresh();  // the default table follows (syncTable)
}

// With a default table for the current mode, the first call hands it over and records it, and a
// later call with an identical table returns early. Without a default, an empty definition is
// handed over only if a custom table had been applied before, and standardApplied_ stops any
// repeats.
void PreferencesHost::syncTable() {
    const auto table = controller_->DefaultTable(main_.productMode(), main_.unitSystem());
    if (table) {
        if (applied_ && sameTable(*applied_, *table)) return;
        main_.tableView().SetTableDefinition(*table, false);
        applied_ = table;
        standardApplied_ = false;
    } else {
        if (standardApplied_) return;
        if (applied_) main_.tableView().SetTableDefinition(TableDefinition{}, true);
        applied_.reset();
        standardApplied_ = true;
    }
}

bool PreferencesHost::editTable(TableDefinition& table, bool regular, int productMode) {
    TfrmCustabDLG& d = editorDialog();
    d.load(table, regular, productMode);
    // The caller's table is overwritten only on acceptance; a cancel leaves it as it was.
    if (run(d) != QDialog::Accepted) return false;
    table = d.editor().Accepted();
    return true;
}

void PreferencesHost::showMessage(const std::string& text) {
    // The warning is parented to the preferences dialog while that is visible, otherwise to the
    // main window.
    QWidget* parent = dialog_ && dialog_->isVisible() ? static_cast<QWidget*>(dialog_.data()) : &window_;
    // When runDialog is set, the text goes to stderr instead of a modal box.
    if (runDialog) {
        std::fprintf(stderr, "tavrel: %s\n", text.c_str());
        return;
    }
    QMessageBox::warning(parent, QString::fromStdString(StripChar('&', Translate("mnuConfig"))), QString::fromStdString(text));
}

CurrencyFormat PreferencesHost::localeCurrency(const std::string& localeName) {
    return CurrencyOfLocale(QLocale(QString::fromStdString(localeName)));
}

void PreferencesHost::showAbout() {
    AboutFacts facts;
    facts.databaseNumber = catalogue_.databaseNumber();
    // A zero date leaves the catalogue date empty.
    facts.catalogueDate = catalogue_.date() != 0 ? db::isoDateOf(catalogue_.date()) : std::string();
    TfrmAbout about(facts, &window_);
    run(about);
}

void PreferencesHost::showDisclaimer() {
    TfrmDisclaimer disclaimer(&window_);
    run(disclaimer);
}

}  // namespace tavrel::ui
