// What every report says of every kind of product: each page carries the model, refrigerant and
// its page number; the PDF names its title, creator, author and subject; a heat pump's sheet
// speaks of heating over source and water outlet temperatures at its own superheat and
// subcooling; a valve's sheets carry its performance and technical data under their captions;
// reports that do not apply to a product are refused and leave no file.
#include "report_helpers.h"

#include "core/rating_presets.h"
#include "core/units.h"
#include "engine/heat_pump.h"
#include "engine/valve.h"
#include "refrigerants/environment.h"
#include "refrigerants/trefrigerant.h"
#include "reports/report_blocks.h"

#include <QFileInfo>

#include <regex>

namespace tavrel::reports::testing {
namespace {

// Reads the page count from the pdfinfo report; it returns -1 when no "Pages:" line is found, so a
// check such as ASSERT_GE(pages, 2) fails instead of reading a garbage count.
int pageCount(const std::string& pdf) {
    std::smatch m;
    const std::string info = pdfInfo(pdf);
    static const std::regex pages(R"(Pages:\s+(\d+))");
    return std::regex_search(info, m, pages) ? std::stoi(m[1].str()) : -1;
}

// pdfinfo -meta prints the XMP metadata stream, which is where PdfMetadata looks for the
// dc:creator, dc:subject and dc:title entries.
std::string pdfMeta(const std::string& path) { return runTool("pdfinfo", {"-meta", QString::fromStdString(path)}); }

// The first line of a text that holds `what`, or "".
std::string lineWith(const std::string& text, const std::string& what) {
    // Lines are scanned in order and the first match wins; on no match the empty result makes any
    // later find return npos, so the calling EXPECT fails and prints the whole text.
    for (const std::string& line : lines(text))
        if (line.find(what) != std::string::npos) return line;
    return {};
}

// The words of a line with the position of their right ends.
std::vector<std::pair<std::size_t, std::string>> wordEnds(const std::string& line) {
    // The stored position is one past the last character of the word, so it is the right end of a
    // right-aligned cell; for "  -10  5.2" the result is (5, "-10") and (10, "5.2"). Every run of
    // non-blank characters counts as a word, captions included.
    std::vector<std::pair<std::size_t, std::string>> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) out.emplace_back(i, line.substr(start, i - start));
    }
    return out;
}

// The first line that starts (after blanks) with `caption` followed by a blank.
std::string lineStarting(const std::string& text, const std::string& caption) {
    for (const std::string& line : lines(text)) {
        const std::size_t first = line.find_first_not_of(' ');
        // The compared length includes the trailing blank, so a caption only matches as a whole
        // word at the line's start and not as the prefix of a longer caption; a line shorter than
        // the caption does not compare equal.
        if (first != std::string::npos && line.compare(first, caption.size() + 1, caption + " ") == 0) return line;
    }
    return {};
}

// 'W' picks the first water-source heat pump in catalogue order and any other letter the first one
// whose source is not 'W'; pumps without a compressor are skipped because the data sheet test
// dereferences hp->compressor().
THeatPump* heatPump(char source) {
    for (const auto& hp : catalogue().products->heatPumps())
        if ((source == 'W') == (hp->sourceKind == 'W') && hp->compressor()) return hp.get();
    return nullptr;
}

// An entry with a refrigerant is required because ValveSheets reads valve->entry()->refrigerant
// for the preset request.
Tvalve* valveOfKind(char kind) {
    for (const auto& v : catalogue().products->valves())
        if (v->kind() == kind && v->entry() && v->entry()->refrigerant) return v.get();
    return nullptr;
}

TEST(PageFurniture, EveryPageNamesModelAndRefrigerantAndCarriesItsNumber) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    TComp* model = compressorNamed("QR021A-405");
    ASSERT_NE(model, nullptr);
    QTemporaryDir dir;
    Treport composer(&catalogue().store, catalogue().folder);
    // A tables report of every kind runs over several pages; the custom report strings a data
    // sheet, tables and the model sheet behind a cover.
    struct Case {
        ReportKind kind;
        std::vector<int> kinds;
        CustomPageList pages;
    };
    // The Tables case lists seven value kinds so the report spans several pages; the Custom case
    // puts a cover first, which is why page 1 of that case is handled apart below.
    const Case cases[] = {
        {ReportKind::Tables, {1, 2, 3, 4, 7, 8, 11}, {}},
        {ReportKind::Custom, {1, 2}, {kPageCover, kPageDataSheet, kPageTables, kPageModel}},
    };
    for (const Case& k : cases) {
        // The numeric value of the kind goes into the file name, so each case writes its own file
        // in the shared folder.
        const std::string file = dir.filePath(QString("report%1.pdf").arg(static_cast<int>(k.kind))).toStdString();
        ReportOrder order = orderFor(*model, k.kind, ReportOutput::Pdf, file);
        order.valueKinds = k.kinds;
        order.customPages = k.pages;
        ASSERT_EQ(composer.run(order), 0) << composer.error();
        const int pages = pageCount(file);
        ASSERT_GE(pages, 2) << file;
        // The refrigerant name comes from the model and the order's conditions, the same inputs
        // the report prints from, so the expected string matches the page furniture.
        const std::string refrigerant = RefrigerantName(*model, order.conditions);
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE(page);
            const std::string text = pdfText(file, page);
            // A cover is counted but has no text of its own.
            if (k.kind == ReportKind::Custom && page == 1) {
                // pdftotext ends each page with a form feed, so a page holding only blanks,
                // newlines and form feeds has no text of its own.
                EXPECT_EQ(text.find_first_not_of(" \n\f"), std::string::npos) << text;
                continue;
            }
            EXPECT_NE(text.find(model->name()), std::string::npos) << text;
            EXPECT_NE(text.find(refrigerant), std::string::npos) << text;
            // Page numbers are 1-based and count the cover, so the first text page of the Custom
            // report reads as page 2.
            EXPECT_NE(text.find(Translate("strPage") + " " + std::to_string(page)), std::string::npos) << text;
        }
    }
}

TEST(PdfMetadata, TitleAndCreatorInTheInformationAuthorAndSubjectInTheXmp) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    TComp* model = compressorNamed("QR021A-405");
    ASSERT_NE(model, nullptr);
    QTemporaryDir dir;
    Treport composer(&catalogue().store, catalogue().folder);
    struct Case {
        std::string company, author;
    };
    // A company name with &, < and > must reach the XMP escaped as XML entities; an empty company
    // falls back to the translated maker name as author. Both cases write the same file name, the
    // second run replacing the first.
    for (const Case& k : {Case{"Kälte & Klima <Nord>", "Kälte &amp; Klima &lt;Nord&gt;"}, Case{"", Translate("strMaker")}}) {
        const std::string file = dir.filePath("meta.pdf").toStdString();
        ReportOrder order = orderFor(*model, ReportKind::DataSheet, ReportOutput::Pdf, file);
        order.dealer.company = k.company;
        ASSERT_EQ(composer.run(order), 0) << composer.error();
        const std::string info = pdfInfo(file);
        // The Info dictionary title is the translated data sheet word followed by the model name.
        EXPECT_NE(lineWith(info, "Title:").find(Translate("litDatasheet") + " " + model->name()), std::string::npos) << info;
        EXPECT_NE(lineWith(info, "Creator:").find(Translate("strTavrel")), std::string::npos) << info;
        const std::string meta = pdfMeta(file);
        EXPECT_NE(meta.find("<dc:creator><rdf:Seq><rdf:li>" + k.author + "</rdf:li>"), std::string::npos) << meta;
        EXPECT_NE(meta.find("<dc:subject><rdf:Bag><rdf:li>" + model->name() + "</rdf:li>"), std::string::npos) << meta;
        EXPECT_NE(meta.find("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + Translate("litDatasheet")), std::string::npos)
            << meta;
    }
}

TEST(HeatPumpDataSheet, HeatingCapacityAndCopOverSourceAndWaterOutletAtTheHeatPumpsOwnConditions) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    for (char source : {'W', 'A'}) {
        THeatPump* hp = heatPump(source);
        ASSERT_NE(hp, nullptr) << source;
        SCOPED_TRACE(hp->name());
        // Mode 7 is used for the water-source pump and 8 for the air-source one; the same mode
        // goes into the order and into every ValueCaption call, so the captions looked up are the
        // ones the report prints for that mode.
        const int mode = source == 'W' ? 7 : 8;
        QTemporaryDir dir;
        const std::string file = dir.filePath("hp.pdf").toStdString();
        ReportOrder order = orderFor(*hp, ReportKind::DataSheet, ReportOutput::Pdf, file, mode);
        Treport composer(&catalogue().store, catalogue().folder);
        ASSERT_EQ(composer.run(order), 0) << composer.error();
        EXPECT_EQ(pageCount(file), 2);
        const std::string text = pdfText(file, 1);
        // The axes say what the grid is; nothing calls it evaporating or condensing.
        const std::string rows = Translate(mode == 7 ? "strBrineInlet" : "strAirOn");
        // The axes line is found by the row caption followed by the unit label of kind 9 and must
        // also hold the water outlet caption with that unit.
        const std::string axes = lineWith(text, rows + " " + UnitLabel(9, kUnitsSI));
        EXPECT_NE(axes.find(Translate("strWaterOut") + " " + UnitLabel(9, kUnitsSI)), std::string::npos) << text;
        EXPECT_EQ(text.find(Translate("strCondensTemp") + " " + UnitLabel(9, kUnitsSI)), std::string::npos) << text;
        // The heat pump's own superheat and subcooling, and its compressor.
        EXPECT_NE(lineWith(text, Translate("strSuctSuperheat")).find(ReportNumber(41, kUnitsSI, hp->superheat) + " K"),
                  std::string::npos)
            << text;
        EXPECT_NE(lineWith(text, Translate("strLiqSubcool")).find(ReportNumber(41, kUnitsSI, hp->subcooling) + " K"),
                  std::string::npos)
            << text;
        EXPECT_NE(lineWith(text, Translate("strCompressor")).find(hp->compressor()->name()), std::string::npos) << text;
        const std::string page2 = pdfText(file, 2);
        EXPECT_NE(page2.find(Translate("strCompressor") + " " + hp->compressor()->name()), std::string::npos);
        // Page 2 states the refrigerant's GWP and safety class as the compressor sheet does.
        const auto environment = props::EnvironmentalData(hp->refrigerant()->name());
        ASSERT_TRUE(environment.has_value()) << hp->refrigerant()->name();
        EXPECT_NE(lineWith(page2, Translate("strGwp") + " AR4").find(props::FormatGwp(environment->gwpOn(props::GwpBasis::AR4))),
                  std::string::npos)
            << page2;
        EXPECT_NE(lineWith(page2, Translate("strSafetyClass")).find(environment->safetyClass), std::string::npos) << page2;
        // Heating capacity, power input and COP tables, their cells the heat pump's rating at
        // (source, water outlet).
        const std::string heating = ValueCaption(11, kUnitsSI, mode, false, true) + " kW";
        ASSERT_NE(text.find(heating), std::string::npos) << text;
        ASSERT_NE(text.find(ValueCaption(4, kUnitsSI, mode, false, true)), std::string::npos) << text;
        // Cells are right-aligned under their column headings: a value belongs to the heading
        // whose right end is nearest its own.
        const std::vector<std::string> allLines = lines(text);
        std::size_t at = 0;
        while (at < allLines.size() && allLines[at].find(heating) == std::string::npos) ++at;
        // The caption line, the column heading line and at least one value row must all be
        // present.
        ASSERT_LT(at + 2, allLines.size());
        const std::vector<std::pair<std::size_t, std::string>> waters = wordEnds(allLines[at + 1]);
        int checked = 0;
        // At most six cells are compared; the power input table's caption ends the heating
        // capacity table.
        for (std::size_t r = at + 2; r < allLines.size() && checked < 6; ++r) {
            const auto cells = wordEnds(allLines[r]);
            if (allLines[r].find(ValueCaption(2, kUnitsSI, mode, false, true)) != std::string::npos) break;
            if (cells.size() < 2) continue;  // a source temperature outside the envelope
            const double sourceC = std::stod(cells[0].second);
            // Only every third cell of a row, starting with the first value, is compared, which
            // spreads the six checks over several rows.
            for (std::size_t i = 1; i < cells.size() && checked < 6; i += 3) {
                std::size_t nearest = 0;
                for (std::size_t w = 1; w < waters.size(); ++w)
                    if (std::abs(static_cast<long>(waters[w].first) - static_cast<long>(cells[i].first)) <
                        std::abs(static_cast<long>(waters[nearest].first) - static_cast<long>(cells[i].first)))
                        nearest = w;
                TConditions c = order.conditions;
                // The heat pump's condition fields are float, hence the casts from the parsed
                // double values.
                c.hpSourceInTemp = static_cast<float>(sourceC);
                c.hpWaterOutTemp = static_cast<float>(std::stod(waters[nearest].second));
                // A negative status means the cell could not be rated; any printed cell must rate,
                // and its expected text uses the same ReportNumber formatting as the sheet.
                ASSERT_GE(hp->Calculate(c, mode), 0);
                EXPECT_EQ(cells[i].second, ReportNumber(11, kUnitsSI, hp->GetValue(11))) << sourceC << "/" << waters[nearest].second;
                ++checked;
            }
        }
        EXPECT_GE(checked, 3) << text;
    }
}

TEST(CompareList, AHeatPumpListStatesTheSourceAndWaterTemperaturesItsValuesAreRatedAt) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    THeatPump* hp = heatPump('A');
    ASSERT_NE(hp, nullptr);
    // The order is built by hand rather than with orderFor: the pump is completed and rated at
    // source -7 and water outlet 35 before the list row is made and before GetValue(11) is read
    // for the expected number.
    ReportOrder order;
    order.kind = ReportKind::CompareList;
    order.productMode = 8;
    order.conditions.hpSourceInTemp = -7.0f;
    order.conditions.hpWaterOutTemp = 35.0f;
    Complete(order.conditions, hp->refrigerant());
    hp->Calculate(order.conditions, 8);
    TperfObject row(*hp);
    order.candidates.push_back(&row);
    order.valueKinds = {11, 2, 4};
    QTemporaryDir dir;
    order.file = dir.filePath("list.pdf").toStdString();
    Treport composer(&catalogue().store, catalogue().folder);
    ASSERT_EQ(composer.run(order), 0) << composer.error();
    const std::string text = pdfText(order.file);
    const std::string conditions = lineWith(text, Translate("strAirOn"));
    // Both temperatures are expected with one decimal, as the conditions line prints them.
    EXPECT_NE(conditions.find("-7.0"), std::string::npos) << text;
    EXPECT_NE(conditions.find(Translate("strWaterOut") + " 35.0"), std::string::npos) << text;
    EXPECT_EQ(text.find(Translate("strCondensTemp")), std::string::npos) << text;
    EXPECT_NE(lineWith(text, hp->name()).find(ReportNumber(11, kUnitsSI, hp->GetValue(11))), std::string::npos) << text;
}

TEST(ValveSheets, PerformanceAndTechnicalDataUnderTheirCaptions) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    Treport composer(&catalogue().store, catalogue().folder);
    for (char kind : {'T', 'S'}) {
        Tvalve* valve = valveOfKind(kind);
        ASSERT_NE(valve, nullptr) << kind;
        SCOPED_TRACE(valve->name());
        const int mode = valve->ProductModeOf();
        QTemporaryDir dir;

        // The data sheet: the nominal capacity at the nominal conditions (a solenoid valve's at
        // its nominal pressure drop) and the technical data with their captions.
        const std::string sheet = dir.filePath("sheet.pdf").toStdString();
        ReportOrder order = orderFor(*valve, ReportKind::DataSheet, ReportOutput::Pdf, sheet, mode);
        ASSERT_EQ(composer.run(order), 0) << composer.error();
        const std::string text = pdfText(sheet);
        const auto* r = valve->entry()->refrigerant;
        // The valve-nominal preset sets the rating conditions for the valve's mode and
        // refrigerant; ApplyPreset returns false when none applies, and Complete then derives the
        // remaining conditions.
        PresetRequest request;
        request.button = PresetButton::ValveNominal;
        request.productMode = mode;
        request.refrigerantCode = r->number;
        request.refrigerantName = r->name;
        TConditions rated = order.conditions;
        ASSERT_TRUE(ApplyPreset(request, rated));
        Complete(rated, valve->refrigerant());
        double capacity = 0.0;
        if (kind == 'S') {
            // For a solenoid valve the nominal capacity is the one giving the nominal pressure
            // drop; sizing the valve back at that capacity must give the same drop within 1e-9, a
            // round trip that checks both calculations agree.
            capacity = valve->SolenoidCapacityAtDrop(rated, kSolenoidNominalDrop);
            // At that capacity the sizing gives the nominal drop.
            TConditions check = rated;
            check.capacity = capacity;
            valve->Calculate(check, mode);
            EXPECT_NEAR(valve->GetValue(15), kSolenoidNominalDrop, 1e-9);
            EXPECT_NE(lineWith(text, Translate("strPressDrop")).find(ReportNumber(15, kUnitsSI, kSolenoidNominalDrop) + " bar"),
                      std::string::npos)
                << text;
        } else {
            // Any other valve kind is rated directly at the nominal conditions and its capacity
            // read as value kind 1.
            ASSERT_GE(valve->Calculate(rated, mode), 0);
            capacity = valve->GetValue(1);
        }
        ASSERT_GT(capacity, 0.0);
        EXPECT_NE(lineWith(text, Translate("strNomCap")).find(ReportNumber(1, kUnitsSI, capacity) + " kW"), std::string::npos)
            << text;
        // Each caption and value pair must appear on one line of the sheet; a pair whose value
        // equals its caption would match trivially, hence the inequality check.
        const auto technical = ValveTechnicalLines(&catalogue().store, *valve);
        ASSERT_GE(technical.size(), 2u);
        for (const auto& [caption, value] : technical) {
            EXPECT_NE(caption, value);
            const std::string line = lineWith(text, caption);
            EXPECT_NE(line.find(value), std::string::npos) << caption << "\n" << text;
        }
        if (kind == 'T') {
            EXPECT_EQ(technical.front().first, Translate("strOrifice"));
        }
        EXPECT_NE(text.find("Inlet connection"), std::string::npos) << text;

        // The individual-model sheet: the valve's performance at the order's conditions, no
        // compressor headings.
        const std::string model = dir.filePath("model.pdf").toStdString();
        // The order is replaced for the individual-model sheet; the capacity of 8.0 is set before
        // Complete so the derived conditions include it.
        order = orderFor(*valve, ReportKind::IndividualModel, ReportOutput::Pdf, model, mode);
        order.conditions.capacity = 8.0;
        Complete(order.conditions, valve->refrigerant());
        ASSERT_EQ(composer.run(order), 0) << composer.error();
        const std::string modelText = pdfText(model);
        // The valve is rated at the same conditions after the run so that the GetValue reads below
        // give the numbers the sheet should show; the status is only required to be non-negative
        // for the thermostatic case.
        const int status = valve->Calculate(order.conditions, mode);
        EXPECT_EQ(modelText.find(Translate("strCompMechPhysData")), std::string::npos) << modelText;
        EXPECT_EQ(modelText.find(Translate("strSuctRetTemp")), std::string::npos) << modelText;
        if (kind == 'S') {
            EXPECT_NE(lineWith(modelText, Translate("strPressDrop")).find(ReportNumber(15, kUnitsSI, valve->GetValue(15))),
                      std::string::npos)
                << modelText;
        } else {
            ASSERT_GE(status, 0);
            // lineStarting is used because the capacity caption may appear elsewhere on the page;
            // only the row that begins with it holds the value.
            EXPECT_NE(lineStarting(modelText, ValueCaption(1, kUnitsSI, mode, false, true)).find(ReportNumber(1, kUnitsSI, valve->GetValue(1))),
                      std::string::npos)
                << modelText;
        }
        // The liquid temperature line shows value kind 12, formatted as a kind 9 temperature.
        EXPECT_NE(lineWith(modelText, Translate("strLiquidTemp")).find(ReportNumber(9, kUnitsSI, valve->GetValue(12))),
                  std::string::npos)
            << modelText;
    }
}

TEST(Refusals, ReportsThatDoNotApplyToAProductAreRefusedAndLeaveNoFile) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    Tvalve* valve = valveOfKind('T');
    THeatPump* hp = heatPump('W');
    ASSERT_NE(valve, nullptr);
    ASSERT_NE(hp, nullptr);
    QTemporaryDir dir;
    Treport composer(&catalogue().store, catalogue().folder);
    struct Case {
        TCModel* model;
        int mode;
        ReportKind kind;
        CustomPageList pages;
    };
    // Three cases refuse a valve for tables, a compare list and a custom report with tables; the
    // fourth refuses the ERP sheet for a water-source heat pump in mode 7.
    const Case cases[] = {
        {valve, valve->ProductModeOf(), ReportKind::Tables, {}},
        {valve, valve->ProductModeOf(), ReportKind::CompareList, {}},
        {valve, valve->ProductModeOf(), ReportKind::Custom, {kPageCover, kPageTables}},
        {hp, 7, ReportKind::ErpSheet, {}},
    };
    for (const Case& k : cases) {
        const std::string file = dir.filePath("refused.pdf").toStdString();
        ReportOrder order = orderFor(*k.model, k.kind, ReportOutput::Pdf, file, k.mode);
        order.customPages = k.pages;
        // The compare list case runs without a model, so the refusal comes from the candidate list
        // path.
        if (k.kind == ReportKind::CompareList) order.model = nullptr;
        EXPECT_LT(composer.run(order), 0) << static_cast<int>(k.kind);
        EXPECT_FALSE(composer.error().empty());
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(file)));
    }
    // The expected refusal text is the valve message with its "{}" placeholder replaced by the
    // translated table word; NotApplicable returns an empty string when the report applies to that
    // mode.
    std::string expected = Translate("strReportNotForValves");
    expected.replace(expected.find("{}"), 2, Translate("litTable"));
    EXPECT_EQ(NotApplicable(ReportKind::Tables, 3), expected);
    EXPECT_TRUE(NotApplicable(ReportKind::Tables, 7).empty());
    EXPECT_TRUE(NotApplicable(ReportKind::DataSheet, 4).empty());
}

TEST(ImperialTables, NoNegativeZeroAndTheUnitsAxesAreAmbient) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    TComp* model = compressorNamed("QR021A-405");
    ASSERT_NE(model, nullptr);
    QTemporaryDir dir;
    const std::string file = dir.filePath("imperial.pdf").toStdString();
    ReportOrder order = orderFor(*model, ReportKind::Tables, ReportOutput::Pdf, file);
    order.units = kUnitsImperial;
    order.valueKinds = {1};
    Treport composer(&catalogue().store, catalogue().folder);
    ASSERT_EQ(composer.run(order), 0) << composer.error();
    const std::string text = pdfText(file);
    // The trailing blank marks the end of a cell in the layout text: no cell may print a negative
    // zero, while a plain zero cell must appear.
    EXPECT_EQ(text.find("-0.0 "), std::string::npos) << text;
    EXPECT_NE(text.find("0.0 "), std::string::npos) << text;

    const Tunit* unit = catalogue().products->condensingUnits().front().get();
    // orderFor takes a non-const product, hence the const_cast; the condensing unit's tables use
    // mode 1 and must label the column axis as ambient, never as condensing temperature.
    order = orderFor(const_cast<Tunit&>(*unit), ReportKind::Tables, ReportOutput::Pdf, file, 1);
    ASSERT_EQ(composer.run(order), 0) << composer.error();
    const std::string unitText = pdfText(file);
    EXPECT_NE(unitText.find(Translate("strEvapTemp") + " \\ " + Translate("strAMB")), std::string::npos) << unitText;
    EXPECT_EQ(unitText.find(Translate("strCondensTemp")), std::string::npos) << unitText;
}

}  // namespace
}  // namespace tavrel::reports::testing
