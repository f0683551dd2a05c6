// The pack window's entries in the main window: enabled for a listed compressor selection while
// browsing is unlocked, in every unit system.
#include "ui/ui_fixture.h"

#include "core/units.h"

#include <gtest/gtest.h>

namespace tavrel::ui {
namespace {

using namespace tavrel::ui::testing;

TEST(PackMenu, FollowsTheListAndTheBrowsingLock) {
    ScratchFolders folders;
    TestCatalogue catalogue;
    FakeServices services;
    MainController c(catalogue.store, *catalogue.pool, services, FirstRun(catalogue, FirstRunChoice::Application::Refrigeration));
    ASSERT_EQ(c.productMode(), 0);
    ASSERT_FALSE(c.candidates().empty());
    auto enabled = [&c](const char* name) { return c.viewState().control(name).enabled.value_or(false); };
    EXPECT_TRUE(c.packAvailable());
    EXPECT_TRUE(enabled("mnuViewPack"));
    EXPECT_TRUE(enabled("btnPack"));
    c.onUnitSystem(tavrel::kUnitsImperial);
    EXPECT_TRUE(enabled("mnuViewPack"));
    c.LockBrowsing(true);
    EXPECT_FALSE(c.packAvailable());
    EXPECT_FALSE(enabled("mnuViewPack"));
    EXPECT_FALSE(enabled("btnPack"));
    c.LockBrowsing(false);
    EXPECT_TRUE(enabled("btnPack"));
}

}  // namespace
}  // namespace tavrel::ui
