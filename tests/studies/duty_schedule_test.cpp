// The duty schedule: its file format (what a damaged file keeps and names, the export) and its
// selection over the shipped sample catalogue (each pick rated as the single rating call rates
// it, undersized and failed duties told apart, overrides, progress and cancel).
#include "core/scratch_folder.h"
#include "engine/rating.h"
#include "shipped_catalogue.h"
#include "studies/duty_schedule.h"
#include "studies/duty_schedule_csv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavrel {
namespace {

using testing_support::ScratchFolder;

const std::string kHeader = "name,mode,refrigerant,capacity_kw,evap_c,cond_c,superheat_k\n";

// Returns the supermarket schedule fixture that both the export test and the shipped-catalogue
// test read, so the two tests check the same twelve duties.
std::string fixturePath() { return std::string(TAVREL_TEST_DATA_DIR) + "/supermarket_schedule.csv"; }

// Each case reads one text. The names of the duties kept must match exactly. Each expected problem
// needs only to appear somewhere in its problem line, and the problems must come in the same
// order. Row numbers count the header as row 1, so the first duty is row 2.
TEST(ScheduleCsv, ReadableRowsAreKeptAndEachBadRowIsNamedWithWhy) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> names;     // the duties read
        std::vector<std::string> problems;  // a part of each problem line, in order
    };
    // In "missing capacity" both an empty and a zero capacity are refused. In "a file cut short"
    // the truncated row is still read as a row and reported for its missing capacity. In the
    // reordered-columns case there is no name column, so the duty kept has the name "", while the
    // unknown "colour" column only adds a problem.
    const Case cases[] = {
        {"a sound file", kHeader + "A,compressor,R404A,5,-10,40,10\nB,condensing-unit,R404A,3,-20,,\n", {"A", "B"}, {}},
        {"unknown mode", kHeader + "A,chiller,R404A,5,-10,40,10\nB,compressor,R404A,3,-20,40,\n", {"B"}, {"Row 2 (A): unknown mode 'chiller'"}},
        {"bad number", kHeader + "A,compressor,R404A,5,-1O,40,10\n", {}, {"Row 2 (A): evap_c '-1O': not a number"}},
        {"decimal comma", kHeader + "A,compressor,R404A,\"5,5\",-10,40,10\n", {}, {"capacity_kw '5,5'"}},
        {"missing capacity", kHeader + "A,compressor,R404A,,-10,40,10\nB,compressor,R404A,0,-10,40,10\n", {},
         {"Row 2 (A): no capacity", "Row 3 (B): capacity_kw '0'"}},
        {"a file cut short", kHeader + "A,compressor,R404A,5,-10,40,10\nB,compressor,R4", {"A"}, {"Row 3 (B): no capacity"}},
        {"a quote never closed", kHeader + "A,compressor,R404A,5,-10,40,10\n\"B,compressor,R404A,5,-10,40,10\n", {"A"},
         {"Row 3: a quoted field is not closed"}},
        {"quoted commas and quotes", kHeader + "\"Room \"\"3\"\", dairy\",compressor,R404A,5,-10,40,10\n", {"Room \"3\", dairy"}, {}},
        {"byte-order mark and CRLF", "\xEF\xBB\xBF" + kHeader + "A,compressor,R404A,5,-10,40,10\r\n\r\n", {"A"}, {}},
        {"tab separated", "name\tmode\trefrigerant\tcapacity_kw\tfamilies\nA, left\tcompressor\tR404A\t5\tScroll compressors, refrigeration\n",
         {"A, left"}, {}},
        {"columns in another order and one unknown", "capacity_kw,colour,mode,refrigerant\n5,blue,compressor,R404A\n", {""},
         {"Column not read: 'colour'"}},
        {"no header", "A,compressor,R404A,5\n", {}, {"No header row"}},
        {"empty", "", {}, {"no duties"}},
    };
    for (const Case& c : cases) {
        const ScheduleCsvRead r = ReadScheduleCsv(c.text);
        std::vector<std::string> names;
        for (const Duty& d : r.duties) names.push_back(d.name);
        EXPECT_EQ(names, c.names) << c.what;
        // Asserting the count first keeps the loop below from indexing past the problems read. The
        // empty check keeps front() off an empty vector when the message is built.
        ASSERT_EQ(r.problems.size(), c.problems.size()) << c.what << ": " << (r.problems.empty() ? "" : r.problems.front());
        for (std::size_t i = 0; i < c.problems.size(); ++i)
            EXPECT_NE(r.problems[i].find(c.problems[i]), std::string::npos) << c.what << ": " << r.problems[i];
    }
    // Values land in their fields whatever the column order.
    const ScheduleCsvRead r = ReadScheduleCsv(
        "refrigerant\tcapacity_kw\tmode\twater_out_c\tsource_c\tquantity\tfamilies\tsupply\nR407C\t8\theat-pump\t35\t0\t2\t5; 7\t3\n");
    // This tab-separated header places every column in a different position from kHeader and
    // includes heat-pump columns, so each value must be matched to its field by name.
    ASSERT_EQ(r.duties.size(), 1u);
    const Duty& d = r.duties.front();
    EXPECT_EQ(d.mode, DutyMode::HeatPump);
    EXPECT_EQ(d.capacityKw, 8.0);
    EXPECT_EQ(d.waterOutC, 35.0);
    EXPECT_EQ(d.sourceC, 0.0);
    // With no evap_c column, evapC stays without a value rather than reading as 0.
    EXPECT_FALSE(d.evapC.has_value());
    EXPECT_EQ(d.quantity, 2);
    // "5; 7" splits at the semicolon and the space is dropped, giving two families.
    EXPECT_EQ(d.families, (std::vector<std::string>{"5", "7"}));
    EXPECT_EQ(d.supply, 3);
}

TEST(ScheduleCsv, TheExportReadsBackAsTheDutiesAndIsWrittenWholeOrNotAtAll) {
    const ScheduleCsvRead fixture = ReadScheduleCsvFile(fixturePath());
    ASSERT_TRUE(fixture.headerFound);
    // The streamed message is evaluated only when the expectation fails, and then problems is not
    // empty, so front() is valid there.
    EXPECT_TRUE(fixture.problems.empty()) << fixture.problems.front();
    ASSERT_EQ(fixture.duties.size(), 12u);
    EXPECT_EQ(fixture.duties[0].name, "Cold room 1 – dairy");
    // The quoted family name contains a comma and still stays a single entry.
    EXPECT_EQ(fixture.duties[1].families, std::vector<std::string>{"Scroll compressors, refrigeration"});

    std::vector<Duty> duties = fixture.duties;
    duties[0].model = "QR033A-405";
    // 0.1 + 0.2 is not exactly 0.3 as a double. The exact comparison at the end therefore fails
    // unless the writer keeps enough digits to read back the same double.
    duties[2].evapC = 0.1 + 0.2;  // every digit kept
    ScratchFolder folder;
    const std::string path = folder.file("schedule.csv");
    std::string error;
    ASSERT_TRUE(WriteScheduleCsv(path, duties, &error)) << error;
    const ScheduleCsvRead back = ReadScheduleCsvFile(path);
    EXPECT_TRUE(back.problems.empty());
    // Comparing whole Duty values checks every field, including the overridden model set above.
    EXPECT_EQ(back.duties, duties);

    // A folder that cannot hold the file: an error, the old file as it was, no stray file.
    const std::string blocked = folder.file("not-a-folder");
    // This is a regular file, so a path that treats it as a folder cannot be created.
    std::ofstream(blocked) << "x";
    EXPECT_FALSE(WriteScheduleCsv(blocked + "/schedule.csv", duties, &error));
    EXPECT_FALSE(error.empty());
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) files += entry.is_regular_file();
    // Only schedule.csv and not-a-folder may be in the folder. A third regular file would mean the
    // failed write left a partial or temporary file behind.
    EXPECT_EQ(files, 2u);
}

struct Shipped : ::testing::Test {
    void SetUp() override {
        // Each test is skipped, with the catalogue's own message, when the shipped catalogue could
        // not be loaded.
        if (!testing::shippedCatalogue().problem.empty()) GTEST_SKIP() << testing::shippedCatalogue().problem;
    }
    // The ScheduleCatalogue only borrows the store, models and products of the shipped catalogue
    // through pointers. It stays usable as long as that shared object lives.
    static ScheduleCatalogue catalogue() {
        const auto& s = testing::shippedCatalogue();
        return {&s.store, s.models.get(), s.products.get()};
    }
    // This is a fixed R404A point at -10 °C evaporating, 40 °C condensing and 10 K superheat, with
    // only the capacity varying. The mode stays at its default, which the override test treats as
    // a compressor duty.
    static Duty compressorDuty(double capacity) {
        Duty d;
        d.name = "room";
        d.refrigerant = "R404A";
        d.capacityKw = capacity;
        d.evapC = -10.0;
        d.condC = 40.0;
        d.superheatK = 10.0;
        return d;
    }
};

TEST_F(Shipped, EveryDutyOfTheSupermarketIsMetWithThePickRatedAsTheRatingCallRatesIt) {
    const ScheduleCsvRead fixture = ReadScheduleCsvFile(fixturePath());
    ScheduleInput input;
    input.duties = fixture.duties;
    input.catalogue = catalogue();
    const ScheduleResult result = SelectSchedule(input);
    ASSERT_EQ(result.duties.size(), 12u);
    double installed = 0.0;
    for (std::size_t i = 0; i < result.duties.size(); ++i) {
        const DutyPick& p = result.duties[i];
        const Duty& d = fixture.duties[i];
        SCOPED_TRACE(d.name);
        ASSERT_NE(p.model, nullptr) << p.reason;
        EXPECT_TRUE(p.state == DutyState::Met || p.state == DutyState::Warning) << DutyStateWord(p.state) << ": " << p.reason;
        // Margin is capacity over requirement. A pick giving 4.9 kW for a 5 kW duty has margin
        // 0.98, the lowest accepted.
        EXPECT_GE(p.margin, 0.98);
        EXPECT_DOUBLE_EQ(p.margin, p.capacity / d.capacityKw);
        // The rating is the one rating call's, matched to the requirement at the same point.
        const RatingResult single = Rate(*p.model, {p.conditions, p.productMode, RatingControl::Matched(d.capacityKw)});
        // Rating the picked model again with Rate, at the pick's conditions and product mode and
        // matched to the required capacity, must give the same status, duty value and GetValue(2),
        // within a relative 1e-9.
        EXPECT_EQ(single.status, p.rating.status);
        EXPECT_NEAR(single.DutyValue(p.productMode), p.capacity, 1e-9 * p.capacity);
        EXPECT_NEAR(single.GetValue(2), p.rating.GetValue(2), 1e-9 * single.GetValue(2));
        EXPECT_TRUE(p.componentsProposed);
        EXPECT_FALSE(p.components[3].empty()) << "an expansion valve";
        // Installed capacity weights each pick by its duty's quantity.
        installed += p.capacity * d.quantity;
    }
    EXPECT_NEAR(result.installedCapacity, installed, 1e-9 * installed);
    // The heat-pump duty names no source: its refrigerant's heat pumps are the brine ones.
    EXPECT_EQ(result.duties[11].productMode, 7);
    // rfind with start 0 returns 0 only when the name begins with "B1-".
    EXPECT_EQ(result.duties[11].model->name().rfind("B1-", 0), 0u);
    // The family constraint holds.
    EXPECT_EQ(result.duties[1].model->entry()->family->name, "Scroll compressors, refrigeration");
}

TEST_F(Shipped, ADutyThatCannotBeMetSaysWhy) {
    struct Case {
        const char* what;
        Duty duty;
        DutyState state;
        const char* reason;
    };
    Duty huge = compressorDuty(5000.0);
    Duty nobody = compressorDuty(5.0);
    nobody.families = {"No such family"};
    Duty unknown = compressorDuty(5.0);
    unknown.refrigerant = "R999";
    Duty noCond = compressorDuty(5.0);
    noCond.condC.reset();
    Duty both = compressorDuty(5.0);
    both.returnGasC = 20.0;
    Duty critical = compressorDuty(5.0);
    critical.condC = 95.0;
    Duty waterless;
    waterless.mode = DutyMode::HeatPump;
    waterless.refrigerant = "R407C";
    waterless.capacityKw = 8.0;
    waterless.sourceC = 0.0;
    Duty eitherSource = waterless;
    eitherSource.refrigerant = "R410A";  // heat pumps of both sources
    eitherSource.waterOutC = 35.0;
    // The "above the critical point" case expects an empty reason, which find always locates, so
    // only its state is checked. The non-empty check below still requires some reason.
    const Case cases[] = {
        {"heat pumps of both sources", eitherSource, DutyState::BadInput, "heat-pump-air"},
        {"larger than every model", huge, DutyState::Undersized, "No model large enough"},
        {"no family of that name", nobody, DutyState::NotMet, "No model of this refrigerant"},
        {"unknown refrigerant", unknown, DutyState::BadInput, "Unknown refrigerant 'R999'"},
        {"no condensing temperature", noCond, DutyState::BadInput, "condensing temperature"},
        {"superheat and return gas", both, DutyState::BadInput, "not both"},
        {"above the critical point", critical, DutyState::BadInput, ""},
        {"heat pump without water outlet", waterless, DutyState::BadInput, "water outlet"},
    };
    for (const Case& c : cases) {
        const DutyPick p = SelectDuty(c.duty, catalogue(), 1);
        EXPECT_EQ(DutyStateWord(p.state), DutyStateWord(c.state)) << c.what << ": " << p.reason;
        EXPECT_NE(p.reason.find(c.reason), std::string::npos) << c.what << ": " << p.reason;
        EXPECT_FALSE(p.reason.empty()) << c.what;
    }
    // The undersized duty gets the largest model, rated.
    const DutyPick p = SelectDuty(huge, catalogue(), 1);
    // The undersized pick must still have a model. No candidate that rates with status 0 or more
    // at the same point may give more capacity than the pick, within 1e-9.
    ASSERT_NE(p.model, nullptr);
    for (const TCModel* m : p.candidates) {
        const RatingResult r = Rate(*m, {p.conditions, 0, RatingControl::Matched(huge.capacityKw)});
        if (r.status >= 0) {
            EXPECT_LE(r.DutyValue(0), p.capacity + 1e-9) << m->name();
        }
    }
}

TEST_F(Shipped, APickIsOverriddenOnlyByACandidateOfTheDutysOwnList) {
    Duty d = compressorDuty(8.0);
    const DutyPick rules = SelectDuty(d, catalogue(), 1);
    ASSERT_NE(rules.model, nullptr);
    ASSERT_GE(rules.candidates.size(), 2u);
    // Takes a candidate that differs from the rule's pick: the first one, unless that is the pick
    // itself.
    const TCModel* other = rules.candidates.front() == rules.model ? rules.candidates[1] : rules.candidates.front();
    d.model = other->name();
    const DutyPick chosen = SelectDuty(d, catalogue(), 1);
    EXPECT_EQ(chosen.model, other);
    EXPECT_TRUE(chosen.overridden);
    // An overridden pick is rated exactly as the single rating call rates that model.
    const RatingResult single = Rate(*other, {chosen.conditions, 0, RatingControl::Matched(8.0)});
    EXPECT_NEAR(single.DutyValue(0), chosen.capacity, 1e-9 * chosen.capacity);

    d.model = "B1-10-R407C";  // a heat pump: not a candidate of a compressor duty
    const DutyPick refused = SelectDuty(d, catalogue(), 1);
    // An override naming a model outside the duty's candidate list is ignored. The rule's pick
    // stays, the state becomes Warning and the reason names the refused model.
    EXPECT_EQ(refused.model, rules.model);
    EXPECT_FALSE(refused.overridden);
    EXPECT_EQ(refused.state, DutyState::Warning);
    EXPECT_NE(refused.reason.find("B1-10-R407C"), std::string::npos);
}

TEST_F(Shipped, ProgressIsReportedAndACancelledScheduleKeepsTheDutiesDone) {
    ScheduleInput input;
    input.catalogue = catalogue();
    // Component proposals are switched off, so only model selection and rating run.
    input.components = false;
    for (double q : {4.0, 6.0, 8.0, 10.0, 12.0}) input.duties.push_back(compressorDuty(q));
    std::vector<std::size_t> calls;
    // The callback returns true to carry on. The expected calls 0 to 5 show one call before the
    // first duty and one after each duty, always with total 5.
    input.progress = [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, 5u);
        calls.push_back(done);
        return true;
    };
    const ScheduleResult all = SelectSchedule(input);
    EXPECT_FALSE(all.cancelled);
    EXPECT_EQ(calls, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));

    // Returning false once done reaches 2 stops the run after two duties.
    input.progress = [](std::size_t done, std::size_t) { return done < 2; };
    const ScheduleResult cut = SelectSchedule(input);
    EXPECT_TRUE(cut.cancelled);
    ASSERT_EQ(cut.duties.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        // The result still holds all five duties. The two finished duties match the full run, and
        // the other three are NotSelected.
        EXPECT_EQ(cut.duties[i].state, i < 2 ? all.duties[i].state : DutyState::NotSelected) << i;
        if (i < 2) {
            EXPECT_EQ(cut.duties[i].model, all.duties[i].model);
        }
    }
}

}  // namespace
}  // namespace tavrel
