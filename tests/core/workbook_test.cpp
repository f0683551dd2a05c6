// The workbook writer: a complete .xlsx under the target's name or, on any failure, the system's
// reason, the old file as it was and no stray file. The cells themselves are read back by
// openpyxl in the command-line tests.
#include "core/workbook.h"

#include "core/atomic_file.h"
#include "core/scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>

namespace tavrel {
namespace {

using testing_support::ScratchFolder;

std::set<std::string> entriesOf(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

Workbook SmallBook() {
    Workbook book;
    book.title = "Performance Tables QX001";
    book.author = "Vostrand";
    WorkbookSheet sheet;
    sheet.name = "Capacity";
    sheet.block = {{WorkbookCell::Text("Tavrel")}, {WorkbookCell::Text("Model"), WorkbookCell::Text("QX001")}};
    sheet.header = {{WorkbookCell::Text("Evap \\ Cond"), WorkbookCell::Number(40, 1)},
                    {WorkbookCell::Text("°C"), WorkbookCell::Text("kW")}};
    sheet.rows = {{WorkbookCell::Number(-10, 1), WorkbookCell::Number(6.39, 2, true)},
                  {WorkbookCell::Number(-5, 1), WorkbookCell::Empty()}};
    book.sheets = {sheet, sheet};  // a second sheet of the same name gets a name of its own
    return book;
}

// The end-of-central-directory record of a whole zip file closes it.
bool IsWholeZip(const std::string& bytes) {
    return bytes.size() > 22 && bytes.compare(0, 2, "PK") == 0 && bytes.compare(bytes.size() - 22, 4, "PK\x05\x06") == 0;
}

TEST(Workbook, AppearsWholeUnderItsNameAndLeavesNothingElse) {
    ScratchFolder folder;
    const std::string path = folder.write("tables.xlsx", "old");
    std::string error;
    ASSERT_TRUE(WriteWorkbook(SmallBook(), path, &error)) << error;
    EXPECT_TRUE(IsWholeZip(ScratchFolder::read(path)));
    EXPECT_EQ(entriesOf(folder.path()), std::set<std::string>{"tables.xlsx"});
}

TEST(Workbook, EveryFailedStepKeepsTheOldFileAndNamesTheReason) {
    struct Case {
        WriteStep step;
        int errnoValue;
    };
    const Case cases[] = {{WriteStep::Open, EACCES}, {WriteStep::Open, ENOSPC}, {WriteStep::Sync, EIO},
                          {WriteStep::Close, EDQUOT}, {WriteStep::Rename, EXDEV}};
    ScratchFolder folder;
    const std::string path = folder.write("tables.xlsx", "old");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.errnoValue));
        injectWriteFault(c.step, c.errnoValue);
        std::string error;
        EXPECT_FALSE(WriteWorkbook(SmallBook(), path, &error));
        EXPECT_EQ(error, "cannot write " + path + ": " + std::strerror(c.errnoValue));
        EXPECT_EQ(ScratchFolder::read(path), "old");
        EXPECT_EQ(entriesOf(folder.path()), std::set<std::string>{"tables.xlsx"});
    }
    clearWriteFault();
}

TEST(Workbook, AMissingFolderIsNamedAndNotMade) {
    ScratchFolder folder;
    const std::string path = folder.file("none/tables.xlsx");
    std::string error;
    EXPECT_FALSE(WriteWorkbook(SmallBook(), path, &error));
    EXPECT_EQ(error, "cannot write " + path + ": " + std::strerror(ENOENT));
    EXPECT_TRUE(entriesOf(folder.path()).empty());
}

TEST(Workbook, SheetNamesAreShortenedAndCleared) {
    const struct {
        const char* wanted;
        const char* name;
    } cases[] = {
        {"Capacity", "Capacity"},
        {"Mass Flow [kg/s]", "Mass Flow  kg s "},
        {"a:b*c?d\\e", "a b c d e"},
        {"'Quoted'", " Quoted "},
        {"", "Sheet"},
        {"Evaporator Capacity at the Rated Point", "Evaporator Capacity at the Rate"},
        // 31 characters, not bytes: the accented letters stay whole.
        {"Débit massique du réfrigérant côté aspiration", "Débit massique du réfrigérant c"},
    };
    for (const auto& c : cases) EXPECT_EQ(WorkbookSheetName(c.wanted), c.name) << c.wanted;
}

}  // namespace
}  // namespace tavrel

namespace tavrel {
namespace {

// Figures as exports write them become numbers with the decimals shown; anything else is not a figure.
TEST(WorkbookFigureTest, ReadsTheFiguresExportsWrite) {
    struct Case {
        const char* text;
        bool figure;
        double value;
        int decimals;
        bool noted, scientific;
    };
    const Case cases[] = {
        {"6.15", true, 6.15, 2, false, false},
        {"-10", true, -10.0, 0, false, false},
        {"-0.0", true, 0.0, 1, false, false},
        {"\xC2\xB0" "3.21", true, 3.21, 2, true, false},
        {" 1.25000000000000E+0001", true, 12.5, 14, false, true},
        {"-2.90000000000000E+0001", true, -29.0, 14, false, true},
        {"2.3948389e-05", true, 2.3948389e-05, 7, false, true},
        {"+4.5", true, 4.5, 1, false, false},
        {"QR021A-405", false, 0, 0, false, false},
        {"-10.0\xC2\xB0" "C", false, 0, 0, false, false},
        {"7.14 / 45810", false, 0, 0, false, false},
        {"1.", false, 0, 0, false, false},
        {" 12", false, 0, 0, false, false},
        {"", false, 0, 0, false, false},
        {"--", false, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        const WorkbookCell cell = WorkbookFigure(c.text);
        ASSERT_EQ(cell.kind == WorkbookCell::Kind::Number, c.figure) << c.text;
        if (!c.figure) continue;
        EXPECT_DOUBLE_EQ(cell.number, c.value) << c.text;
        if (c.value == 0.0) {
            EXPECT_FALSE(std::signbit(cell.number)) << c.text << " (no negative zero)";
        }
        EXPECT_EQ(cell.decimals, c.decimals) << c.text;
        EXPECT_EQ(cell.noted, c.noted) << c.text;
        EXPECT_EQ(cell.scientific, c.scientific) << c.text;
    }
}

// An export's lines: the block above the table (a value with its unit split into the number and
// the unit, a date left as text), the caption and unit lines as the header, the rows of figures.
TEST(WorkbookFigureTest, AnExportsLinesMakeASheet) {
    const std::string text =
        "\r\nTavrel\tVersion 7.14\t\t\t13 December 2026\r\n\r\nSuction superheat\t5.0K\r\n\r\n"
        "Model\tCapacity\tCOP\r\n\tkW\t\r\nQX001\t6.15\t3.2\r\nQX002\t-\t\xC2\xB0" "2.75\r\n\r\n";
    const auto lines = TabLinesOfText(text);
    ASSERT_EQ(TableCaptionLine(lines, 1), 5u);
    const WorkbookSheet sheet = WorkbookSheetOfLines("List", lines, 5, 1);
    ASSERT_EQ(sheet.block.size(), 3u);  // the title, a blank line, the superheat
    EXPECT_EQ(sheet.block[0][4].kind, WorkbookCell::Kind::Text);
    ASSERT_EQ(sheet.block[2].size(), 3u);
    EXPECT_EQ(sheet.block[2][1].kind, WorkbookCell::Kind::Number);
    EXPECT_DOUBLE_EQ(sheet.block[2][1].number, 5.0);
    EXPECT_EQ(sheet.block[2][2].text, "K");
    ASSERT_EQ(sheet.header.size(), 2u);
    EXPECT_EQ(sheet.header[1][1].text, "kW");
    ASSERT_EQ(sheet.rows.size(), 2u);
    EXPECT_EQ(sheet.rows[0][1].kind, WorkbookCell::Kind::Number);
    EXPECT_EQ(sheet.rows[0][1].decimals, 2);
    EXPECT_EQ(sheet.rows[1][1].text, "-");
    EXPECT_TRUE(sheet.rows[1][2].noted);
    // The text without a table: every line in the block.
    EXPECT_EQ(TableCaptionLine(TabLinesOfText("a\tb\tc\r\nd\r\n")), 2u);
}

}  // namespace
}  // namespace tavrel
