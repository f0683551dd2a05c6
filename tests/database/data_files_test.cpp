// The binary files: each record kind read from bytes placed at the documented offsets by hand,
// every file kind written and read back byte for byte, and clear errors for damaged files.
#include "database/data_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace tavrel::db {
namespace {

using codec::Bytes;

// Places values into a record by hand, independently of the layout tables.
struct Raw {
    // A zeroed buffer of n bytes that tests fill field by field at fixed offsets. The calls chain
    // because each returns *this.
    Bytes b;
    explicit Raw(std::size_t n) : b(n, 0) {}
    template <class T>
    Raw& at(std::size_t offset, T v) {
        unsigned char tmp[sizeof(T)];
        std::memcpy(tmp, &v, sizeof(T));  // the test machine is little-endian, as the files are
        std::memcpy(b.data() + offset, tmp, sizeof(T));
        return *this;
    }
    Raw& str(std::size_t offset, std::size_t size, std::string_view s) {
        // The field is padded with spaces first, so text shorter than the field ends in spaces.
        // The decoder must trim them to give back, for example, "Scroll AC".
        std::memset(b.data() + offset, ' ', size);
        std::memcpy(b.data() + offset, s.data(), s.size());
        return *this;
    }
};

TEST(RecordOffsets, HeaderFamilyRecord) {
    // 2 bytes of number, 35 of name, two letters and a 4-byte float make 2 + 35 + 1 + 1 + 4 = 43.
    Raw r(43);
    r.at<std::int16_t>(0, 12).str(2, 35, "Scroll AC").at<char>(37, 'S').at<char>(38, 'C').at<float>(39, 9.6f);
    auto h = headerLayout().decode(r.b);
    EXPECT_EQ(h.number, 12);
    EXPECT_EQ(h.name, "Scroll AC");
    EXPECT_EQ(h.letter37, 'S');
    EXPECT_EQ(h.letter38, 'C');
    EXPECT_EQ(h.value, 9.6f);
}

TEST(RecordOffsets, EnvelopeTypeAndSupplyRecord) {
    Raw r(39);
    // The name is copied without space padding, so the rest of its 25-byte field stays zero. This
    // checks that names may also end in zero bytes. 25 + three 2-byte numbers + two floats = 39.
    std::memcpy(r.b.data(), "400V 3ph 50Hz", 13);  // zero-ended
    r.at<std::int16_t>(25, 1).at<std::int16_t>(27, 1).at<std::int16_t>(29, 50).at<float>(31, 400.0f).at<float>(35, 3.0f);
    auto e = envTypeLayout().decode(r.b);
    EXPECT_EQ(e.name, "400V 3ph 50Hz");
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.flag, 1);
    EXPECT_EQ(e.frequency, 50);
    EXPECT_EQ(e.value1, 400.0f);
    EXPECT_EQ(e.value2, 3.0f);
}

TEST(RecordOffsets, HeadingAndMotorCodeRecords) {
    Raw h(4);
    // 513 has two different non-zero bytes, so reading them in the wrong order would give 258
    // instead of 513.
    h.at<std::uint16_t>(0, 513).at<std::uint8_t>(2, 9).at<char>(3, 'E');
    auto head = tecHeadLayout().decode(h.b);
    EXPECT_EQ(head.number, 513);
    EXPECT_EQ(head.kept, 9);
    EXPECT_EQ(head.prefix, 'E');

    // 2 + 3 + 16 + 15 + 15 + 15 + 4 = 70; each text field starts where the previous one ends.
    Raw m(70);
    m.at<std::uint16_t>(0, 4).str(2, 3, "L4A").str(5, 16, "380-420V/3/50Hz").str(21, 15, "400");
    m.str(36, 15, "Y").str(51, 15, "Direct").at<float>(66, 12.5f);
    auto mc = motorCodeLayout().decode(m.b);
    EXPECT_EQ(mc.number, 4);
    EXPECT_EQ(mc.code, "L4A");
    EXPECT_EQ(mc.supply, "380-420V/3/50Hz");
    EXPECT_EQ(mc.voltage, "400");
    EXPECT_EQ(mc.connection, "Y");
    EXPECT_EQ(mc.starting, "Direct");
    EXPECT_EQ(mc.current, 12.5f);
}

TEST(RecordOffsets, CompressorRecord) {
    Raw r(162);
    r.at<std::uint16_t>(0, 101).at<std::uint16_t>(2, 3).str(4, 25, "QR021G").at<char>(29, 'H');
    // The motor codes are 20 single bytes from offset 36, so offset 55 is motorCodes[19].
    r.at<std::int16_t>(30, 5).at<std::int16_t>(32, 3).at<std::int16_t>(34, 1).at<std::uint8_t>(36, 4).at<std::uint8_t>(55, 9);
    r.at<std::uint16_t>(56, 11).at<std::uint16_t>(58, 12).at<std::uint16_t>(60, 13);
    r.at<float>(62, 1.2f).at<float>(66, 1.1f).at<float>(70, 1.05f);
    r.at<std::uint16_t>(74, 1).at<std::uint16_t>(76, 2).at<std::uint16_t>(78, 3).at<std::uint16_t>(80, 4);
    r.at<std::uint16_t>(124, 5).at<std::uint8_t>(126, 40);
    auto c = compressorLayout().decode(r.b);
    EXPECT_EQ(c.id, 101);
    EXPECT_EQ(c.ordering, 3);
    EXPECT_EQ(c.name, "QR021G");
    EXPECT_EQ(c.classLetter, 'H');
    EXPECT_EQ(c.family, 5);
    EXPECT_EQ(c.refrigerant, 3);
    EXPECT_EQ(c.supply, 1);
    EXPECT_EQ(c.motorCodes[0], 4);
    EXPECT_EQ(c.motorCodes[19], 9);
    EXPECT_EQ(c.crates, (std::array<std::uint16_t, 3>{11, 12, 13}));
    EXPECT_EQ(c.capacityFactor, 1.2f);
    EXPECT_EQ(c.powerFactor, 1.1f);
    EXPECT_EQ(c.currentFactor, 1.05f);
    // Attributes A to D are written as 1 to 4. The sum checks that all four are read, and D = 4
    // pins the last one's offset.
    EXPECT_EQ(c.attributeA + c.attributeB + c.attributeC + c.attributeD, 10);
    EXPECT_EQ(c.attributeD, 4);
    EXPECT_EQ(c.attributeE, 5);
    EXPECT_EQ(c.ratingCode, 40);
}

TEST(RecordOffsets, CondensingUnitRecord) {
    // The last byte, offset 152, is the ERP kind.
    Raw r(153);
    r.at<std::uint16_t>(0, 301).str(2, 25, "UC-1").at<char>(27, 'U').at<std::int16_t>(28, 20).at<std::uint16_t>(30, 101);
    r.at<std::uint8_t>(32, 4).at<float>(52, 1.25f).at<float>(56, 150.0f).at<std::uint16_t>(60, 1).at<std::uint16_t>(62, 3);
    r.at<std::uint16_t>(64, 4).at<std::uint8_t>(110, 21).at<float>(111, 28.0f).at<std::int16_t>(115, 1).at<std::uint8_t>(152, 2);
    auto u = unitLayout().decode(r.b);
    EXPECT_EQ(u.id, 301);
    EXPECT_EQ(u.name, "UC-1");
    EXPECT_EQ(u.classLetter, 'U');
    EXPECT_EQ(u.family, 20);
    EXPECT_EQ(u.compressorId, 101);
    EXPECT_EQ(u.motorCodes[0], 4);
    EXPECT_EQ(u.condenserUA, 1.25f);
    EXPECT_EQ(u.fanPower, 150.0f);
    EXPECT_EQ(u.attributeA, 1);
    EXPECT_EQ(u.attributeC, 3);
    EXPECT_EQ(u.attributeD, 4);
    EXPECT_EQ(u.ratingCode, 21);
    EXPECT_EQ(u.maxCondensingPressure, 28.0f);
    EXPECT_EQ(u.unitFlag, 1);
    EXPECT_EQ(u.erpKind, 2);
}

TEST(RecordOffsets, TechnicalDataAccessoryAndDrawingRecords) {
    Raw t(43);
    // 2 + 2 + 35 text bytes + 4 raw value bytes = 43; value[0] at offset 39 must come back as the
    // raw byte 0xAB.
    t.at<std::uint16_t>(0, 101).at<std::uint16_t>(2, 7).str(4, 35, "1.4 l").at<std::uint8_t>(39, 0xAB);
    auto tech = techLayout().decode(t.b);
    EXPECT_EQ(tech.modelId, 101);
    EXPECT_EQ(tech.heading, 7);
    EXPECT_EQ(tech.text, "1.4 l");
    EXPECT_EQ(tech.value[0], 0xAB);

    Raw a(8);
    a.at<std::uint16_t>(0, 101).at<std::uint16_t>(2, 20).at<std::uint16_t>(4, 1001).at<char>(6, 'u').at<char>(7, 'O');
    auto acc = accessoryLayout().decode(a.b);
    EXPECT_EQ(acc.modelId, 101);
    EXPECT_EQ(acc.heading, 20);
    EXPECT_EQ(acc.textNumber, 1001);
    EXPECT_EQ(acc.product, 'u');
    EXPECT_EQ(acc.inclusion, 'O');

    Raw d(40);
    // 70000 does not fit in 16 bits, so this checks that the drawing's model id is read as four
    // bytes.
    d.at<std::int32_t>(0, 70000).str(4, 35, "Drawings\\files\\QR021.pdf").at<char>(39, 'c');
    auto drw = drawingLayout().decode(d.b);
    EXPECT_EQ(drw.modelId, 70000);
    EXPECT_EQ(drw.name, "Drawings\\files\\QR021.pdf");
    EXPECT_EQ(drw.product, 'c');
}

TEST(RecordOffsets, PerformanceRecord) {
    // The four coefficient blocks are 10 doubles each, 80 bytes apart: A at 84 (A[9] at 156), B at
    // 164, C at 244 and D at 324 (D[9] at 396). The envelope ids are 2-byte values from 428, so
    // ids[5] is at 438, and the envelope types are single bytes from 440 to 445.
    Raw r(470);
    r.at<std::uint16_t>(0, 42).at<double>(4, 0.0012).at<double>(20, 9.5).at<double>(28, 140.0);
    r.at<std::uint8_t>(76, 10).at<std::uint8_t>(77, 0x11).at<float>(79, 2.6f).at<std::uint8_t>(83, 6);
    r.at<double>(84, 1.0).at<double>(156, 10.0).at<double>(164, 2.0).at<double>(244, 3.0).at<double>(324, 4.0).at<double>(396, 40.0);
    r.at<std::uint16_t>(404, 2).at<std::uint16_t>(406, 1).at<std::uint16_t>(408, 3).at<std::uint16_t>(410, 2);
    r.at<std::uint16_t>(412, 50).at<std::int16_t>(414, 1).at<float>(416, 10.0f).at<float>(420, 5.0f);
    r.at<std::uint16_t>(426, 6).at<std::uint16_t>(428, 1).at<std::uint16_t>(438, 7).at<std::uint8_t>(440, 3).at<std::uint8_t>(445, 4);
    r.at<float>(446, 0.85f).at<double>(458, 2.5).at<float>(466, 0.5f).at<std::uint8_t>(36, 0x5A);
    auto c = crateLayout().decode(r.b);
    EXPECT_EQ(c.number, 42);
    EXPECT_EQ(c.displacement, 0.0012);
    EXPECT_EQ(c.maxPowerInput, 9.5);
    EXPECT_EQ(c.maxDischargeTemp, 140.0);
    EXPECT_EQ(c.typeCode, 10);
    EXPECT_EQ(c.optionFlags, 0x11);
    EXPECT_EQ(c.volumeRatio, 2.6f);
    EXPECT_EQ(c.dataKind, 6);
    EXPECT_EQ(c.blockA[0], 1.0);
    EXPECT_EQ(c.blockA[9], 10.0);
    EXPECT_EQ(c.blockB[0], 2.0);
    EXPECT_EQ(c.blockC[0], 3.0);
    EXPECT_EQ(c.blockD[0], 4.0);
    EXPECT_EQ(c.blockD[9], 40.0);
    EXPECT_EQ(c.unitFlags, 2);
    EXPECT_EQ(c.powerUnit, 1);
    EXPECT_EQ(c.lossPowerFlags, 3);
    EXPECT_EQ(c.massFlowUnit, 2);
    EXPECT_EQ(c.nominalSpeed, 50);
    EXPECT_EQ(c.ratingSuperheatFlag, 1);
    EXPECT_EQ(c.ratingSuction, 10.0f);
    EXPECT_EQ(c.ratingSubcooling, 5.0f);
    EXPECT_EQ(c.dataStatus, 6);
    EXPECT_EQ(c.envelopeIds[0], 1);
    EXPECT_EQ(c.envelopeIds[5], 7);
    EXPECT_EQ(c.envelopeTypes[0], 3);
    EXPECT_EQ(c.envelopeTypes[5], 4);
    EXPECT_EQ(c.suctionCorrection, 0.85f);
    EXPECT_EQ(c.minSuperheat, 2.5);
    EXPECT_EQ(c.suctionCorrection2, 0.5f);
    EXPECT_EQ(c.spare36[0], 0x5A);  // bytes the calculation does not use are kept
}

TEST(RecordOffsets, EnvelopePointAndSpeedDataRecords) {
    // 2 + 1 + 2 + 4 + 4 + 2 = 15; slot 6 is accepted here, while slot 7 is rejected in a later
    // test.
    Raw p(15);
    p.at<std::uint16_t>(0, 42).at<std::uint8_t>(2, 6).at<std::uint16_t>(3, 1).at<float>(5, 55.0f).at<float>(9, -10.0f).at<std::uint16_t>(13, 3000);
    auto pt = envPointLayout().decode(p.b);
    EXPECT_EQ(pt.crate, 42);
    EXPECT_EQ(pt.slot, 6);
    EXPECT_EQ(pt.boundary, 1);
    EXPECT_EQ(pt.condensing, 55.0f);
    EXPECT_EQ(pt.evaporating, -10.0f);
    EXPECT_EQ(pt.speed, 3000);

    // After 2 + 2 bytes come four blocks of 10 doubles (K, P, M, I) at 4, 84, 164 and 244, so I[9]
    // is at 244 + 72 = 316 and the record is 324 bytes.
    Raw s(324);
    s.at<std::uint16_t>(0, 42).at<std::int16_t>(2, 3).at<double>(4, 1.5).at<double>(84, 2.5).at<double>(164, 3.5).at<double>(244, 4.5).at<double>(316, 9.0);
    auto cc = capControlLayout().decode(s.b);
    EXPECT_EQ(cc.crate, 42);
    EXPECT_EQ(cc.kind, 3);
    EXPECT_EQ(cc.K[0], 1.5);
    EXPECT_EQ(cc.P[0], 2.5);
    EXPECT_EQ(cc.M[0], 3.5);
    EXPECT_EQ(cc.I[0], 4.5);
    EXPECT_EQ(cc.I[9], 9.0);
}

TEST(RecordOffsets, ValveRecords) {
    // 13 bytes of heading fields and one double leave 30 factor doubles from offset 21, so
    // factors[29] is at 21 + 29 × 8 = 253, ending at 261.
    Raw row(261);
    row.at<std::uint16_t>(0, 3).at<std::int16_t>(2, 77).at<char>(4, 'T').at<float>(5, 20.0f).at<float>(9, -40.0f);
    row.at<double>(13, 0.5).at<double>(21, 1.1).at<double>(253, 3.3);
    auto vr = valveRowLayout().decode(row.b);
    EXPECT_EQ(vr.range, 3);
    EXPECT_EQ(vr.kept, 77);
    EXPECT_EQ(vr.kind, 'T');
    EXPECT_EQ(vr.liquidStart, 20.0f);
    EXPECT_EQ(vr.evaporatingStart, -40.0f);
    EXPECT_EQ(vr.rowValue, 0.5);
    EXPECT_EQ(vr.factors[0], 1.1);
    EXPECT_EQ(vr.factors[29], 3.3);

    // Both names are 25-byte fields, the second starting right after the first at 27.
    Raw v(112);
    v.at<std::uint16_t>(0, 501).str(2, 25, "VEB-A").str(27, 25, "orifice 2").at<std::int16_t>(52, 40).at<std::int16_t>(54, 3);
    v.at<std::uint16_t>(56, 3).at<float>(58, 7.5f).at<float>(62, 0.2f).at<std::uint16_t>(66, 8).at<std::uint16_t>(68, 9);
    auto valve = valveLayout().decode(v.b);
    EXPECT_EQ(valve.id, 501);
    EXPECT_EQ(valve.name, "VEB-A");
    EXPECT_EQ(valve.secondName, "orifice 2");
    EXPECT_EQ(valve.family, 40);
    EXPECT_EQ(valve.refrigerant, 3);
    EXPECT_EQ(valve.range, 3);
    EXPECT_EQ(valve.nominal, 7.5f);
    EXPECT_EQ(valve.second, 0.2f);
    EXPECT_EQ(valve.attributeC, 8);
    EXPECT_EQ(valve.attributeD, 9);

    // 2 + 2 + 25 + 35 + 4 value bytes = 68, so value[3] is the last byte.
    Raw t(68);
    t.at<std::uint16_t>(0, 501).at<std::uint16_t>(2, 30).str(4, 25, "SAE 3/8").str(29, 35, "ODF 1/2").at<std::uint8_t>(67, 0x42);
    auto vt = valveTechLayout().decode(t.b);
    EXPECT_EQ(vt.valveId, 501);
    EXPECT_EQ(vt.heading, 30);
    EXPECT_EQ(vt.text1, "SAE 3/8");
    EXPECT_EQ(vt.text2, "ODF 1/2");
    EXPECT_EQ(vt.value[3], 0x42);
}

TEST(RecordOffsets, HeatPumpRecord) {
    Raw r(177);
    r.at<std::uint16_t>(0, 2).str(2, 25, "My HP").at<char>(27, 'C').at<char>(28, 'A').at<std::int16_t>(29, 72);
    r.at<std::uint16_t>(31, 101).at<std::uint8_t>(33, 4).at<float>(53, 0.3f).at<float>(57, 5.0f).at<float>(61, 4.0f);
    // 4/14 has no exact binary form, so the exact comparison checks that the double is carried
    // over bit for bit.
    r.at<double>(65, 4.0 / 14).at<double>(73, 8.0).at<double>(121, 9.0).at<double>(129, 10.0).at<double>(161, 0.25);
    r.at<std::uint16_t>(169, 1);
    auto hp = heatPumpLayout().decode(r.b);
    EXPECT_EQ(hp.number, 2);
    EXPECT_EQ(hp.name, "My HP");
    EXPECT_EQ(hp.classLetter, 'C');
    EXPECT_EQ(hp.sourceKind, 'A');
    EXPECT_EQ(hp.family, 72);
    EXPECT_EQ(hp.compressorId, 101);
    EXPECT_EQ(hp.motorCodes[0], 4);
    EXPECT_EQ(hp.auxPower, 0.3f);
    EXPECT_EQ(hp.superheat, 5.0f);
    EXPECT_EQ(hp.subcooling, 4.0f);
    EXPECT_EQ(hp.e1, 4.0 / 14);
    EXPECT_EQ(hp.e2, 8.0);
    EXPECT_EQ(hp.cMax, 9.0);
    EXPECT_EQ(hp.defrostCapacity, 10.0);
    EXPECT_EQ(hp.cycling, 0.25);
    EXPECT_EQ(hp.trailer[0], 1);
}

TEST(RecordOffsets, CustomTableAndPlaceRecords) {
    // The name is stored as a length byte followed by its characters. The evaporating floats start
    // at 276 and the condensing ones at 364, 88 bytes or 22 floats apart, so condensing[21] sits
    // at 448.
    Raw t(452);
    t.at<std::uint8_t>(0, 4).str(1, 4, "Mine").at<std::int32_t>(256, 1).at<std::int32_t>(260, 2);
    t.at<std::int32_t>(268, 4).at<std::int32_t>(272, 8).at<float>(276, -5.0f).at<float>(364, 80.0f).at<float>(448, 999.0f);
    auto ct = customTableLayout().decode(t.b);
    EXPECT_EQ(ct.name, "Mine");
    EXPECT_EQ(ct.productMode, 1);
    EXPECT_EQ(ct.unitSystem, 2);
    EXPECT_EQ(ct.condensingCount, 4);
    EXPECT_EQ(ct.evaporatingCount, 8);
    EXPECT_EQ(ct.evaporating[0], -5.0f);
    EXPECT_EQ(ct.condensing[0], 80.0f);
    EXPECT_EQ(ct.condensing[21], 999.0f);

    // The same length-byte name. Three 12-entry tables follow: temperatures from 30 (entry 11 at
    // 74), day hours from 78 (entry 11 at 122), and night hours from 126 (entry 11 at 170).
    Raw p(174);
    p.at<std::uint8_t>(0, 6).str(1, 6, "Athens").at<float>(30, -2.5f).at<float>(74, 37.5f);
    p.at<std::int32_t>(78, 120).at<std::int32_t>(122, 7).at<std::int32_t>(126, 300).at<std::int32_t>(170, 9);
    auto pl = placeLayout().decode(p.b);
    EXPECT_EQ(pl.name, "Athens");
    EXPECT_EQ(pl.temperature[0], -2.5f);
    EXPECT_EQ(pl.temperature[11], 37.5f);
    EXPECT_EQ(pl.dayHours[0], 120);
    EXPECT_EQ(pl.dayHours[11], 7);
    EXPECT_EQ(pl.nightHours[0], 300);
    EXPECT_EQ(pl.nightHours[11], 9);
}

// ---- whole files ---------------------------------------------------------------------------------

template <class R>
void expectExactRoundTrip(const FileFormat<R>& format, const RecordFile<R>& file) {
    // checkRecords returns an empty string when it finds nothing wrong.
    EXPECT_EQ(checkRecords(format, file.records), "") << format.fileName;
    auto bytes = writeFile(format, file);
    // The leading block and every record share one size, so the file length is always a whole
    // number of records.
    ASSERT_EQ(bytes.size() % format.layout().size(), 0u);
    auto back = parseFile(format, bytes);
    EXPECT_EQ(back.records.size(), file.records.size()) << format.fileName;
    // Writing what was parsed must give back the same bytes, which shows that parsing kept
    // everything, including unused bytes.
    EXPECT_EQ(writeFile(format, back), bytes) << format.fileName;
    auto check = checkFile(format.fileName, bytes);
    ASSERT_TRUE(check) << format.fileName;
    EXPECT_TRUE(check->exact) << format.fileName << ": " << check->error;
    // The count from checkFile excludes the leading block, so it equals the records written.
    EXPECT_EQ(check->records, file.records.size());
}

TEST(DataFiles, EveryFileKindRoundTripsByteForByte) {
    const float date = 45000.0f;
    {
        RecordFile<HeaderRecord> f{makeHeaderControl("Sample", date), {}};
        f.records.push_back({1, "Scroll AC", 'S', 'C', 1.0f});
        f.records.push_back({3, "R404A", 'R', 'N', 1.12f});
        expectExactRoundTrip(kHeaderFile, f);
        EXPECT_EQ(controlDate(kHeaderFile, f), date);
    }
    {
        RecordFile<EnvTypeRecord> f{makeControlRecord(kEnvTypeFile, date), {}};
        f.records.push_back({"400V 3ph 50Hz", 1, 0, 50, 400.0f, 3.0f});
        f.records.push_back({"Standard", 1, 0, 1, 20.0f, 0.0f});
        expectExactRoundTrip(kEnvTypeFile, f);
    }
    // The heading file has no dated control record; its leading block is just four zero bytes.
    expectExactRoundTrip(kTecHeadFile, RecordFile<TecHeadRecord>{Bytes(4, 0), {{1, 0, 'M'}, {2, 3, 'E'}}});
    {
        RecordFile<MotorCodeRecord> f{makeControlRecord(kMotorCodeFile, date), {}};
        f.records.push_back({1, "L4A", "380-420V/3/50Hz", "400", "Y", "Direct", 10.5f});
        expectExactRoundTrip(kMotorCodeFile, f);
    }
    {
        RecordFile<CompressorRecord> f{makeControlRecord(kCompressorFile, date), {}};
        CompressorRecord c;
        c.id = 101;
        c.name = "QR021G-405";
        c.family = 2;
        c.refrigerant = 3;
        c.supply = 1;
        c.motorCodes[0] = 1;
        c.crates = {1, 0, 0};
        c.ratingCode = 21;
        f.records.push_back(c);
        expectExactRoundTrip(kCompressorFile, f);
    }
    {
        RecordFile<UnitRecord> f{makeControlRecord(kUnitFile, date), {}};
        UnitRecord u;
        u.id = 301;
        u.name = "UC-1";
        u.compressorId = 101;
        u.condenserUA = 1.1f;
        f.records.push_back(u);
        expectExactRoundTrip(kUnitFile, f);
    }
    expectExactRoundTrip(kCompTechFile, RecordFile<TechRecord>{makeControlRecord(kCompTechFile, date), {{101, 1, "1.4 l", {}}}});
    expectExactRoundTrip(kUnitTechFile, RecordFile<TechRecord>{makeControlRecord(kUnitTechFile, date), {{301, 1, "12 kg", {}}}});
    // The accessory file is written with an empty leading block, so it starts directly with its
    // records.
    expectExactRoundTrip(kAccessoryFile, RecordFile<AccessoryRecord>{{}, {{101, 20, 1001, 'C', 'I'}}});
    {
        RecordFile<CrateRecord> f{makeControlRecord(kCrateFile, date), {}};
        CrateRecord c;
        c.number = 1;
        c.displacement = 0.0021;
        c.dataKind = 2;
        c.blockA = {21000, 700, -150, 9, -6, -0.5, 0, 0, 0, 0};
        c.envelopeIds[0] = 1;
        // A non-zero spare byte checks that bytes the program does not interpret still survive the
        // round trip.
        c.spare36[5] = 7;
        f.records.push_back(c);
        expectExactRoundTrip(kCrateFile, f);
        EXPECT_EQ(controlDate(kCrateFile, f), date);
    }
    expectExactRoundTrip(kEnvPointFile,
                         RecordFile<EnvPointRecord>{makeControlRecord(kEnvPointFile, date), {{1, 1, 0, 20.0f, -40.0f, 0}}});
    {
        CapControlRecord c;
        c.crate = 1;
        c.kind = 2;
        c.K[0] = 0.5;
        expectExactRoundTrip(kCapControlFile, RecordFile<CapControlRecord>{{}, {c}});
    }
    expectExactRoundTrip(kDrawingFile, RecordFile<DrawingRecord>{Bytes(40, 0), {{101, "Drawings\\files\\QR021.pdf", 'C'}}});
    {
        ValveRowRecord r;
        r.range = 1;
        r.kind = 'T';
        r.factors[0] = 1.0;
        expectExactRoundTrip(kValveRowFile, RecordFile<ValveRowRecord>{makeControlRecord(kValveRowFile, date), {r}});
    }
    {
        ValveRecord v;
        v.id = 501;
        v.name = "VEB";
        v.range = 1;
        expectExactRoundTrip(kValveFile, RecordFile<ValveRecord>{makeControlRecord(kValveFile, date), {v}});
    }
    expectExactRoundTrip(kValveTechFile, RecordFile<ValveTechRecord>{makeControlRecord(kValveTechFile, date), {{501, 30, "SAE", "ODF", {}}}});
    {
        HeatPumpRecord h;
        h.name = "My HP";
        h.compressorId = 101;
        // The heat pump file's leading block comes from its own header layout and holds the date.
        expectExactRoundTrip(kHeatPumpFile, RecordFile<HeatPumpRecord>{heatPumpHeaderLayout().encode(HeatPumpHeader{date}), {h}});
    }
    {
        CustomTableRecord t;
        t.name = "Mine";
        t.evaporatingCount = 2;
        t.evaporating[0] = -10;
        t.evaporating[1] = 0;
        expectExactRoundTrip(kCustomTableFile, RecordFile<CustomTableRecord>{{}, {t}});
    }
    {
        PlaceRecord p;
        p.name = "Athens";
        p.dayHours[0] = 100;
        expectExactRoundTrip(kPlaceFile, RecordFile<PlaceRecord>{{}, {p}});
    }
}

TEST(DataFiles, DamagedFilesGiveErrorsNamingFileRecordAndField) {
    // The leading control record counts as record 1, so these three records appear as records 2 to
    // 4 in error messages, each 162 bytes long.
    RecordFile<CompressorRecord> f{makeControlRecord(kCompressorFile, 45000.0), {}};
    CompressorRecord c;
    c.name = "A";
    f.records = {c, c, c};
    auto bytes = writeFile(kCompressorFile, f);

    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* expected;
    };
    const Case cases[] = {
        {"cut short", [](Bytes& b) { b.resize(b.size() - 1); }, "comp5.ZPT: record 4 is cut short"},
        {"control byte in a name", [](Bytes& b) { b[162 * 2 + 5] = 0x07; }, "comp5.ZPT: record 3: field 'name'"},
        {"factor not a number",
         [](Bytes& b) {
             // Written over offset 66 of the fourth block, which is powerFactor; the expected
             // message says the value is rejected as not finite.
             const std::uint8_t inf[4] = {0, 0, 0x80, 0x7F};
             std::memcpy(b.data() + 162 * 3 + 66, inf, 4);
         },
         "comp5.ZPT: record 4: field 'powerFactor' (offset 66): not a finite number"},
    };
    for (const auto& k : cases) {
        Bytes damaged = bytes;
        k.damage(damaged);
        try {
            parseFile(kCompressorFile, damaged);
            ADD_FAILURE() << k.what;
        } catch (const codec::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(k.expected), std::string::npos) << k.what << ": " << e.what();
        }
    }
}

TEST(DataFiles, CountsAndSlotsOutOfRangeAreErrors) {
    CustomTableRecord t;
    t.name = "Too many";
    // 23 is more than the 22 condensing entries the record holds. checkRecords reports it before
    // writing, and parsing the encoded record throws.
    t.condensingCount = 23;
    EXPECT_NE(checkRecords(kCustomTableFile, std::vector{t}).find("table.dat: record 1: field 'condensingCount'"),
              std::string::npos);
    auto bytes = customTableLayout().encode(t);
    // The custom table file has no leading block, so these bytes parse as a single record.
    EXPECT_THROW(parseFile(kCustomTableFile, bytes), codec::FormatError);

    // The control record makes this point record 2 in the message.
    RecordFile<EnvPointRecord> points{makeControlRecord(kEnvPointFile, 1.0), {{1, 7, 0, 20.0f, -40.0f, 0}}};
    auto pointBytes = writeFile(kEnvPointFile, points);
    try {
        parseFile(kEnvPointFile, pointBytes);
        FAIL();
    } catch (const codec::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("ENVDATA5.ZPT: record 2: field 'slot'"), std::string::npos) << e.what();
    }
}

TEST(DataFiles, AControlFileWithoutControlRecordHasNoDate) {
    RecordFile<CompressorRecord> empty;
    // An empty RecordFile has no control record, so there is no date to read and controlDate
    // throws.
    EXPECT_THROW(controlDate(kCompressorFile, empty), codec::FormatError);
    // By contrast, zero bytes are not an error: they parse to an empty leading block and no
    // records.
    auto back = parseFile(kCompressorFile, codec::ByteView());
    EXPECT_TRUE(back.first.empty());
    EXPECT_TRUE(back.records.empty());
}

TEST(DataFileSources, MemoryAndFolderSourcesFindNamesWithoutRegardToCase) {
    MemorySource memory;
    memory.put("CRATE5.ZPT", Bytes{1, 2, 3});
    // The name is found even though it is stored in upper case and asked for in lower case.
    EXPECT_EQ(memory.read("crate5.zpt"), (Bytes{1, 2, 3}));
    // A name that is not present gives an empty result instead of throwing.
    EXPECT_FALSE(memory.read("comp5.ZPT"));

    // The process id keeps this folder apart from folders made by runs in other processes.
    auto folder = std::filesystem::temp_directory_path() / ("tavrel-source-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(folder / "crate5.zpt", std::ios::binary);
        out << "abc";
    }
    FolderSource source(folder.string());
    // The folder lookup also ignores case: the file is written in lower case and asked for in
    // upper case.
    auto bytes = source.read("CRATE5.ZPT");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 3u);
    EXPECT_FALSE(source.read("comp5.ZPT"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tavrel::db
