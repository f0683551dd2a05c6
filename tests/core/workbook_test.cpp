// The workbook writer: a complete .xlsx under the target's name or, on any failure, the system's
// reason, the old file as it was and no stray file. The cells themselves are read back by
// openpyxl in the command-line tests.
#include "core/workbook.h"

#include "core/atomic_file.h"
#include "core/scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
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
