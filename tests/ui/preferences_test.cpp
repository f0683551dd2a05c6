// The preferences and the custom-table editor behind their widgets: the count rule, the table
// list and its defaults, closing with and without changes, currency and prices.
#include "ui/controllers/custom_table_editor.h"
#include "ui/controllers/preferences.h"

#include "core/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace tavrel;
using namespace tavrel::ui;
using tavrel::testing_support::ScratchFolder;

namespace {

// Records whether each table-editor opening was regular, collects every message, and answers
// locale currency queries from a fixed rule, so the controller runs without any dialog.
class FakePreferencesServices : public PreferencesServices {
public:
    // By default the editor accepts the table unchanged. Tests replace it to rename the table, or
    // to return false, which is how a cancelled editor is simulated.
    std::function<bool(TableDefinition&, bool)> editor = [](TableDefinition&, bool) { return true; };
    std::vector<std::string> messages;
    std::vector<bool> regularOpenings;
    // The regular flag is recorded before the editor runs, so cancelled openings are counted too.
    // The third argument is ignored.
    bool editTable(TableDefinition& table, bool regular, int) override {
        regularOpenings.push_back(regular);
        return editor(table, regular);
    }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    // Only "en_GB" gets "£" with positive format 0. Any other name gets "kr" with format 3, and
    // both use negative format 8. The "1,234.57 kr" preview in the currency test comes from the
    // "sv_SE" branch.
    CurrencyFormat localeCurrency(const std::string& name) override {
        CurrencyFormat f;
        f.symbol = name == "en_GB" ? "£" : "kr";
        f.positive = name == "en_GB" ? 0 : 3;
        f.negative = 8;
        return f;
    }
};

// The optional from RegularCount is dereferenced, so only pass an increment that leads from start
// to end. For example, (-25, 15, 5) gives 9 evaporating values from -25 to 15. The condensing axis
// always holds the single value 40.
TableDefinition regularTable(double start, double end, double increment) {
    TableDefinition t;
    t.name = "T";
    const int count = *RegularCount(start, end, increment);
    t.evaporatingCount = count;
    for (int i = 0; i < count; ++i) t.evaporating[static_cast<std::size_t>(i)] = static_cast<float>(start + i * increment);
    t.condensingCount = 1;
    t.condensing[0] = 40.0f;
    return t;
}

// Stands for one program run. The user and program folders outlive restarts. The positions and
// keys carry the stored defaults from one close() to the next start(), as settings kept between
// runs would.
struct Session {
    ScratchFolder user, program;
    CustomTableStore store;
    FakePreferencesServices services;
    std::unique_ptr<PreferencesController> prefs;
    std::array<int, 6> positions{};
    std::array<std::string, 6> keys{};

    // Starts the program: reads the file and the stored defaults.
    void start() {
        // Calling start() again reloads table.dat from the user folder and replaces the
        // controller, which is how the tests simulate a restart.
        store.Load(user.path() + "/", program.path() + "/");
        prefs = std::make_unique<PreferencesController>(store, services, user.path() + "/");
        // The positions and keys saved by the last close() are applied here, so a default table
        // chosen before a restart is found again.
        prefs->ApplyDefaults(positions, keys);
    }
    // Mode 0 with units 1 is the compressor list in °C, which the tests treat as SI. Units 2 gives
    // the °F list.
    void open(int mode = 0, int units = 1) {
        PreferencesController::Inputs in;
        in.productMode = mode;
        in.unitSystem = units;
        in.languages = {"ENGLISH", "GERMAN"};
        in.helps = {"english"};
        in.language = "english.lng";
        in.help = "english.chm";
        prefs->Open(in);
    }
    // The outcome's default positions and keys are copied back into the session so that the next
    // start() applies them.
    PreferencesOutcome close() {
        PreferencesOutcome out = prefs->Close();
        positions = out.defaultPositions;
        keys = out.defaultKeys;
        return out;
    }
};

}  // namespace

// For -25 to 15 in steps of 5 there are 40/5 = 8 steps, so 9 values. Increment 2 gives 20 steps,
// so 21 values, and the end stays 15. Increment 1 would give 41 values, but the count is capped at
// 22 and the end is recomputed as -25 + 21·1 = -4.
TEST(CustomTableEditor, RegularCountHalvesToEvenAndStopsAtTwentyTwo) {
    CustomTableEditor e;
    e.Open(regularTable(-25, 15, 5), true, 0);
    const AxisState& a = e.axis(TableAxis::Evaporating);
    EXPECT_EQ(a.count, 9);
    EXPECT_DOUBLE_EQ(a.end, 15);

    EXPECT_EQ(e.LeaveIncrement(TableAxis::Evaporating, "2"), "");
    EXPECT_EQ(a.count, 21);
    EXPECT_DOUBLE_EQ(a.end, 15);
    EXPECT_DOUBLE_EQ(a.values[20], 15);

    EXPECT_EQ(e.LeaveIncrement(TableAxis::Evaporating, "1"), "");
    EXPECT_EQ(a.count, 22);  // not 41
    EXPECT_DOUBLE_EQ(a.end, -4);

    // Fractional step counts round half to even. With 2.5 steps the count rounds to 2, giving 3
    // values, and with 3.5 steps it rounds to 4, giving 5 values. A zero increment, or one whose
    // sign leads away from the end, gives no count.
    const struct {
        double start, end, increment;
        std::optional<int> count;
    } cases[] = {
        {0, 5, 2, 3},       // 2.5 steps: halves to even, 2
        {0, 7, 2, 5},       // 3.5 steps: 4
        {10, -10, -5, 5},   // falling values with a negative increment
        {3, 3, 1, 1},
        {0, 5, 0, std::nullopt},
        {-25, 15, -5, std::nullopt},  // the sign leads away from the end
    };
    for (const auto& c : cases) EXPECT_EQ(RegularCount(c.start, c.end, c.increment), c.count) << c.start << " " << c.increment;
}

// A refused entry returns a message and leaves start, increment and count as they were. An
// unparsable start returns no message and also changes nothing.
TEST(CustomTableEditor, ZeroOrWrongSignIncrementsAreRefusedAndTheGridStays) {
    CustomTableEditor e;
    e.Open(regularTable(-25, 15, 5), true, 0);
    const AxisState& a = e.axis(TableAxis::Evaporating);
    EXPECT_NE(e.LeaveIncrement(TableAxis::Evaporating, "0"), "");
    EXPECT_NE(e.LeaveIncrement(TableAxis::Evaporating, "-5"), "");
    EXPECT_NE(e.LeaveStart(TableAxis::Evaporating, "30"), "");  // start beyond the end
    EXPECT_EQ(e.LeaveStart(TableAxis::Evaporating, "abc"), "");  // ignored
    EXPECT_EQ(a.count, 9);
    EXPECT_DOUBLE_EQ(a.increment, 5);
    EXPECT_DOUBLE_EQ(a.start, -25);

    // The end: the count follows, the end stays as typed, unless 22 values are exceeded.
    EXPECT_EQ(e.LeaveEnd(TableAxis::Evaporating, "12"), "");
    // From -25 to 12 is 37, and 37/5 = 7.4 steps, which rounds to 7 and gives 8 values. The end
    // keeps the typed 12 rather than snapping to 10.
    EXPECT_EQ(a.count, 8);  // 7.4 steps
    EXPECT_DOUBLE_EQ(a.end, 12);
    // 225/5 = 45 steps is over the cap, so the count becomes 22 and the end becomes -25 + 21·5 =
    // 80.
    EXPECT_EQ(e.LeaveEnd(TableAxis::Evaporating, "200"), "");
    EXPECT_EQ(a.count, 22);
    EXPECT_DOUBLE_EQ(a.end, 80);
}

// Opened in custom (non-regular) mode, a typed count above 22 is clamped to 22. Setting the last
// cell moves the axis end to that value. An empty name blocks acceptance and gives a problem text.
// The captions follow the third Open argument: 1 gives "Ambient", and 7 gives "Brine" and "Water".
TEST(CustomTableEditor, CustomModeCellsCountsAndTheName) {
    CustomTableEditor e;
    e.Open(regularTable(-20, 0, 5), false, 1);
    EXPECT_EQ(e.CondensingCaption(), "Ambient");
    e.LeaveCount(TableAxis::Evaporating, "30");
    EXPECT_EQ(e.axis(TableAxis::Evaporating).count, 22);
    e.LeaveCount(TableAxis::Evaporating, "6");
    e.LeaveCell(TableAxis::Evaporating, 5, "7.5");
    e.LeaveCell(TableAxis::Evaporating, 4, "x");  // not a number: the cell keeps its value
    EXPECT_DOUBLE_EQ(e.axis(TableAxis::Evaporating).end, 7.5);
    e.SetName("");
    EXPECT_FALSE(e.CanAccept());
    EXPECT_NE(e.AcceptProblem(), "");
    e.SetName("Mixed");
    EXPECT_EQ(e.AcceptProblem(), "");
    const TableDefinition t = e.Accepted();
    EXPECT_EQ(t.evaporatingCount, 6);
    // Cell 4 still holds 0, which is -20 + 4·5 from the regular grid, because the "x" entry was
    // ignored.
    EXPECT_FLOAT_EQ(t.evaporating[4], 0.0f);
    EXPECT_FLOAT_EQ(t.evaporating[5], 7.5f);
    CustomTableEditor heat;
    heat.Open(regularTable(-20, 0, 5), false, 7);
    EXPECT_EQ(heat.EvaporatingCaption(), "Brine");
    EXPECT_EQ(heat.CondensingCaption(), "Water");
}

// The list starts with "Standard Table" alone, which cannot be edited. Each Add opens the editor
// in regular mode and selects the new row, so SetAsDefault here picks "Table 2".
TEST(Preferences, TwoTablesAddedSurviveARestartWithTheirDefault) {
    Session s;
    s.start();
    s.open(0, 1);
    EXPECT_EQ(s.prefs->TableRows(), std::vector<std::string>{"Standard Table"});
    EXPECT_FALSE(s.prefs->CanEdit());
    int n = 0;
    s.services.editor = [&n](TableDefinition& t, bool) {
        t.name = "Table " + std::to_string(++n);
        return true;
    };
    s.prefs->Add();
    s.prefs->Add();
    EXPECT_EQ(s.services.regularOpenings, (std::vector<bool>{true, true}));
    EXPECT_EQ(s.prefs->TableRows(), (std::vector<std::string>{"Standard Table", "Table 1", "Table 2"}));
    EXPECT_EQ(s.prefs->selectedRow(), 2);
    s.prefs->SetAsDefault();
    EXPECT_EQ(s.prefs->DefaultCaption(), "Default: Table 2");
    const PreferencesOutcome out = s.close();
    ASSERT_TRUE(out.chosenTable);
    EXPECT_EQ(out.chosenTable->name, "Table 2");
    EXPECT_EQ(out.chosenTable->evaporatingCount, 9);  // the regular grid of a new °C compressor table
    EXPECT_FLOAT_EQ(out.chosenTable->evaporating[0], -25.0f);
    // Two tables make 904 bytes. The window tests show 452 bytes for a single table.
    EXPECT_EQ(std::filesystem::file_size(s.user.file("table.dat")), 904u);

    s.start();  // a restart
    EXPECT_EQ(s.prefs->DefaultTable(0, 1)->name, "Table 2");
    s.open(0, 1);
    EXPECT_EQ(s.prefs->selectedRow(), 2);
    // Deleting row 1, above the default, moves the selection to row 0 but keeps the default. After
    // the next restart, positions[0] is 1 because "Table 2" moved from row 2 to row 1.
    s.prefs->SelectRow(1);
    s.prefs->Delete();  // the table above the default
    EXPECT_EQ(s.prefs->selectedRow(), 0);
    EXPECT_EQ(s.prefs->DefaultCaption(), "Default: Table 2");
    s.close();
    s.start();
    EXPECT_EQ(s.prefs->DefaultTable(0, 1)->name, "Table 2");
    EXPECT_EQ(s.positions[0], 1);
}

// Tables are listed only for the mode and unit system they were made in. Two accepted Adds plus
// the standard table give 3 rows, while a cancelled Add adds none.
TEST(Preferences, OnlyTablesOfTheModeAndUnitsAreListedAndNothingIsWrittenWithoutAChange) {
    Session s;
    s.start();
    s.open(0, 2);
    s.services.editor = [](TableDefinition& t, bool) {
        t.name = "Imperial";
        return true;
    };
    s.prefs->Add();
    s.prefs->Add();
    s.services.editor = [](TableDefinition&, bool) { return false; };
    s.prefs->Add();  // cancelled: nothing added
    EXPECT_EQ(s.prefs->TableRows().size(), 3u);
    s.close();
    s.open(0, 1);  // SI: the °F tables are not listed
    EXPECT_EQ(s.prefs->TableRows().size(), 1u);
    s.open(1, 2);  // another product mode
    EXPECT_EQ(s.prefs->TableRows().size(), 1u);

    // The timestamp is taken after the earlier close wrote the file. A cancelled edit followed by
    // a close with no change must leave it untouched and report neither a chosen table nor the
    // standard one.
    const auto before = std::filesystem::last_write_time(s.user.file("table.dat"));
    s.start();
    s.open(0, 2);
    s.prefs->SelectRow(1);
    s.prefs->Edit();  // cancelled
    const PreferencesOutcome out = s.close();
    EXPECT_FALSE(out.chosenTable);
    EXPECT_FALSE(out.chosenStandard);
    EXPECT_EQ(std::filesystem::last_write_time(s.user.file("table.dat")), before);
}

// With the default editor, Add accepts the table unchanged. Deleting the default falls back to the
// standard table, so the outcome reports chosenStandard and position 0 for mode 1.
TEST(Preferences, DeletingTheDefaultGivesTheStandardTable) {
    Session s;
    s.start();
    s.open(1, 1);
    s.prefs->Add();
    s.prefs->SetAsDefault();
    s.prefs->Delete();
    EXPECT_EQ(s.prefs->selectedRow(), 0);
    EXPECT_EQ(s.prefs->DefaultCaption(), "Default: Standard Table");
    const PreferencesOutcome out = s.close();
    EXPECT_TRUE(out.chosenStandard);
    EXPECT_EQ(out.defaultPositions[1], 0);
    EXPECT_FALSE(std::filesystem::exists(s.user.file("table.dat")));  // no table left: nothing written
}

// The customer's "CHF" with format 2 previews as "CHF 1,234.57". Local takes the symbol from the
// Inputs' local currency, and Other asks the services for the named locale's format. The locale
// choice is enabled only for Other, and Default goes back to the customer currency.
TEST(Preferences, CurrencyButtonsPricesLanguageAndUnits) {
    Session s;
    s.start();
    PreferencesController::Inputs in;
    in.page = kPageUnits;
    in.customer.currency = "CHF";
    in.customer.currencyFormat = 2;
    in.localCurrency.symbol = "£";
    in.languages = {"ENGLISH", "GERMAN"};
    in.helps = {"english"};
    in.language = "english.lng";
    in.help = "missing.chm";
    s.prefs->Open(in);
    EXPECT_EQ(s.prefs->page(), kPageUnits);
    EXPECT_EQ(s.prefs->CurrencyPreview(), "CHF 1,234.57");
    s.prefs->ChooseCurrency(CurrencyChoice::Euro);
    EXPECT_EQ(s.prefs->CurrencyPreview(), "1,234.57€");
    s.prefs->ChooseCurrency(CurrencyChoice::Dollar);
    EXPECT_EQ(s.prefs->CurrencyPreview(), "$1,234.57");
    s.prefs->ChooseCurrency(CurrencyChoice::Local);
    EXPECT_EQ(s.prefs->CurrencySymbol(), "£");
    EXPECT_FALSE(s.prefs->LocaleChoiceEnabled());
    s.prefs->ChooseCurrency(CurrencyChoice::Other, "sv_SE");
    EXPECT_TRUE(s.prefs->LocaleChoiceEnabled());
    EXPECT_EQ(s.prefs->CurrencyPreview(), "1,234.57 kr");
    s.prefs->ChooseCurrency(CurrencyChoice::Default);
    EXPECT_EQ(s.prefs->CurrencySymbol(), "CHF");

    // A price that does not parse is refused and gives one message.
    EXPECT_TRUE(s.prefs->SetDayPrice("0.31"));
    EXPECT_FALSE(s.prefs->SetNightPrice("cheap"));
    EXPECT_EQ(s.services.messages.size(), 1u);
    EXPECT_TRUE(s.prefs->SetNightPrice("0.12"));
    // An entry longer than 10 characters is refused and the heat price keeps its earlier value.
    EXPECT_FALSE(s.prefs->SetHeatPrice("12345678901"));  // longer than 10 characters
    EXPECT_EQ(s.prefs->heatPrice(), "1");

    // The help file "missing.chm" is not among the help entries, so index 0 is selected and the
    // outcome keeps "english.chm".
    EXPECT_EQ(s.prefs->helpIndex(), 0);  // the missing help falls back to English
    s.prefs->ChooseLanguage(1);
    s.prefs->ChooseUnitSystem(2);
    // Unit system 4 is ignored and 2 is kept. The language at index 1 comes out as "GERMAN.LNG".
    // The 35-character company is cut to 30 characters on close.
    s.prefs->ChooseUnitSystem(4);  // no such system
    s.prefs->dealer().company = std::string(35, 'k');
    const PreferencesOutcome out = s.close();
    EXPECT_EQ(out.unitSystem, 2);
    EXPECT_EQ(out.language, "GERMAN.LNG");
    EXPECT_EQ(out.help, "english.chm");
    EXPECT_EQ(out.dealer.company.size(), 30u);
    EXPECT_DOUBLE_EQ(out.customer.dayPrice(), 0.31);
    EXPECT_DOUBLE_EQ(out.customer.nightPrice(), 0.12);
    EXPECT_EQ(out.customer.currency, "CHF");
}

// The TEWI settings: an emission factor typed (refused with a message when it is not a number above
// 0 and at most 10) or taken from a country of the program folder's table, and the GWP basis; the
// main window gets them with the customer settings.
TEST(Preferences, EmissionFactorTypedOrByCountryAndTheGwpBasis) {
    Session s;
    s.start();
    s.open();
    // No factor is set until one is typed or taken from a country, and the GWP basis index starts
    // at 0.
    EXPECT_EQ(s.prefs->emissionFactor(), "");
    EXPECT_EQ(s.prefs->gwpBasisIndex(), 0);  // AR4 unless chosen
    EXPECT_FALSE(s.prefs->SetEmissionFactor("-0.2"));
    EXPECT_FALSE(s.prefs->SetEmissionFactor("12"));
    EXPECT_FALSE(s.prefs->SetEmissionFactor("much"));
    EXPECT_EQ(s.services.messages.size(), 3u);
    // Surrounding spaces are trimmed. A typed factor clears the country choice to -1.
    EXPECT_TRUE(s.prefs->SetEmissionFactor(" 0.31 "));
    EXPECT_EQ(s.prefs->emissionFactor(), "0.31");
    EXPECT_EQ(s.prefs->emissionCountryIndex(), -1);
    const EmissionFactorTable& table = s.prefs->emissionFactors();
    std::string country;
    // The program folder's country table may be empty, so choosing a country is exercised only
    // when it has entries. Choosing the last country sets the factor to that country's value.
    if (!table.countries.empty()) {
        EXPECT_FALSE(table.source.empty());
        const int last = static_cast<int>(table.countries.size()) - 1;
        s.prefs->ChooseEmissionCountry(last);
        EXPECT_EQ(s.prefs->emissionCountryIndex(), last);
        EXPECT_DOUBLE_EQ(ParsePrice(s.prefs->emissionFactor()), table.countries.back().factor);
        country = table.countries.back().code;
    }
    s.prefs->ChooseGwpBasis(2);
    // A basis index that does not exist is ignored, so index 2 stays chosen and comes out as
    // "AR6".
    s.prefs->ChooseGwpBasis(7);  // no such basis
    EXPECT_EQ(s.prefs->gwpBasisIndex(), 2);
    const PreferencesOutcome out = s.close();
    EXPECT_EQ(out.customer.gwpBasis, "AR6");
    EXPECT_EQ(out.customer.emissionCountry, country);
    if (country.empty()) {
        EXPECT_EQ(out.customer.emissionFactor, "0.31");
    }
}
