// The selection list without a window: sorting (stable, failed rows last, the kinds with rules
// of their own), the column layout of the settings file, the tab-separated lines and the pick by
// capacity.
#include "studies/selection_list.h"

#include "core/ini_file.h"
#include "core/tab_separated.h"
#include "core/translation.h"
#include "core/units.h"
#include "refrigerants/trefrigerant.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tavrel {
namespace {

// A model of fixed results: capacity, COP, displacement and a status, whatever the conditions.
class Fixed : public TCModel {
public:
    Fixed(std::string name, double capacity, double cop, double displacement, int status = 0)
        : TCModel(std::move(name), 1, 'C'), capacity_(capacity), cop_(cop), displacement_(displacement), fixed_(status) {
        refrigerantId_ = 5;
        Calculate({}, 0);
    }
    std::unique_ptr<TCModel> Clone() const override { return std::make_unique<Fixed>(*this); }
    int Calculate(TConditions, int) override {
        Results& r = mutableResults();
        r = {};
        r[1] = capacity_;
        r[2] = capacity_ / cop_;
        r[4] = cop_;
        r[16] = displacement_;
        setStatus(fixed_);
        return fixed_;
    }

private:
    double capacity_, cop_, displacement_;
    int fixed_;
};

struct Models {
    std::vector<std::unique_ptr<Fixed>> owned;
    std::vector<TCModel*> list;
    void add(std::string name, double capacity, double cop, double displacement, int status = 0) {
        owned.push_back(std::make_unique<Fixed>(std::move(name), capacity, cop, displacement, status));
        list.push_back(owned.back().get());
    }
};

// A value as the summary writes it, without its leading blanks.
std::string shown(int kind, double si) {
    std::string text = FormatValue(kind, kUnitsSI, si);
    return text.substr(text.find_first_not_of(' '));
}

SelectionList filled(const Models& m, int mode = 0) {
    SelectionListInput in;
    in.models = m.list;
    in.productMode = mode;
    SelectionList list;
    list.Fill(in, nullptr);
    return list;
}

std::vector<std::string> namesInOrder(const SelectionList& list) {
    std::vector<std::string> out;
    for (int p = 0; p < list.rowCount(); ++p) out.push_back(list.RowAt(p).model().name());
    return out;
}

TEST(SelectionList, SortsStablyWithFailedRowsLastAndTheKindsOfTheirOwn) {
    Models m;
    m.add("b-five", 10, 5.0, 30);
    m.add("A-five", 12, 5.0, 20);
    m.add("c-failed", 1, 0.5, 10, -5);
    m.add("d-one", 8, 1.0, 40);
    struct Case {
        const char* what;
        SortKey key;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // Equal COPs keep their list order; the failed row is last although its COP is lowest.
        {"COP", {false, FixedColumn::Model, {'P', 4}}, {"d-one", "b-five", "A-five", "c-failed"}},
        {"capacity", {false, FixedColumn::Model, {'P', 1}}, {"d-one", "b-five", "A-five", "c-failed"}},
        // Displacement sorts whatever the status.
        {"displacement", {false, FixedColumn::Model, {'P', 16}}, {"c-failed", "A-five", "b-five", "d-one"}},
        // The load ratio outside the valve modes sorts by capacity, largest first.
        {"load ratio", {false, FixedColumn::Model, {'P', 18}}, {"A-five", "b-five", "d-one", "c-failed"}},
        {"name, without regard to case", {true, FixedColumn::Model, {}}, {"A-five", "b-five", "c-failed", "d-one"}},
    };
    SelectionList list = filled(m);
    for (const Case& c : cases) {
        list.Sort(c.key);
        EXPECT_EQ(namesInOrder(list), c.expected) << c.what;
    }
}

TEST(SelectionList, EqualValuesKeepTheirListOrderWhereAMinimumSearchWithSwapsWouldNot) {
    // Values 5, 5, 1: a selection sort with swaps puts the second 5 before the first.
    Models m;
    m.add("first", 5, 3, 1);
    m.add("second", 5, 3, 1);
    m.add("third", 1, 3, 1);
    SelectionList list = filled(m);
    list.SortByKind(1);
    EXPECT_EQ(namesInOrder(list), (std::vector<std::string>{"third", "first", "second"}));
    const auto snapshots = list.Snapshots();
    ASSERT_EQ(snapshots.size(), 3u);
    EXPECT_EQ(&snapshots[0]->model(), m.list[2]);
    EXPECT_EQ(snapshots[0]->GetValue(1), 1.0);
}

TEST(SelectionList, StartsWithTheModeColumnsSortedByTheSixthAndMarksTheModel) {
    Models m;
    m.add("x", 10, 2, 30);
    m.add("y", 11, 3, 10);
    SelectionList list = filled(m, 0);
    const std::vector<ListColumn> expected = {{'P', 1}, {'P', 2}, {'P', 4}, {'P', 3}, {'P', 7}, {'P', 16}};
    EXPECT_EQ(list.columns(), expected);
    EXPECT_EQ(list.SortColumn(), 1 + 5);  // the model column, then the sixth value column
    EXPECT_EQ(namesInOrder(list), (std::vector<std::string>{"y", "x"}));
    list.Mark(m.list[0]);
    EXPECT_EQ(list.markedPosition(), 1);
    EXPECT_TRUE(list.HasPrevious());
    EXPECT_FALSE(list.HasNext());
    // Changing the sorted column's content falls back to the model name.
    list.SetColumn(5, {'P', 4});
    EXPECT_TRUE(list.sortKey().fixed);
    EXPECT_EQ(namesInOrder(list), (std::vector<std::string>{"x", "y"}));
    // Columns chosen before the fill (the command line's) keep the default sort: the first
    // column where there is no sixth.
    SelectionList chosen;
    chosen.SetColumns({{'P', 4}, {'P', 1}});
    SelectionListInput in;
    in.models = m.list;
    chosen.Fill(in, nullptr);
    EXPECT_EQ(chosen.sortKey(), (SortKey{false, FixedColumn::Model, {'P', 4}}));
    EXPECT_EQ(DefaultListColumns(2, nullptr).front(), (ListColumn{'P', 11}));
    EXPECT_EQ(DefaultListColumns(4, nullptr), (std::vector<ListColumn>{{'P', 15}}));  // no catalogue: no heading column
}

TEST(SelectionList, TextLinesShowDisplayValuesAndADashForEveryValueOfAFailedRow) {
    Models m;
    m.add("good", 10.456, 2.5, 30);
    m.add("bad", 9, 2, 20, -3);
    SelectionList list = filled(m, 0);
    list.SetColumns({{'P', 1}, {'P', 4}, {'P', 16}});
    list.SortByKind(1);
    const auto lines = list.TableLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (std::vector<std::string>{"Compressor", ValueCaption(1, 1, 0, false, false), ValueCaption(4, 1, 0, false, false),
                                                  ValueCaption(16, 1, 0, false, false)}));
    EXPECT_EQ(lines[1], (std::vector<std::string>{"", UnitLabel(1, 1), UnitLabel(4, 1), UnitLabel(16, 1)}));
    EXPECT_EQ(lines[2], (std::vector<std::string>{"good", shown(1, 10.456), shown(4, 2.5), shown(16, 30)}));
    EXPECT_EQ(lines[3], (std::vector<std::string>{"bad", "-", "-", "-"}));
    // The grid still shows the failed row's displacement, and its status colour.
    EXPECT_EQ(list.CellText(1, 3), shown(16, 20));
    EXPECT_EQ(list.CellText(1, 1), "");
    EXPECT_EQ(list.CellColour(list.RowAt(1)), 0xFFE6D7u);
    EXPECT_EQ(list.CellColour(list.RowAt(0)), 0xFFFFFFu);
    EXPECT_EQ(TabSeparatedText({{"a", "b\tc"}, {}}), "a\tb c\r\n\r\n");
}

// The refrigerant columns: GWP on a basis and the safety class, shown (and sorted by) whatever the
// row's rating, refrigerants without figures last. Figures: IPCC AR4 WG1 Table 2.14 (R134a 1430),
// the mass-weighted sums for R404A (3922) and R449A (1397), EN 378-1 Annex E (R290 3).
TEST(SelectionList, GwpAndSafetyClassColumnsShowAndSortByTheRowsRefrigerant) {
    Trefrigerant r404a("R404A", 1, 'D', 1.1f), r449a("R449A", 2, 'D', 1.1f), r290("R290", 3, 'N', 1.1f),
        r134a("R134a", 4, 'N', 1.1f), unknown("R999X", 5, 'N', 1.1f);
    Models m;
    m.add("a-404", 10, 2, 30);
    m.add("b-449", 10, 2, 30);
    m.add("c-290-failed", 10, 2, 30, -3);
    m.add("d-unknown", 10, 2, 30);
    m.add("e-134", 10, 2, 30);
    Trefrigerant* refrigerants[] = {&r404a, &r449a, &r290, &unknown, &r134a};
    for (std::size_t i = 0; i < m.list.size(); ++i) m.list[i]->setRefrigerant(refrigerants[i]);
    SelectionList list = filled(m, 0);
    list.SetColumns({{'P', 1}, {'G', 0}, {'S', 0}});
    list.Sort(SortKey{false, FixedColumn::Model, {'G', 0}});
    EXPECT_EQ(namesInOrder(list), (std::vector<std::string>{"c-290-failed", "b-449", "e-134", "a-404", "d-unknown"}));
    EXPECT_EQ(list.SortColumn(), 2);
    EXPECT_EQ(list.Heading(2), "GWP AR4");
    EXPECT_EQ(list.SortCaption(), "GWP AR4");
    EXPECT_EQ(list.Heading(3), "Safety class");
    const std::vector<std::string> gwp = {"3", "1397", "1430", "3922", "-"}, safety = {"A3", "A1", "A1", "A1", "-"};
    for (int p = 0; p < list.rowCount(); ++p) {
        EXPECT_EQ(list.CellText(p, 2), gwp[static_cast<std::size_t>(p)]) << p;
        EXPECT_EQ(list.CellText(p, 3), safety[static_cast<std::size_t>(p)]) << p;
    }
    // The failed row keeps its refrigerant's figures in the written lines too.
    const auto lines = list.TableLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[2], (std::vector<std::string>{"c-290-failed", "-", "3", "A3"}));
    list.Sort(SortKey{false, FixedColumn::Model, {'S', 0}});
    EXPECT_EQ(namesInOrder(list), (std::vector<std::string>{"a-404", "b-449", "e-134", "c-290-failed", "d-unknown"}));
    // Another basis: R404A on AR5 (3943).
    list.SetColumn(1, {'G', 1});
    list.Sort(SortKey{false, FixedColumn::Model, {'G', 1}});
    EXPECT_EQ(list.Heading(2), "GWP AR5");
    EXPECT_EQ(list.CellText(3, 2), "3943");
}

// A solenoid valve that fails because it is too small keeps the pressure drop it would give: the
// list shows that drop, and the row says why it failed in the valve's own words.
class FixedValve : public TCModel {
public:
    FixedValve(std::string name, double drop, int status) : TCModel(std::move(name), 2, 'V'), drop_(drop), fixed_(status) {
        Calculate({}, 4);
    }
    int Calculate(TConditions, int) override {
        mutableResults() = {};
        mutableResults()[15] = drop_;
        setStatus(fixed_);
        return fixed_;
    }
    std::unique_ptr<TCModel> Clone() const override { return std::make_unique<FixedValve>(*this); }

private:
    double drop_;
    int fixed_;
};

TEST(SelectionList, AFailedSolenoidValveShowsItsPressureDropAndWhy) {
    FixedValve good("VSN-04A", 0.3, 0), small("VSN-01A", 3.9, -3), none("VSN-00A", 0.0, -1);
    SelectionListInput in;
    in.models = {&good, &small, &none};
    in.productMode = 4;
    SelectionList list;
    list.Fill(in, nullptr);
    list.SetColumns({{'P', 15}});
    list.SortByKind(15);
    ASSERT_EQ(namesInOrder(list), (std::vector<std::string>{"VSN-04A", "VSN-01A", "VSN-00A"}));
    EXPECT_EQ(list.CellText(1, 1), shown(15, 3.9));
    EXPECT_EQ(list.CellText(2, 1), "");  // no drop to show
    EXPECT_EQ(list.RowReason(list.RowAt(0)), "");
    EXPECT_EQ(list.RowReason(list.RowAt(1)), ValveMessage(3));
    EXPECT_EQ(list.RowReason(list.RowAt(2)), ValveMessage(1));
}

TEST(SelectionList, TheSettingsLayoutFallsBackToTheDefaultsWhenItIsNotSound) {
    const std::vector<ListColumn> defaults = DefaultListColumns(0, nullptr);
    struct Case {
        const char* section;
        bool sound;
        std::vector<ListColumn> expected;
    };
    const std::vector<Case> cases = {
        {"numcols=3\nc0=4\nc1=1\nc2=12\nitemKind=PPE\n", true, {{'P', 4}, {'P', 1}, {'E', 12}}},
        // A missing cN keeps the current column.
        {"numcols=2\nc0=16\nitemKind=PP\n", true, {{'P', 16}, {'P', 2}}},
        {"numcols=999\nc0=1\nitemKind=PPPPPP\n", false, {}},
        {"numcols=0\nitemKind=P\n", false, {}},
        {"numcols=6\nc0=1\nc1=2\nc2=4\nc3=3\nc4=7\nc5=16\nitemKind=P\n", false, {}},
        {"numcols=2\nc0=1\nc1=2\nitemKind=PX\n", false, {}},
        {"numcols=2\nc0=1\nc1=77\nitemKind=PP\n", false, {}},
        {"numcols=abc\nitemKind=PPPPPP\n", true, defaults},
        // The refrigerant columns: a GWP basis 0 to 2 and the safety class.
        {"numcols=3\nc0=1\nc1=2\nc2=0\nitemKind=PGS\n", true, {{'P', 1}, {'G', 2}, {'S', 0}}},
        {"numcols=2\nc0=1\nc1=3\nitemKind=PG\n", false, {}},  // an unreadable count reads as the default 6
    };
    for (const Case& c : cases) {
        IniFile ini;
        ini.parse(std::string("[sellist]\n") + c.section);
        const auto read = ReadListLayout(ini, defaults);
        ASSERT_EQ(read.has_value(), c.sound) << c.section;
        if (c.sound) {
            EXPECT_EQ(*read, c.expected) << c.section;
        }
    }
    IniFile none;
    EXPECT_FALSE(ReadListLayout(none, defaults).has_value());

    // What is written reads back the same.
    const std::vector<ListColumn> chosen = {{'P', 4}, {'M', 2}, {'P', 33}};
    IniFile ini;
    WriteListLayout(ini, chosen);
    IniFile again;
    again.parse(ini.serialize());
    EXPECT_EQ(ReadListLayout(again, defaults), chosen);
}

TEST(SelectionList, ThePickByCapacityIsTheClosestAboveNinetyEightPercentElseTheLargest) {
    Models m;
    m.add("small", 5, 2, 1);
    m.add("close", 9.9, 2, 1);
    m.add("big", 14, 2, 1);
    m.add("failed", 10, 2, 1, -2);
    TConditions c;
    struct Case {
        double capacity;
        const char* expected;
    };
    for (const Case& k : std::vector<Case>{{10.0, "close"}, {5.05, "small"}, {12.5, "big"}, {30.0, "big"}, {1.0, "small"}}) {
        c.capacity = k.capacity;
        EXPECT_EQ(PickByCapacity(m.list, 0, c)->name(), k.expected) << k.capacity;
    }
    EXPECT_EQ(PickByCapacity({}, 0, c), nullptr);
}

}  // namespace
}  // namespace tavrel
