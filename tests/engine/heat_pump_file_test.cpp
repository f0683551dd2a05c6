// The user's heat-pump file: 177-byte records after a header, written and read back whole; a
// partial record at the end is left out; heat pumps of compressors not in the catalogue are
// skipped.
#include "database/data_files.h"
#include "database/data_store.h"
#include "engine/heat_pump.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

struct StoreWithCompressor {
    db::TdataStore store;

    StoreWithCompressor() {
        auto comp = std::make_unique<db::CompressorEntry>();
        comp->catalogueId = 111;
        comp->catalogueClass = 'C';
        comp->name = "QR021A-405";
        store.compressors.push_back(std::move(comp));
    }

    db::HeatPumpEntry& add(const std::string& name, std::uint16_t compressorId = 111) {
        auto h = std::make_unique<db::HeatPumpEntry>();
        h->classLetter = 'P';
        h->name = name;
        // Ids as a file read in this order gives them (heat pumps keep their ids when saved).
        h->catalogueId = static_cast<std::uint32_t>(store.heatPumps.size());
        h->compressor = store.compressorForLink(compressorId, 'C');
        h->familyNumber = 70;
        h->record.compressorId = compressorId;
        store.heatPumps.push_back(std::move(h));
        return *store.heatPumps.back();
    }
};

// Every value of a heat pump survives the file, through THeatPump's own fields.
TEST(HeatPumpFile, RoundTrip) {
    StoreWithCompressor s;
    db::HeatPumpEntry& entry = s.add("Air/water 10 kW");
    THeatPump hp("Air/water 10 kW", 0);
    hp.setFamily(nullptr, 71);
    hp.sourceKind = 'A';
    hp.auxiliaryPower = 0.25;
    hp.superheat = 5;
    hp.subcooling = 3;
    hp.evaporator = {4.0 / 14.0, 8.0, 4.0, 14.0};
    hp.condenser = {0.08, 0.2, 2.0, 8.0};
    hp.defrostCapacityReduction = 10;
    hp.defrostPowerReduction = 5;
    hp.defrostEvaporatingLimit = -3;
    hp.defrostSourceLimit = -7;
    hp.cyclingCoefficient = 0.25;
    hp.StoreTo(entry);
    s.add("Brine/water 8 kW").record.sourceKind = 'W';

    const codec::Bytes bytes = s.store.HeatPumpFileBytes();
    ASSERT_EQ(bytes.size(), 3u * 177u);

    StoreWithCompressor t;
    const HeatPumpFileReport report = LoadHeatPumpBytes(t.store, bytes);
    EXPECT_EQ(report.records, 2u);
    EXPECT_EQ(report.droppedBytes, 0u);
    ASSERT_EQ(t.store.heatPumps.size(), 2u);
    THeatPump back("", 0);
    back.LinkHeatPump(*t.store.heatPumps[0], nullptr);
    EXPECT_EQ(back.name(), "Air/water 10 kW");
    EXPECT_EQ(back.catalogueId(), 0u);
    EXPECT_EQ(back.familyNumber(), 71);
    EXPECT_EQ(back.compressorId(), 111u);
    EXPECT_EQ(back.sourceKind, 'A');
    EXPECT_FLOAT_EQ(static_cast<float>(back.auxiliaryPower), 0.25f);
    EXPECT_EQ(back.superheat, 5.0);
    EXPECT_EQ(back.subcooling, 3.0);
    EXPECT_EQ(back.evaporator.slope, 4.0 / 14.0);
    EXPECT_EQ(back.evaporator.offset, 8.0);
    EXPECT_EQ(back.evaporator.minimum, 4.0);
    EXPECT_EQ(back.evaporator.maximum, 14.0);
    EXPECT_EQ(back.condenser.slope, 0.08);
    EXPECT_EQ(back.condenser.offset, 0.2);
    EXPECT_EQ(back.defrostCapacityReduction, 10.0);
    EXPECT_EQ(back.defrostPowerReduction, 5.0);
    EXPECT_EQ(back.defrostEvaporatingLimit, -3.0);
    EXPECT_EQ(back.defrostSourceLimit, -7.0);
    EXPECT_EQ(back.cyclingCoefficient, 0.25);
    EXPECT_EQ(t.store.heatPumps[1]->record.number, 1);
    EXPECT_EQ(t.store.heatPumps[1]->record.sourceKind, 'W');
    // Written again, the file is the same.
    EXPECT_EQ(t.store.HeatPumpFileBytes(), bytes);
}

// A file cut short inside its last record: the whole records before it are read.
TEST(HeatPumpFile, TrailingPartialRecordIsLeftOut) {
    StoreWithCompressor s;
    s.add("First");
    s.add("Second");
    codec::Bytes bytes = s.store.HeatPumpFileBytes();
    for (std::size_t cut : {1u, 100u, 176u}) {
        codec::Bytes damaged = bytes;
        damaged.resize(bytes.size() - 177 + cut);
        StoreWithCompressor t;
        const HeatPumpFileReport report = LoadHeatPumpBytes(t.store, damaged);
        EXPECT_EQ(report.droppedBytes, cut);
        EXPECT_EQ(report.records, 1u);
        ASSERT_EQ(t.store.heatPumps.size(), 1u) << cut;
        EXPECT_EQ(t.store.heatPumps[0]->name, "First");
    }
    // A partial header alone is an empty file.
    StoreWithCompressor t;
    const codec::Bytes part(bytes.begin(), bytes.begin() + 50);
    EXPECT_EQ(LoadHeatPumpBytes(t.store, part).droppedBytes, 50u);
    EXPECT_TRUE(t.store.heatPumps.empty());
}

TEST(HeatPumpFile, EmptyAndHeaderOnlyFilesGiveNoHeatPumps) {
    StoreWithCompressor s;
    const codec::Bytes header = s.store.HeatPumpFileBytes();
    ASSERT_EQ(header.size(), 177u);
    for (const codec::Bytes& bytes : {codec::Bytes{}, header}) {
        StoreWithCompressor t;
        t.add("stale");
        LoadHeatPumpBytes(t.store, bytes);
        EXPECT_TRUE(t.store.heatPumps.empty());
    }
}

TEST(HeatPumpFile, LongNamesAreCutTo25Characters) {
    StoreWithCompressor s;
    db::HeatPumpEntry& entry = s.add("");
    THeatPump thirty("123456789012345678901234567890", 0);
    thirty.StoreTo(entry);
    StoreWithCompressor t;
    LoadHeatPumpBytes(t.store, s.store.HeatPumpFileBytes());
    ASSERT_EQ(t.store.heatPumps.size(), 1u);
    EXPECT_EQ(t.store.heatPumps[0]->name, "1234567890123456789012345");
}

TEST(HeatPumpFile, HeatPumpsOfUnknownCompressorsAreSkipped) {
    StoreWithCompressor s;
    s.add("known");
    s.add("orphan", 999);
    s.add("known too");
    StoreWithCompressor t;
    LoadHeatPumpBytes(t.store, s.store.HeatPumpFileBytes());
    ASSERT_EQ(t.store.heatPumps.size(), 2u);
    EXPECT_EQ(t.store.heatPumps[0]->name, "known");
    EXPECT_EQ(t.store.heatPumps[1]->name, "known too");
    // The record numbers are those of the file: the orphan was number 1.
    EXPECT_EQ(t.store.heatPumps[1]->catalogueId, 2u);
}

TEST(HeatPumpFile, MissingFileGivesAnEmptyList) {
    StoreWithCompressor s;
    s.add("stale");
    const HeatPumpFileReport report = LoadHeatPumpFile(s.store, "/nonexistent/folder/hpump7.ZPT");
    EXPECT_EQ(report.records, 0u);
    EXPECT_TRUE(s.store.heatPumps.empty());
}

}  // namespace
}  // namespace tavrel
