// The seasonal study's entry in the main window: open only in SI units for compressors and
// condensing units, and the models rated again at the window's conditions when the study closes.
#include "ui/ui_fixture.h"

#include "studies/seasonal.h"

#include <gtest/gtest.h>

namespace tavrel::ui {
namespace {

using namespace tavrel::ui::testing;

TEST(SeasonMenu, OpensInSiUnitsOnlyAndTheModelsAreRatedAgainAfterwards) {
    ScratchFolders folders;
    TestCatalogue catalogue;
    FakeServices services;
    MainController c(catalogue.store, *catalogue.pool, services, FirstRun(catalogue, FirstRunChoice::Application::Refrigeration));
    ASSERT_NE(c.currentModel(), nullptr);
    ASSERT_GE(c.candidates().size(), 2u);
    EXPECT_TRUE(c.seasonalStudyAvailable());
    EXPECT_TRUE(c.viewState().control("mnuViewSeasEff").enabled.value_or(false));
    c.onUnitSystem(2);
    EXPECT_FALSE(c.seasonalStudyAvailable());
    EXPECT_FALSE(c.viewState().control("mnuViewSeasEff").enabled.value_or(true));
    c.onUnitSystem(1);
    EXPECT_TRUE(c.viewState().control("mnuViewSeasEff").enabled.value_or(false));

    // A study leaves a candidate with its own results (here: the capacity too low for a place);
    // the window's own rating of it is not touched.
    TCModel* other = c.candidates().back() == c.currentModel() ? c.candidates().front() : c.candidates().back();
    const double capacity = c.ratedModel(other)->GetValue(1);
    ASSERT_GT(capacity, 0.0);
    db::PlaceRecord record;
    record.name = "Hot";
    record.temperature[0] = 30;
    record.dayHours[0] = 100;
    Tplace place(record);
    SeasonalInput in;
    in.product = other;
    in.place = &place;
    in.conditions = c.conditions();
    in.conditions.capacity = 1e6;
    CalculateSeasonal(in);
    EXPECT_EQ(other->status(), kStatusCapacityTooLow);

    EXPECT_NE(c.ratedModel(other)->status(), kStatusCapacityTooLow);
    c.studyWindowClosed(other);
    EXPECT_NE(c.ratedModel(other)->status(), kStatusCapacityTooLow);
    EXPECT_DOUBLE_EQ(c.ratedModel(other)->GetValue(1), capacity);
    EXPECT_EQ(c.currentModel(), other);
}

}  // namespace
}  // namespace tavrel::ui
