// The compressor data sheet as a PDF: two A4 pages, every font embedded, and the text read back
// from the file (pdftotext) holds the model, the kept rows of the row-skip rule and, in every
// printed capacity cell, the rating of that cell rounded as the sheet prints it.
#include "report_helpers.h"

#include "core/atomic_file.h"
#include "core/units.h"
#include "engine/table.h"
#include "reports/report_canvas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <regex>

namespace tavrel::reports::testing {
namespace {

TEST(DataSheetRows, KeepsNineRowsByLeavingOutThoseNotOnTensFromTheSecondRowDown) {
    struct Case {
        std::vector<double> evaporating;
        std::vector<double> kept;
    };
    const std::vector<Case> cases = {
        // 13 rows from -40 to 20: four rows go, the first four not on tens below the first.
        {{-40, -35, -30, -25, -20, -15, -10, -5, 0, 5, 10, 15, 20}, {-40, -30, -20, -10, 0, 5, 10, 15, 20}},
        // nine or fewer rows stay as they are
        {{-25, -20, -15, -10, -5, 0, 5, 7, 10}, {-25, -20, -15, -10, -5, 0, 5, 7, 10}},
        // the first row stays even when it is not on a ten
        {{-35, -30, -25, -20, -15, -10, -5, 0, 5, 7, 10}, {-35, -30, -20, -10, -5, 0, 5, 7, 10}},
        // fewer candidates than rows to leave out: every row not on a ten goes, the rest stay
        {{-45, -40, -35, -30, -25, -20, -15, -10, -5, 0, 10, 20}, {-45, -40, -30, -20, -10, -5, 0, 10, 20}},
    };
    for (const Case& c : cases) {
        std::vector<double> kept;
        for (int i : DataSheetRows(c.evaporating)) kept.push_back(c.evaporating[static_cast<std::size_t>(i)]);
        EXPECT_EQ(kept, c.kept);
    }
}

TEST(ReportNumber, WritesTheValueAsTheTableViewFormatsIt) {
    // FormatValue is the one formatting of the views: the report writes the same digits.
    const struct {
        int kind, units;
        double si;
    } cases[] = {{1, 1, 12.3456}, {1, 2, 12.3456}, {2, 1, 3.0049}, {3, 1, 7.0}, {7, 1, 52.71}, {7, 3, 52.71},
                 {9, 1, -40.0}, {9, 2, -40.0}, {41, 1, 5.0}, {4, 1, 2.345}};
    for (const auto& c : cases) {
        std::string expected = FormatValue(c.kind, c.units, c.si);
        expected.erase(0, expected.find_first_not_of(' '));
        EXPECT_EQ(ReportNumber(c.kind, c.units, c.si), expected) << "kind " << c.kind << " units " << c.units;
    }
    EXPECT_EQ(ReportNumber(1, 1, std::nan("")), "--");
}

TEST(ReportFileName, ReplacesEveryCharacterAFileNameCannotHold) {
    EXPECT_EQ(ReportFileName("QR021A-405"), "QR021A-405");
    EXPECT_EQ(ReportFileName("VEB-03A/R404A"), "VEB-03A R404A");
    EXPECT_EQ(ReportFileName("A*B?C:D\"E<F>G|H\\I"), "A B C D E F G H I");
    EXPECT_EQ(ReportFileName("///"), "report");
}

// The end column of each number of a pdftotext -layout line.
std::vector<std::pair<std::size_t, std::string>> numbersWithEnds(const std::string& line) {
    std::vector<std::pair<std::size_t, std::string>> out;
    static const std::regex number(R"(-?\d+(\.\d+)?)");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), number); it != std::sregex_iterator(); ++it)
        out.emplace_back(static_cast<std::size_t>(it->position() + it->length()), it->str());
    return out;
}

TEST(CompressorDataSheet, PdfHasTwoA4PagesEmbeddedFontsAndTheRatedCapacities) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    // A fixed-speed refrigeration scroll compressor of the sample, rated with return gas 20 °C.
    TComp* model = nullptr;
    for (const auto& m : catalogue().models->compressors())
        if (m->familyNumber() == 2 && m->supply() && m->supply()->code == 1 && m->CapacityControlKind() == 0 && !m->IsPreliminary()) {
            model = m.get();
            break;
        }
    ASSERT_NE(model, nullptr);
    QTemporaryDir dir;
    const std::string file = dir.filePath("sheet.pdf").toStdString();
    Treport composer(&catalogue().store, catalogue().folder);
    TableDefinition grid;
    grid.unitSystem = kUnitsSI;
    TTableObject table(grid, false);
    std::vector<double> evaporating;
    for (int e = -40; e <= 20; e += 5) evaporating.push_back(e);
    table.SetValues(evaporating, {30, 40, 50});
    composer.setDataSheetGrid(table.definition);
    ReportOrder order = orderFor(*model, ReportKind::DataSheet, ReportOutput::Pdf, file);
    ASSERT_EQ(composer.run(order), 0) << composer.error();

    const std::string info = pdfInfo(file);
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find("595 x 842 pts (A4)"), std::string::npos) << info;
    const std::vector<std::string> fonts = lines(pdfFonts(file));
    ASSERT_GT(fonts.size(), 2u);
    for (std::size_t i = 2; i < fonts.size(); ++i) {
        EXPECT_NE(fonts[i].find("Liberation"), std::string::npos) << "an Arial stand-in: " << fonts[i];
        EXPECT_NE(fonts[i].find(" yes "), std::string::npos) << "not embedded: " << fonts[i];
    }

    const std::string text = pdfText(file, 1);
    EXPECT_NE(text.find(model->name()), std::string::npos);
    // The capacity table: from its caption to the next table's.
    const std::vector<std::string> all = lines(text);
    const std::string capacityCaption = ValueCaption(1, kUnitsSI, 0, false, true) + " " + UnitLabel(1, kUnitsSI);
    const std::string powerCaption = ValueCaption(2, kUnitsSI, 0, false, true);
    std::size_t at = 0;
    while (at < all.size() && all[at].find(capacityCaption) == std::string::npos) ++at;
    ASSERT_LT(at + 1, all.size()) << text;
    const auto headings = numbersWithEnds(all[at + 1]);
    ASSERT_EQ(headings.size(), 3u) << all[at + 1];
    std::vector<double> rows;
    int printed = 0;
    // The reference: the model rated at each cell at its published rating, as `tavrel-cli rate`
    // rates it (return gas 20 °C, no subcooling for these compressors).
    TConditions reference = order.conditions;
    ApplyRatingPreset(model->entry()->ratingPreset, true, reference);
    for (std::size_t i = at + 2; i < all.size() && all[i].find(powerCaption) == std::string::npos; ++i) {
        const auto numbers = numbersWithEnds(all[i]);
        if (numbers.empty()) continue;
        const double evap = std::stod(numbers.front().second);
        rows.push_back(evap);
        std::map<double, std::string> shown;
        for (std::size_t k = 1; k < numbers.size(); ++k) {
            std::size_t best = 0;
            for (std::size_t h = 1; h < headings.size(); ++h) {
                auto distance = [&](std::size_t j) {
                    return std::abs(static_cast<long>(headings[j].first) - static_cast<long>(numbers[k].first));
                };
                if (distance(h) < distance(best)) best = h;
            }
            shown[std::stod(headings[best].second)] = numbers[k].second;
        }
        for (double cond : {30.0, 40.0, 50.0}) {
            TConditions c = reference;
            c.evapTemp = evap;
            c.condTemp = cond;
            Complete(c, model->refrigerant());
            const int status = model->Calculate(c, 0);
            const bool inside = status == 0 || status == 1;
            ASSERT_EQ(shown.count(cond) == 1, inside) << "cell " << evap << "/" << cond << " status " << status;
            if (!inside) continue;
            std::string expected = FormatValue(1, kUnitsSI, model->GetValue(1));
            expected.erase(0, expected.find_first_not_of(' '));
            EXPECT_EQ(shown[cond], expected) << "cell " << evap << "/" << cond;
            ++printed;
        }
    }
    EXPECT_EQ(rows, (std::vector<double>{-40, -30, -20, -10, 0, 5, 10, 15, 20}));
    EXPECT_GT(printed, 10);
}

TEST(CompressorDataSheet, AFolderThatCannotBeWrittenGivesTheWarningAndNoFile) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    TComp* model = catalogue().models->compressors().front().get();
    QTemporaryDir dir;
    const std::string file = dir.filePath("missing/sheet.pdf").toStdString();
    Treport composer(&catalogue().store, catalogue().folder);
    ReportOrder order = orderFor(*model, ReportKind::DataSheet, ReportOutput::Pdf, file);
    EXPECT_LT(composer.run(order), 0);
    EXPECT_EQ(composer.error().rfind("Unable to write to " + file, 0), 0u) << composer.error();
    order.kind = ReportKind::Tables;
    EXPECT_LT(composer.run(order), 0);
    EXPECT_EQ(composer.error().rfind("Error writing " + file, 0), 0u) << composer.error();
    order.output = ReportOutput::Spreadsheet;
    EXPECT_LT(composer.run(order), 0);
    EXPECT_EQ(composer.error().rfind("Error writing " + file, 0), 0u) << composer.error();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// A full disk or a failing device at any step, and a read-only old file, for every output
// route: the report fails with the system's reason, the old file stays, no other file appears.
TEST(CompressorDataSheet, EveryOutputFailsWholeWithTheSystemsReason) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    TComp* model = catalogue().models->compressors().front().get();
    QTemporaryDir dir;
    Treport composer(&catalogue().store, catalogue().folder);
    const struct {
        ReportKind kind;
        ReportOutput output;
        const char* name;
    } routes[] = {{ReportKind::DataSheet, ReportOutput::Pdf, "sheet.pdf"},
                  {ReportKind::Tables, ReportOutput::Pdf, "tables.pdf"},
                  {ReportKind::Tables, ReportOutput::Spreadsheet, "tables.xls"}};
    const struct {
        WriteStep step;
        int reason;
    } faults[] = {{WriteStep::Write, ENOSPC}, {WriteStep::Sync, EIO}, {WriteStep::Rename, ENOSPC}, {WriteStep::Open, EROFS}};
    for (const auto& r : routes) {
        const std::string file = dir.filePath(r.name).toStdString();
        ReportOrder order = orderFor(*model, r.kind, r.output, file);
        ASSERT_EQ(composer.run(order), 0) << composer.error();
        QFile written(QString::fromStdString(file));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray old = written.readAll();
        written.close();
        for (const auto& f : faults) {
            SCOPED_TRACE(std::string(r.name) + ": " + std::strerror(f.reason));
            injectWriteFault(f.step, f.reason);
            EXPECT_LT(composer.run(order), 0);
            EXPECT_NE(composer.error().find(std::strerror(f.reason)), std::string::npos) << composer.error();
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_EQ(written.readAll(), old);
            written.close();
        }
        // A read-only old file is refused the same way for every route.
        QFile::setPermissions(QString::fromStdString(file), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        EXPECT_LT(composer.run(order), 0);
        EXPECT_NE(composer.error().find("Permission denied"), std::string::npos) << composer.error();
        QFile::setPermissions(QString::fromStdString(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).size(), 3);
}

TEST(CompressorDataSheet, CancellingAfterTheFirstPageLeavesNoFile) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    TComp* model = catalogue().models->compressors().front().get();
    QTemporaryDir dir;
    const std::string file = dir.filePath("sheet.pdf").toStdString();
    Treport composer(&catalogue().store, catalogue().folder);
    std::vector<std::pair<int, int>> calls;
    composer.setProgress([&](int done, int total) {
        calls.emplace_back(done, total);
        return false;
    });
    ReportOrder order = orderFor(*model, ReportKind::DataSheet, ReportOutput::Pdf, file);
    EXPECT_EQ(composer.run(order), 1);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

}  // namespace
}  // namespace tavrel::reports::testing
