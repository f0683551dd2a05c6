// The circuit components dialog without a display: the proposal it opens with, another choice
// from the range dialog, the notice and the jump to the valve page, the spreadsheet output, and
// the same proposal as `tavrel-cli components`; the range dialog's rows and choice.
#include "shipped_catalogue.h"
#include "ui_fixture.h"

#include "engine/comp.h"

#include "core/translation.h"
#include "core/units.h"
#include "core/workbook.h"
#include "reports/tab_separated_writer.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "ui/controllers/components_window.h"
#include "ui/controllers/verd_choice.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tavrel;
using namespace tavrel::ui;

namespace {

// The shared shipped catalogue, loaded on first use.
tavrel::testing::ShippedCatalogue& shipped() { return tavrel::testing::shippedCatalogue(); }

// Records each call. For the range dialog, nullopt stands for Cancel and a null valve for "None".
class FakeComponentsServices : public ComponentsServices {
public:
    std::vector<std::string> messages, errors, notices;
    std::vector<VerdChoiceInputs> choices;
    std::optional<const Tvalve*> chooseAnswer;  // what the range dialog returns
    // One answer is taken per notice; when the queue is empty, the answer is OK without "do not
    // show again".
    std::deque<std::pair<bool, bool>> noticeAnswers;  // OK, "do not show again"
    std::optional<std::string> path;
    int closed = 0;
    void showMessage(const std::string& t) override { messages.push_back(t); }
    void showError(const std::string& t) override { errors.push_back(t); }
    std::optional<const Tvalve*> chooseComponent(const VerdChoiceInputs& in) override {
        choices.push_back(in);
        return chooseAnswer;
    }
    bool confirmNotice(const std::string& t, bool& dontShowAgain) override {
        notices.push_back(t);
        // Both cases yield a pair of bools that is unpacked into ok and dont.
        auto [ok, dont] = noticeAnswers.empty() ? std::pair{true, false} : noticeAnswers.front();
        if (!noticeAnswers.empty()) noticeAnswers.pop_front();
        dontShowAgain = dont;
        return ok;
    }
    // A null path stands for a cancelled save dialog.
    std::optional<std::string> saveSpreadsheetPath(const std::string&) override { return path; }
    SpreadsheetChoice choice = SpreadsheetChoice::Text;  // the filter chosen with `path`
    // Pairs the path with the filter chosen in the dialog; cancelled when there is no path.
    std::optional<std::pair<std::string, SpreadsheetChoice>> saveWorkbookOrTextPath(const std::string&) override {
        if (!path) return std::nullopt;
        return std::make_pair(*path, choice);
    }
    void closeDialog() override { ++closed; }
};

// Records valve page requests instead of switching pages.
class RecordingWindow : public TfrmUpdate {
public:
    std::vector<std::pair<char, double>> opened;
    void OpenValveKind(char kind, double capacity) override { opened.emplace_back(kind, capacity); }
};

// A fixed-speed R404A compressor of the first supply whose capacity at the conditions is about
// `near` kW.
TComp* compressorNear(double near, const TConditions& c) {
    // Keeps the model whose capacity is closest to near: with near 12, a 13 kW model (off by 1)
    // beats a 10 kW one (off by 2).
    TComp* best = nullptr;
    for (const auto& m : shipped().models->compressors()) {
        if (m->refrigerantId() != 1 || !m->supply() || m->supply()->code != 1 || m->CapacityControlKind() != 0) continue;
        if (m->Calculate(c, 0) < 0) continue;
        if (!best || std::fabs(m->GetValue(1) - near) < std::fabs(best->GetValue(1) - near)) best = m.get();
    }
    // Rates the chosen model once more at c so that its results are those of these conditions.
    best->Calculate(c, 0);
    return best;
}

// The refrigerant of the first compressor with that number; null when no compressor uses it.
Trefrigerant* refrigerantNumber(int number) {
    for (const auto& m : shipped().models->compressors())
        if (m->refrigerantId() == number) return m->refrigerant();
    return nullptr;
}

// -10/45 °C, 20 °C return gas and no subcooling, completed for the given refrigerant.
TConditions conditions(Trefrigerant* r) {
    TConditions c;
    c.evapTemp = -10.0;
    c.condTemp = 45.0;
    c.useReturnGas = true;
    c.returnGasTemp = 20.0;
    c.subcooling = 0.0;
    Complete(c, r);
    return c;
}

class ComponentsWindowTest : public ::testing::Test {
protected:
    tavrel::ui::testing::ScratchFolders folders;
    FakeComponentsServices services;
    RecordingWindow window;
    reports::SpreadsheetComponentsOutput spreadsheet;
    // Handed to the controller by pointer; set when "do not show again" is ticked, and shared by
    // every controller built from open().
    bool noticeOff = false;

    // The shipped catalogue is read from the program folder before the scratch folders take
    // its place in the environment.
    static void SetUpTestSuite() { shipped(); }
    void SetUp() override { ASSERT_TRUE(shipped().problem.empty()) << shipped().problem; }

    // SI units, every shipped valve, the recording window and the scratch documents folder.
    ComponentsOpenInputs open(TCModel* model, const TConditions& c, int mode = 0) {
        ComponentsOpenInputs in;
        in.model = model;
        in.conditions = c;
        in.productMode = mode;
        in.unitSystem = kUnitsSI;
        for (const auto& v : shipped().products->valves()) in.valves.push_back(v.get());
        in.mainWindow = &window;
        in.noticeOff = &noticeOff;
        in.userName = "A. Engineer";
        in.outputFolder = folders.documents.path();
        return in;
    }
};

TEST_F(ComponentsWindowTest, OpensWithTheProposalOfTheEngine) {
    const TConditions c = conditions(refrigerantNumber(1));
    TComp* comp = compressorNear(12.0, c);
    ComponentsController ctl(services, open(comp, c), {&spreadsheet});
    std::vector<const Tvalve*> valves;
    for (const auto& v : shipped().products->valves()) valves.push_back(v.get());
    // The engine's proposal, computed independently, is what the labels are checked against.
    const ComponentProposal p = ProposeComponents(*comp, c, 0, valves);
    const ComponentsViewState v = ctl.viewState();
    EXPECT_EQ(v.heading, Translate("strCompressor") + " " + comp->name());
    EXPECT_EQ(v.model, comp->name());
    EXPECT_EQ(v.caption, "Circuit Components");
    int named = 0;
    for (int i = 0; i < kCircuitPositionCount; ++i) {
        const auto& want = p.chosen[static_cast<std::size_t>(i)];
        // Each label is the proposed valve's name, or empty when the position has no proposal.
        EXPECT_EQ(v.labels[static_cast<std::size_t>(i)], want ? want->valve->name() : "") << i;
        named += !v.labels[static_cast<std::size_t>(i)].empty();
    }
    // At least six positions get a valve.
    EXPECT_GE(named, 6);
    // Here only the spreadsheet output is offered.
    EXPECT_FALSE(v.printOffered);
    EXPECT_FALSE(v.pdfOffered);
    EXPECT_TRUE(v.spreadsheetOffered);
    // Clearing empties every position.
    ctl.onClear();
    for (const auto& label : ctl.viewState().labels) EXPECT_EQ(label, "");
}

TEST_F(ComponentsWindowTest, AnotherChoiceFromTheRangeDialog) {
    const TConditions c = conditions(refrigerantNumber(1));
    TComp* comp = compressorNear(12.0, c);
    ComponentsController ctl(services, open(comp, c), {&spreadsheet});
    // The expansion position has a proposal to start from.
    ASSERT_TRUE(ctl.chosen(3).has_value());
    const Tvalve* proposed = ctl.chosen(3)->valve;

    // The range dialog gets the expansion position's candidates (thermostatic and electronic),
    // the current choice, the target and the kind of the first candidate.
    services.chooseAnswer = std::nullopt;  // cancelled: nothing changes
    ctl.onChoose(3);
    ASSERT_EQ(services.choices.size(), 1u);
    const VerdChoiceInputs& in = services.choices.front();
    EXPECT_EQ(in.current, proposed);
    EXPECT_DOUBLE_EQ(in.target, ctl.circuit().target);
    // The expansion position's valve kind is 3.
    EXPECT_EQ(in.valveKind, 3);
    EXPECT_EQ(ctl.chosen(3)->valve, proposed);

    // The last candidate, to choose something other than the proposal.
    const Tvalve* other = in.candidates.back().valve;
    services.chooseAnswer = other;
    ctl.onChoose(3);
    ASSERT_TRUE(ctl.chosen(3).has_value());
    EXPECT_EQ(ctl.chosen(3)->valve, other);
    EXPECT_EQ(ctl.viewState().labels[3], other->name());
    // A null valve inside the optional means "None" and empties the position; nullopt leaves it
    // unchanged.
    services.chooseAnswer = static_cast<const Tvalve*>(nullptr);  // "None"
    ctl.onChoose(3);
    EXPECT_FALSE(ctl.chosen(3).has_value());

    // Solenoid position: kind 4 and the 0.15 bar of the position.
    ctl.onChoose(2);
    EXPECT_EQ(services.choices.back().valveKind, 4);
    // Compared as floats so that rounding of the stored differential does not matter.
    EXPECT_FLOAT_EQ(static_cast<float>(services.choices.back().requiredDifferential), 0.15f);
}

TEST_F(ComponentsWindowTest, NoCandidatesShowNoModelsAvailable) {
    // A refrigerant without valves in the range.
    TCModel* model = nullptr;
    for (const auto& m : shipped().models->compressors()) {
        bool any = false;
        for (const auto& v : shipped().products->valves()) any = any || v->refrigerantId() == m->refrigerantId();
        if (!any && m->refrigerant() && m->refrigerant()->bound()) model = m.get();
    }
    ASSERT_NE(model, nullptr);
    TConditions c = conditions(model->refrigerant());
    ComponentsController ctl(services, open(model, c), {&spreadsheet});
    for (const auto& label : ctl.viewState().labels) EXPECT_EQ(label, "");
    // With no candidates the range dialog is not opened; a message is shown instead.
    ctl.onChoose(0);
    EXPECT_TRUE(services.choices.empty());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages.front(), "No models available");
}

TEST_F(ComponentsWindowTest, LeftClickShowsTheNoticeThenOpensTheValvePage) {
    const TConditions c = conditions(refrigerantNumber(1));
    TComp* comp = compressorNear(12.0, c);
    {
        ComponentsController ctl(services, open(comp, c), {&spreadsheet});
        // Cancel: no page opens and the dialog stays open.
        services.noticeAnswers = {{false, false}};  // Cancel
        ctl.onOpenValvePage(2);
        EXPECT_EQ(services.notices.size(), 1u);
        EXPECT_TRUE(window.opened.empty());
        EXPECT_EQ(services.closed, 0);
        // OK with "do not show again": the solenoid page 'S' opens at the circuit target, the
        // dialog closes, and noticeOff is set.
        services.noticeAnswers = {{true, true}};  // OK, not again
        ctl.onOpenValvePage(2);
        ASSERT_EQ(window.opened.size(), 1u);
        EXPECT_EQ(window.opened[0].first, 'S');
        EXPECT_DOUBLE_EQ(window.opened[0].second, ctl.circuit().target);
        EXPECT_EQ(services.closed, 1);
        EXPECT_TRUE(noticeOff);
    }
    // The next opening goes straight to the valve page.
    ComponentsController again(services, open(comp, c), {&spreadsheet});
    again.onOpenValvePage(3);
    // The count stays at two, the cancelled and the accepted notice, so no notice was shown this
    // time.
    EXPECT_EQ(services.notices.size(), 2u);
    ASSERT_EQ(window.opened.size(), 2u);
    EXPECT_EQ(window.opened[1].first, 'T');
}

TEST_F(ComponentsWindowTest, SpreadsheetHasTheConditionsTheModelAndEveryChosenComponent) {
    const TConditions c = conditions(refrigerantNumber(1));
    TComp* comp = compressorNear(25.0, c);
    ComponentsController ctl(services, open(comp, c), {&spreadsheet});
    // The default filter here is text.
    services.path = folders.documents.path() + "/circuit.XLS";
    ctl.onSpreadsheet();
    ASSERT_TRUE(services.errors.empty()) << services.errors.front();
    std::ifstream in(*services.path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    std::vector<std::vector<std::string>> lines;
    std::size_t at = 0;
    // Splits the text at each CR LF and each line at its tabs; a final line without CR LF fails
    // the test.
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
        // Starts with one empty cell, so an empty line gives one empty cell.
        std::vector<std::string> cells(1);
        for (char ch : text.substr(at, end - at)) {
            if (ch == '\t')
                cells.emplace_back();
            else
                cells.back() += ch;
        }
        lines.push_back(cells);
        // Steps past the two characters of CR LF.
        at = end + 2;
    }
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0][0], "A. Engineer");
    // The title line holds the user name and today's date in long form.
    EXPECT_EQ(lines[0][1], reports::LongDateToday());
    EXPECT_EQ(lines[1][0], Translate("strCompressor") + " " + comp->name());
    bool evap = false;
    for (const auto& l : lines)
        if (l.size() == 2 && l[0] == Translate("strEvapTemp")) evap = l[1] == "-10.0°C";
    EXPECT_TRUE(evap);
    // One line per chosen component, in position order, with its capacity at display precision.
    std::vector<std::vector<std::string>> components;
    for (const auto& l : lines)
        if (l.size() == 6 && l[0] != Translate("strComponent")) components.push_back(l);
    std::size_t k = 0;
    for (int i = 0; i < kCircuitPositionCount; ++i) {
        const auto& chosen = ctl.chosen(i);
        if (!chosen) continue;
        ASSERT_LT(k, components.size());
        EXPECT_EQ(components[k][1], chosen->valve->name());
        // Capacity is formatted as kind 1 and pressure drop as kind 15, in SI.
        EXPECT_EQ(components[k][3], FormatValue(1, kUnitsSI, chosen->capacity()));
        EXPECT_EQ(components[k][4], FormatValue(15, kUnitsSI, chosen->drop()));
        ++k;
    }
    EXPECT_EQ(k, components.size());

    // A folder that cannot be written: an error, no file.
    services.path = folders.documents.path() + "/missing/circuit.XLS";
    ctl.onSpreadsheet();
    EXPECT_EQ(services.errors.size(), 1u);
}

// The dialog's workbook filter: a workbook (a zip, whatever the name) whose header block holds
// the title, heading and conditions and whose rows hold every chosen component with its capacity
// and pressure drop as numbers equal to the text's figures; a folder that cannot be written gives
// the writer's reason naming the file, and no file.
TEST_F(ComponentsWindowTest, TheWorkbookChoiceWritesTheSheetAsAWorkbook) {
    const TConditions c = conditions(refrigerantNumber(1));
    TComp* comp = compressorNear(25.0, c);
    ComponentsController ctl(services, open(comp, c), {&spreadsheet});
    // The workbook filter, with the text file's name.
    services.choice = SpreadsheetChoice::Workbook;
    services.path = folders.documents.path() + "/circuit.XLS";
    ctl.onSpreadsheet();
    ASSERT_TRUE(services.errors.empty()) << services.errors.front();
    std::ifstream in(*services.path, std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "PK");
    // A copy to look at when TAVREL_SCREENS names a folder.
    if (const char* keep = std::getenv("TAVREL_SCREENS"))
        std::filesystem::copy_file(*services.path, std::string(keep) + "/components.xlsx", std::filesystem::copy_options::overwrite_existing);

    // Rebuilds the workbook in memory from the controller's sheet instead of unpacking the file.
    const reports::ComponentsSheet sheet = ctl.sheet();
    const Workbook book = reports::ComponentsWorkbook(sheet);
    ASSERT_EQ(book.sheets.size(), 1u);
    const WorkbookSheet& s = book.sheets[0];
    ASSERT_FALSE(s.block.empty());
    EXPECT_EQ(s.block[0][0].text, "A. Engineer");
    ASSERT_FALSE(s.header.empty());
    EXPECT_EQ(s.header[0][0].text, Translate("strComponent"));
    // The evaporating temperature: the number with its unit beside it.
    bool evap = false;
    for (const WorkbookRow& row : s.block)
        if (row.size() >= 2 && row[0].text == Translate("strEvapTemp"))
            evap = row[1].kind == WorkbookCell::Kind::Number && row[1].number == -10.0 && row[1].decimals == 1;
    EXPECT_TRUE(evap);
    std::size_t k = 0;
    for (int i = 0; i < kCircuitPositionCount; ++i) {
        const auto& chosen = ctl.chosen(i);
        if (!chosen) continue;
        ASSERT_LT(k, s.rows.size());
        const WorkbookRow& row = s.rows[k];
        ASSERT_GE(row.size(), 6u);
        EXPECT_EQ(row[1].text, chosen->valve->name());
        const std::pair<std::size_t, std::string> figures[] = {{3, FormatValue(1, kUnitsSI, chosen->capacity())},
                                                               {4, FormatValue(15, kUnitsSI, chosen->drop())}};
        for (const auto& [column, text] : figures) {
            EXPECT_EQ(row[column].kind, WorkbookCell::Kind::Number) << text;
            // Each numeric cell equals the figure its text would show.
            EXPECT_DOUBLE_EQ(row[column].number, std::stod(text)) << text;
        }
        ++k;
    }
    EXPECT_GT(k, 0u);
    EXPECT_EQ(k, s.rows.size());

    // The error must name the file the workbook writer could not create.
    services.path = folders.documents.path() + "/missing/circuit.xlsx";
    ctl.onSpreadsheet();
    ASSERT_EQ(services.errors.size(), 1u);
    EXPECT_NE(services.errors[0].find(*services.path), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(*services.path));
}

TEST_F(ComponentsWindowTest, HeatPumpShowsItsCompressor) {
    const auto hps = shipped().heatPumpsOf('W');
    ASSERT_FALSE(hps.empty());
    THeatPump* hp = hps.front();
    TConditions c;
    // Only the source and water temperatures are set; Complete fills the rest for the heat pump's
    // refrigerant.
    c.hpSourceInTemp = 0.0f;
    c.hpWaterOutTemp = 35.0f;
    ASSERT_NE(hp->compressor(), nullptr);
    Complete(c, hp->compressor()->refrigerant());
    // Opened in product mode 7 with the heat pump as the model.
    ComponentsController ctl(services, open(hp, c, 7), {&spreadsheet});
    int named = 0;
    for (const auto& label : ctl.viewState().labels) named += !label.empty();
    EXPECT_GE(named, 5);
    EXPECT_EQ(ctl.viewState().heading, Translate("strCompressor") + " " + hp->compressorName());
    EXPECT_EQ(ctl.viewState().model, hp->compressorName());
    EXPECT_GT(ctl.circuit().target, 0.0);
    // The components are sized at the heat pump's own evaporating temperature.
    EXPECT_NEAR(ctl.circuit().conditions.evapTemp, hp->EvaporatingFromSource(0.0), 1e-9);
}

// The controller and `tavrel-cli components` propose the same valves for the same model and
// conditions.
TEST_F(ComponentsWindowTest, ProposesWhatTheCommandLineProposes) {
    ASSERT_FALSE(shipped().folder.empty());
    const std::string data = shipped().folder;
    // The command-line program is found two folders above the data folder, in bin.
    const std::string cli = data + "/../../bin/tavrel-cli";
    const TConditions c = conditions(refrigerantNumber(1));
    for (double near : {3.0, 12.0, 40.0}) {
        TComp* comp = compressorNear(near, c);
        ComponentsController ctl(services, open(comp, c), {&spreadsheet});
        // Paths and the model name are quoted in single quotes for the shell, and TAVREL_DATA
        // points the command at the same catalogue.
        const std::string command = "TAVREL_DATA='" + data + "' '" + cli + "' components --model '" + comp->name() +
                                    "' --refrigerant R404A --supply 1 --evap -10 --cond 45 --return-gas 20 --subcool 0 --json";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        // Zero from pclose means the command exited with status 0.
        ASSERT_EQ(pclose(pipe), 0) << command << "\n" << out;
        // Throws on output that is not JSON, which fails the test.
        const nlohmann::json doc = nlohmann::json::parse(out);
        EXPECT_DOUBLE_EQ(doc["capacity"].get<double>(), ctl.circuit().target);
        // The command reports eight positions; the loop below uses kCircuitPositionCount.
        ASSERT_EQ(doc["positions"].size(), 8u);
        for (int i = 0; i < kCircuitPositionCount; ++i) {
            const auto& pos = doc["positions"][static_cast<std::size_t>(i)];
            // Each position carries its letter from the circuit position table.
            EXPECT_EQ(pos["letter"], std::string(1, CircuitPositions()[static_cast<std::size_t>(i)].letter));
            const auto& chosen = ctl.chosen(i);
            if (chosen) {
                EXPECT_EQ(pos["model"], chosen->valve->name()) << comp->name() << " " << i;
            } else {
                EXPECT_TRUE(pos["model"].is_null()) << comp->name() << " " << i;
            }
        }
    }
}

// ---- the range dialog ------------------------------------------------------------------------

class VerdChoiceTest : public ::testing::Test {
protected:
    // Expansion ('T') candidates from the refrigerant 1 valves at the fixed conditions and the
    // target, with valve kind 3.
    VerdChoiceInputs expansion(double target) {
        const TConditions c = conditions(refrigerantNumber(1));
        std::vector<const Tvalve*> valves;
        for (const auto& v : shipped().products->valves()) valves.push_back(v.get());
        VerdChoiceInputs in;
        in.letter = 'T';
        in.candidates = PositionCandidates('T', ValvesOfRefrigerant(valves, 1), c, target);
        in.target = target;
        in.valveKind = 3;
        return in;
    }
};

TEST_F(VerdChoiceTest, RowsHeadingAndFirstChoice) {
    VerdChoiceInputs in = expansion(10.0);
    VerdChoiceController ctl(in);
    // The required capacity is shown with two decimals.
    EXPECT_EQ(ctl.heading(), "Required Capacity 10.00 kW");
    ASSERT_EQ(ctl.families().size(), 2u);  // thermostatic and electronic
    const auto& rows = ctl.rows();
    // A caption row, a "None" row, then one row per candidate.
    ASSERT_EQ(rows.size(), in.candidates.size() + 2);
    EXPECT_EQ(rows[0].cells[0], "Model");
    EXPECT_EQ(rows[0].cells[1], "Orifice");
    EXPECT_EQ(rows[1].cells[0], "None");
    // Without a current choice: the first that works and is larger than the target.
    const auto first = FirstServing('T', in.candidates, 10.0, 0.15);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(ctl.chosen(), first->valve);
    // The current choice is shown first when listed.
    in.current = in.candidates.front().valve;
    VerdChoiceController withCurrent(in);
    EXPECT_EQ(withCurrent.chosen(), in.current);
    EXPECT_EQ(withCurrent.selectedRow(), 2);
    // Row 1 is "None", so choosing it clears the choice.
    withCurrent.selectRow(1);
    EXPECT_EQ(withCurrent.chosen(), nullptr);
}

TEST_F(VerdChoiceTest, UntickingTheFamilyOfTheChoiceSelectsTheFirstSuitableOfTheOthers) {
    VerdChoiceInputs in = expansion(10.0);
    const auto first = FirstServing('T', in.candidates, 10.0, 0.15);
    ASSERT_TRUE(first.has_value());
    in.current = first->valve;
    VerdChoiceController ctl(in);
    const std::string family = first->valve->family()->name;
    int index = -1;
    for (std::size_t i = 0; i < ctl.families().size(); ++i)
        if (ctl.families()[i] == family) index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    // Unticking the family of the current choice removes its rows and selects the first serving
    // valve of the remaining families.
    ctl.onFamilyTicked(index, false);
    ASSERT_NE(ctl.chosen(), nullptr);
    EXPECT_NE(ctl.chosen()->family()->name, family);
    std::vector<ComponentCandidate> others;
    for (const auto& k : in.candidates)
        if (k.valve->family()->name != family) others.push_back(k);
    EXPECT_EQ(ctl.chosen(), FirstServing('T', others, 10.0, 0.15)->valve);
    // From row 2 on, no row belongs to the unticked family.
    for (std::size_t r = 2; r < ctl.rows().size(); ++r) EXPECT_NE(ctl.rows()[r].valve->family()->name, family);
    // Ticking it again keeps the valve selected now.
    const Tvalve* kept = ctl.chosen();
    // Ticking the family again brings its rows back but keeps the valve chosen meanwhile.
    ctl.onFamilyTicked(index, true);
    EXPECT_EQ(ctl.chosen(), kept);
}

}  // namespace

namespace {

// The spreadsheet writer: cells joined by tabs, CR LF line ends, tabs and line breaks inside a
// cell made blanks; the title's date.
TEST(TabSeparatedWriter, LinesAndDates) {
    reports::TabSeparatedWriter w;
    w.line({"a", "b\tc", "d\r\ne"});
    w.blank();
    w.line({});
    // A tab inside a cell becomes one blank and CR LF becomes two. blank() and an empty line each
    // give a bare CR LF.
    EXPECT_EQ(w.text(), "a\tb c\td  e\r\n\r\n\r\n");
    EXPECT_EQ(reports::LongDate(2026, 12, 13), "13 December 2026");
    EXPECT_EQ(reports::LongDate(2027, 1, 1), "1 January 2027");
}

}  // namespace
