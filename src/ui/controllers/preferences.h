// TfrmPreferences behind the widget: the four pages (tables, the dealer's details, language and
// help, units and currency) over the custom tables, and what the main window applies when the
// dialog closes. Plain C++, no Qt; the table editor and the locale's currency come through
// PreferencesServices.
#pragma once

#include "core/customer_settings.h"
#include "engine/custom_tables.h"
#include "studies/emission_factors.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::ui {

enum PreferencesPage { kPageTables = 0, kPageUser = 1, kPageLanguage = 2, kPageUnits = 3 };

// Currency buttons, by tag.
enum class CurrencyChoice { Default = 0, Dollar = 1, Euro = 2, Local = 3, Other = 4 };

class PreferencesServices {
public:
    virtual ~PreferencesServices() = default;
    // The custom-table editor on a table (regular mode for a new one); false when cancelled.
    virtual bool editTable(TableDefinition& table, bool regular, int productMode) = 0;
    virtual void showMessage(const std::string& text) = 0;
    // The currency of a locale the system knows (by its name in cboCurrency).
    virtual CurrencyFormat localeCurrency(const std::string& localeName) = 0;
};

// What the dialog hands the main window when it closes.
struct PreferencesOutcome {
    int unitSystem = 1;
    // The table made default in this opening: the table (automaticGrid for the standard one).
    std::optional<TableDefinition> chosenTable;
    bool chosenStandard = false;
    std::optional<std::string> language;  // a language file to load ("GERMAN.LNG")
    std::string help;                     // the help name (".chm")
    DealerDetails dealer;
    CustomerSettings customer;
    std::array<int, 6> defaultPositions{};
    std::array<std::string, 6> defaultKeys{};
    std::string saveError;  // "table.dat" could not be written
};

class PreferencesController {
public:
    // The store outlives the controller. `userFolder` is where "table.dat" is written.
    PreferencesController(CustomTableStore& store, PreferencesServices& services, std::string userFolder);

    // What the dialog starts from at each opening.
    struct Inputs {
        int page = 0, unitSystem = 1, productMode = 0;
        DealerDetails dealer;
        CustomerSettings customer;
        CurrencyFormat localCurrency;      // the system's currency, captured at start
        std::vector<std::string> languages;  // "*.LNG" base names, upper case
        std::vector<std::string> helps;      // help names without extension
        std::string language;                // the current language file
        std::string help;                    // the current help name (".chm")
        bool unitsLocked = false;            // the units group is disabled (opened from a study)
    };
    void Open(const Inputs& inputs);
    int page() const { return page_; }
    void SetPage(int page);

    // ---- page "Tables" ----
    // Row captions: the standard table ("strStdTab"), then the tables of the product mode and
    // unit system in file order.
    std::vector<std::string> TableRows() const;
    int selectedRow() const { return selected_; }
    void SelectRow(int row);
    bool CanEdit() const { return selected_ > 0; }
    bool CanDelete() const { return selected_ > 0; }
    bool CanSetDefault() const { return selected_ >= 0; }
    // "Default: name" of the current family pair.
    std::string DefaultCaption() const;
    void SetAsDefault();  // also a double click on a row
    void Add();
    void Edit();
    void Delete();
    // The table index of a row (nothing for the standard row).
    std::optional<int> TableOfRow(int row) const;

    // ---- page "User" ----
    DealerDetails& dealer() { return dealer_; }
    const DealerDetails& dealer() const { return dealer_; }

    // ---- page "Language" ----
    const std::vector<std::string>& languages() const { return languages_; }
    const std::vector<std::string>& helps() const { return helps_; }
    int languageIndex() const { return languageIndex_; }
    int helpIndex() const { return helpIndex_; }
    void ChooseLanguage(int index);
    void ChooseHelp(int index);

    // ---- page "Units" ----
    int chosenUnitSystem() const { return unitSystem_; }
    void ChooseUnitSystem(int unitSystem);
    bool unitsLocked() const { return unitsLocked_; }
    CurrencyChoice currencyChoice() const { return currency_; }
    // A currency button: applies its row at once (Other: the locale chosen in cboCurrency).
    void ChooseCurrency(CurrencyChoice choice, const std::string& localeName = {});
    bool LocaleChoiceEnabled() const { return currency_ == CurrencyChoice::Other; }
    // The preview of 1234.5679 and the symbol beside the prices.
    std::string CurrencyPreview() const;
    std::string CurrencySymbol() const { return customer_.currency; }
    // Prices as typed; a text that is not a price is refused with a message and the old one stays.
    std::string dayPrice() const { return customer_.electricity; }
    std::string nightPrice() const { return customer_.nightElectricity; }
    std::string heatPrice() const { return customer_.directCost; }
    bool SetDayPrice(const std::string& text);
    bool SetNightPrice(const std::string& text);  // empty: the day price
    bool SetHeatPrice(const std::string& text);
    const CustomerSettings& customer() const { return customer_; }
    // The TEWI's emission factor (kg CO2/kWh) as typed, or taken from a country of the program
    // folder's table; empty: the study's default. A text that is not a number above 0 and at most
    // 10 is refused with a message and the old one stays.
    std::string emissionFactor() const { return customer_.emissionFactor; }
    bool SetEmissionFactor(const std::string& text);
    const EmissionFactorTable& emissionFactors() const { return factors_; }
    // The row of the table the factor was taken from; -1 when typed.
    int emissionCountryIndex() const;
    void ChooseEmissionCountry(int index);
    // The GWP basis of TEWI: 0 AR4, 1 AR5, 2 AR6.
    int gwpBasisIndex() const;
    void ChooseGwpBasis(int index);

    // ---- closing ----
    // Writes "table.dat" when a table changed and returns what the main window applies.
    PreferencesOutcome Close();

    // ---- start ----
    // The stored defaults into the store (the window calls it once when first shown).
    void ApplyDefaults(const std::array<int, 6>& positions, const std::array<std::string, 6>& keys);
    // The default table of a product mode and unit system (the main window's performance table);
    // nothing for the standard table.
    std::optional<TableDefinition> DefaultTable(int productMode, int unitSystem) const;

private:
    void fillRows();
    void chooseTable(std::optional<int> index);
    bool setPrice(std::string& field, const std::string& text, bool emptyAllowed);

    CustomTableStore& store_;
    PreferencesServices& services_;
    std::string userFolder_;
    int page_ = 0;
    int productMode_ = 0;
    int unitSystem_ = 1;
    int openedUnitSystem_ = 1;
    bool unitsLocked_ = false;
    std::vector<int> rows_;  // table indices of rows 1..
    int selected_ = 0;
    bool tableChosen_ = false;
    std::optional<int> chosenIndex_;
    DealerDetails dealer_;
    CustomerSettings customer_;
    CustomerSettings opened_;
    CurrencyFormat local_;
    CurrencyChoice currency_ = CurrencyChoice::Default;
    std::vector<std::string> languages_, helps_;
    int languageIndex_ = -1, helpIndex_ = -1;
    std::string currentLanguage_;
    EmissionFactorTable factors_;
};

}  // namespace tavrel::ui
