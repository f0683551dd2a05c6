// The advanced operating conditions window's controller: items by transcritical and heat-gain
// state, pressure drops of the line losses, labels, editing and the subcooling it derives, the
// heat-gain toggle of vapour-injection models and the answer of OK and Cancel.
#include "ui_fixture.h"

#include "core/translation.h"
#include "core/units.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "ui/controllers/advanced_conditions.h"

#include <fmt/format.h>

#include <cmath>

using namespace tavrel;
using namespace tavrel::ui;
using namespace tavrel::ui::testing;

namespace {

// A new fixture, with its own catalogue and window, is built for each test, so no window state
// carries over between tests; the helpers look refrigerants up by name in that catalogue.
class AdvancedConditionsTest : public ::testing::Test {
protected:
    TestCatalogue catalogue;
    AdvancedConditions window;

    Trefrigerant& refrigerant(const char* name) { return *catalogue.store.refrigerantByName(name)->properties; }
    // Only the evaporating and condensing temperatures and the rating point are set before
    // Complete derives the rest. A nonzero return fails the test without stopping it, and the
    // record is returned anyway.
    TConditions completed(const char* name, double evap, double cond, char ratingPoint = 'D') {
        TConditions c;
        c.evapTemp = evap;
        c.condTemp = cond;
        c.ratingPoint = ratingPoint;
        EXPECT_EQ(Complete(c, &refrigerant(name)), 0);
        return c;
    }
};

TEST_F(AdvancedConditionsTest, TranscriticalCarbonDioxideHasNoDischargeLineAndEditsTheGasCoolerOutlet) {
    // A 40 °C condensing temperature for R744 puts the record above the critical point, which
    // makes the window transcritical.
    TConditions c = completed("R744", -10.0, 40.0);
    c.gasCoolerOutletTemp = 35.0;
    c.liquidTemp = 20.0;
    // Taken before opening, so the later edit can be shown to leave subcooling as the record
    // already held it.
    const double subcooling = c.subcooling;
    window.OpenWithRefrigerant(refrigerant("R744"), c, kUnitsSI);

    ASSERT_TRUE(window.transcritical());
    // The discharge line item is dropped in the transcritical state, so the list has four items
    // and the liquid item moves from index 2 to index 1.
    EXPECT_EQ(window.itemCount(), 4);
    EXPECT_EQ(window.indexOf(AdvQuantity::DischargeLine), -1);
    EXPECT_EQ(window.indexOf(AdvQuantity::Liquid), 1);
    AdvancedViewState v = window.viewState();
    // Combo entry 1 is the liquid item, relabelled for the gas cooler.
    EXPECT_EQ((*v.control("mixCombo").items)[1], "Cool gas temp " + DegreeC());
    EXPECT_FALSE(*v.control("numDiscLoss").visible);
    // The condensing field shows the record's condensing pressure with one decimal in bar, rather
    // than a temperature.
    EXPECT_EQ(*v.control("numCond").text, fmt::format("{:.1f} bar", c.condPressure));
    EXPECT_GT(c.condPressure, 73.0);  // above the critical pressure of carbon dioxide, 73.77 bar
    EXPECT_EQ(*v.control("imgCond").hint, "Discharge Pressure");
    EXPECT_EQ(v.diagram.picture, AdvDiagram::Transcritical);

    window.SelectQuantity(AdvQuantity::Liquid);
    // With the liquid item selected, the edit lands in the gas cooler outlet temperature; the
    // liquid temperature keeps its 20 °C.
    window.OnEdit(32.0);
    EXPECT_DOUBLE_EQ(window.record().gasCoolerOutletTemp, 32.0);
    EXPECT_DOUBLE_EQ(window.record().liquidTemp, 20.0);
    EXPECT_DOUBLE_EQ(window.record().subcooling, subcooling);  // no bubble line above the critical point
    EXPECT_FALSE(window.editRed());
    EXPECT_EQ(*window.viewState().control("numLiquid").text, "32.0 " + DegreeC());
}

TEST_F(AdvancedConditionsTest, LineLossesGiveTheDewPressureDifference) {
    Trefrigerant& r134a = refrigerant("R134a");
    const TConditions c = completed("R134a", -10.0, 40.0);
    // completed() sets no line losses, so the window opens with a zero suction loss and the
    // suction line selected.
    window.OpenWithRefrigerant(r134a, c, kUnitsSI);
    // No loss, no drop, a flat evaporating line.
    AdvancedViewState v = window.viewState();
    EXPECT_EQ(window.suctionPressureDrop(), 0.0);
    EXPECT_EQ(*v.control("lblPressDrop").text, "(0 mbar)");
    EXPECT_TRUE(*v.control("lblPressDrop").visible);
    EXPECT_FALSE(v.diagram.suctionSlant);
    // The suction line is item 0 and is selected on opening, so it is the highlighted line even
    // with no loss.
    EXPECT_EQ(v.diagram.magentaLine, AdvQuantity::SuctionLine);

    // The edit goes to the selected suction line as a 2 K temperature loss.
    window.OnEdit(2.0);
    // The pressure drop is the dew pressure at the evaporating temperature minus the dew pressure
    // 2 K lower, here -10 °C and -12 °C.
    const double expected = r134a.DewPressure(-10.0) - r134a.DewPressure(-12.0);
    EXPECT_DOUBLE_EQ(window.suctionPressureDrop(), expected);
    // R134a saturation pressures 2.0060 bar at -10 °C and 1.8524 bar at -12 °C (NIST Webbook,
    // Tillner-Roth and Baehr equation): 153.6 mbar; 1 mbar for the table's rounding.
    EXPECT_NEAR(expected * 1000.0, 153.6, 1.0);
    v = window.viewState();
    // The label rounds the drop to whole millibar with lround and puts it in brackets.
    EXPECT_EQ(*v.control("lblPressDrop").text, fmt::format("({} mbar)", std::lround(expected * 1000.0)));
    EXPECT_EQ(*v.control("numSuctLoss").text, "2.0 K");
    EXPECT_TRUE(v.diagram.suctionSlant);

    // Discharge side: from the condensing temperature upwards; the label hides on other items.
    window.SelectQuantity(AdvQuantity::DischargeLine);
    window.OnEdit(1.5);
    // On the discharge side the loss is added above the condensing temperature: dew pressure at
    // 41.5 °C minus dew pressure at 40 °C.
    EXPECT_DOUBLE_EQ(window.dischargePressureDrop(), r134a.DewPressure(41.5) - r134a.DewPressure(40.0));
    v = window.viewState();
    EXPECT_TRUE(v.diagram.dischargeBend);
    EXPECT_EQ(v.diagram.magentaLine, AdvQuantity::DischargeLine);
    // Return gas has no pressure drop, so the label hides and no line is highlighted.
    window.SelectQuantity(AdvQuantity::ReturnGas);
    EXPECT_FALSE(*window.viewState().control("lblPressDrop").visible);
    EXPECT_FALSE(window.viewState().diagram.magentaLine.has_value());

    // A negative entry stops at the lower limit 0: the drop goes back to none.
    window.SelectQuantity(AdvQuantity::SuctionLine);
    // A negative edit is clamped to 0, which also clears the computed drop.
    window.OnEdit(-3.0);
    EXPECT_EQ(window.record().suctionLineDrop, 0.0);
    EXPECT_EQ(window.suctionPressureDrop(), 0.0);
}

TEST_F(AdvancedConditionsTest, ImperialUnitsShowPsiAndConvertBothWays) {
    Trefrigerant& r134a = refrigerant("R134a");
    TConditions c = completed("R134a", -10.0, 40.0);
    c.suctionLineDrop = 2.0;
    c.usefulSuperheat = 10.0;
    window.OpenWithRefrigerant(r134a, c, kUnitsImperial);
    // The drop itself is computed in bar and converted only for display.
    const double drop = r134a.DewPressure(-10.0) - r134a.DewPressure(-12.0);
    AdvancedViewState v = window.viewState();
    // Bar becomes psi by multiplying by 14.5, shown with one decimal.
    EXPECT_EQ(*v.control("lblPressDrop").text, fmt::format("({:.1f} psi)", drop * 14.5));
    // Temperature differences use the factor 1.8 without an offset: 2 K × 1.8 = 3.6 °F.
    EXPECT_DOUBLE_EQ(*v.control("mixEdit").value, 3.6);  // 2 K = 3.6 °F difference
    EXPECT_EQ(*v.control("numSuctLoss").text, "3.6 " + DegreeF());
    // Absolute temperatures use the offset as well: -10 × 1.8 + 32 = 14 °F.
    EXPECT_EQ(*v.control("numEvap").text, "14.0 " + DegreeF());
    EXPECT_EQ((*v.control("mixCombo").items)[2], "Liquid Temp " + DegreeF());

    window.SelectQuantity(AdvQuantity::UsefulSuperheat);
    // The 10 K useful superheat appears as 10 × 1.8 = 18 °F.
    EXPECT_NEAR(*window.viewState().control("mixEdit").value, 18.0, 1e-12);
    // Difference items have a minimum of 0, while the liquid temperature's minimum is -1000, which
    // effectively leaves it unbounded.
    EXPECT_EQ(*window.viewState().control("mixEdit").minimum, 0.0);
    window.OnEdit(9.0);  // °F difference
    // The 9 °F difference is stored as 9 / 1.8 = 5 K.
    EXPECT_NEAR(window.record().usefulSuperheat, 5.0, 1e-12);
    window.SelectQuantity(AdvQuantity::Liquid);
    EXPECT_EQ(*window.viewState().control("mixEdit").minimum, -1000.0);
    window.OnEdit(95.0);  // °F
    // The 95 °F temperature is stored as (95 − 32) / 1.8 = 35 °C.
    EXPECT_NEAR(window.record().liquidTemp, 35.0, 1e-12);
}

TEST_F(AdvancedConditionsTest, LiquidAboveTheBubbleTemperatureTurnsRedAndOkStillReturns) {
    const TConditions c = completed("R134a", -10.0, 30.0);
    window.OpenWithRefrigerant(refrigerant("R134a"), c, kUnitsSI);
    window.SelectQuantity(AdvQuantity::Liquid);
    // With a 30 °C condensing temperature, a 25 °C liquid gives 5 K subcooling.
    window.OnEdit(25.0);
    EXPECT_NEAR(window.record().subcooling, 5.0, 1e-9);  // no glide: the condensing temperature
    EXPECT_FALSE(window.editRed());
    // A 35 °C liquid gives −5 K; the value is stored as it is and only marked red.
    window.OnEdit(35.0);
    EXPECT_NEAR(window.record().subcooling, -5.0, 1e-9);
    EXPECT_TRUE(window.editRed());
    EXPECT_TRUE(*window.viewState().control("mixEdit").red);
    window.SelectQuantity(AdvQuantity::ReturnGas);
    EXPECT_FALSE(window.editRed());  // red only while the liquid item is selected

    // Text that is not a number changes nothing.
    const TConditions before = window.record();
    // Each of these texts is rejected, including "nan" and "inf", so the return gas temperature
    // stays as it was.
    for (const char* text : {"abc", "", "12x", "nan", "inf"}) window.OnEditText(text);
    EXPECT_EQ(window.record().returnGasTemp, before.returnGasTemp);
    // Surrounding spaces are trimmed and a comma is taken as the decimal separator; the value
    // lands on the selected return gas item.
    window.OnEditText(" 12,5 ");
    EXPECT_DOUBLE_EQ(window.record().returnGasTemp, 12.5);

    EXPECT_FALSE(window.ReturnedConditions().has_value());  // no answer yet
    window.Accept();
    ASSERT_TRUE(window.ReturnedConditions().has_value());
    EXPECT_DOUBLE_EQ(window.ReturnedConditions()->liquidTemp, 35.0);
    EXPECT_NEAR(window.ReturnedConditions()->subcooling, -5.0, 1e-9);
    // Cancel withdraws an answer that an earlier Accept had set.
    window.Cancel();
    EXPECT_FALSE(window.ReturnedConditions().has_value());
    // Each opening starts without an answer.
    window.Accept();
    // Reopening clears the answer that the Accept just before it had set.
    window.OpenWithRefrigerant(refrigerant("R134a"), c, kUnitsSI);
    EXPECT_FALSE(window.ReturnedConditions().has_value());
}

TEST_F(AdvancedConditionsTest, SubcoolingFollowsTheRecordsRatingPoint) {
    // R407C carries glide letter "M"; the record decides between mid and dew point.
    Trefrigerant& r407c = refrigerant("R407C");
    for (char point : {'D', 'M'}) {
        SCOPED_TRACE(point);
        // The rating point is the only input that differs between the two passes.
        const TConditions c = completed("R407C", -10.0, 40.0, point);
        window.OpenWithRefrigerant(r407c, c, kUnitsSI);
        window.SelectQuantity(AdvQuantity::Liquid);
        window.OnEdit(30.0);
        // The mid point uses the mean pressure at 40 °C and the dew point uses the dew pressure.
        // In both cases subcooling is the bubble temperature at that pressure minus the 30 °C
        // liquid.
        const double pressure = point == 'M' ? r407c.MeanPressure(40.0) : r407c.DewPressure(40.0);
        EXPECT_NEAR(window.record().subcooling, r407c.BubbleTemperature(pressure) - 30.0, 1e-9);
        // R407C glides about 5 K at a 40 °C dew point (published R-407C saturation tables): a
        // liquid at 30 °C is about 10 - 5 K subcooled at dew point and 10 - 2.5 K at mid point.
        EXPECT_NEAR(window.record().subcooling, point == 'M' ? 7.5 : 5.0, 0.7);
    }
}

TEST_F(AdvancedConditionsTest, ModelWithoutVapourInjectionOffersNoHeatGain) {
    FixedModel plain(*catalogue.entry("QR021A-405"), 5.0);
    window.OpenWithModel(plain, completed("R404A", -10.0, 40.0), kUnitsSI);
    EXPECT_FALSE(window.heatGainAvailable());
    EXPECT_FALSE(*window.viewState().control("btnEviDiagram").enabled);
    // Toggling has no effect while heat gain is unavailable, so no rise item or economiser fields
    // appear.
    window.ToggleHeatGain();
    EXPECT_FALSE(window.heatGainShown());
    EXPECT_EQ(window.indexOf(AdvQuantity::LiquidLineRise), -1);
    EXPECT_FALSE(*window.viewState().control("numLiqTR").visible);
    EXPECT_FALSE(*window.viewState().control("numVO").visible);
}

TEST_F(AdvancedConditionsTest, HeatGainOfAnInjectionModelShowsTheEconomiserTemperatures) {
    Trefrigerant& r404a = refrigerant("R404A");
    // The intermediate pressure is the R404A dew pressure at 10 °C, which sets the base for the VO
    // temperature.
    const double intermediate = r404a.DewPressure(10.0);
    InjectionModel evi(*catalogue.entry("QR021A-405"), intermediate, 15.0);
    TConditions c = completed("R404A", -10.0, 40.0);
    c.liquidLineRise = 2.0;
    window.OpenWithModel(evi, c, kUnitsSI);
    ASSERT_TRUE(window.heatGainAvailable());
    EXPECT_EQ(*window.viewState().control("btnEviDiagram").text, "Show heat gain");
    // Return gas is selected before toggling so the test can show that the selection survives the
    // change in the item list.
    window.SelectQuantity(AdvQuantity::ReturnGas);

    window.ToggleHeatGain();
    ASSERT_TRUE(window.heatGainShown());
    EXPECT_EQ(window.itemCount(), 6);
    // The liquid line rise is appended as the sixth item, after return gas.
    EXPECT_EQ(window.indexOf(AdvQuantity::LiquidLineRise), 5);
    EXPECT_EQ(window.selectedQuantity(), AdvQuantity::ReturnGas);  // kept
    AdvancedViewState v = window.viewState();
    EXPECT_EQ(*v.control("btnEviDiagram").text, "Hide heat gain");
    EXPECT_EQ(v.diagram.picture, AdvDiagram::Economiser);
    EXPECT_TRUE(*v.control("lblVapourInj").visible);
    // Injection kind 0: 5 K superheat over the intermediate dew temperature (10 °C here).
    EXPECT_EQ(*v.control("numVO").text, "VO 15.0 " + DegreeC());
    EXPECT_EQ(*v.control("numLO").text, "LO 15.0 " + DegreeC());
    // LX follows the record's liquid line rise one kelvin per kelvin: 17 °C with a 2 K rise, and
    // 18 °C after the edit to 3 K.
    EXPECT_EQ(*v.control("numLX").text, "LX 17.0 " + DegreeC());
    // The liquid field carries the "LI " prefix while heat gain is shown.
    EXPECT_EQ(v.control("numLiquid").text->rfind("LI ", 0), 0u);
    EXPECT_TRUE(*v.control("numLiqTR").visible);

    window.SelectQuantity(AdvQuantity::LiquidLineRise);
    window.OnEdit(3.0);
    EXPECT_DOUBLE_EQ(window.record().liquidLineRise, 3.0);
    EXPECT_EQ(*window.viewState().control("numLX").text, "LX 18.0 " + DegreeC());

    // Hiding removes the selected rise: back to the suction line.
    window.ToggleHeatGain();
    // Hiding removes the rise item; because that item was selected, the selection falls back to
    // index 0.
    EXPECT_EQ(window.itemCount(), 5);
    EXPECT_EQ(window.selectedIndex(), 0);
    EXPECT_FALSE(*window.viewState().control("numVO").visible);

    // Another injection kind takes the record's injection superheat.
    c.injectionKind = 1;
    c.injectionSuperheat = 8.0;
    // After reopening, heat gain has to be toggled on again before VO is shown.
    window.OpenWithModel(evi, c, kUnitsSI);
    window.ToggleHeatGain();
    // With kind 1 the record's 8 K injection superheat replaces the fixed 5 K: 10 + 8 = 18 °C.
    EXPECT_EQ(*window.viewState().control("numVO").text, "VO 18.0 " + DegreeC());
}

TEST_F(AdvancedConditionsTest, InjectionViewIsReadOnly) {
    Trefrigerant& r404a = refrigerant("R404A");
    InjectionModel evi(*catalogue.entry("QR021A-405"), r404a.DewPressure(10.0), 15.0);
    TConditions c = completed("R404A", -10.0, 40.0);
    c.advanced = true;
    c.suctionLineDrop = 2.0;
    c.liquidLineRise = 2.0;
    c.superheat = 12.0;
    window.OpenInjectionView(evi, nullptr, kUnitsSI, c);
    // Opening the injection view clears the advanced flag and zeroes the suction line drop,
    // whatever the conditions passed in hold.
    EXPECT_FALSE(window.record().advanced);
    EXPECT_EQ(window.record().suctionLineDrop, 0.0);
    AdvancedViewState v = window.viewState();
    for (const char* hidden : {"mixEdit", "mixCombo", "btnEviDiagram", "btnCancel", "lblPressDrop", "numSuctLoss",
                               "numDiscLoss", "numLiqTR", "imgSuctLoss", "imgLiqTR"})
        EXPECT_FALSE(*v.control(hidden).visible) << hidden;
    // The superheat passed in is still displayed.
    EXPECT_EQ(*v.control("numSuperht").text, "12.0 K");
    EXPECT_EQ(*v.control("numLX").text, "LX 15.0 " + DegreeC());  // without the rise
    EXPECT_EQ(*v.control("imgCond").hint, "Condensing Temp");
    EXPECT_FALSE(v.diagram.marker.has_value());
    // Neither an edit nor Tab changes the record in this view.
    window.OnEdit(5.0);
    window.TabNext();
    EXPECT_EQ(window.record().suctionLineDrop, 0.0);
}

// Item indices by state, and Tab stepping through them with the last wrapping to the first.
TEST_F(AdvancedConditionsTest, ItemIndicesAndTabWrap) {
    Trefrigerant& r404a = refrigerant("R404A");
    InjectionModel evi(*catalogue.entry("QR021A-405"), r404a.DewPressure(10.0), 15.0);
    struct Case {
        const char* refrigerant;
        double cond;
        bool heatGain;
        std::vector<AdvQuantity> items;
    };
    using Q = AdvQuantity;
    // R744 condensing at 40 °C is transcritical and loses the discharge line item; at 20 °C it is
    // subcritical and keeps the full list.
    const Case cases[] = {
        {"R404A", 40.0, false, {Q::SuctionLine, Q::DischargeLine, Q::Liquid, Q::UsefulSuperheat, Q::ReturnGas}},
        {"R404A", 40.0, true, {Q::SuctionLine, Q::DischargeLine, Q::Liquid, Q::UsefulSuperheat, Q::ReturnGas, Q::LiquidLineRise}},
        {"R744", 40.0, false, {Q::SuctionLine, Q::Liquid, Q::UsefulSuperheat, Q::ReturnGas}},
        {"R744", 40.0, true, {Q::SuctionLine, Q::Liquid, Q::UsefulSuperheat, Q::ReturnGas, Q::LiquidLineRise}},
        {"R744", 20.0, false, {Q::SuctionLine, Q::DischargeLine, Q::Liquid, Q::UsefulSuperheat, Q::ReturnGas}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(fmt::format("{} {} {}", k.refrigerant, k.cond, k.heatGain));
        // The same injection model is switched to each case's refrigerant before the window opens
        // it.
        evi.setRefrigerant(&refrigerant(k.refrigerant));
        window.OpenWithModel(evi, completed(k.refrigerant, -30.0, k.cond), kUnitsSI);
        if (k.heatGain) window.ToggleHeatGain();
        ASSERT_EQ(window.itemCount(), static_cast<int>(k.items.size()));
        EXPECT_EQ((*window.viewState().control("mixCombo").items).size(), k.items.size());
        EXPECT_EQ(window.selectedIndex(), 0);
        // Each Tab moves the selection, the diagram marker and the bold label together to the next
        // item in list order.
        for (std::size_t i = 0; i < k.items.size(); ++i) {
            EXPECT_EQ(window.itemAt(static_cast<int>(i)), k.items[i]);
            EXPECT_EQ(window.selectedQuantity(), k.items[i]);
            EXPECT_EQ(window.viewState().diagram.marker, k.items[i]);
            EXPECT_TRUE(*window.viewState().control(AdvLabelName(k.items[i])).bold);
            window.TabNext();
        }
        EXPECT_EQ(window.selectedIndex(), 0);  // wrapped
    }
    window.SelectItem(99);  // outside the list: nothing
    EXPECT_EQ(window.selectedIndex(), 0);
}

}  // namespace
