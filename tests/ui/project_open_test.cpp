// Opening damaged project files without a display: a file that is no project is refused and the
// work kept (and never overwritten by the next save); a project with unreadable values opens
// with their defaults and a message naming them; an unknown refrigerant keeps the current one.
#include "ui_fixture.h"

#include "core/ini_file.h"
#include "core/translation.h"

using namespace tavrel;
using namespace tavrel::ui;
using namespace tavrel::ui::testing;
using App = FirstRunChoice::Application;
using tavrel::testing_support::ScratchFolder;

namespace {

// The services object is shared by every controller a test builds, so the noise test clears the
// errors in each pass.
class ProjectOpenTest : public ::testing::Test {
protected:
    ScratchFolders folders;
    TestCatalogue catalogue;
    FakeServices services;

    std::unique_ptr<MainController> refrigeration() {
        AppSettings s = FirstRun(catalogue, App::Refrigeration);
        s.group = ParseFamilySet("B");
        return std::make_unique<MainController>(catalogue.store, *catalogue.pool, services, s);
    }
};

}  // namespace

TEST_F(ProjectOpenTest, AFileThatIsNoProjectIsRefusedAndTheWorkKept) {
    // 4096 deterministic bytes from the formula (i·7919 + 13) mod 251, an empty file, and a file
    // with only a [Window] section must all be refused as not being a project.
    std::string noise(4096, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919u + 13u) % 251u);
    const std::string files[] = {noise, "", "[Window]\r\nleft=3\r\n"};
    int n = 0;
    for (const std::string& bytes : files) {
        auto c = refrigeration();
        // Moving the evaporating temperature off its default of -10 shows that a refusal keeps the
        // user's conditions instead of resetting them.
        c->onEdit("edEvap", -14.0);
        const TConditions before = c->conditions();
        const FamilySet families = c->familySet(kGroupCompressor);
        const std::string model = c->currentModel()->name();
        const std::string path = folders.user.write("foreign" + std::to_string(++n) + ".sel", bytes);
        services.errors.clear();
        services.openPath = path;
        c->openProject();

        ASSERT_EQ(services.errors.size(), 1u) << n;
        EXPECT_EQ(services.errors[0].rfind(Translate("strNotAProject"), 0), 0u) << n;
        EXPECT_NE(services.errors[0].find(path), std::string::npos) << n;
        EXPECT_TRUE(c->projectPath().empty()) << n;
        EXPECT_EQ(c->title(), Translate("strTavrel")) << n;
        EXPECT_TRUE(c->conditions() == before) << n;
        EXPECT_EQ(c->familySet(kGroupCompressor), families) << n;
        EXPECT_EQ(c->currentModel()->name(), model) << n;
        // Saving asks for a new file: the foreign one is never overwritten.
        services.savePath.reset();
        EXPECT_FALSE(c->saveProject()) << n;
        EXPECT_EQ(ScratchFolder::read(path), bytes) << n;
    }
}

TEST_F(ProjectOpenTest, UnreadableValuesTakeTheirDefaultsAndAreListed) {
    auto c = refrigeration();
    ASSERT_EQ(c->refrigerant()->name, "R404A");
    // The refrigerant, mode, units and evaporating value are all unreadable. The file still opens
    // with no error, and one message lists each bad key=value pair.
    services.openPath = folders.user.write("damaged.sel", "[settings]\r\nrefrigerant=XYZ\r\nmode=99\r\nunits=7\r\nevap=abc\r\ngroup=B\r\n");
    c->openProject();
    EXPECT_TRUE(services.errors.empty());
    EXPECT_EQ(c->projectPath(), *services.openPath);
    ASSERT_EQ(services.messages.size(), 1u);
    const std::string& message = services.messages[0];
    EXPECT_EQ(message.rfind(Translate("strProjectBadValues"), 0), 0u) << message;
    for (const char* named : {"evap=abc", "mode=99", "units=7", "refrigerant=XYZ"})
        EXPECT_NE(message.find(named), std::string::npos) << named << " in " << message;
    // The defaults: evaporating −10 °C, the current mode, units and refrigerant (shown, not blank).
    EXPECT_DOUBLE_EQ(c->conditions().evapTemp, -10.0);
    EXPECT_EQ(c->productMode(), 0);
    EXPECT_EQ(c->unitSystem(), 1);
    ASSERT_NE(c->refrigerant(), nullptr);
    EXPECT_EQ(c->refrigerant()->name, "R404A");
    // The refrigerant box has a selection, so the kept refrigerant is shown.
    EXPECT_EQ(c->viewState().control("boxRefrig").index.value_or(-1) >= 0, true);
    EXPECT_FALSE(c->candidates().empty());
}

TEST_F(ProjectOpenTest, TheDutyScheduleIsKeptThroughOpenAndSaveAndDroppedByANewProject) {
    auto c = refrigeration();
    const std::string schedule =
        "[schedule]\r\nduties=1\r\nname1=Cold room 3 – dairy\r\nmode1=compressor\r\nrefrigerant1=R404A\r\ncapacity1=8\r\n"
        "evap1=-10\r\ncond1=40\r\nquantity1=2\r\n";
    // The schedule section read from the opened project has to come back unchanged, with its one
    // duty, in the file written by Save As.
    services.openPath = folders.user.write("market.sel", "[DEFAULTS]\r\nproject=Market\r\n[settings]\r\nmode=0\r\n" + schedule);
    c->openProject();
    ASSERT_TRUE(services.errors.empty());
    services.savePath = folders.user.file("market2.sel");
    ASSERT_TRUE(c->saveProjectAs());
    IniFile saved;
    ASSERT_TRUE(saved.load(*services.savePath));
    const std::vector<Duty> duties = ReadScheduleSection(saved).duties;
    ASSERT_EQ(duties.size(), 1u);
    EXPECT_EQ(duties[0].name, "Cold room 3 – dairy");
    EXPECT_EQ(duties[0].quantity, 2);

    services.answers.clear();
    // A new project drops the schedule, so the next saved file has no schedule section.
    c->newProject();
    services.savePath = folders.user.file("fresh.sel");
    ASSERT_TRUE(c->saveProjectAs());
    IniFile fresh;
    ASSERT_TRUE(fresh.load(*services.savePath));
    EXPECT_FALSE(fresh.hasSection("schedule"));
}
