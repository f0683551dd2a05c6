/*
 * Builds the four-page preferences dialog over the PreferencesController passed in, and derives a
 * CurrencyFormat from a Qt locale. The widgets of each page are built once; showState, showTables
 * and showUnits then write the controller's state into them with showing_ set, so the signals
 * those writes raise are not taken as user choices. User actions go straight to the controller.
 * Dealer fields and prices still being typed are pulled in by takeEdits when the page changes,
 * when Close is pressed or when the window is closed. retranslate relabels the window and its tabs
 * from the language file.
 */
#include "ui/preferences_dialog.h"
#include "ui/window_fit.h"

#include "ui/translate_window.h"
#include "core/translation.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace tavrel::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Creates a named widget; the caption becomes the text of a button or label and the title of a
// group box, and is ignored for other widgets.
template <class W>
W* make(QWidget* parent, const char* name, const char* caption = nullptr) {
    auto* w = new W(parent);
    w->setObjectName(name);
    if constexpr (std::is_base_of_v<QAbstractButton, W> || std::is_same_v<W, QLabel>) {
        if (caption) w->setText(caption);
    } else if constexpr (std::is_same_v<W, QGroupBox>) {
        if (caption) w->setTitle(caption);
    }
    return w;
}

struct PageDef {
    const char* name;
    const char* caption;
};
// The order here is the tab index that the constructor builds against, that the controller's page
// uses and that retranslate uses to look up each tab's text by name.
constexpr PageDef kPages[] = {{"tshTables", "Tables"}, {"tshUser", "User"}, {"tshLanguage", "Language"}, {"tshUnits", "Units"}};

struct DealerField {
    const char* edit;
    const char* label;
    const char* caption;
    int length;
    std::string DealerDetails::*field;
};
// Each row gives the edit's name, its label's name and caption, a maximum length and the
// DealerDetails member it maps to; buildUser, showState and takeEdits all walk it in this order.
const DealerField kDealerFields[] = {
    {"Edit1", "lblUserName", "User Name", 30, &DealerDetails::salesman},
    {"Edit2", "lblCompanyName", "Company Name", 30, &DealerDetails::company},
    {"Edit3", "lblAddress1", "Address 1", 30, &DealerDetails::address1},
    {"Edit4", "lblAddress2", "Address 2", 30, &DealerDetails::address2},
    {"Edit5", "lblAddress3", "Address 3", 30, &DealerDetails::address3},
    {"Edit6", "lblPostcode", "Postcode", 10, &DealerDetails::postcode},
    {"Edit7", "lblPhone", "Phone", 20, &DealerDetails::phone},
    {"Edit8", "lblFax", "Fax", 20, &DealerDetails::fax},
    {"edEmail", "lblEmail", "Email", 30, &DealerDetails::email},
};

// Spaces that locales write inside amounts, and the minus sign, as plain characters.
QString plain(QString s) {
    // A no-break space or narrow no-break space becomes a plain space, the minus sign becomes '-',
    // and the direction marks are removed, so locale text compares with ASCII formats.
    s.replace(QChar(0x00A0), ' ');
    s.replace(QChar(0x202F), ' ');
    s.replace(QChar(0x2212), '-');
    s.remove(QChar(0x200F));
    s.remove(QChar(0x200E));
    return s;
}

}  // namespace

CurrencyFormat CurrencyOfLocale(const QLocale& locale) {
    CurrencyFormat f;
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    // "$" is used when the locale gives no symbol.
    f.symbol = symbol.isEmpty() ? "$" : symbol.toStdString();
    // Only a single ASCII decimal character is taken; anything else falls back to '.'.
    f.decimalSeparator = locale.decimalPoint().size() == 1 && locale.decimalPoint()[0].unicode() < 128
                             ? static_cast<char>(locale.decimalPoint()[0].unicode())
                             : '.';
    const QString group = plain(locale.groupSeparator());
    // The thousands separator is 0 (none) unless it is one ASCII character, and also when it would
    // equal the decimal separator.
    f.thousandsSeparator = group.size() == 1 && group[0].unicode() < 128 ? static_cast<char>(group[0].unicode()) : 0;
    if (f.thousandsSeparator == f.decimalSeparator) f.thousandsSeparator = 0;
    // The side of the symbol and any blank are read from 1 formatted with no decimals: "€1" gives
    // 0, "€ 1" gives 2, "1€" gives 1 and "1 €" gives 3.
    const QString positive = plain(locale.toCurrencyString(1.0, symbol, 0));
    const int at = positive.indexOf(symbol);
    const int digit = positive.indexOf('1');
    const bool before = at >= 0 && at < digit;
    const bool blank = positive.contains(' ');
    f.positive = before ? (blank ? 2 : 0) : (blank ? 3 : 1);
    const QString negative = plain(locale.toCurrencyString(-1.0, symbol, 0));
    // An initial guess for the negative pattern, kept only if the probe below matches nothing.
    f.negative = before ? (blank ? 9 : 1) : (blank ? 8 : 5);
    CurrencyFormat probe = f;
    probe.decimals = 0;
    // Tries patterns 0 to 15 on −1 with no decimals and keeps the first whose text equals the
    // locale's own.
    for (int n = 0; n < 16; ++n) {
        probe.negative = n;
        if (qs(FormatCurrency(-1.0, probe)) == negative) {
            f.negative = n;
            break;
        }
    }
    // Two decimals when 1.5 formatted by the locale shows its decimal point, otherwise none.
    f.decimals = locale.toCurrencyString(1.5, symbol).contains(locale.decimalPoint()) ? 2 : 0;
    return f;
}

TfrmPreferences::TfrmPreferences(PreferencesController& controller, QWidget* parent) : QDialog(parent), controller_(controller) {
    setObjectName("frmPreferences");
    setWindowTitle("Preferences");
    auto* layout = new QVBoxLayout(this);
    pages_ = make<QTabWidget>(this, "PageControl1");
    for (const PageDef& p : kPages) {
        auto* page = make<QWidget>(pages_, p.name);
        pages_->addTab(page, p.caption);
    }
    buildTables(pages_->widget(0));
    buildUser(pages_->widget(1));
    buildLanguage(pages_->widget(2));
    buildUnits(pages_->widget(3));
    layout->addWidget(pages_, 1);
    auto* close = make<QPushButton>(this, "btnClose", "Close");
    // Not an auto-default button, so Enter in an edit does not close the dialog.
    close->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(close);
    layout->addLayout(row);
    connect(close, &QPushButton::clicked, this, [this] {
        // Edits still being typed reach the controller before the dialog is accepted.
        takeEdits();
        accept();
    });
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        // Ignored while showState sets the page; otherwise the typed edits are taken before the
        // controller learns of the new page.
        if (showing_) return;
        takeEdits();
        controller_.SetPage(page);
    });
    FitWindow(this, QSize(560, 420));
}

void TfrmPreferences::buildTables(QWidget* page) {
    auto* g = new QGridLayout(page);
    typeList_ = make<QListWidget>(page, "TypeListBox");
    // The list spans five rows; row 4 stretches so the buttons stay at the top, and the default
    // caption sits under both.
    g->addWidget(typeList_, 0, 0, 5, 1);
    btnDefault_ = make<QPushButton>(page, "btnSetDefault", "Set as Default");
    btnAdd_ = make<QPushButton>(page, "btnAdd", "Add");
    btnEdit_ = make<QPushButton>(page, "btnEdit", "Edit");
    btnDelete_ = make<QPushButton>(page, "btnDelete", "Delete");
    g->addWidget(btnDefault_, 0, 1);
    g->addWidget(btnAdd_, 1, 1);
    g->addWidget(btnEdit_, 2, 1);
    g->addWidget(btnDelete_, 3, 1);
    lblDefault_ = make<QLabel>(page, "lblDefault");
    g->addWidget(lblDefault_, 5, 0, 1, 2);
    g->setRowStretch(4, 1);
    connect(typeList_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Ignored while showTables clears and refills the list, since that also changes the
        // current row.
        if (showing_) return;
        controller_.SelectRow(row);
        showTables();
    });
    connect(typeList_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        controller_.SetAsDefault();
        showTables();
    });
    // Each table button runs its controller handler and then shows the tables again, since the
    // rows, selection and enable states may have changed.
    auto click = [this](QPushButton* b, void (PreferencesController::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] {
            (controller_.*handler)();
            showTables();
        });
    };
    click(btnDefault_, &PreferencesController::SetAsDefault);
    click(btnAdd_, &PreferencesController::Add);
    click(btnEdit_, &PreferencesController::Edit);
    click(btnDelete_, &PreferencesController::Delete);
}

void TfrmPreferences::buildUser(QWidget* page) {
    auto* form = new QFormLayout(page);
    int i = 0;
    for (const DealerField& f : kDealerFields) {
        auto* edit = make<QLineEdit>(page, f.edit);
        edit->setMaxLength(f.length);
        // dealerEdits_ is filled in table order, so index i matches kDealerFields[i].
        dealerEdits_[i++] = edit;
        form->addRow(make<QLabel>(page, f.label, f.caption), edit);
    }
}

void TfrmPreferences::buildLanguage(QWidget* page) {
    auto* h = new QHBoxLayout(page);
    auto* language = make<QGroupBox>(page, "grpLanguage", "Language");
    auto* lv = new QVBoxLayout(language);
    languageList_ = make<QListWidget>(language, "theList");
    lv->addWidget(languageList_);
    auto* help = make<QGroupBox>(page, "rbtHelpFile", "Help File");
    auto* hv = new QVBoxLayout(help);
    helpList_ = make<QListWidget>(help, "lstHelpFile");
    hv->addWidget(helpList_);
    h->addWidget(language);
    h->addWidget(help);
    connect(languageList_, &QListWidget::currentRowChanged, this, [this](int row) {
        // The choice is sent but not shown again, since the list itself already shows it.
        if (!showing_) controller_.ChooseLanguage(row);
    });
    connect(helpList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!showing_) controller_.ChooseHelp(row);
    });
}

void TfrmPreferences::buildUnits(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    auto* units = make<QGroupBox>(page, "grpUnits", "Units");
    unitsGroup_ = units;
    auto* uh = new QHBoxLayout(units);
    const std::pair<const char*, const char*> unitDefs[] = {
        {"rbtSI", "SI"}, {"rbtImperial", "Imperial"}, {"rbtKCal", "kCal"}, {"rbtCustom", "Custom"}};
    auto* unitGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        unitButtons_[i] = make<QRadioButton>(units, unitDefs[i].first, unitDefs[i].second);
        // Button ids run from 1 to 4, the unit system numbers that showUnits maps back with units
        // − 1.
        unitGroup->addButton(unitButtons_[i], i + 1);
        uh->addWidget(unitButtons_[i]);
    }
    unitButtons_[3]->setEnabled(false);  // "Custom" has no behaviour
    // idClicked fires on clicks, not on the setChecked calls in showUnits, so no showing_ check is
    // needed here.
    connect(unitGroup, &QButtonGroup::idClicked, this, [this](int id) { controller_.ChooseUnitSystem(id); });
    v->addWidget(units);

    auto* currency = make<QGroupBox>(page, "grpCurrency", "Currency");
    auto* cg = new QGridLayout(currency);
    const std::pair<const char*, const char*> currencyDefs[] = {
        {"radDefault", "Default"}, {"radDollar", "U.S. Dollar"}, {"radEuro", "Euro"}, {"radLocal", "Local Currency"}, {"radOther", "Other"}};
    auto* currencyGroup = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        currencyButtons_[i] = make<QRadioButton>(currency, currencyDefs[i].first, currencyDefs[i].second);
        // Ids 0 to 4 are cast to CurrencyChoice, and showUnits uses the choice as an index back
        // into these buttons.
        currencyGroup->addButton(currencyButtons_[i], i);
        cg->addWidget(currencyButtons_[i], i, 0);
    }
    cboCurrency_ = make<QComboBox>(currency, "cboCurrency");
    // The locales the system knows, by language and country, each once.
    std::vector<std::pair<QString, QString>> locales;
    // The C locale is skipped, and each other locale is listed as "Language (Territory)" with its
    // name as the item's data.
    for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        if (l.language() == QLocale::C) continue;
        locales.emplace_back(QLocale::languageToString(l.language()) + " (" + QLocale::territoryToString(l.territory()) + ")", l.name());
    }
    std::sort(locales.begin(), locales.end());
    // After sorting, only the first locale of each shown text is kept, so each language and
    // country appears once.
    locales.erase(std::unique(locales.begin(), locales.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                  locales.end());
    for (const auto& [text, name] : locales) cboCurrency_->addItem(text, name);
    cg->addWidget(cboCurrency_, 4, 1, 1, 2);
    currencyShow_ = make<QLabel>(currency, "currencyshow");
    cg->addWidget(currencyShow_, 0, 1, 1, 2);
    // Each price row holds a caption, an edit limited to kPriceLength characters and a label for
    // the currency symbol.
    auto priceRow = [&](int row, const char* labelName, const char* caption, const char* editName, const char* unitsName,
                        QLineEdit*& edit, QLabel*& unitLabel) {
        cg->addWidget(make<QLabel>(currency, labelName, caption), row, 0);
        edit = make<QLineEdit>(currency, editName);
        edit->setMaxLength(static_cast<int>(kPriceLength));
        cg->addWidget(edit, row, 1);
        unitLabel = make<QLabel>(currency, unitsName);
        cg->addWidget(unitLabel, row, 2);
    };
    // The units labels are indexed day 0, heat 1 and night 2, not in row order.
    priceRow(5, "lblElectricity", "Electricity price per kWh (day)", "inputmoney", "lblCurrencyUnits1", inputMoney_, currencyUnits_[0]);
    priceRow(6, "lblNightPrice", "Electricity price per kWh (night)", "inputNightMoney", "lblCurrencyUnits3", inputNightMoney_,
             currencyUnits_[2]);
    priceRow(7, "lblHeatCost", "Direct heating price per kWh", "edHeatCost", "lblCurrencyUnits2", edHeatCost_, currencyUnits_[1]);
    inputNightMoney_->setPlaceholderText("as by day");
    v->addWidget(currency, 1);

    connect(currencyGroup, &QButtonGroup::idClicked, this, [this](int id) {
        // The combo's locale goes with every currency choice, and showUnits then shows the new
        // preview and symbol.
        controller_.ChooseCurrency(static_cast<CurrencyChoice>(id), cboCurrency_->currentData().toString().toStdString());
        showUnits();
    });
    connect(cboCurrency_, &QComboBox::activated, this, [this](int) {
        // A locale picked in the combo counts only while Other is the chosen currency.
        if (controller_.currencyChoice() != CurrencyChoice::Other) return;
        controller_.ChooseCurrency(CurrencyChoice::Other, cboCurrency_->currentData().toString().toStdString());
        showUnits();
    });
    auto price = [this](QLineEdit* edit, bool (PreferencesController::*setter)(const std::string&),
                        std::string (PreferencesController::*getter)() const) {
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, setter, getter] {
            if (showing_) return;
            // A price the controller rejects is replaced by the controller's current text.
            if (!(controller_.*setter)(edit->text().trimmed().toStdString())) edit->setText(qs((controller_.*getter)()));
        });
    };
    price(inputMoney_, &PreferencesController::SetDayPrice, &PreferencesController::dayPrice);
    price(inputNightMoney_, &PreferencesController::SetNightPrice, &PreferencesController::nightPrice);
    price(edHeatCost_, &PreferencesController::SetHeatPrice, &PreferencesController::heatPrice);
}

void TfrmPreferences::retranslate() {
    TranslateWindow(this);
    const std::string sameAsDay = Translate("strSameAsDay");
    // Falls back to the built-in placeholder when the language file has no text.
    inputNightMoney_->setPlaceholderText(sameAsDay.empty() ? "as by day" : qs(sameAsDay));
    for (int i = 0; i < pages_->count(); ++i) {
        const std::string text = Translate(kPages[i].name);
        // Each tab's text is looked up by its page name, with the built-in caption as a fallback.
        pages_->setTabText(i, text.empty() ? kPages[i].caption : qs(text));
    }
}

void TfrmPreferences::showState() {
    // showing_ covers every write below, since the page, list and edit setters raise signals the
    // handlers would otherwise take as user actions.
    showing_ = true;
    pages_->setCurrentIndex(controller_.page());
    int i = 0;
    for (const DealerField& f : kDealerFields) dealerEdits_[i++]->setText(qs(controller_.dealer().*(f.field)));
    languageList_->clear();
    for (const auto& name : controller_.languages()) languageList_->addItem(qs(name));
    languageList_->setCurrentRow(controller_.languageIndex());
    helpList_->clear();
    for (const auto& name : controller_.helps()) helpList_->addItem(qs(name));
    helpList_->setCurrentRow(controller_.helpIndex());
    inputMoney_->setText(qs(controller_.dayPrice()));
    inputNightMoney_->setText(qs(controller_.nightPrice()));
    edHeatCost_->setText(qs(controller_.heatPrice()));
    showing_ = false;
    // showTables and showUnits set and clear showing_ themselves, so they run after it is cleared
    // here.
    showTables();
    showUnits();
}

void TfrmPreferences::showTables() {
    showing_ = true;
    typeList_->clear();
    for (const auto& row : controller_.TableRows()) typeList_->addItem(qs(row));
    typeList_->setCurrentRow(controller_.selectedRow());
    lblDefault_->setText(qs(controller_.DefaultCaption()));
    btnEdit_->setEnabled(controller_.CanEdit());
    btnDelete_->setEnabled(controller_.CanDelete());
    btnDefault_->setEnabled(controller_.CanSetDefault());
    showing_ = false;
}

void TfrmPreferences::showUnits() {
    showing_ = true;
    const int units = controller_.chosenUnitSystem();
    // Only systems 1 to 3 check a button; any other value leaves the buttons as they were.
    if (units >= 1 && units <= 3) unitButtons_[units - 1]->setChecked(true);
    // While the units are locked, the whole group is disabled.
    unitsGroup_->setEnabled(!controller_.unitsLocked());
    currencyButtons_[static_cast<int>(controller_.currencyChoice())]->setChecked(true);
    cboCurrency_->setEnabled(controller_.LocaleChoiceEnabled());
    currencyShow_->setText(qs(controller_.CurrencyPreview()));
    // All three price rows show the same currency symbol.
    for (QLabel* l : currencyUnits_) l->setText(qs(controller_.CurrencySymbol()));
    showing_ = false;
}

void TfrmPreferences::takeEdits() {
    int i = 0;
    // The dealer fields are copied into the controller as typed, with no check.
    for (const DealerField& f : kDealerFields) controller_.dealer().*(f.field) = dealerEdits_[i++]->text().toStdString();
    // Prices typed but not yet left.
    const std::pair<QLineEdit*, bool (PreferencesController::*)(const std::string&)> prices[] = {
        {inputMoney_, &PreferencesController::SetDayPrice},
        {inputNightMoney_, &PreferencesController::SetNightPrice},
        {edHeatCost_, &PreferencesController::SetHeatPrice}};
    const std::string current[] = {controller_.dayPrice(), controller_.nightPrice(), controller_.heatPrice()};
    for (int p = 0; p < 3; ++p) {
        const std::string typed = prices[p].first->text().trimmed().toStdString();
        // A price is sent only when it differs from the controller's current text; for example an
        // unchanged "0.15" is skipped, while a rejected entry is reset to the current text.
        if (typed != current[p] && !(controller_.*(prices[p].second))(typed)) prices[p].first->setText(qs(current[p]));
    }
}

void TfrmPreferences::closeEvent(QCloseEvent* event) {
    // Closing through the title bar also takes the typed edits, as the Close button does.
    takeEdits();
    QDialog::closeEvent(event);
}

}  // namespace tavrel::ui
