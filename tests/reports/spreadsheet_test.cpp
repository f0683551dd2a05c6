// The tables spreadsheet read back: every cell equals the performance table's value rounded as
// the table view writes it, noted cells carry the UTF-8 degree sign, and the footnote line is
// there exactly when a cell is noted.
#include "report_helpers.h"

#include "core/units.h"
#include "engine/table.h"

#include <QTemporaryDir>

#include <algorithm>

namespace tavrel::reports::testing {
namespace {

// Splits on tabs and keeps empty cells, so n tabs always give n+1 cells: "\t\tx" gives "", "" and
// "x". A line without tabs is one cell.
std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        cells.push_back(line.substr(start, tab - start));
    cells.push_back(line.substr(start));
    return cells;
}

// Uses 1-based indices, with i over condensing rows and j over evaporating temperatures. A status
// of 1 or more is a noted cell, and the scan stops at the first one.
bool hasNotedCell(const TTableObject& table) {
    for (int i = 1; i <= static_cast<int>(table.rows.size()); ++i)
        for (int j = 1; j <= table.evaporatingCount(); ++j)
            if (table.CellStatus(i, j) >= 1) return true;
    return false;
}

// Checks the file against the table, cell by cell, and its footnote line.
void checkAgainst(const std::string& content, const TTableObject& table, const std::vector<int>& kinds) {
    const std::string marker = "\xC2\xB0";
    // No lone byte 176 (a Latin-1 degree sign) anywhere.
    for (std::size_t i = 0; i < content.size(); ++i)
        if (static_cast<unsigned char>(content[i]) == 0xB0) {
            ASSERT_TRUE(i > 0 && static_cast<unsigned char>(content[i - 1]) == 0xC2);
        }
    const std::vector<std::string> all = lines(content);
    std::size_t at = 0;
    const int condensing = static_cast<int>(table.rows.size());
    // Tables are expected in the order of kinds. Each one is found by scanning forward from where
    // the previous table ended.
    for (int kind : kinds) {
        // The heading line: two tabs, then the condensing temperatures.
        while (at < all.size() && all[at].rfind("\t\t", 0) != 0) ++at;
        ASSERT_LT(at, all.size()) << "no table for kind " << kind;
        const std::vector<std::string> heading = cellsOf(all[at]);
        // Two leading cells (label column and evaporating column) then one cell per condensing
        // temperature.
        ASSERT_EQ(static_cast<int>(heading.size()), condensing + 2);
        for (int i = 1; i <= condensing; ++i)
            EXPECT_DOUBLE_EQ(std::stod(heading[static_cast<std::size_t>(i + 1)]),
                             std::round(table.rows[static_cast<std::size_t>(i - 1)].valueC * 10.0) / 10.0);
        ++at;
        for (int j = 1; j <= table.evaporatingCount(); ++j, ++at) {
            ASSERT_LT(at, all.size());
            const std::vector<std::string> cells = cellsOf(all[at]);
            ASSERT_EQ(static_cast<int>(cells.size()), condensing + 2) << all[at];
            // The unit label sits on the middle row: with 5 evaporating temperatures, j-1 == 2
            // picks the third row.
            if (j - 1 == table.evaporatingCount() / 2) {
                EXPECT_NE(cells[0].find(UnitLabel(kind, kUnitsSI)), std::string::npos);
            }
            EXPECT_DOUBLE_EQ(std::stod(cells[1]), std::round(table.EvaporatingSI(j) * 10.0) / 10.0);
            for (int i = 1; i <= condensing; ++i) {
                const int status = table.CellStatus(i, j);
                const std::string& cell = cells[static_cast<std::size_t>(i + 1)];
                // A negative status means no value, and the cell must be empty.
                if (status < 0) {
                    EXPECT_EQ(cell, "") << "kind " << kind << " cell " << i << "/" << j;
                    continue;
                }
                std::string expected = FormatValue(kind, kUnitsSI, table.CellValue(i, j, kind));
                // Leading spaces of the formatted value are stripped. A noted cell then gains the
                // marker in front, so "12.3" becomes "°12.3".
                expected.erase(0, expected.find_first_not_of(' '));
                if (status >= 1) expected = marker + expected;
                EXPECT_EQ(cell, expected) << "kind " << kind << " cell " << i << "/" << j;
            }
        }
        // Each table must be followed by an empty line before the next one.
        ASSERT_LT(at, all.size());
        EXPECT_EQ(all[at], "");
    }
    // The footnote must match its whole line exactly, including the two leading tabs and the
    // closing ".]".
    const std::string footnote = "\t\t[" + marker + " - " + Translate("strPleaseConsult") + ".]";
    const bool hasFootnote = std::find(all.begin(), all.end(), footnote) != all.end();
    EXPECT_EQ(hasFootnote, hasNotedCell(table));
    // The "[°" sequence may appear anywhere only when some cell is noted, so a stray footnote
    // fails too.
    EXPECT_EQ(content.find("[" + marker) != std::string::npos, hasNotedCell(table));
}

TEST(TablesSpreadsheet, ReadBackEqualsThePerformanceTableWithAndWithoutNotedCells) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    // One compressor whose table has noted cells and one whose table has none.
    TComp* noted = nullptr;
    TComp* plain = nullptr;
    for (const auto& m : catalogue().models->compressors()) {
        // Stops as soon as one table of each kind has been found.
        if (noted && plain) break;
        // Fixed-speed compressors of the first supply are enough to find both kinds of table.
        if (m->CapacityControlKind() != 0 || m->IsTranscritical() || !m->supply() || m->supply()->code != 1) continue;
        ReportOrder probe = orderFor(*m, ReportKind::Tables, ReportOutput::Spreadsheet, "");
        TTableObject table = TTableObject::CreateEmpty(true);
        m->FillTable(table, probe.conditions, 0, kUnitsSI);
        // A table that does not get filled counts as neither kind.
        if (!table.filled) continue;
        // The reference picks which pointer to set, and only the first model of each kind is kept.
        TComp*& slot = hasNotedCell(table) ? noted : plain;
        if (slot == nullptr) slot = m.get();
    }
    ASSERT_NE(noted, nullptr);
    ASSERT_NE(plain, nullptr);
    QTemporaryDir dir;
    for (TComp* model : {noted, plain}) {
        // The file is named after the model, so the two runs write different files in the same
        // folder.
        const std::string file = dir.filePath(QString::fromStdString(model->name()) + ".xls").toStdString();
        ReportOrder order = orderFor(*model, ReportKind::Tables, ReportOutput::Spreadsheet, file);
        order.valueKinds = {7, 1, 2};  // written in the summary's order: 1, 2, 7
        TTableObject table = TTableObject::CreateEmpty(true);
        model->FillTable(table, order.conditions, 0, kUnitsSI);
        order.table = &table;
        Treport composer(&catalogue().store, catalogue().folder);
        ASSERT_EQ(composer.run(order), 0) << composer.error();
        SCOPED_TRACE(model->name());
        // The expected kinds are 1, 2, 7, the written order, not the order's {7, 1, 2}.
        checkAgainst(readFile(file), table, {1, 2, 7});
    }
}

}  // namespace
}  // namespace tavrel::reports::testing

namespace tavrel::reports::testing {
namespace {

TEST(CompareListSpreadsheet, OneLinePerModelWithItsValuesAsTheListShowsThem) {
    ASSERT_TRUE(catalogue().problem.empty()) << catalogue().problem;
    std::vector<std::unique_ptr<TperfObject>> rows;
    ReportOrder order;
    order.kind = ReportKind::CompareList;
    order.output = ReportOutput::Spreadsheet;
    order.valueKinds = {2, 1};  // written in the summary's order
    // Takes the first four models that airConditioning gives for the first compressor's
    // refrigerant id. Each is rated at the order's conditions completed for its own refrigerant.
    for (TComp* m : catalogue().airConditioning(catalogue().models->compressors().front()->refrigerantId())) {
        if (rows.size() == 4) break;
        TConditions c = order.conditions;
        Complete(c, m->refrigerant());
        m->Calculate(c, 0);
        rows.push_back(std::make_unique<TperfObject>(*m));
        order.candidates.push_back(rows.back().get());
    }
    // Exactly four models are needed; fewer fails here.
    ASSERT_EQ(rows.size(), 4u);
    QTemporaryDir dir;
    order.file = dir.filePath("list.xls").toStdString();
    Treport composer(&catalogue().store, catalogue().folder);
    ASSERT_EQ(composer.run(order), 0) << composer.error();
    const std::vector<std::string> all = lines(readFile(order.file));
    std::size_t found = 0;
    for (const auto& perf : rows) {
        // The expected line is the name, then kinds 1 and 2 each after a tab with leading spaces
        // stripped. This is the summary's order even though valueKinds lists 2 first.
        std::string expected = perf->model().name();
        for (int kind : {1, 2}) {
            std::string value = FormatValue(kind, kUnitsSI, perf->GetValue(kind));
            expected += "\t" + value.substr(value.find_first_not_of(' '));
        }
        // Counts whole lines that match exactly. The sum must equal four, one line per model.
        found += std::count(all.begin(), all.end(), expected);
    }
    EXPECT_EQ(found, rows.size());
}

}  // namespace
}  // namespace tavrel::reports::testing
