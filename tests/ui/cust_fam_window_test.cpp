// The custom-families window: its controller over the test catalogue's user families, the main
// window's entry that places new families in their list sections, the settings file through
// three starts (created, listed again, deleted and gone), and the Qt window (and its picture for
// tests/screens/take.sh).
#include "ui_fixture.h"

#include "core/ini_file.h"
#include "core/translation.h"
#include "ui/controllers/cust_fam.h"
#include "ui/cust_fam_window.h"
#include "userproducts/custom_families.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <tuple>

using namespace tavrel;
using namespace tavrel::ui;
using namespace tavrel::ui::testing;
using App = FirstRunChoice::Application;

namespace {

// Where a user family of that name stands in the main window's lists; nothing when it is in none.
std::optional<std::pair<FamilyBoxId, int>> listedAt(const MainController& c, const std::string& name) {
    const FamilyLists& lists = c.familyLists();
    for (int b = 0; b < kFamilyBoxCount; ++b)
        for (std::size_t s = 0; s < lists.boxes[static_cast<std::size_t>(b)].size(); ++s)
            for (const FamilyItem& item : lists.boxes[static_cast<std::size_t>(b)][s])
                if (item.custom && item.custom->name == name) return std::pair{static_cast<FamilyBoxId>(b), static_cast<int>(s)};
    return std::nullopt;
}

struct CustFamTest : ::testing::Test {
    ScratchFolders folders;
    FakeServices services;

    AppSettings scroll(const TestCatalogue& catalogue) {
        AppSettings s = FirstRun(catalogue, App::Refrigeration);
        s.group = ParseFamilySet("B");
        return s;
    }
};

// The controller: the family box offers the families not marked, the chosen list shows the
// members among the available models, adding twice keeps one membership, the buttons wait for a
// family, deleting asks and the family leaves the box.
TEST_F(CustFamTest, TheControllerEditsTheCataloguesFamilies) {
    TestCatalogue catalogue;
    std::vector<const db::ModelEntry*> available;
    for (const auto& c : catalogue.store.compressors) {
        if (available.size() == 4) break;
        available.push_back(c.get());
    }
    ASSERT_EQ(available.size(), 4u);
    CustFamController ctl(services, catalogue.store, {available[0], available[1], available[2]});
    CustFamView v = ctl.view();
    EXPECT_EQ(v.caption, "Custom Families");
    EXPECT_EQ(v.available.size(), 3u);
    EXPECT_EQ(v.family, -1);
    EXPECT_FALSE(v.addEnabled || v.deleteEnabled || v.deleteFamilyEnabled);
    EXPECT_FALSE(ctl.addFamily("", 0));
    ASSERT_TRUE(ctl.addFamily("Pair", 1));
    v = ctl.view();
    EXPECT_EQ(v.families, std::vector<std::string>{"Pair"});
    EXPECT_EQ(v.family, 0);
    EXPECT_TRUE(v.addEnabled && v.deleteEnabled && v.deleteFamilyEnabled);
    EXPECT_EQ(ctl.family()->rangeCode, 2.0f);
    ctl.addMembers({2, 0});
    ctl.addMembers({0, 7});
    // A member that is not available stays a member but is not shown.
    userproducts::AddFamilyMembers(*ctl.family(), {available[3]});
    v = ctl.view();
    EXPECT_EQ(v.chosen, (std::vector<std::string>{available[2]->name, available[0]->name}));
    EXPECT_EQ(ctl.family()->members.size(), 3u);
    ctl.removeMembers({0});
    EXPECT_EQ(ctl.view().chosen, std::vector<std::string>{available[0]->name});
    EXPECT_EQ(ctl.family()->members.size(), 2u);

    ctl.addFamily("Other", 0);
    ctl.chooseFamily(0);
    EXPECT_EQ(ctl.family()->name, "Pair");
    services.yesNo = {false};
    ctl.deleteFamily();
    EXPECT_EQ(services.questions.back(), "Pair\n\rDelete?\n\r" + Translate("strRestart"));
    EXPECT_EQ(ctl.view().families.size(), 2u);
    ctl.deleteFamily();  // answered OK
    v = ctl.view();
    EXPECT_EQ(v.families, std::vector<std::string>{"Other"});
    EXPECT_EQ(v.family, 0);
    EXPECT_EQ(catalogue.store.userFamilies.size(), 2u);  // kept while the program runs
}

// A family of two members made from the main window: listed in its section at once and written
// to the settings; after a restart listed again; deleted, still filtering until the next start,
// and gone after it and after another.
TEST_F(CustFamTest, AFamilyLivesThroughTheSettingsUntilDeleted) {
    const std::string path = folders.user.path() + "/settings.ini";
    std::vector<std::string> members;
    {
        TestCatalogue catalogue;
        auto c = std::make_unique<MainController>(catalogue.store, *catalogue.pool, services, scroll(catalogue));
        ASSERT_GE(c->candidates().size(), 2u);
        EXPECT_TRUE(c->customFamiliesAvailable());
        services.onCustomFamilies = [&](db::TdataStore& store, const std::vector<const db::ModelEntry*>& available) {
            ASSERT_EQ(available.size(), c->candidates().size());
            CustFamController ctl(services, store, available);
            ASSERT_TRUE(ctl.addFamily("Two of mine", 0));
            ctl.addMembers({0, 1});
            members = ctl.view().chosen;
        };
        c->openCustomFamilies();
        ASSERT_EQ(members.size(), 2u);
        EXPECT_EQ(listedAt(*c, "Two of mine"), (std::pair{kBoxScroll, 0}));
        ASSERT_TRUE(c->writeSettings(path, WindowPlacement{}));
    }
    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    EXPECT_EQ(ini.readInt("FAMILIES", "numFam", -1), 1);
    EXPECT_EQ(ini.readString("FAMILIES", "fam0"), "Two of mine");
    EXPECT_EQ(ini.readInt("FAMILIES", "cat0", -1), 1);
    EXPECT_EQ(ini.readInt("FAMILIES", "numfam0", -1), 2);
    {
        TestCatalogue check;
        EXPECT_EQ(ini.readInt("FAMILIES", "F0M0", -1), static_cast<long>(check.store.modelByName(members[0])->catalogueId));
        EXPECT_EQ(ini.readInt("FAMILIES", "F0M1", -1), static_cast<long>(check.store.modelByName(members[1])->catalogueId));
    }

    {  // the second start: listed in its section, and deleted
        TestCatalogue catalogue;
        catalogue.store.LoadUserFamilies(ini);
        EXPECT_TRUE(userproducts::CheckUserFamilies(ini, catalogue.store).empty());
        auto c = std::make_unique<MainController>(catalogue.store, *catalogue.pool, services, scroll(catalogue));
        EXPECT_EQ(listedAt(*c, "Two of mine"), (std::pair{kBoxScroll, 0}));
        ASSERT_EQ(catalogue.store.userFamilies.size(), 1u);
        EXPECT_EQ(catalogue.store.userFamilies[0]->members.size(), 2u);
        services.onCustomFamilies = [&](db::TdataStore& store, const std::vector<const db::ModelEntry*>& available) {
            CustFamController ctl(services, store, available);
            ASSERT_EQ(ctl.view().families, std::vector<std::string>{"Two of mine"});
            ctl.deleteFamily();
            EXPECT_TRUE(ctl.view().families.empty());
        };
        c->openCustomFamilies();
        EXPECT_TRUE(listedAt(*c, "Two of mine").has_value());  // until the program starts again
        ASSERT_TRUE(c->writeSettings(path, WindowPlacement{}));
    }
    for (int start = 3; start <= 4; ++start) {
        ASSERT_TRUE(ini.load(path));
        EXPECT_EQ(ini.readInt("FAMILIES", "numFam", -1), 0) << start;
        TestCatalogue catalogue;
        catalogue.store.LoadUserFamilies(ini);
        EXPECT_TRUE(catalogue.store.userFamilies.empty()) << start;
        auto c = std::make_unique<MainController>(catalogue.store, *catalogue.pool, services, scroll(catalogue));
        EXPECT_FALSE(listedAt(*c, "Two of mine").has_value()) << start;
        ASSERT_TRUE(c->writeSettings(path, WindowPlacement{}));
    }
}

// A ticked family is ticked again after a restart, so that the window opens on its model and
// not on an empty list; unticked, it stays unticked.
TEST_F(CustFamTest, ATickedFamilyIsTickedAgainAfterARestart) {
    const std::string path = folders.user.path() + "/settings.ini";
    auto itemOf = [](const MainController& c, const std::string& name) -> std::optional<std::tuple<FamilyBoxId, int, int, bool>> {
        const FamilyLists& lists = c.familyLists();
        for (int b = 0; b < kFamilyBoxCount; ++b)
            for (std::size_t s = 0; s < lists.boxes[static_cast<std::size_t>(b)].size(); ++s)
                for (std::size_t i = 0; i < lists.boxes[static_cast<std::size_t>(b)][s].size(); ++i) {
                    const FamilyItem& item = lists.boxes[static_cast<std::size_t>(b)][s][i];
                    if (item.custom && item.custom->name == name)
                        return std::tuple{static_cast<FamilyBoxId>(b), static_cast<int>(s), static_cast<int>(i), item.checked};
                }
        return std::nullopt;
    };
    std::string model;
    for (bool tick : {true, false}) {
        {
            TestCatalogue catalogue;
            AppSettings s = scroll(catalogue);
            s.autoSelect = false;
            auto c = std::make_unique<MainController>(catalogue.store, *catalogue.pool, services, s);
            services.onCustomFamilies = [&](db::TdataStore& store, const std::vector<const db::ModelEntry*>& available) {
                CustFamController ctl(services, store, available);
                ASSERT_TRUE(ctl.addFamily("Mine", 0));
                ctl.addMembers({1});
            };
            c->openCustomFamilies();
            auto item = itemOf(*c, "Mine");
            ASSERT_TRUE(item.has_value());
            auto [box, section, index, checked] = *item;
            if (tick) {
                c->onFamilyTicked(box, section, index, true);
                // Only the user family is ticked: its one model is listed and shown.
                const FamilyLists& lists = c->familyLists();
                for (int b = 0; b < kFamilyBoxCount; ++b)
                    for (std::size_t sec = 0; sec < lists.boxes[static_cast<std::size_t>(b)].size(); ++sec)
                        for (std::size_t i = 0; i < lists.boxes[static_cast<std::size_t>(b)][sec].size(); ++i)
                            if (lists.boxes[static_cast<std::size_t>(b)][sec][i].family &&
                                lists.boxes[static_cast<std::size_t>(b)][sec][i].checked)
                                c->onFamilyTicked(static_cast<FamilyBoxId>(b), static_cast<int>(sec), static_cast<int>(i), false);
                ASSERT_EQ(c->candidates().size(), 1u);
                ASSERT_NE(c->currentModel(), nullptr);
                model = c->currentModel()->name();
            }
            ASSERT_TRUE(c->writeSettings(path, WindowPlacement{}));
        }
        IniFile ini;
        ASSERT_TRUE(ini.load(path));
        TestCatalogue catalogue;
        catalogue.store.LoadUserFamilies(ini);
        AppSettings s;
        ReadWindowKeys(ini, s);
        ReadSettings(ini, s);
        ReadModelKeys(ini, s);
        auto c = std::make_unique<MainController>(catalogue.store, *catalogue.pool, services, s);
        auto item = itemOf(*c, "Mine");
        ASSERT_TRUE(item.has_value());
        EXPECT_EQ(std::get<3>(*item), tick);
        if (tick) {
            ASSERT_NE(c->currentModel(), nullptr);
            EXPECT_EQ(c->currentModel()->name(), model);
        }
        std::filesystem::remove(path);
    }
}

// Not in the valve modes.
TEST_F(CustFamTest, TheEntryIsNotOfferedForValves) {
    TestCatalogue catalogue;
    AppSettings s = scroll(catalogue);
    s.productMode = 3;
    auto c = std::make_unique<MainController>(catalogue.store, *catalogue.pool, services, s);
    EXPECT_FALSE(c->customFamiliesAvailable());
    c->openCustomFamilies();
    EXPECT_EQ(services.customFamiliesOpened, 0);
}

// The Qt window: a new family through the add dialog's answer, members added from the highlighted
// rows, the buttons enabled with a family.
TEST_F(CustFamTest, TheWindowEditsAFamily) {
    TestCatalogue catalogue;
    std::vector<const db::ModelEntry*> available;
    for (const auto& c : catalogue.store.compressors) {
        if (available.size() == 8) break;
        available.push_back(c.get());
    }
    TfrmCustFam window(services, catalogue.store, available);
    auto* add = window.findChild<QPushButton*>("btnAddMembers");
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->isEnabled());
    window.askNewFamily = [] { return std::optional<std::pair<std::string, int>>({"Cold room pair", 2}); };
    window.findChild<QPushButton*>("btnNewCustFam")->click();
    EXPECT_TRUE(add->isEnabled());
    EXPECT_EQ(window.findChild<QComboBox*>("familyBox")->currentText(), "Cold room pair");
    auto* availableList = window.findChild<QListWidget*>("lstAvailable");
    availableList->item(1)->setSelected(true);
    availableList->item(3)->setSelected(true);
    add->click();
    auto* chosen = window.findChild<QListWidget*>("lstChosen");
    ASSERT_EQ(chosen->count(), 2);
    EXPECT_EQ(chosen->item(0)->text().toStdString(), available[1]->name);
    EXPECT_EQ(catalogue.store.userFamilies.back()->rangeCode, 12.0f);
    if (const char* folder = std::getenv("TAVREL_SCREENS")) {
        window.show();
        window.grab().save(QString(folder) + "/custom-families.png");
    }
    chosen->item(0)->setSelected(true);
    window.findChild<QPushButton*>("btnDelete")->click();
    EXPECT_EQ(chosen->count(), 1);
}

}  // namespace
