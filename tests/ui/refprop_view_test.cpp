// The refrigerant properties view: equal dew and bubble points without glide, the
// transcritical layout of carbon dioxide, SI units, the mid point of blends, the inputs
// gathered from the main window, agreement with `tavrel-cli refprop` to the last printed digit,
// and the dialog's labels.
#include "ui_fixture.h"

#include "core/translation.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "ui/controllers/refprop_view.h"
#include "ui/refprop_dialog.h"

#include <QLabel>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace tavrel;
using namespace tavrel::ui;

namespace {

// Formats x as the view is expected to write it: right-aligned in 15 characters with five
// decimals. For example, 90.0 becomes "       90.00000". Comparing these strings for equality
// therefore checks every printed digit and not just a tolerance.
std::string f15(double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%15.5f", x);
    return buffer;
}

// Throws instead of returning null. A misspelt or absent row name then fails the test with that
// name in the message, rather than dereferencing a null pointer.
const RefPropRow& rowOf(const RefPropView& view, const std::string& name) {
    const RefPropRow* row = view.row(name);
    if (row == nullptr) throw std::runtime_error("no row " + name);
    return *row;
}

// The refrigerant is stored by address, so r must outlive the returned inputs and every
// FillRefPropView call made with them. tLiq and liquidGiven default to 0 and false. The carbon
// dioxide cases pass tLiq as the gas-cooler outlet temperature while leaving liquidGiven false.
RefPropInputs inputs(Trefrigerant& r, bool midPoint, double pHigh, double pLow, double subcooling, double superheat,
                     double tLiq = 0.0, bool liquidGiven = false) {
    RefPropInputs in;
    in.refrigerant = &r;
    in.midPoint = midPoint;
    in.pHigh = pHigh;
    in.pLow = pLow;
    in.subcooling = subcooling;
    in.superheat = superheat;
    in.tLiq = tLiq;
    in.liquidGiven = liquidGiven;
    return in;
}

// A rated model with a condensing temperature and a liquid temperature result.
class RatedModel : public TCModel {
public:
    // Results index 9 feeds the condensing temperature that GatherRefPropInputs reads: 40 °C
    // becomes the high side MeanPressure(40.0) in the gathering test. Index 12 is the liquid
    // temperature handed over for vapour injection. status is passed through, so a negative value
    // such as -3 marks a rating the gatherer must not use.
    RatedModel(bool injection, int status) : TCModel("RATED", 1, 'C'), injection(injection) {
        mutableResults()[9] = 40.0;
        mutableResults()[12] = 12.5;
        setStatus(status);
    }
    // Decides whether GatherRefPropInputs takes the liquid temperature from results index 12 or
    // leaves liquidGiven false.
    bool HasVapourInjection() const override { return injection; }
    bool injection;
};

}  // namespace

// The pressures come from dew temperatures of 40 and -10 °C. A fluid without glide must therefore
// read back the same temperatures, with dew and bubble rows printing identical text on each side.
TEST(RefPropView, NoGlideHasEqualDewAndBubblePointsOnBothSides) {
    Trefrigerant r("R134a", 0, 'N', 1.1f);
    ASSERT_TRUE(r.bound());
    // Subcooling is 3 K and superheat 10 K, without the mid point, so the plain saturation
    // temperatures are shown.
    const RefPropView view = FillRefPropView(inputs(r, false, r.DewPressure(40.0), r.DewPressure(-10.0), 3.0, 10.0));
    EXPECT_FALSE(view.transcritical);
    EXPECT_EQ(rowOf(view, "lblDewH").text, rowOf(view, "lblBubH").text);
    EXPECT_EQ(rowOf(view, "lblDewL").text, rowOf(view, "lblBubL").text);
    // The saturation temperatures come back from the pressures within the tables' tolerance.
    EXPECT_NEAR(rowOf(view, "lblCondTempH").value, 40.0, 1e-4);
    EXPECT_NEAR(rowOf(view, "lblEvapTempL").value, -10.0, 1e-4);
    // Liquid at the bubble point less the subcooling; suction vapour at dew point plus superheat.
    EXPECT_NEAR(rowOf(view, "lblLiqTempH").value, 37.0, 1e-4);
    // The dew point of -10 °C plus 10 K of superheat gives 0 °C. The row above is the bubble point
    // of 40 °C less 3 K, giving 37 °C.
    EXPECT_NEAR(rowOf(view, "lblVapTempL").value, 0.0, 1e-4);
    // With both sides subcritical, every row on the high and low lists must be both visible and
    // computed without error.
    for (const auto* side : {&view.high, &view.low})
        for (const RefPropRow& row : *side) {
            EXPECT_TRUE(row.visible) << row.name;
            EXPECT_TRUE(row.ok) << row.name;
        }
}

TEST(RefPropView, CarbonDioxideAt90BarShowsTheTranscriticalLayout) {
    Trefrigerant r("R744", 10, 'N', 1.3f);
    ASSERT_TRUE(r.bound());
    // 90 bar lies above the critical pressure of carbon dioxide, so no saturation exists on the
    // high side. 35.0 is passed as tLiq, the gas-cooler outlet temperature.
    const RefPropView view = FillRefPropView(inputs(r, false, 90.0, r.DewPressure(-10.0), 0.0, 10.0, 35.0));
    EXPECT_TRUE(view.transcritical);
    // Without saturation on the high side, the condensing, dew, bubble and saturated-vapour rows
    // are hidden rather than shown empty.
    for (const char* hidden : {"lblCondTempH", "lblDewH", "lblBubH", "lblVapEnthH", "lblVapVolH"})
        EXPECT_FALSE(rowOf(view, hidden).visible) << hidden;
    EXPECT_EQ(rowOf(view, "lblPressH").caption, Translate("strDiscPress"));
    EXPECT_EQ(rowOf(view, "lblPressH").text, f15(90.0));
    EXPECT_EQ(rowOf(view, "lblLiqTempH").caption, Translate("lblCoolGas"));
    EXPECT_EQ(rowOf(view, "lblLiqTempH").text, f15(35.0));
    // The liquid rows are relabelled for the gas cooler. The enthalpy comes from the vapour
    // enthalpy function at 90 bar and 35 °C, because the fluid leaving the gas cooler is
    // supercritical.
    EXPECT_EQ(rowOf(view, "lblLiqEnthH").caption, Translate("strCoolGasEnth"));
    EXPECT_EQ(rowOf(view, "lblLiqEnthH").text, f15(r.VapourEnthalpy(90.0, 35.0)));
    // Below the critical point the captions are the condensing ones.
    const RefPropView sub = FillRefPropView(inputs(r, false, r.DewPressure(20.0), r.DewPressure(-10.0), 0.0, 10.0, 35.0));
    EXPECT_FALSE(sub.transcritical);
    EXPECT_EQ(rowOf(sub, "lblPressH").caption, Translate("strCondPress"));
    EXPECT_TRUE(rowOf(sub, "lblDewH").visible);
}

TEST(RefPropView, ValuesAndUnitsAreSI) {
    Trefrigerant r("R404A", 0, 'D', 1.1f);
    // The high side is the dew pressure at 45 °C and the low side the dew pressure at -10 °C. Both
    // are written back unchanged in bar absolute.
    const double pHigh = r.DewPressure(45.0), pLow = r.DewPressure(-10.0);
    const RefPropView view = FillRefPropView(inputs(r, false, pHigh, pLow, 3.0, 10.0));
    EXPECT_EQ(rowOf(view, "lblPressH").text, f15(pHigh));
    EXPECT_EQ(rowOf(view, "lblPressH").unit, "bar a");
    EXPECT_EQ(rowOf(view, "lblDewH").unit, DegreeC());
    EXPECT_EQ(rowOf(view, "lblVapEnthL").unit, "kJ/kg");
    EXPECT_EQ(rowOf(view, "lblVapVolL").unit, "cu.dm/kg");
    // dm3/kg: the volume in m3/kg times 1000.
    EXPECT_EQ(rowOf(view, "lblVapVolL").text, f15(r.VapourVolume(pLow, r.DewTemperature(pLow) + 10.0) * 1000.0));
}

// The refrigerant's GWP on the three bases, its safety class and its practical limit above the
// properties. Figures: IPCC AR4 WG1 Table 2.14 and the EU F-gas figure for R404A (3922), AR5 3943;
// R32 AR4 675; safety classes ISO 817; practical limits EN 378-1 Annex E (R404A 0.52, R32 0.061,
// R717 0.00035 kg/m3).
TEST(RefPropView, ShowsTheGwpSafetyClassAndPracticalLimit) {
    // environment lists fragments that must each appear somewhere in the view's environment text.
    // limit must equal practicalLimit exactly, including the superscript three.
    const struct {
        const char* name;
        const char* environment[2];
        const char* limit;
    } cases[] = {
        {"R404A", {"AR4 3922", "Safety class A1"}, "Practical limit 0.52 kg/m\u00b3"},
        {"R32", {"AR4 675", "Safety class A2L"}, "Practical limit 0.061 kg/m\u00b3"},
        {"R717", {"AR4 0", "Safety class B2L"}, "Practical limit 0.00035 kg/m\u00b3"},
    };
    for (const auto& c : cases) {
        Trefrigerant r(c.name, 0, 'N', 1.1f);
        const RefPropView view = FillRefPropView(inputs(r, false, r.DewPressure(40.0), r.DewPressure(-10.0), 3.0, 10.0));
        // rfind with a start position of 0 can only match at position 0, so this checks that the
        // text begins with "GWP ".
        EXPECT_EQ(view.environment.rfind("GWP ", 0), 0u) << view.environment;
        for (const char* part : c.environment) EXPECT_NE(view.environment.find(part), std::string::npos) << view.environment;
        EXPECT_EQ(view.practicalLimit, c.limit);
    }
}

TEST(RefPropView, MidPointBlendShowsTheMeanTemperatures) {
    Trefrigerant r("R407C", 0, 'M', 1.1f);
    double pCondMean = 0.0;
    // Finds the low-side pressure for 3 K subcooling, 45 °C condensing and a -5 °C evaporating mid
    // point. The mean condensing pressure is written into pCondMean through the reference
    // argument.
    const double pLow = r.MidPointEvapPressure(3.0, 45.0, -5.0, pCondMean);
    double tCondMean = 0.0;
    // Converts the two pressures back into temperatures. The evaporating mid point is returned and
    // the condensing mean temperature is written into tCondMean, so the expected text comes from
    // the refrigerant's own functions.
    const double tEvapMid = r.MidPointEvapTemperature(3.0, pCondMean, pLow, tCondMean);
    // midPoint true makes the condensing and evaporating rows show these mean temperatures instead
    // of the dew points.
    const RefPropView view = FillRefPropView(inputs(r, true, pCondMean, pLow, 3.0, 10.0));
    EXPECT_EQ(rowOf(view, "lblCondTempH").text, f15(tCondMean));
    EXPECT_EQ(rowOf(view, "lblEvapTempL").text, f15(tEvapMid));
    EXPECT_NEAR(tCondMean, 45.0, 0.05);
    // The pressure was found by interpolating pressures, the temperature interpolates
    // temperatures: the two mid points differ by some hundredths of a kelvin.
    EXPECT_NEAR(tEvapMid, -5.0, 0.1);
    // The glide: about 5 K for R407C between bubble and dew.
    EXPECT_GT(std::stod(rowOf(view, "lblDewH").text) - std::stod(rowOf(view, "lblBubH").text), 3.0);
    // On the low side the mid point must lie strictly between the bubble and dew temperatures.
    EXPECT_LT(std::stod(rowOf(view, "lblBubL").text), tEvapMid);
    EXPECT_GT(std::stod(rowOf(view, "lblDewL").text), tEvapMid);
}

TEST(RefPropView, GatheredFromTheConditionsAndTheModel) {
    Trefrigerant r("R407C", 0, 'M', 1.1f);
    TConditions c;
    // With this rating point and this refrigerant, the gathered inputs must come out as mid point,
    // as checked below.
    c.ratingPoint = 'M';
    c.evapTemp = -5.0;
    c.condTemp = 45.0;
    c.gasCoolerOutletTemp = 33.0;
    // Complete runs on a copy, so c stays uncompleted. GatherRefPropInputs has to derive the
    // pressures itself, and the completed copy supplies the expected values. A negative return
    // from Complete fails the test before any comparison.
    TConditions completed = c;
    ASSERT_GE(Complete(completed, &r), 0);

    // Passing product mode 0 and no model makes the high and low sides come straight from the
    // completed conditions. tLiq still carries the 33 °C gas-cooler outlet while liquidGiven stays
    // false.
    RefPropInputs in = GatherRefPropInputs(c, &r, 0, nullptr);
    EXPECT_TRUE(in.midPoint);
    EXPECT_EQ(in.pHigh, completed.condPressure);
    EXPECT_EQ(in.pLow, completed.evapPressure);
    EXPECT_EQ(in.superheat, completed.superheat);
    EXPECT_FALSE(in.liquidGiven);
    EXPECT_EQ(in.tLiq, 33.0);

    // A condensing unit's high side is at its own condensing temperature (mean pressure at mid point).
    RatedModel unit(false, 0);
    in = GatherRefPropInputs(c, &r, 1, &unit);
    // In mode 1 with a rated unit, the high side comes from the unit's own 40 °C result turned
    // into a mean pressure, not from the conditions' 45 °C.
    EXPECT_DOUBLE_EQ(in.pHigh, r.MeanPressure(40.0));
    RatedModel failed(false, -3);
    // A unit with status -3 is ignored, and the high side falls back to the completed condensing
    // pressure.
    EXPECT_EQ(GatherRefPropInputs(c, &r, 1, &failed).pHigh, completed.condPressure);

    // A vapour-injection compressor gives its liquid temperature.
    RatedModel injection(true, 0);
    in = GatherRefPropInputs(c, &r, 0, &injection);
    EXPECT_TRUE(in.liquidGiven);
    EXPECT_EQ(in.tLiq, 12.5);
    // In mode 3 the same injection model does not mark the liquid temperature as given.
    EXPECT_FALSE(GatherRefPropInputs(c, &r, 3, &injection).liquidGiven);
}

// The view against `tavrel-cli refprop` (9 significant digits through the same fast tables):
// every number the view writes with "%15.5f" must read the same as the CLI's number written so.
// The CLI is the one built beside this test; each row's call takes the view's own inputs.
TEST(RefPropView, AgreesWithTheCommandLineToTheLastPrintedDigit) {
    // The CLI is looked up in the directory of the running test executable, found through the
    // Linux /proc file system. A missing binary skips the test instead of failing it.
    const std::filesystem::path cli = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tavrel-cli";
    if (!std::filesystem::exists(cli)) GTEST_SKIP() << "no tavrel-cli beside the test";
    // Provides a directory for the batch file of CLI calls written below.
    tavrel::testing_support::ScratchFolder scratch;

    struct Case {
        const char* name;
        std::int16_t number;
        bool midPoint;
        double pHigh, pLow, subcooling, superheat, tLiq;
    };
    // These objects only compute the input pressures for the cases. Each loop iteration builds its
    // own refrigerant from the case's name and number.
    Trefrigerant r404("R404A", 0, 'D', 1.1f), r407("R407C", 0, 'M', 1.1f), r744("R744", 10, 'N', 1.3f);
    double pCondMean = 0.0;
    // Uses 3 K subcooling, 40 °C condensing and a -5 °C evaporating mid point. pCondMean receives
    // the high-side mean pressure for the R407C case.
    const double p407Low = r407.MidPointEvapPressure(3.0, 40.0, -5.0, pCondMean);
    const Case cases[] = {
        {"R404A", 0, false, r404.DewPressure(45.0), r404.DewPressure(-10.0), 3.0, 10.0, 0.0},
        {"R407C", 0, true, pCondMean, p407Low, 3.0, 8.0, 0.0},
        {"R744", 10, false, 90.0, r744.DewPressure(-10.0), 0.0, 10.0, 35.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Mid-point cases are built with 'M', others with 'N', so the view and the CLI calls below
        // describe the same refrigerant object.
        Trefrigerant r(k.name, k.number, k.midPoint ? 'M' : 'N', 1.1f);
        const RefPropView view = FillRefPropView(inputs(r, k.midPoint, k.pHigh, k.pLow, k.subcooling, k.superheat, k.tLiq));
        // "%.17g" gives enough significant digits to round-trip any double. The CLI therefore
        // receives exactly the view's input value, not a rounded one.
        auto num = [](double x) {
            char buffer[40];
            std::snprintf(buffer, sizeof buffer, "%.17g", x);
            return std::string(buffer);
        };
        // Row -> CLI call; the number compared is (CLI value [index]) × scale + offset.
        struct Check {
            std::string row, call;
            int index = 0;
            double scale = 1.0, offset = 0.0;
        };
        std::vector<Check> checks;
        const std::string n = std::string(k.name) + " ";
        // One mid-point call is shared by the condensing and evaporating checks, and only the
        // index differs between them.
        const std::string mid = n + "mid-point-temperature " + num(k.subcooling) + " " + num(k.pHigh) + " " + num(k.pLow);
        // In the transcritical layout only the gas-cooler enthalpy remains on the high side. The
        // other high-side rows are hidden and not compared.
        if (view.transcritical) {
            checks.push_back({"lblLiqEnthH", n + "vapour-enthalpy " + num(k.pHigh) + " " + num(k.tLiq)});
        } else {
            // The view's own dew and liquid temperatures are passed to the CLI, so the enthalpy
            // and volume calls evaluate the same state the view evaluated.
            const double tDewH = rowOf(view, "lblDewH").value;
            const double tLiquid = rowOf(view, "lblLiqTempH").value;
            checks.push_back(k.midPoint ? Check{"lblCondTempH", mid, 1} : Check{"lblCondTempH", n + "dew-temperature " + num(k.pHigh)});
            checks.push_back({"lblDewH", n + "dew-temperature " + num(k.pHigh)});
            checks.push_back({"lblBubH", n + "bubble-temperature " + num(k.pHigh)});
            // The offset applies the subcooling. For example, a bubble point of 45.2 with 3 K
            // subcooling gives 42.2 for the liquid row.
            checks.push_back({"lblLiqTempH", n + "bubble-temperature " + num(k.pHigh), 0, 1.0, -k.subcooling});
            checks.push_back({"lblVapEnthH", n + "vapour-enthalpy " + num(k.pHigh) + " " + num(tDewH)});
            // A scale of 1000 turns the CLI's m3/kg into the dm3/kg the view prints.
            checks.push_back({"lblVapVolH", n + "vapour-volume " + num(k.pHigh) + " " + num(tDewH), 0, 1000.0});
            checks.push_back({"lblLiqEnthH", n + "liquid-enthalpy " + num(tLiquid)});
        }
        const double tVap = rowOf(view, "lblVapTempL").value;
        checks.push_back(k.midPoint ? Check{"lblEvapTempL", mid, 0} : Check{"lblEvapTempL", n + "dew-temperature " + num(k.pLow)});
        checks.push_back({"lblBubL", n + "bubble-temperature " + num(k.pLow)});
        checks.push_back({"lblDewL", n + "dew-temperature " + num(k.pLow)});
        // The offset adds the superheat to the low-side dew point, matching the suction vapour
        // temperature row.
        checks.push_back({"lblVapTempL", n + "dew-temperature " + num(k.pLow), 0, 1.0, k.superheat});
        checks.push_back({"lblVapVolL", n + "vapour-volume " + num(k.pLow) + " " + num(tVap), 0, 1000.0});
        checks.push_back({"lblVapEnthL", n + "vapour-enthalpy " + num(k.pLow) + " " + num(tVap)});

        // The same file is rewritten for each case. The block below closes the stream so the CLI
        // reads the complete file.
        const std::string callsPath = scratch.path() + "/calls.txt";
        {
            std::ofstream calls(callsPath);
            for (const Check& check : checks) calls << check.call << '\n';
        }
        // Single quotes keep paths with spaces intact for the shell. Merging stderr into the
        // output shows any CLI error text in the failure message.
        std::string command = "'";
        command += cli.string();
        command += "' refprop --batch < '";
        command += callsPath;
        command += "' 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        // A nonzero exit status fails the case and prints everything the CLI wrote.
        ASSERT_EQ(::pclose(pipe), 0) << output;
        std::istringstream lines(output);
        std::string line;
        // The CLI answers one line per call in order, so answers are matched to checks by
        // position.
        for (const Check& check : checks) {
            ASSERT_TRUE(std::getline(lines, line)) << "no answer to " << check.call;
            std::istringstream words(line);
            std::vector<double> values;
            double x = 0.0;
            while (words >> x) values.push_back(x);
            ASSERT_GT(values.size(), static_cast<std::size_t>(check.index)) << check.call << ": " << line;
            // The scaled and shifted CLI value is formatted with f15 and compared as text, so both
            // must agree to the fifth printed decimal.
            const double cliValue = values[static_cast<std::size_t>(check.index)] * check.scale + check.offset;
            EXPECT_EQ(rowOf(view, check.row).text, f15(cliValue)) << check.row << " vs " << check.call << " = " << line;
        }
    }
}

TEST(RefPropDialog, FillsItsLabels) {
    Trefrigerant r("R744", 10, 'N', 1.3f);
    TfrmRefPropDlg dialog;
    EXPECT_EQ(dialog.objectName().toStdString(), "frmRefPropDlg");
    EXPECT_TRUE(dialog.isModal());
    const double pLow = r.DewPressure(-10.0);
    // Here 90 is the high-side pressure, 35 °C the gas-cooler outlet temperature and pLow the
    // low-side pressure, as the labels checked below show.
    dialog.SetInputs(&r, false, false, 35.0, 0.0, 10.0, 90.0, pLow);
    // Returns "<missing>" for an absent label, so a wrong name fails the comparison instead of
    // dereferencing a null pointer.
    auto text = [&](const char* name) {
        const QLabel* label = dialog.findChild<QLabel*>(name);
        return label ? label->text().toStdString() : std::string("<missing>");
    };
    EXPECT_EQ(text("lblRefrigerant"), "R744");
    EXPECT_NE(text("lblEnvironment").find("Safety class A1"), std::string::npos) << text("lblEnvironment");
    // Only the fragment of the practical-limit text is checked, not the whole label.
    EXPECT_NE(text("lblPracticalLimit").find("0.1 kg/m"), std::string::npos) << text("lblPracticalLimit");
    EXPECT_EQ(text("lblPressH"), Translate("strDiscPress"));
    EXPECT_EQ(text("valPressH"), f15(90.0));
    EXPECT_EQ(text("untPressH"), "bar a");
    EXPECT_EQ(text("lblLiqTempH"), Translate("lblCoolGas"));
    EXPECT_EQ(text("valLiqTempH"), f15(35.0));
    EXPECT_EQ(text("valPressL"), f15(pLow));
    EXPECT_NEAR(std::stod(text("valDewL")), -10.0, 1e-4);
    // isVisible is only true once the dialog itself is shown, so the visibility checks must come
    // after show().
    dialog.show();
    EXPECT_FALSE(dialog.findChild<QLabel*>("valDewH")->isVisible());
    EXPECT_TRUE(dialog.findChild<QLabel*>("valLiqEnthH")->isVisible());
    // Calling SetInputs again on the same dialog with a subcritical pressure must bring back the
    // rows the transcritical layout hid.
    dialog.SetInputs(&r, false, false, 35.0, 0.0, 10.0, r.DewPressure(20.0), pLow);
    EXPECT_TRUE(dialog.findChild<QLabel*>("valDewH")->isVisible());
    EXPECT_NEAR(std::stod(text("valDewH")), 20.0, 1e-4);
}
