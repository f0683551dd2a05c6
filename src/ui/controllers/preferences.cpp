/*
 * Implements PreferencesController, which edits working copies, taken in Open, of the dealer,
 * customer details, unit system and language and help choices. It changes the shared
 * CustomTableStore directly. In the table list, row 0 is the standard table and row n is store
 * index rows_[n-1]; fillRows, SelectRow and TableOfRow all keep this offset. chooseTable records a
 * default choice for Close, which gathers everything into a PreferencesOutcome and saves the store
 * when it changed. Open must come before the other calls, since the indices and rows it sets are
 * what they read.
 */
#include "ui/controllers/preferences.h"

#include "core/settings.h"
#include "core/translation.h"
#include "core/units.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace tavrel::ui {

namespace {

std::string upper(std::string s) {
    // The unsigned char cast keeps std::toupper defined for bytes above 127.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A file name without folder and extension, upper-cased.
std::string stemUpper(const std::string& name) {
    // For example "lang\\German.lng" becomes "GERMAN": the folder is cut at the last slash or
    // backslash, and the extension at the last dot.
    std::string s = name;
    const auto slash = s.find_last_of("/\\");
    if (slash != std::string::npos) s.erase(0, slash + 1);
    const auto dot = s.find_last_of('.');
    if (dot != std::string::npos) s.erase(dot);
    return upper(s);
}

// Only the list entry is upper-cased here, so the caller passes the wanted name already
// upper-cased. The first match wins, and -1 means none.
int indexOf(const std::vector<std::string>& list, const std::string& wantedUpper) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (upper(list[i]) == wantedUpper) return static_cast<int>(i);
    return -1;
}

std::string textOr(const char* key, const char* fallback) {
    // An empty translation falls back to the built-in text.
    std::string t = Translate(key);
    return t.empty() ? fallback : t;
}

}  // namespace

PreferencesController::PreferencesController(CustomTableStore& store, PreferencesServices& services, std::string userFolder)
    : store_(store), services_(services), userFolder_(std::move(userFolder)) {}

void PreferencesController::Open(const Inputs& in) {
    productMode_ = in.productMode;
    // Both copies of the customer start alike. opened_ keeps the format from opening time for
    // CurrencyChoice::Default.
    unitSystem_ = openedUnitSystem_ = in.unitSystem;
    unitsLocked_ = in.unitsLocked;
    dealer_ = in.dealer;
    customer_ = opened_ = in.customer;
    local_ = in.localCurrency;
    currency_ = CurrencyChoice::Default;
    tableChosen_ = false;
    chosenIndex_.reset();
    languages_ = in.languages;
    helps_ = in.helps;
    currentLanguage_ = in.language;
    // Unmatched names fall back to "ENGLISH". Help then falls back to the first entry, but
    // language may stay -1, and Close then reports no language change.
    languageIndex_ = indexOf(languages_, stemUpper(in.language));
    if (languageIndex_ < 0) languageIndex_ = indexOf(languages_, "ENGLISH");
    helpIndex_ = indexOf(helps_, stemUpper(in.help));
    if (helpIndex_ < 0) helpIndex_ = indexOf(helps_, "ENGLISH");
    if (helpIndex_ < 0 && !helps_.empty()) helpIndex_ = 0;
    // Depends on productMode_ and unitSystem_ being set just above.
    fillRows();
    SetPage(in.page);
    factors_ = LoadEmissionFactors();
}

// ---- TEWI ----------------------------------------------------------------------------------------

bool PreferencesController::SetEmissionFactor(const std::string& text) {
    // Trims spaces only, not tabs.
    const auto first = text.find_first_not_of(' ');
    const std::string t = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
    // An unchanged value returns early, so a country choice stays linked.
    if (t == customer_.emissionFactor) return true;
    // Empty text is accepted and clears the factor. Rejected text leaves both fields as they were,
    // and the message quotes it untrimmed.
    if (!t.empty() && (!IsValidEmissionFactor(t) || t.size() > kPriceLength)) {
        services_.showMessage(textOr("strTewiBadEmission", "The emission factor must lie between 0 and 10 kg CO2/kWh") + " (" + text + ")");
        return false;
    }
    customer_.emissionFactor = t;
    // A typed factor no longer comes from a country.
    customer_.emissionCountry.clear();
    return true;
}

int PreferencesController::emissionCountryIndex() const {
    // -1 when no country is set or its code is not among the loaded factors.
    if (customer_.emissionCountry.empty()) return -1;
    for (std::size_t i = 0; i < factors_.countries.size(); ++i)
        if (factors_.countries[i].code == customer_.emissionCountry) return static_cast<int>(i);
    return -1;
}

void PreferencesController::ChooseEmissionCountry(int index) {
    if (index < 0 || index >= static_cast<int>(factors_.countries.size())) return;
    const CountryEmissionFactor& c = factors_.countries[static_cast<std::size_t>(index)];
    char buffer[32];
    // Four significant digits: 0.23456 gives "0.2346".
    std::snprintf(buffer, sizeof buffer, "%.4g", c.factor);
    customer_.emissionFactor = buffer;
    customer_.emissionCountry = c.code;
}

// Any other basis, the empty one included, maps to row 0. ChooseGwpBasis is its inverse and
// ignores indices outside 0 to 2.
int PreferencesController::gwpBasisIndex() const { return customer_.gwpBasis == "AR5" ? 1 : customer_.gwpBasis == "AR6" ? 2 : 0; }

void PreferencesController::ChooseGwpBasis(int index) {
    static const char* const kBases[] = {"AR4", "AR5", "AR6"};
    if (index >= 0 && index < 3) customer_.gwpBasis = kBases[index];
}

// Example: page 7 opens page 3, and -1 opens page 0.
void PreferencesController::SetPage(int page) { page_ = std::clamp(page, 0, 3); }

// ---- tables ------------------------------------------------------------------------------------

void PreferencesController::fillRows() {
    rows_ = store_.ListedFor(productMode_, unitSystem_);
    selected_ = 0;
    // Row 0 (standard) stays selected unless the stored default is in the list, in which case its
    // row is its position plus 1.
    if (auto d = store_.DefaultFor(productMode_, unitSystem_)) {
        auto it = std::find(rows_.begin(), rows_.end(), *d);
        if (it != rows_.end()) selected_ = static_cast<int>(it - rows_.begin()) + 1;
    }
}

std::vector<std::string> PreferencesController::TableRows() const {
    std::vector<std::string> out{textOr("strStdTab", "Standard Table")};
    for (int i : rows_) out.push_back(store_.tables()[static_cast<std::size_t>(i)].name);
    return out;
}

void PreferencesController::SelectRow(int row) {
    // Accepts rows up to rows_.size() inclusive because of row 0.
    if (row >= 0 && row <= static_cast<int>(rows_.size())) selected_ = row;
}

std::optional<int> PreferencesController::TableOfRow(int row) const {
    // Row 0 and rows out of range mean the standard table.
    if (row <= 0 || row > static_cast<int>(rows_.size())) return std::nullopt;
    return rows_[static_cast<std::size_t>(row - 1)];
}

std::string PreferencesController::DefaultCaption() const {
    const auto d = store_.DefaultFor(productMode_, unitSystem_);
    const std::string name = d ? store_.tables()[static_cast<std::size_t>(*d)].name : textOr("strStdTab", "Standard Table");
    return textOr("strDefault", "Default") + ": " + name;
}

void PreferencesController::chooseTable(std::optional<int> index) {
    // The store's default changes at once. The flag and index tell Close what to report, and
    // nullopt stands for the standard table.
    store_.SetDefault(productMode_, unitSystem_, index);
    tableChosen_ = true;
    chosenIndex_ = index;
}

void PreferencesController::SetAsDefault() {
    if (!CanSetDefault()) return;
    chooseTable(TableOfRow(selected_));
}

void PreferencesController::Add() {
    TTableObject table = TTableObject::CreateEmpty(false);
    table.definition.name = textOr("strNewTable", "New Table");
    table.definition.productMode = productMode_;
    table.definition.unitSystem = unitSystem_;
    // The starting grid depends on product mode 1 versus the others and on unit family 1 versus
    // the others.
    const bool f = UnitFamilyOf(unitSystem_) == 1;
    if (productMode_ == 1)
        f ? table.SetGrid(8, 4, 10, 10, 80, -5) : table.SetGrid(9, 4, 5, 5, 27, -20);
    else
        f ? table.SetGrid(8, 8, 10, 10, 60, -15) : table.SetGrid(9, 9, 5, 5, 25, -25);
    TableDefinition def = table.definition;
    // A cancelled editor adds nothing. On success the new row is appended and selected.
    if (!services_.editTable(def, true, productMode_)) return;
    const int index = store_.Add(def);
    rows_.push_back(index);
    selected_ = static_cast<int>(rows_.size());
}

void PreferencesController::Edit() {
    auto index = TableOfRow(selected_);
    if (!index) return;
    TableDefinition def = store_.tables()[static_cast<std::size_t>(*index)];
    // The editor works on a copy, so the store changes only when it returns true.
    if (!services_.editTable(def, false, productMode_)) return;
    store_.Replace(*index, def);
}

void PreferencesController::Delete() {
    auto index = TableOfRow(selected_);
    if (!index) return;
    // Compares optionals, so this is true only when a default exists and is this table.
    const bool wasDefault = store_.DefaultFor(productMode_, unitSystem_) == index;
    store_.Remove(*index);
    if (wasDefault) {
        tableChosen_ = true;
        chosenIndex_.reset();
    } else if (chosenIndex_ && *chosenIndex_ > *index) {
        --*chosenIndex_;
    }
    const int row = selected_;
    rows_ = store_.ListedFor(productMode_, unitSystem_);
    // The list is reloaded and the selection moves up one row, never below row 0.
    selected_ = std::max(0, row - 1);
}

// ---- language ----------------------------------------------------------------------------------

void PreferencesController::ChooseLanguage(int index) {
    if (index >= 0 && index < static_cast<int>(languages_.size())) languageIndex_ = index;
}

void PreferencesController::ChooseHelp(int index) {
    if (index >= 0 && index < static_cast<int>(helps_.size())) helpIndex_ = index;
}

// ---- units and currency ------------------------------------------------------------------------

void PreferencesController::ChooseUnitSystem(int unitSystem) {
    // Locked units or a system outside 1 to 3 leave the choice unchanged.
    if (unitsLocked_ || unitSystem < 1 || unitSystem > 3) return;
    unitSystem_ = unitSystem;
}

void PreferencesController::ChooseCurrency(CurrencyChoice choice, const std::string& localeName) {
    currency_ = choice;
    switch (choice) {
    case CurrencyChoice::Default:
        customer_.setFormat(opened_.format());
        break;
    case CurrencyChoice::Dollar:
        customer_.setFormat(DollarCurrency());
        break;
    case CurrencyChoice::Euro:
        customer_.setFormat(EuroCurrency());
        break;
    case CurrencyChoice::Local:
        customer_.setFormat(local_);
        break;
    case CurrencyChoice::Other:
        // Without a locale name the format is kept, yet the choice is still recorded as Other.
        if (!localeName.empty()) customer_.setFormat(services_.localeCurrency(localeName));
        break;
    }
}

std::string PreferencesController::CurrencyPreview() const { return FormatCurrency(1234.5679, customer_.format()); }

bool PreferencesController::setPrice(std::string& field, const std::string& text, bool emptyAllowed) {
    std::string t = text;
    const auto first = t.find_first_not_of(' ');
    // Trims spaces. An empty result is cleared only where emptyAllowed; otherwise it goes through
    // the same check as any other text.
    t = first == std::string::npos ? std::string() : t.substr(first, t.find_last_not_of(' ') - first + 1);
    if (t.empty() && emptyAllowed) {
        field.clear();
        return true;
    }
    // On failure the field is unchanged and the message quotes the text as typed.
    if (!IsValidPrice(t) || t.size() > kPriceLength) {
        services_.showMessage(textOr("strBadPrice", "Please enter a price per kWh as a number of at most 10 characters, "
                                                    "for example 0.25.") +
                              " (" + text + ")");
        return false;
    }
    field = t;
    return true;
}

bool PreferencesController::SetDayPrice(const std::string& text) { return setPrice(customer_.electricity, text, false); }
bool PreferencesController::SetNightPrice(const std::string& text) { return setPrice(customer_.nightElectricity, text, true); }
bool PreferencesController::SetHeatPrice(const std::string& text) { return setPrice(customer_.directCost, text, false); }

// ---- closing and start -------------------------------------------------------------------------

PreferencesOutcome PreferencesController::Close() {
    PreferencesOutcome out;
    out.unitSystem = unitSystem_;
    if (tableChosen_) {
        // A recorded index at or beyond the store's count is reported as the standard table.
        if (chosenIndex_ && *chosenIndex_ < store_.count())
            out.chosenTable = store_.tables()[static_cast<std::size_t>(*chosenIndex_)];
        else
            out.chosenStandard = true;
    }
    if (languageIndex_ >= 0) {
        const std::string& name = languages_[static_cast<std::size_t>(languageIndex_)];
        // Reported only when it differs from the current language. For example "GERMAN" against
        // "english.lng" gives "GERMAN.LNG".
        if (name != stemUpper(currentLanguage_)) out.language = name + ".LNG";
    }
    if (helpIndex_ >= 0) out.help = NormaliseHelpName(helps_[static_cast<std::size_t>(helpIndex_)]);
    // The dealer details are cut before they are handed back.
    CutDealerDetails(dealer_);
    out.dealer = dealer_;
    out.customer = customer_;
    out.defaultPositions = store_.StoredPositions();
    out.defaultKeys = store_.StoredKeys();
    std::string error;
    // A failed save is shown and stored in the outcome, but the outcome is still returned.
    if (!store_.SaveIfChanged(userFolder_, &error)) {
        out.saveError = error.empty() ? "The custom tables could not be saved." : error;
        services_.showMessage(out.saveError);
    }
    return out;
}

void PreferencesController::ApplyDefaults(const std::array<int, 6>& positions, const std::array<std::string, 6>& keys) {
    store_.ApplyStored(positions, keys);
}

// Uses its arguments rather than the window's mode and units. nullopt means the standard table.
std::optional<TableDefinition> PreferencesController::DefaultTable(int productMode, int unitSystem) const {
    if (auto d = store_.DefaultFor(productMode, unitSystem)) return store_.tables()[static_cast<std::size_t>(*d)];
    return std::nullopt;
}

}  // namespace tavrel::ui
