// Tools > Polynomials from the main window: the chosen compressor's file written where the save
// dialog says (and nothing when it is cancelled), the outcome said, the models rated again at
// the main window's conditions, and no export outside the compressor modes.
#include "ui_fixture.h"

#include "core/translation.h"
#include "engine/comp.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tavrel;
using namespace tavrel::ui;
using namespace tavrel::ui::testing;

namespace {

TEST(PolynomialsMenu, WritesTheChosenCompressorsFile) {
    ScratchFolders folders;
    TestCatalogue catalogue;
    FakeServices services;
    AppSettings s = FirstRun(catalogue, FirstRunChoice::Application::Refrigeration);
    s.group = ParseFamilySet("B");
    MainController c(catalogue.store, *catalogue.pool, services, s);
    auto* comp = dynamic_cast<TComp*>(c.currentModel());
    ASSERT_NE(comp, nullptr);
    ASSERT_TRUE(c.polynomialsAvailable());
    EXPECT_TRUE(c.viewState().control("mnuISO").enabled.value_or(false));
    const double capacity = c.ratedCurrent()->GetValue(1);
    ASSERT_GT(capacity, 0.0);

    const std::string path = folders.documents.path() + "/poly.XLS";
    services.spreadsheetPath = std::nullopt;  // cancelled
    c.exportPolynomials(true);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(services.messages.empty());

    services.spreadsheetPath = path;
    c.exportPolynomials(true);
    ASSERT_TRUE(services.errors.empty()) << services.errors.front();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].rfind(Translate("strCoeffOutput") + " " + path, 0), 0u) << services.messages[0];
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // A fit that misses the ratings by more than 1 % is said in the window as in the file.
    std::string shown = Translate("strCoeffOutput") + " " + path;
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("WARNING\t", 0) == 0) shown += "\n\n" + line.substr(8);
    EXPECT_EQ(services.messages[0], shown);
    EXPECT_EQ(text.str().rfind(comp->name() + "\t", 0), 0u);
    EXPECT_NE(text.str().find("\tC0\tC1\tC2"), std::string::npos);
    // The export rated the compressor at the standard's conditions; the window's own rating of it
    // is unchanged.
    EXPECT_DOUBLE_EQ(c.ratedCurrent()->GetValue(1), capacity);

    services.spreadsheetPath = folders.documents.path() + "/no folder/poly.XLS";
    c.exportPolynomials(false);
    ASSERT_EQ(services.errors.size(), 1u);
    EXPECT_NE(services.errors[0].find("Error in writing file"), std::string::npos);

    // The dialog's workbook choice writes a workbook (a zip) whatever the name.
    services.spreadsheetChoice = SpreadsheetChoice::Workbook;
    services.spreadsheetPath = folders.documents.path() + "/poly-book.XLS";
    c.exportPolynomials(true);
    EXPECT_EQ(services.errors.size(), 1u);
    std::ifstream book(*services.spreadsheetPath, std::ios::binary);
    char magic[2] = {};
    book.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "PK");
}

TEST(PolynomialsMenu, NotForCondensingUnits) {
    ScratchFolders folders;
    TestCatalogue catalogue;
    FakeServices services;
    AppSettings s = FirstRun(catalogue, FirstRunChoice::Application::Refrigeration);
    s.productMode = 1;
    MainController c(catalogue.store, *catalogue.pool, services, s);
    EXPECT_FALSE(c.polynomialsAvailable());
    services.spreadsheetPath = folders.documents.path() + "/poly.XLS";
    c.exportPolynomials(true);
    EXPECT_FALSE(std::filesystem::exists(*services.spreadsheetPath));
    EXPECT_TRUE(services.messages.empty() && services.errors.empty());
}

}  // namespace
