// TfrmPreferences: the preferences dialog with its four pages (performance tables, the dealer's
// details, language and help, units and currency). The widget only shows the state of its
// PreferencesController and forwards each action to it.
#pragma once

#include "ui/controllers/preferences.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tavrel::ui {

// The currency of a locale as the money formatter writes it (symbol, patterns, separators).
CurrencyFormat CurrencyOfLocale(const QLocale& locale);

class TfrmPreferences : public QDialog {
    Q_OBJECT

public:
    TfrmPreferences(PreferencesController& controller, QWidget* parent = nullptr);

    // Shows the controller's state on its page (after Open).
    void showState();
    // Translates the captions (after a language change).
    void retranslate();
    QTabWidget* pages() const { return pages_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTables(QWidget* page);
    void buildUser(QWidget* page);
    void buildLanguage(QWidget* page);
    void buildUnits(QWidget* page);
    void showTables();
    void showUnits();
    void showTewi();
    void takeEdits();  // the dealer fields and prices typed so far

    PreferencesController& controller_;
    QTabWidget* pages_ = nullptr;
    QListWidget* typeList_ = nullptr;
    QLabel* lblDefault_ = nullptr;
    QPushButton *btnDefault_ = nullptr, *btnAdd_ = nullptr, *btnEdit_ = nullptr, *btnDelete_ = nullptr;
    QLineEdit* dealerEdits_[9] = {};
    QListWidget* languageList_ = nullptr;
    QListWidget* helpList_ = nullptr;
    QRadioButton* unitButtons_[4] = {};
    QRadioButton* currencyButtons_[5] = {};
    QComboBox* cboCurrency_ = nullptr;
    QLabel* currencyShow_ = nullptr;
    QLabel* currencyUnits_[3] = {};
    QLineEdit* edEmission_ = nullptr;
    QComboBox* cboEmissionCountry_ = nullptr;
    QComboBox* cboGwpBasis_ = nullptr;
    QLabel* lblEmissionSource_ = nullptr;
    QLineEdit *inputMoney_ = nullptr, *inputNightMoney_ = nullptr, *edHeatCost_ = nullptr;
    QWidget* unitsGroup_ = nullptr;
    bool showing_ = false;
};

}  // namespace tavrel::ui
