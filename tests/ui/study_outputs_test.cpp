// The outputs that go through the report composer: the Report tab's sink (dealer block, the
// order's progress and its cancelling), and the components dialog's printed and PDF routes with
// a pack's total as the target of every position.
#include "shipped_catalogue.h"
#include "ui_fixture.h"

#include "core/translation.h"
#include "core/units.h"
#include "engine/comp.h"
#include "reports/components_sheet_pdf.h"
#include "refrigerants/complete_conditions.h"
#include "ui/components_dialog.h"
#include "ui/controllers/components_window.h"
#include "ui/report_sink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavrel;
using namespace tavrel::ui;

namespace {

tavrel::testing::ShippedCatalogue& shipped() { return tavrel::testing::shippedCatalogue(); }

// Runs the pdftotext tool with -layout and "-" as the output, so the page text arrives on standard
// output, and waits up to 60 seconds. If the tool cannot start, the text is empty and the find
// checks fail instead of crashing.
std::string pdfText(const std::string& path) {
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
    p.waitForFinished(60000);
    return p.readAllStandardOutput().toStdString();
}

// Answers the components controller without a display. errors keeps each error text for the
// checks, and pdf is what savePdfPath returns, so the test sets the file before each onPdf.
// Choosing a component, confirming a notice and picking a spreadsheet path are all declined.
class PdfServices : public ComponentsServices {
public:
    std::vector<std::string> errors;
    std::optional<std::string> pdf;
    void showMessage(const std::string&) override {}
    void showError(const std::string& t) override { errors.push_back(t); }
    std::optional<const Tvalve*> chooseComponent(const VerdChoiceInputs&) override { return std::nullopt; }
    bool confirmNotice(const std::string&, bool&) override { return false; }
    std::optional<std::string> saveSpreadsheetPath(const std::string&) override { return std::nullopt; }
    std::optional<std::string> savePdfPath(const std::string&) override { return pdf; }
    void closeDialog() override {}
};

class StudyOutputsTest : public ::testing::Test {
protected:
    // Loading the shipped catalogue once for the whole suite keeps each test from paying for it;
    // SetUp then stops any test whose load recorded a problem and prints that problem.
    static void SetUpTestSuite() { shipped(); }
    void SetUp() override { ASSERT_TRUE(shipped().problem.empty()) << shipped().problem; }

    // A fixed-speed compressor of the first refrigerant that rates at -10/45 °C.
    TComp* compressor(TConditions& c) {
        // c is an out parameter: on success it holds the completed conditions the model was rated
        // at, and the caller reuses them. It is reset for each candidate so that a rejected model
        // leaves nothing in it.
        for (const auto& m : shipped().models->compressors()) {
            if (m->refrigerantId() != 1 || m->CapacityControlKind() != 0 || m->refrigerant() == nullptr) continue;
            c = TConditions{};
            c.evapTemp = -10.0;
            c.condTemp = 45.0;
            Complete(c, m->refrigerant());
            if (m->Calculate(c, 0) >= 0 && m->GetValue(1) > 5.0) return m.get();
        }
        return nullptr;
    }
};

TEST_F(StudyOutputsTest, TheReportSinkWritesWithTheDealerAndStopsWhenTheProgressSaysSo) {
    TConditions c;
    TComp* model = compressor(c);
    ASSERT_NE(model, nullptr);
    QTemporaryDir dir;
    reports::ReportOrder order;
    order.kind = reports::ReportKind::DataSheet;
    order.output = reports::ReportOutput::Pdf;
    order.model = model;
    order.conditions = c;
    order.file = dir.filePath("sheet.pdf").toStdString();
    int calls = 0;
    // The counter makes ++calls > 0 true on every call, so this progress never asks the run to
    // stop.
    order.progress = [&calls](int, int) { return ++calls > 0; };
    ReportDetails details;
    details.dealer.salesman = "Ada Quill";
    details.dealer.company = "Frostline Services";
    // The lambda captures details by reference, so the sink sees whatever the test has set in them
    // when it calls the lambda.
    auto sink = MakeReportSink(&shipped().store, [&details] { return details; });
    // run returns 0 on success; on failure, error() carries the reason and is streamed into the
    // message.
    ASSERT_EQ(sink->run(order), 0) << sink->error();
    EXPECT_GE(calls, 1) << "the order's progress is called as pages are done";
    EXPECT_NE(pdfText(order.file).find("Frostline Services"), std::string::npos) << "the dealer block of the settings";

    // A progress that says stop: cancelled, and no file.
    order.file = dir.filePath("stopped.pdf").toStdString();
    order.progress = [](int, int) { return false; };
    // The same sink runs a second order, and 1 is the result of a run that was stopped.
    EXPECT_EQ(sink->run(order), 1);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(order.file)));
}

TEST_F(StudyOutputsTest, APacksComponentsAreSizedForItsTotalAndGoToAPdf) {
    TConditions c;
    TComp* model = compressor(c);
    ASSERT_NE(model, nullptr);
    // single is value 1 of the model as it was rated in compressor(); a pack of three gets three
    // times that, so a 10 kW model gives a 30 kW target.
    const double single = model->GetValue(1);
    ComponentsOpenInputs in;
    in.model = model;
    in.conditions = c;
    in.productMode = 0;
    in.unitSystem = kUnitsSI;
    // All shipped valves are offered, so every position has candidates to choose from.
    for (const auto& v : shipped().products->valves()) in.valves.push_back(v.get());
    in.packName = "3 x " + model->name();
    in.packCapacity = 3.0 * single;
    PdfServices services;
    reports::SpreadsheetComponentsOutput spreadsheet;
    reports::CanvasComponentsOutput canvas;
    // Handing the controller both a spreadsheet and a canvas output is what makes viewState offer
    // both printing and PDF.
    ComponentsController ctl(services, in, {&spreadsheet, &canvas});
    EXPECT_NEAR(ctl.circuit().target, 3.0 * single, 1e-9);
    // The heading is the translated strPackage, a space, and then the pack name.
    EXPECT_EQ(ctl.viewState().heading, Translate("strPackage") + " 3 x " + model->name());
    EXPECT_TRUE(ctl.viewState().printOffered);
    EXPECT_TRUE(ctl.viewState().pdfOffered);
    // Every proposed valve is larger than the pack's total (solenoid valves go by pressure drop).
    int proposed = 0;
    for (int i = 0; i < kCircuitPositionCount; ++i) {
        const auto& chosen = ctl.chosen(i);
        // Empty positions and the position with letter 'S' are skipped, since that one is not
        // sized by capacity.
        if (!chosen || CircuitPositions()[static_cast<std::size_t>(i)].letter == 'S') continue;
        EXPECT_GT(chosen->capacity(), 3.0 * single) << i;
        ++proposed;
    }
    EXPECT_GE(proposed, 1);

    QTemporaryDir dir;
    services.pdf = dir.filePath("components.pdf").toStdString();
    // onPdf takes its file from services.savePdfPath and writes the sheet there.
    ctl.onPdf();
    // When TAVREL_SHEET_IMAGES names a folder, the PDF is also copied there so it can be looked at
    // by hand.
    if (const char* folder = std::getenv("TAVREL_SHEET_IMAGES"))
        QFile::copy(QString::fromStdString(*services.pdf), QDir(folder).filePath("pack_components.pdf"));
    EXPECT_TRUE(services.errors.empty()) << services.errors.front();
    const std::string text = pdfText(*services.pdf);
    EXPECT_NE(text.find(in.packName), std::string::npos) << text;
    // A folder that does not exist: the warning, and no file.
    services.pdf = dir.filePath("missing/components.pdf").toStdString();
    ctl.onPdf();
    ASSERT_EQ(services.errors.size(), 1u);
    // rfind with position 0 returns 0 only when the error text begins with "Error writing "
    // followed by the path.
    EXPECT_EQ(services.errors.front().rfind("Error writing " + *services.pdf, 0), 0u) << services.errors.front();
    // The missing folder is not created by the failed write.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

}  // namespace
