// The other report kinds: the valve sheet prints the conditions its nominal rating is made at,
// the custom report strings its sections together, the comparison list of condensing units with
// many kinds is split in two halves, and the refusals and failures leave no file.
#include "report_helpers.h"

#include "core/rating_presets.h"
#include "core/units.h"
#include "engine/unit.h"
#include "engine/valve.h"
#include "reports/report_canvas.h"

#include <QDir>
#include <QFileInfo>

namespace tavrel::reports::testing {
namespace {

// Returns the first line containing what, or an empty string. An empty result makes the callers'
// find on it fail the expectation.
std::string lineWith(const std::string& text, const std::string& what) {
    for (const std::string& line : lines(text))
        if (line.find(what) != std::string::npos) return line;
    return {};
}

TEST(ValveSheet, PrintsTheNominalConditionsTheNominalRatingIsMadeAt) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    // A valve of every refrigerant with its own nominal conditions, else the first valve.
    Tvalve* valve = nullptr;
    for (const auto& v : catalogue().products->valves()) {
        const auto* r = v->entry() ? v->entry()->refrigerant : nullptr;
        if (!r) continue;
        // The first valve with a refrigerant is kept as a fallback. The loop stops at the first
        // valve whose nominal conditions differ from 4/38 °C, so a catalogue with such a valve
        // tests values other than the common pair.
        if (!valve) valve = v.get();
        const ValveNominalConditions n = ValveNominalConditionsFor(r->name, r->number);
        if (n.evapTemp != 4.0 || n.condTemp != 38.0) {
            valve = v.get();
            break;
        }
    }
    ASSERT_NE(valve, nullptr);
    // Safe to dereference because the loop only picks valves that have both an entry and a
    // refrigerant.
    const auto* refrigerant = valve->entry()->refrigerant;
    const ValveNominalConditions nominal = ValveNominalConditionsFor(refrigerant->name, refrigerant->number);
    // The preset of the nominal rating sets the same values the sheet prints.
    PresetRequest request;
    request.button = PresetButton::ValveNominal;
    request.productMode = valve->ProductModeOf();
    request.refrigerantCode = refrigerant->number;
    request.refrigerantName = refrigerant->name;
    TConditions rated;
    // The preset must succeed and set exactly the evaporating and condensing temperatures that
    // ValveNominalConditionsFor gives.
    ASSERT_TRUE(ApplyPreset(request, rated));
    EXPECT_EQ(rated.evapTemp, nominal.evapTemp);
    EXPECT_EQ(rated.condTemp, nominal.condTemp);

    QTemporaryDir dir;
    const std::string file = dir.filePath("valve.pdf").toStdString();
    // orderFor rates the valve at -10/40 °C. The sheet is still expected to print the nominal
    // conditions, not these.
    ReportOrder order = orderFor(*valve, ReportKind::DataSheet, ReportOutput::Pdf, file, valve->ProductModeOf());
    Treport composer(&catalogue().store, catalogue().folder);
    ASSERT_EQ(composer.run(order), 0) << composer.error();
    const std::string text = pdfText(file);
    EXPECT_NE(text.find(valve->name()), std::string::npos);
    // The trailing space makes the number match whole: an expected "4.0" is not found inside a
    // printed "4.05".
    EXPECT_NE(lineWith(text, Translate("lblEvapDew")).find(ReportNumber(9, kUnitsSI, nominal.evapTemp) + " "), std::string::npos)
        << text;
    EXPECT_NE(lineWith(text, Translate("lblCondBubble")).find(ReportNumber(9, kUnitsSI, nominal.condTemp) + " "),
              std::string::npos)
        << text;
    // The capacity printed is the valve's rating at those conditions.
    Complete(rated, valve->refrigerant());
    // A negative result from Calculate means the rating failed.
    ASSERT_GE(valve->Calculate(rated, valve->ProductModeOf()), 0);
    EXPECT_NE(lineWith(text, Translate("strNomCap")).find(ReportNumber(1, kUnitsSI, valve->GetValue(1))), std::string::npos)
        << text;
}

TEST(CustomReport, StringsCoversAndADataSheetTogetherAndAnEmptyListGivesAnEmptyDocument) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    TComp* model = compressorNamed("QR021A-405");
    ASSERT_NE(model, nullptr);
    Treport composer(&catalogue().store, catalogue().folder);
    ReportOrder order = orderFor(*model, ReportKind::Custom, ReportOutput::Pdf, "");
    // Four entries with a repeated cover give four pages, one per entry in the given order.
    order.customPages = {kPageCover, kPageCover, kPageEmpty, kPageDataSheet};
    // compose draws onto the image device instead of a file, so the order's empty file name is
    // never used.
    auto device = MakeImageDevice(30);
    ASSERT_EQ(composer.compose(order, *device), 0) << composer.error();
    ASSERT_EQ(device->pages().size(), 4u);
    // Covers fill the page with their picture; the data sheet is mostly white paper.
    auto whiteShare = [](const QImage& page) {
        long white = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) white += page.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
        return static_cast<double>(white) / (page.width() * page.height());
    };
    EXPECT_LT(whiteShare(device->pages()[0]), 0.2);
    EXPECT_LT(whiteShare(device->pages()[1]), 0.2);
    // The third page comes from kPageEmpty. The fourth page is not measured.
    EXPECT_GT(whiteShare(device->pages()[2]), 0.7);

    QTemporaryDir dir;
    order.file = dir.filePath("empty.pdf").toStdString();
    // An empty page list must still give a one-page PDF whose text is only spaces, newlines and
    // form feeds.
    order.customPages = {};
    ASSERT_EQ(composer.run(order), 0) << composer.error();
    // The exact padding of pdfinfo's "Pages:" line is matched, so a different spacing would fail
    // this check.
    EXPECT_NE(pdfInfo(order.file).find("Pages:           1"), std::string::npos);
    EXPECT_EQ(pdfText(order.file).find_first_not_of(" \n\f"), std::string::npos);
}

TEST(CompareList, CondensingUnitsWithMoreThanFourKindsPrintThemInTwoHalves) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    std::vector<std::unique_ptr<TperfObject>> rows;
    ReportOrder order;
    order.kind = ReportKind::CompareList;
    order.productMode = 1;
    order.conditions.evapTemp = -10.0;
    // Only the evaporating and ambient temperatures are set. Each unit is completed and rated in
    // product mode 1, the order's mode.
    order.conditions.ambientTemp = 32.0;
    int n = 0;
    for (const auto& unit : catalogue().products->condensingUnits()) {
        // n++ == 5 breaks on the sixth unit, so at most five rows are taken.
        if (n++ == 5) break;
        TConditions c = order.conditions;
        Complete(c, unit->refrigerant());
        unit->Calculate(c, 1);
        // rows own the TperfObjects and candidates holds raw pointers into them, so rows must
        // outlive the run.
        rows.push_back(std::make_unique<TperfObject>(*unit));
        order.candidates.push_back(rows.back().get());
    }
    std::vector<int> kinds;
    // Collects the first six positive kinds from summary positions 1 to 16 for mode 1. A result of
    // 0 or less marks a position with no kind.
    for (int position = 1; position <= 16 && kinds.size() < 6; ++position)
        if (int k = SummaryKinds(position, 1); k > 0) kinds.push_back(k);
    ASSERT_EQ(kinds.size(), 6u);
    order.valueKinds = kinds;
    QTemporaryDir dir;
    order.file = dir.filePath("list.pdf").toStdString();
    Treport composer(&catalogue().store, catalogue().folder);
    ASSERT_EQ(composer.run(order), 0) << composer.error();
    // Six kinds are expected to need two pages.
    EXPECT_NE(pdfInfo(order.file).find("Pages:           2"), std::string::npos);
    for (int page = 1; page <= 2; ++page) {
        const std::string text = pdfText(order.file, page);
        EXPECT_NE(text.find(order.candidates.front()->model().name()), std::string::npos);
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const std::string caption = ValueCaption(kinds[i], kUnitsSI, 1, false, true);
            // The first three kinds belong on page 1 and the last three on page 2. Only presence
            // is checked, not absence from the other page.
            const bool onThisPage = (i < 3) == (page == 1);
            // A caption may wrap over two lines: look for its first word.
            const std::string word = caption.substr(0, caption.find(' '));
            if (onThisPage) {
                EXPECT_NE(text.find(word), std::string::npos) << "page " << page << " kind " << kinds[i];
            }
        }
    }
}

TEST(Refusals, NonCompliantUnitsAndMissingPrintersLeaveNoFile) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    Tunit* plain = nullptr;
    for (const auto& unit : catalogue().products->condensingUnits())
        if (unit->kindCode() == 0) {
            plain = unit.get();
            break;
        }
    ASSERT_NE(plain, nullptr);
    QTemporaryDir dir;
    const std::string file = dir.filePath("eup.pdf").toStdString();
    Treport composer(&catalogue().store, catalogue().folder);
    ReportOrder order = orderFor(*plain, ReportKind::ErpSheet, ReportOutput::Pdf, file, 1);
    EXPECT_LT(composer.run(order), 0);
    EXPECT_EQ(composer.error(), plain->name() + " is non-compliant");
    order.kind = ReportKind::DataSheet;
    // The same order is changed to a data sheet sent to the printer. The test expects it to fail
    // with the strCheckPrinter text.
    order.output = ReportOutput::Printer;
    EXPECT_LT(composer.run(order), 0);
    EXPECT_EQ(composer.error(), Translate("strCheckPrinter"));
    // Neither refusal may leave any entry in the folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

}  // namespace
}  // namespace tavrel::reports::testing

namespace tavrel::reports::testing {
namespace {

TEST(CompressorDataSheet, PreliminaryDataShowsItsCellsUnderThePreliminaryNote) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    TComp* model = nullptr;
    for (const auto& m : catalogue().models->compressors())
        if (m->IsPreliminary() && m->CapacityControlKind() == 0) {
            model = m.get();
            break;
        }
    ASSERT_NE(model, nullptr);
    QTemporaryDir dir;
    const std::string file = dir.filePath("prelim.pdf").toStdString();
    Treport composer(&catalogue().store, catalogue().folder);
    ReportOrder order = orderFor(*model, ReportKind::DataSheet, ReportOutput::Pdf, file);
    ASSERT_EQ(composer.run(order), 0) << composer.error();
    const std::string text = pdfText(file, 1);
    EXPECT_NE(text.find(Translate("strPrelimData")), std::string::npos);
    // The model rated at its published rating at 0/40 °C: that capacity is on the sheet.
    TConditions c = order.conditions;
    // The model's own rating preset fills the conditions first. Evaporating and condensing
    // temperatures are then overridden to 0/40 °C, so the preset's other fields stay.
    ApplyRatingPreset(model->entry()->ratingPreset, true, c);
    c.evapTemp = 0.0;
    c.condTemp = 40.0;
    Complete(c, model->refrigerant());
    ASSERT_GE(model->Calculate(c, 0), 0);
    EXPECT_NE(text.find(ReportNumber(1, kUnitsSI, model->GetValue(1))), std::string::npos) << text;
}

}  // namespace
}  // namespace tavrel::reports::testing

namespace tavrel::reports::testing {
namespace {

TEST(RunPages, OtherReportsUseTheSameRunAndLeaveNoFileWhenCancelled) {
    QTemporaryDir dir;
    ReportOrder order;
    order.output = ReportOutput::Pdf;
    order.file = dir.filePath("pages.pdf").toStdString();
    // runPages needs no store or folder here; the callback supplies all the content.
    Treport composer(nullptr, "");
    // Returning true finishes the document. Since startSection opens the second page, a false
    // result from it ends the run as a cancellation.
    const int written = composer.runPages(order, [](ReportCanvas& canvas) {
        canvas.writeLine(0, "First page");
        if (!canvas.startSection()) return false;
        canvas.writeLine(0, "Second page");
        return true;
    });
    ASSERT_EQ(written, 0) << composer.error();
    EXPECT_NE(pdfInfo(order.file).find("Pages:           2"), std::string::npos);
    EXPECT_NE(pdfText(order.file, 2).find("Second page"), std::string::npos);
    const std::string cancelled = dir.filePath("cancelled.pdf").toStdString();
    order.file = cancelled;
    // A callback that returns false makes runPages return 1 and must leave no file, even though a
    // line was already written.
    EXPECT_EQ(composer.runPages(order, [](ReportCanvas& canvas) {
        canvas.writeLine(0, "Half a page");
        return false;
    }),
              1);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(cancelled)));
}

}  // namespace
}  // namespace tavrel::reports::testing
