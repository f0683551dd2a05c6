// The Selection List tab over the shipped catalogue: its values against the summary's, the
// clipboard against the spreadsheet file, the column layout across a restart, the rows of a
// second refrigerant, and tavrel-cli select against the tab.
#include "ui_fixture.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "core/tab_separated.h"
#include "core/units.h"
#include "ui/controllers/compare_list.h"
#include "ui/controllers/main_controller.h"
#include "ui/frame_compare.h"
#include "command_line.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tavrel::ui {
namespace {

using tavrel::testing::cliPath;
using tavrel::testing::commandOutput;

using testing::FakeServices;

// Loads the catalogue from the program folder once. The pool is only built when the store is
// usable, so a null pool marks a missing catalogue, and SetUp turns that into a skip.
struct Shipped {
    db::TdataStore store;
    std::unique_ptr<ModelPool> pool;
    Shipped() {
        store.load(programFolder(), nullptr, EngineLoadOptions());
        if (store.usable()) pool = std::make_unique<ModelPool>(store);
    }
};
// A function-local static, built on the first call and shared by every test in the file, so the
// catalogue is read only once for all of them.
Shipped& shipped() {
    static Shipped s;
    return s;
}

// Every compressor family ticked, R404A on supply 1, -10/40 °C, 10 K superheat, no subcooling.
AppSettings compressorSettings(double capacity) {
    AppSettings s;
    s.productMode = 0;
    s.refrigerant = "R404A";
    s.powerSupply = 1;
    s.autoSelect = true;
    // Ticks only compressor families (kind 'C') numbered below 256; other kinds and higher numbers
    // stay out of the group.
    for (const auto& f : shipped().store.families)
        if (f->kind == 'C' && f->number < 256) s.group.set(f->number);
    TConditions& c = s.conditions;
    c.evapTemp = -10;
    c.condTemp = 40;
    c.superheat = 10;
    c.useReturnGas = false;
    // The chained assignment zeroes both subcooling fields.
    c.subcooling = c.compSubcooling = 0;
    c.liquidAsTemp = false;
    c.evapAsPressure = c.condAsPressure = false;
    c.capacity = capacity;
    return s;
}

// Strips leading and trailing blanks but not tabs; empty or all-blank text gives an empty string.
// Example: "  12.3 " has first 2 and last 5, so substr(2, 4) gives "12.3".
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Scratch user and documents folders; the program folder stays the build's, which the command
// line reads too.
struct UserFolders {
    // Members are destroyed in reverse order, so the environment goes before the two scratch
    // folders it points at.
    tavrel::testing_support::ScratchFolder user, documents;
    tavrel::testing_support::ScopedEnvironment environment;
    UserFolders() {
        // Set in the constructor, and folders is the fixture's first member, so both variables are
        // in place before the services or any controller are built.
        environment.set("TAVREL_USER_DIR", user.path());
        environment.set("TAVREL_DOCUMENTS", documents.path());
    }
};

struct CompareListTest : ::testing::Test {
    // Declared first so the scratch folders are named in the environment before services and main
    // are constructed.
    UserFolders folders;
    FakeServices services;
    std::unique_ptr<MainController> main;

    void SetUp() override {
        // A skip in SetUp also skips the test body, which leaves main null.
        if (!shipped().pool) GTEST_SKIP() << "no catalogue in the program folder";
        main = make(compressorSettings(8.0));
        // Every test relies on at least one candidate at 8 kW.
        ASSERT_FALSE(main->candidates().empty());
    }
    // Builds a controller over the shared store and pool and fills its comparison list, so list()
    // has rows as soon as make returns.
    std::unique_ptr<MainController> make(const AppSettings& settings) {
        auto c = std::make_unique<MainController>(shipped().store, *shipped().pool, services, settings);
        c->refreshCompareList();
        return c;
    }
    // Follows main, so once a test replaces main through make() this returns the new controller's
    // list.
    const SelectionList& list() const { return main->compareList().list(); }
};

TEST_F(CompareListTest, ClipboardAndSpreadsheetValuesEqualTheSummaryAtDisplayPrecision) {
    const SelectionList& l = list();
    // One list row per candidate of the controller.
    ASSERT_EQ(l.rowCount(), static_cast<int>(main->candidates().size()));
    const auto lines = l.TableLines();
    // TableLines has two lines before the rows, so row p is line p + 2.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(l.rowCount() + 2));
    // kinds[k] is checked against columns[k], index by index.
    const std::vector<int> kinds = {1, 2, 4, 7};  // value columns 0, 1, 2 and 4 of the defaults
    // The model name, then the speed and loading the rows were rated at, then the values.
    int offset = 1;
    // offset counts the name column plus each Speed or Loading fixed column. With name, speed and
    // loading fixed, offset is 3 and the checked columns are 3, 4, 5 and 7.
    for (FixedColumn f : l.fixedColumns())
        if (f == FixedColumn::Speed || f == FixedColumn::Loading) ++offset;
    const std::vector<int> columns = {offset, offset + 1, offset + 2, offset + 4};
    int compared = 0;
    for (int p = 0; p < l.rowCount(); ++p) {
        TCModel* model = &l.RowAt(p).model();
        const auto& line = lines[static_cast<std::size_t>(p + 2)];
        // Makes the row's model current, so viewState's summary describes that model.
        main->SetModel(model);
        const MainViewState view = main->viewState();
        const TCModel* rated = main->ratedModel(model);  // the window's own rating of the model
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            // The summary's row of the kind, by the caption the model gives it.
            std::string caption, value;
            // Only the caption is used here; it finds the summary row that the list cell must
            // equal.
            rated->DescribeValue(kinds[k], kUnitsSI, caption, value, main->conditions(), 0);
            std::string summary;
            // Matches two-cell summary rows by caption; if several match, the last one wins.
            for (const auto& row : view.summary)
                if (row.size() == 2 && row[0] == caption) summary = trimmed(row[1]);
            // A failed rating (negative status) must show "-" in the list whatever the summary
            // holds.
            if (rated->status() < 0) {
                EXPECT_EQ(line[static_cast<std::size_t>(columns[k])], "-") << model->name();
            } else if (!summary.empty()) {
                EXPECT_EQ(line[static_cast<std::size_t>(columns[k])], summary) << model->name() << " kind " << kinds[k];
                ++compared;
            }
        }
    }
    // With at most four comparisons per row, more than three per row on average means nearly every
    // value was really compared rather than skipped.
    EXPECT_GT(compared, 3 * l.rowCount());

    // The spreadsheet file holds the same lines after its header.
    const std::string path = (std::filesystem::path(documentsFolder()) / "list.XLS").string();
    // The fake services answer the save dialog with this path.
    services.spreadsheetPath = path;
    ASSERT_TRUE(main->compareList().exportSpreadsheet());
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string clipboard = main->compareList().clipboardText();
    // The file must end with exactly the clipboard text. Of the header before it, only the
    // refrigerant name is checked.
    ASSERT_GE(text.str().size(), clipboard.size());
    EXPECT_EQ(text.str().substr(text.str().size() - clipboard.size()), clipboard);
    EXPECT_NE(text.str().find("R404A"), std::string::npos);

    // A file that cannot be written says so and leaves nothing.
    services.spreadsheetPath = (std::filesystem::path(documentsFolder()) / "missing" / "list.XLS").string();
    EXPECT_FALSE(main->compareList().exportSpreadsheet());
    EXPECT_EQ(services.errors.size(), 1u);
    // A failed export must leave no partial file behind.
    EXPECT_FALSE(std::filesystem::exists(*services.spreadsheetPath));

    // The dialog's workbook choice writes a workbook (a zip) whatever the name, and its sheet holds
    // the list's lines: the caption line frozen above the rows, every figure of the text a number.
    services.spreadsheetChoice = SpreadsheetChoice::Workbook;
    services.spreadsheetPath = (std::filesystem::path(documentsFolder()) / "list.XLS").string();
    ASSERT_TRUE(main->compareList().exportSpreadsheet());
    // The name still ends in .XLS, but the first two bytes must be the zip signature "PK".
    std::ifstream book(*services.spreadsheetPath, std::ios::binary);
    char magic[2] = {};
    book.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "PK");
    // The workbook is rebuilt in memory with an empty ListHeader rather than read back from the
    // file, then compared with TableLines.
    const Workbook workbook = SpreadsheetWorkbook(l, ListHeader{});
    ASSERT_EQ(workbook.sheets.size(), 1u);
    const WorkbookSheet& sheet = workbook.sheets.front();
    const auto table = l.TableLines();
    // The two header lines correspond to the two lines before the rows in TableLines.
    ASSERT_EQ(sheet.header.size(), 2u);
    EXPECT_EQ(sheet.header[0][0].text, table[0][0]);
    // Sheet row r corresponds to table line r + 2.
    ASSERT_EQ(sheet.rows.size(), table.size() - 2);
    int numbers = 0;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r)
        for (std::size_t k = 0; k < sheet.rows[r].size(); ++k) {
            const WorkbookCell& cell = sheet.rows[r][k];
            const std::string& text = table[r + 2][k];
            // Text cells are not checked; only numeric cells are compared with their text.
            if (cell.kind != WorkbookCell::Kind::Number) continue;
            const std::size_t point = text.find('.');
            EXPECT_DOUBLE_EQ(cell.number, std::stod(text)) << text;
            // decimals counts the digits after the point: "12.34" has size 5 and point 2, giving
            // 2, and "7" gives 0.
            EXPECT_EQ(cell.decimals, point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1)) << text;
            ++numbers;
        }
    // Requires more than two numeric cells per row on average.
    EXPECT_GT(numbers, 2 * l.rowCount());
    // The workbook export adds no error to the one from the failed text export.
    EXPECT_EQ(services.errors.size(), 1u);
}

TEST_F(CompareListTest, TheMarkedRowIsTheModelAndPreviousNextFollowTheSortOrder) {
    CompareListController& c = main->compareList();
    // When the list opens, its marked row is the window's current model.
    EXPECT_EQ(list().marked(), main->currentModel());
    // The third value column, after the fixed ones, is COP, so clicking its heading sorts the list
    // by COP.
    c.onHeadingClick(static_cast<int>(list().fixedColumns().size()) + 2);  // COP
    // The list is refreshed before positions are read so the marked position reflects the new
    // order.
    main->refreshCompareList();
    const int position = list().markedPosition();
    ASSERT_GE(position, 0);
    const MainViewState view = main->viewState();
    // Previous is enabled only when the marked row is not the first.
    EXPECT_EQ(*view.control("btnPrevModel").enabled, position > 0);
    // The Previous button's hint must name the sort value's caption.
    EXPECT_NE(view.control("btnPrevModel").hint.value_or("").find(ValueCaption(4, 1, 0, false, false)), std::string::npos)
        << view.control("btnPrevModel").hint.value_or("(none)") << " / " << list().SortCaption();
    // Skipped when the marked row is last, since there is no next row to browse to.
    if (position + 1 < list().rowCount()) {
        TCModel* next = &list().RowAt(position + 1).model();
        // Browsing forward follows the list's sort order, so the next model is the row below the
        // marked one.
        main->onBrowse(+1);
        EXPECT_EQ(main->currentModel(), next);
        main->refreshCompareList();
        EXPECT_EQ(list().markedPosition(), position + 1);
    }
    // A click on a row shows its model.
    TCModel* first = &list().RowAt(0).model();
    // A single click makes that row's model current.
    c.onRowClick(0);
    EXPECT_EQ(main->currentModel(), first);
}

TEST_F(CompareListTest, TheChosenColumnsSurviveARestartAndABadLayoutStartsWithTheDefaults) {
    ColumnEditorModel editor = main->compareList().columnEditor();
    // With every column removed OK is disabled, so an empty layout cannot be applied.
    editor.removeAll();
    EXPECT_FALSE(editor.okEnabled());
    // Menu entries 3 and 0, in that order.
    editor.add({3, 0});  // COP and capacity, in the editor's menu order
    ASSERT_TRUE(editor.okEnabled());
    // Moves the second entry one place up, so the saved order differs from the order of adding.
    ASSERT_TRUE(editor.move(1, -1));
    const std::vector<ListColumn> chosen = editor.result();
    ASSERT_EQ(chosen.size(), 2u);
    main->compareList().applyColumns(chosen);
    // The settings file lives in the scratch user folder.
    const std::string path = (std::filesystem::path(folders.user.path()) / "tavrel71.ini").string();
    ASSERT_TRUE(main->writeSettings(path, WindowPlacement{}));

    // Builds a fresh controller with the same settings, loads the list layout from the file as
    // after a restart, refreshes, and returns the columns the list ends up with.
    auto restarted = [&](const std::string& file) {
        IniFile ini;
        EXPECT_TRUE(ini.load(file));
        auto c = std::make_unique<MainController>(shipped().store, *shipped().pool, services, compressorSettings(8.0));
        c->compareList().LoadLayout(ini);
        c->refreshCompareList();
        return c->compareList().list().columns();
    };
    EXPECT_EQ(restarted(path), chosen);

    // The first layout gives far more columns than entries and an overlong itemKind. The second
    // gives six columns, no column entries and a one-letter itemKind. Both must fall back to the
    // defaults for product mode 0.
    for (const char* bad : {"[sellist]\r\nnumcols=999\r\nc0=1\r\nitemKind=PPPPPP\r\n", "[sellist]\r\nnumcols=6\r\nitemKind=P\r\n"}) {
        // The temporary stream is flushed and closed at the end of the statement, before restarted
        // reads the file. Binary mode keeps the CR LF as written.
        std::ofstream(path, std::ios::binary) << bad;
        EXPECT_EQ(restarted(path), DefaultListColumns(0, &shipped().store)) << bad;
    }
}

TEST_F(CompareListTest, RowsOfASecondRefrigerantLeaveTheMainModelUntilADoubleClick) {
    CompareListController& c = main->compareList();
    // With R404A as the main refrigerant, other refrigerants are offered.
    ASSERT_TRUE(c.refrigerantsOffered());
    // The first other refrigerant with compressors in the ticked families.
    const db::RefrigerantEntry* other = nullptr;
    // Takes the first refrigerant choice that is not locked and has models in the ticked families.
    for (const RefrigerantChoice& r : c.refrigerantChoices()) {
        std::vector<TCModel*> models;
        main->ListFamilyModels(r.number, models);
        if (!r.locked && !models.empty()) {
            other = shipped().store.refrigerantByNumber(r.number);
            break;
        }
    }
    ASSERT_NE(other, nullptr);
    TCModel* current = main->currentModel();
    // A copy of the current model's results, to show that rating the second refrigerant leaves the
    // window's models alone.
    const Results before = current->results();
    // The main refrigerant first, then the other one.
    c.applyRefrigerants({main->refrigerant()->number, other->number});
    main->refreshCompareList();
    ASSERT_TRUE(c.multiRefrigerant());
    // The optional is dereferenced, so the control must report an enabled state.
    EXPECT_FALSE(*main->viewState().control("btnNextModel").enabled);  // browsing is locked
    int otherPosition = -1;
    // Rows not of the main refrigerant must all be of the other one; the last such position is
    // kept for the clicks below.
    for (int p = 0; p < list().rowCount(); ++p)
        if (!list().RowAt(p).mainRefrigerant) {
            otherPosition = p;
            EXPECT_EQ(list().RowAt(p).model().refrigerantId(), other->number);
        }
    ASSERT_GE(otherPosition, 0);
    // With two refrigerants, the second fixed column shows each row's refrigerant.
    EXPECT_EQ(list().fixedColumns()[1], FixedColumn::Refrigerant);
    // The main window's models are as they were rated at its conditions.
    EXPECT_EQ(current->results(), before);

    // A single click on another refrigerant's row changes neither the model nor the refrigerant.
    c.onRowClick(otherPosition);
    EXPECT_EQ(main->currentModel(), current);
    EXPECT_EQ(main->refrigerant(), shipped().store.refrigerantByNumber(current->refrigerantId()));

    TCModel* chosen = &list().RowAt(otherPosition).model();
    // A double click switches the window to that row's refrigerant and model, which ends the
    // two-refrigerant list.
    c.onRowDoubleClick(otherPosition);
    main->refreshCompareList();
    EXPECT_EQ(main->refrigerant(), other);
    EXPECT_EQ(main->currentModel(), chosen);
    EXPECT_FALSE(c.multiRefrigerant());
    for (int p = 0; p < list().rowCount(); ++p) EXPECT_TRUE(list().RowAt(p).mainRefrigerant);
}

TEST_F(CompareListTest, WithR744AsTheMainRefrigerantNoOtherIsListed) {
    AppSettings s = compressorSettings(8.0);
    s.refrigerant = "R744";
    main = make(s);
    // The settings must resolve to a carbon dioxide refrigerant for the check below to mean
    // anything.
    ASSERT_TRUE(main->refrigerant() && main->refrigerant()->isCarbonDioxide());
    CompareListController& c = main->compareList();
    // For R744 no other refrigerant is offered, and applying a pair anyway keeps the list to the
    // main refrigerant only.
    EXPECT_FALSE(c.refrigerantsOffered());
    EXPECT_TRUE(c.refrigerantChoices().empty());
    c.applyRefrigerants({main->refrigerant()->number, shipped().store.refrigerantByName("R404A")->number});
    EXPECT_FALSE(c.multiRefrigerant());
    for (int p = 0; p < list().rowCount(); ++p) EXPECT_TRUE(list().RowAt(p).mainRefrigerant);
}

TEST_F(CompareListTest, TheFrameShowsTheRowsAndForwardsClicksOnHeadingsAndRows) {
    int actions = 0;
    TframeCompare* shown = nullptr;
    // What the main window does with an action: run it, follow the main window, show the list.
    TframeCompare frame(main->compareList(), [&](const std::function<void()>& f) {
        f();
        ++actions;
        main->refreshCompareList();
        if (shown) shown->refresh();
    });
    shown = &frame;
    frame.resize(900, 600);
    frame.show();
    // Fills the grid from the list.
    frame.refresh();
    QTableWidget* grid = frame.grid();
    // The headings and units sit in the header above the rows: every grid row is a model.
    ASSERT_EQ(grid->rowCount(), list().rowCount());
    ASSERT_EQ(grid->columnCount(), list().columnCount());
    ASSERT_TRUE(grid->horizontalHeader()->isVisible());
    const int first = static_cast<int>(list().fixedColumns().size());
    // Each header cell shows the heading and, below it, the unit; the first value column is in kW.
    EXPECT_EQ(grid->horizontalHeaderItem(first)->text().toStdString(), list().Heading(first) + "\nkW");
    // Model names are indented by one blank.
    EXPECT_EQ(grid->item(0, 0)->text().toStdString(), " " + list().RowAt(0).model().name());
    // The marked row's name is drawn in blue and bold, whole; value cells carry the status colour.
    const int marked = list().markedPosition();
    ASSERT_GE(marked, 0);
    QTableWidgetItem* name = grid->item(marked, 0);
    EXPECT_EQ(name->foreground().color(), QColor(0, 0, 255));
    // Column 0 must be at least as wide as the marked row's name in its own font, so the name is
    // not cut off.
    EXPECT_GE(grid->columnWidth(0), QFontMetrics(name->font()).horizontalAdvance(name->text()));
    const unsigned colour = list().CellColour(list().RowAt(marked));
    // Alpha is masked off; only the RGB bits are compared with CellColour.
    EXPECT_EQ(grid->item(marked, first)->background().color().rgb() & 0xFFFFFFu, colour);
    // Scrolled to the end, the headings are still shown above the rows.
    grid->scrollToBottom();
    EXPECT_TRUE(grid->horizontalHeader()->isVisible());
    // After scrolling, the header still sits just inside the grid's frame, because it is a header
    // and not a grid row.
    EXPECT_EQ(grid->horizontalHeader()->mapTo(grid, QPoint(0, 0)).y(), grid->frameWidth());

    // Emitting the signal stands in for a mouse click; each click runs through the action
    // callback.
    emit grid->horizontalHeader()->sectionClicked(first);  // sort by capacity
    EXPECT_EQ(list().SortColumn(), first);
    EXPECT_FALSE(grid->horizontalHeaderItem(first)->icon().isNull());
    emit grid->cellClicked(0, 0);  // the first row becomes the model
    EXPECT_EQ(main->currentModel(), &list().RowAt(0).model());
    // One action for the heading click and one for the cell click.
    EXPECT_EQ(actions, 2);
    // Neither action showed the error label.
    EXPECT_FALSE(frame.findChild<QLabel*>("lblError")->isVisible());
}

TEST_F(CompareListTest, TheCommandLineGivesTheTabsRowsOrderValuesAndPick) {
    struct Case {
        double capacity;
        int sortKind;  // 0: the default sort
    };
    // sortKind 4 sorts by the third value column (fixed + 2); sortKind 1 sorts by the first (fixed
    // + 0); 0 keeps the default sort.
    for (const Case& k : std::vector<Case>{{8.0, 0}, {25.0, 4}, {3.0, 1}}) {
        main = make(compressorSettings(k.capacity));
        // Sorts the tab the same way the command's --sort option asks for.
        if (k.sortKind) main->compareList().onHeadingClick(static_cast<int>(list().fixedColumns().size()) +
                                                          (k.sortKind == 4 ? 2 : 0));
        const std::string command = cliPath() + " select --mode 0 --refrigerant R404A --supply 1 --capacity " +
                                    std::to_string(k.capacity) + " --evap -10 --cond 40 --superheat 10 --subcool 0" +
                                    (k.sortKind ? " --sort " + std::to_string(k.sortKind) : std::string()) + " --json 2>&1";
        SCOPED_TRACE(command);
        // With exceptions turned off, bad output gives a discarded value instead of throwing.
        const auto doc = nlohmann::json::parse(commandOutput(command), nullptr, false);
        ASSERT_FALSE(doc.is_discarded());
        const auto& rows = doc["rows"];
        // The command gives the same rows, in the same order, as the tab.
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(list().rowCount()));
        const int first = static_cast<int>(list().fixedColumns().size());
        int marked = 0;
        for (int p = 0; p < list().rowCount(); ++p) {
            const auto& row = rows[static_cast<std::size_t>(p)];
            const TCModel& model = list().RowAt(p).model();
            ASSERT_EQ(row["model"].get<std::string>(), model.name()) << p;
            EXPECT_EQ(row["status"].get<int>(), list().RowAt(p).status);
            for (int g = first; g < list().columnCount(); ++g)
                EXPECT_EQ(row["cells"][static_cast<std::size_t>(g - first)].get<std::string>(), list().CellText(p, g)) << model.name();
            // The raw value of kind 1 must match the row's performance to within 1e-9, not just at
            // display precision.
            EXPECT_NEAR(row["results"]["1"]["value"].get<double>(), list().RowAt(p).perf->GetValue(1), 1e-9);
            if (row.contains("marked")) {
                ++marked;
                EXPECT_EQ(&model, main->currentModel());
            }
        }
        // Exactly one row is marked, and it is the window's current model.
        EXPECT_EQ(marked, 1);
    }
}

}  // namespace
}  // namespace tavrel::ui
