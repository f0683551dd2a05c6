// The pack window's widgets over the shipped R404A compressors: a suggestion through the fields
// and the button, the grid's colours, the count editor over the painted pack; a picture of a
// suggested pack when TAVREL_SCREENS names a folder (tests/screens/take.sh).
#include "ui/pack_window.h"

#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "shipped_catalogue.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace tavrel::ui {
namespace {

TEST(PackWidget, SuggestsAndEditsThePack) {
    auto& shipped = tavrel::testing::shippedCatalogue();
    if (!shipped.problem.empty()) GTEST_SKIP() << shipped.problem;
    PackOpenInputs in;
    in.models = PackModelsOf(*shipped.models, "R404A", 0, 0);
    ASSERT_FALSE(in.models.empty());
    in.refrigerant = "R404A";
    in.conditions.evapTemp = -10;
    in.conditions.condTemp = 40;
    in.conditions.superheat = in.conditions.usefulSuperheat = 10;
    ASSERT_EQ(Complete(in.conditions, in.models.front()->refrigerant()), 0);

    TfrmPack window;
    EXPECT_FALSE(window.open([&] {
        PackOpenInputs units = in;
        units.productMode = 1;
        return units;
    }()));
    ASSERT_TRUE(window.open(in));
    const char* screens = std::getenv("TAVREL_SCREENS");
    if (screens) window.show();
    auto* grid = window.findChild<QTableWidget*>("theGrid");
    ASSERT_EQ(grid->rowCount(), static_cast<int>(window.controller().candidates().size()));
    auto* suggest = window.findChild<QPushButton*>("btnSuggest");
    EXPECT_FALSE(suggest->isEnabled());
    EXPECT_FALSE(window.findChild<QLineEdit*>("edMinCap")->isEnabled());
    EXPECT_TRUE(window.findChild<QLabel*>("msgPackText")->isHidden());

    auto type = [&](const char* name, const char* text) {
        QLineEdit* edit = window.findChild<QLineEdit*>(name);
        edit->clear();
        QTest::keyClicks(edit, text);
    };
    type("edCap", "60");
    type("edNumber", "4");
    type("edModels", "3");
    type("edMinCap", "8");
    EXPECT_TRUE(window.findChild<QLineEdit*>("edMinCap")->isEnabled());
    ASSERT_TRUE(suggest->isEnabled());
    QTest::mouseClick(suggest, Qt::LeftButton);
    const std::vector<PackLine> lines = window.controller().lines();
    ASSERT_EQ(lines.size(), 3u);
    int compressors = 0;
    for (const PackLine& l : lines) {
        compressors += l.count;
        EXPECT_GE(l.candidate.capacity, 8.0);
    }
    EXPECT_EQ(compressors, 4);
    EXPECT_TRUE(window.findChild<QPushButton*>("btnExcel")->isEnabled());
    EXPECT_FALSE(window.findChild<QPushButton*>("btnPDF")->isEnabled());  // no composer connected
    EXPECT_FALSE(window.findChild<QPushButton*>("btnPackCost")->isEnabled());
    // The pack's names are purple in the grid.
    int purple = 0;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->foreground().color() == QColor(128, 0, 128)) ++purple;
    EXPECT_EQ(purple, 3);

    if (screens) window.grab().save(QString(screens) + "/pack-suggested.png");

    // A click in the count column of the second line opens the editor with its count; a spin to
    // 0 takes the line out of the pack.
    PackPainting* painting = window.painting();
    const QRect box = painting->countBox(1);
    QTest::mouseClick(painting, Qt::LeftButton, {}, box.center());
    QSpinBox* rover = window.countEditor();
    ASSERT_FALSE(rover->isHidden());
    EXPECT_EQ(rover->value(), lines[1].count);
    rover->setValue(0);
    EXPECT_TRUE(rover->isHidden());
    EXPECT_EQ(window.controller().lines().size(), 2u);
    EXPECT_FALSE(window.controller().suggested());
    // A click outside the count column leaves the pack as it is.
    QTest::mouseClick(painting, Qt::LeftButton, {}, QPoint(box.right() + 200, box.center().y()));
    EXPECT_TRUE(rover->isHidden());
    EXPECT_EQ(window.controller().lines().size(), 2u);
}

}  // namespace
}  // namespace tavrel::ui
