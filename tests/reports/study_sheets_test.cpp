// The pack, network and circuit-components sheets on paper and in PDF files: one page each, the
// text read back from the PDF carries the members and totals the windows show (the totals the
// sums of the members' single ratings), and a file that cannot be written leaves nothing.
#include "report_helpers.h"

#include "engine/unit.h"
#include "reports/components_sheet_pdf.h"
#include "reports/network_report_pdf.h"
#include "reports/pack_report.h"
#include "studies/network.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <unistd.h>

#include <cstdlib>
#include <regex>

namespace tavrel::reports::testing {
namespace {

// The numbers of a text, in order.
std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> out;
    static const std::regex number(R"((^|[\s])(-?\d+(\.\d+)?)(?=\s|$))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        out.push_back(std::stod((*it)[2].str()));
    return out;
}

// The numbers after `key` on the first line of `text` that holds it.
std::vector<double> numbersAfter(const std::string& text, const std::string& key) {
    for (const std::string& line : lines(text)) {
        const auto at = line.find(key);
        if (at != std::string::npos) return numbersIn(line.substr(at + key.size()));
    }
    return {};
}

int pageCount(const std::string& pdf) {
    const std::string info = pdfInfo(pdf);
    std::smatch m;
    static const std::regex pages(R"(Pages:\s+(\d+))");
    return std::regex_search(info, m, pages) ? std::stoi(m[1].str()) : -1;
}

// Keeps a page image where TAVREL_SHEET_IMAGES names a folder (to look at the layout).
void keepImage(const SheetPages& pages, const std::string& name) {
    std::vector<QImage> images = RenderSheet(SheetRun{}, pages, 100);
    ASSERT_EQ(images.size(), 1u);
    // Something was drawn: the page is not blank.
    const QImage& page = images.front();
    EXPECT_NE(page.copy(0, 0, page.width(), page.height() / 2).convertToFormat(QImage::Format_Mono).bits()[0], 0xFF);
    if (const char* folder = std::getenv("TAVREL_SHEET_IMAGES"))
        page.save(QDir(folder).filePath(QString::fromStdString(name + ".png")));
}

// Keeps a written PDF beside the page images.
void keepPdf(const std::string& file, const std::string& name) {
    if (const char* folder = std::getenv("TAVREL_SHEET_IMAGES"))
        QFile::copy(QString::fromStdString(file), QDir(folder).filePath(QString::fromStdString(name + ".pdf")));
}

// A file that cannot be written: a missing folder (and a read-only one where permissions hold).
void expectUnwritable(const std::function<int(const std::string& file, std::string* error)>& write) {
    QTemporaryDir dir;
    std::vector<std::string> files{dir.filePath("missing/sheet.pdf").toStdString()};
    if (::geteuid() != 0) {
        ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
        QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        files.push_back(dir.filePath("locked/sheet.pdf").toStdString());
    }
    for (const std::string& file : files) {
        std::string error;
        EXPECT_LT(write(file, &error), 0) << file;
        EXPECT_EQ(error.rfind("Error writing " + file, 0), 0u) << error;
    }
    EXPECT_TRUE(QDir(dir.filePath("locked")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

TEST(PackSheet, OnePageWithEveryCompressorAndTotalsThatAreTheSumsOfTheSingleRatings) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    const std::vector<TCModel*> models = PackModelsOf(*catalogue().models, "R404A", 0, 0);
    ASSERT_GE(models.size(), 3u);
    TConditions c;
    c.evapTemp = -10.0;
    c.condTemp = 40.0;
    ASSERT_EQ(Complete(c, models.front()->refrigerant()), 0);
    const std::vector<PackCandidate> candidates = RatePackCandidates(models, c, 0);
    ASSERT_GE(candidates.size(), 3u);
    // Three models, five compressors, for a little more than three mid-range compressors give.
    PackSuggestionInput in;
    for (const PackCandidate& p : candidates) in.capacities.push_back(p.capacity);
    in.required = 3.3 * candidates[candidates.size() / 2].capacity;
    in.compressors = 5;
    in.models = 3;
    const PackSuggestion s = SuggestPack(in);
    ASSERT_EQ(s.status, 0);
    std::vector<PackLine> lines;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (s.counts[i] > 0) lines.push_back({candidates[i], s.counts[i]});
    ASSERT_GE(lines.size(), 2u);
    const PackReport report = BuildPackReport(lines, in.required, c, 0, "R404A", true);

    QTemporaryDir dir;
    SheetRun run;
    run.file = dir.filePath("pack.pdf").toStdString();
    std::string error;
    ASSERT_EQ(WritePackReport(run, report, kUnitsSI, &error), 0) << error;
    EXPECT_EQ(pageCount(run.file), 1);
    const std::string text = pdfText(run.file);
    double capacity = 0.0, power = 0.0;
    int compressors = 0;
    for (const PackLine& line : lines) {
        SCOPED_TRACE(line.candidate.name);
        // count, name, single capacity and power as every report rounds them, count × each.
        const std::vector<double> n = numbersAfter(text, " " + line.candidate.name + " ");
        ASSERT_EQ(n.size(), 4u) << text;
        EXPECT_NEAR(n[0], PrintedValue(1, kUnitsSI, line.candidate.capacity), 1e-6);
        EXPECT_NEAR(n[0], line.candidate.capacity, 0.05);
        EXPECT_NEAR(n[1], PrintedValue(2, kUnitsSI, line.candidate.power), 1e-6);
        EXPECT_NEAR(n[2], line.count * n[0], 1e-9);
        EXPECT_NEAR(n[3], line.count * n[1], 1e-9);
        capacity += n[2];
        power += n[3];
        compressors += line.count;
    }
    // The printed lines add up to the printed totals.
    const std::vector<double> total = numbersAfter(text, Translate("strPackTotal"));
    ASSERT_EQ(total.size(), 2u) << text;
    EXPECT_NEAR(total[0], capacity, 1e-9);
    EXPECT_NEAR(total[1], power, 1e-9);
    EXPECT_NEAR(total[0], report.totalCapacity, 0.05 * compressors);
    EXPECT_TRUE(std::regex_search(text, std::regex("(^|\\n)\\s*" + std::to_string(compressors) + "\\s+" + Translate("strPackTotal"))))
        << "the number of compressors leads the total line";
    EXPECT_NE(text.find(Translate("strSuggested") + " " + Translate("strPackage")), std::string::npos);

    keepPdf(run.file, "pack");
    keepImage([&](SheetContext& x) { return DrawPackReport(x, report, kUnitsSI); }, "pack");
    expectUnwritable([&](const std::string& file, std::string* e) {
        SheetRun r;
        r.file = file;
        return WritePackReport(r, report, kUnitsSI, e);
    });
    // A pack longer than a page goes on over a second page, the total at its end.
    std::vector<PackLine> many;
    for (int i = 0; i < 40; ++i) many.push_back({candidates[static_cast<std::size_t>(i) % candidates.size()], 1});
    const PackReport longReport = BuildPackReport(many, in.required, c, 0, "R404A", false);
    run.file = dir.filePath("long.pdf").toStdString();
    ASSERT_EQ(WritePackReport(run, longReport, kUnitsSI, &error), 0) << error;
    EXPECT_EQ(pageCount(run.file), 2);
    const std::vector<double> longTotal = numbersAfter(pdfText(run.file, 2), Translate("strPackTotal"));
    ASSERT_EQ(longTotal.size(), 2u);
    EXPECT_NEAR(longTotal[0], longReport.totalCapacity, 0.05 * 40);
    keepPdf(run.file, "pack_long");

    // Without a printer set up printing fails with the printer warning.
    SheetRun printer;
    printer.output = ReportOutput::Printer;
    EXPECT_LT(WritePackReport(printer, report, kUnitsSI, &error), 0);
    EXPECT_EQ(error.rfind(Translate("strCheckPrinter"), 0), 0u) << error;
}

TEST(NetworkSheet, OnePageWithMasterSlavesAndTotalsThatAreTheSumsOfTheSingleRatings) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    const db::RefrigerantEntry* r404a = nullptr;
    for (const auto& r : catalogue().store.refrigerants)
        if (r->name == "R404A") r404a = r.get();
    ASSERT_NE(r404a, nullptr);
    TConditions c;
    c.evapTemp = 0;
    c.superheat = 10;
    c.useReturnGas = false;
    c.ambientTemp = 25;
    c.totalNetCapacity = 60;
    ASSERT_EQ(Complete(c, r404a->properties.get()), 0);
    NetworkSearchInput search;
    search.sets = &catalogue().products->networkSets();
    search.refrigerantNumber = r404a->number;
    search.supplyCode = 1;
    search.conditions = c;
    search.required = 60;
    search.kind = NetworkKind::Units;
    search.units = 4;
    const auto found = SearchNetworks(search);
    ASSERT_GE(found.chosen, 0);
    const TnetPack& p = found.rows[static_cast<std::size_t>(found.chosen)];
    NetworkReportInput in;
    in.master = p.masterUnit();
    in.slave = p.slaveUnit();
    in.slaves = p.slaves;
    in.conditions = c;
    in.masterStep = p.masterStep;
    in.steps = p.steps;
    in.rangeBits = p.rangeBits;
    in.title = "Cold store";
    in.refrigerant = "R404A";
    in.supply = "400V/3/50Hz";
    const NetworkReport report = BuildNetworkReport(in);
    ASSERT_EQ(report.status, 0);
    // The single ratings, each unit on its own.
    ASSERT_GE(in.master->Calculate(c, 1), 0);
    const double mq = in.master->GetValue(1), mp = in.master->GetValue(2);
    ASSERT_GE(in.slave->Calculate(c, 1), 0);
    const double sq = in.slave->GetValue(1), sp = in.slave->GetValue(2);

    QTemporaryDir dir;
    const std::string file = dir.filePath("network.pdf").toStdString();
    std::string error;
    ASSERT_EQ(WriteNetworkReport(NetworkSheetRun(1, file, nullptr, {}), report, &error), 0) << error;
    EXPECT_EQ(pageCount(file), 1);
    const std::string text = pdfText(file);
    EXPECT_NE(text.find("Cold store"), std::string::npos);
    const std::vector<double> master = numbersAfter(text, " " + in.master->name() + " ");
    const std::vector<double> slave = numbersAfter(text, " " + in.slave->name() + " ");
    ASSERT_EQ(master.size(), 4u) << text;  // qty, capacity, power, current
    ASSERT_EQ(slave.size(), 4u) << text;
    EXPECT_EQ(master[0], 1);
    EXPECT_EQ(slave[0], p.slaves);
    // The single ratings as every report rounds them.
    EXPECT_NEAR(master[1], PrintedValue(1, kUnitsSI, mq), 1e-6);
    EXPECT_NEAR(master[2], PrintedValue(2, kUnitsSI, mp), 1e-6);
    EXPECT_NEAR(slave[1], PrintedValue(1, kUnitsSI, sq), 1e-6);
    EXPECT_NEAR(slave[2], PrintedValue(2, kUnitsSI, sp), 1e-6);
    // The total line: "Total", the number of units, capacity and power.
    std::vector<double> total;
    const std::regex totalLine("^\\s*" + Translate("strTotal") + "\\s+\\d");
    for (const std::string& line : lines(text))
        if (total.empty() && std::regex_search(line, totalLine)) total = numbersAfter(line, Translate("strTotal"));
    ASSERT_EQ(total.size(), 3u) << text;
    EXPECT_EQ(total[0], 1 + p.slaves);
    // The printed members add up to the printed totals.
    EXPECT_NEAR(total[1], master[1] + p.slaves * slave[1], 1e-9);
    EXPECT_NEAR(total[2], master[2] + p.slaves * slave[2], 1e-9);
    EXPECT_NEAR(total[1], mq + p.slaves * sq, 0.05 * (1 + p.slaves));
    EXPECT_NEAR(report.totalCapacity, p.total, 1e-6);

    keepPdf(file, "network");
    keepImage([&](SheetContext& x) { return DrawNetworkReport(x, report); }, "network");
    expectUnwritable([&](const std::string& f, std::string* e) { return WriteNetworkReport(NetworkSheetRun(1, f, nullptr, {}), report, e); });
}

TEST(ComponentsSheetPdf, OnePageWithTheDiagramAndEveryChosenComponent) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    std::vector<const Tvalve*> valves;
    for (const auto& v : catalogue().products->valves()) valves.push_back(v.get());
    // The first compressor for which some position gets a valve.
    ComponentsSheet sheet;
    for (const auto& m : catalogue().models->compressors()) {
        TConditions c;
        c.evapTemp = -10.0;
        c.condTemp = 40.0;
        if (m->refrigerant() == nullptr || Complete(c, m->refrigerant()) != 0) continue;
        const ComponentProposal proposal = ProposeComponents(*m, c, 0, valves);
        int filled = 0;
        for (const auto& ch : proposal.chosen) filled += ch && ch->valve ? 1 : 0;
        if (filled < 2) continue;
        sheet.heading = "Compressor " + m->name();
        sheet.model = m->name();
        sheet.capacity = proposal.circuit.target;
        sheet.chosen = proposal.chosen;
        sheet.conditions = {{"Evaporating Temp", "-10.0°C"}, {"Condensing Temp", "40.0°C"}};
        break;
    }
    ASSERT_FALSE(sheet.model.empty());
    // A long model name: the diagram gives it the width it needs.
    sheet.model = "Compressor pack of " + sheet.model + " and two more";

    CanvasComponentsOutput output;
    EXPECT_TRUE(output.offers(SheetOutputKind::Pdf));
    EXPECT_TRUE(output.offers(SheetOutputKind::Printer));
    EXPECT_FALSE(output.offers(SheetOutputKind::Spreadsheet));
    QTemporaryDir dir;
    const std::string file = dir.filePath("components.pdf").toStdString();
    std::string error;
    ASSERT_TRUE(output.write(sheet, SheetOutputKind::Pdf, file, error)) << error;
    EXPECT_EQ(pageCount(file), 1);
    const std::string text = pdfText(file);
    EXPECT_NE(text.find(sheet.heading), std::string::npos) << text;
    // The diagram is painted at the PDF's resolution: its texts are text, the model's name whole.
    EXPECT_NE(text.find(Translate("strCondenser")), std::string::npos) << text;
    EXPECT_NE(text.find(sheet.model), std::string::npos) << text;
    // The component lines follow the diagram: the last line naming each valve is its table line.
    auto lastLineWith = [&](const std::string& key) {
        std::string found;
        for (const std::string& line : lines(text))
            if (line.find(key) != std::string::npos) found = line;
        return found;
    };
    for (const auto& ch : sheet.chosen) {
        if (!ch || !ch->valve) continue;
        EXPECT_NE(text.find(ch->valve->name()), text.rfind(ch->valve->name())) << "named in the diagram and the table";
        const std::vector<double> n = numbersAfter(lastLineWith(" " + ch->valve->name() + " "), " " + ch->valve->name() + " ");
        ASSERT_GE(n.size(), 2u) << ch->valve->name() << "\n" << text;
        EXPECT_NEAR(n[0], ch->capacity(), 0.005);
    }
    keepPdf(file, "components");
    keepImage([&](SheetContext& x) { return DrawComponentsSheet(x, sheet); }, "components");
    expectUnwritable([&](const std::string& f, std::string* e) {
        const bool ok = output.write(sheet, SheetOutputKind::Pdf, f, *e);
        return ok ? 0 : output.status();
    });
}

}  // namespace
}  // namespace tavrel::reports::testing
