// A small product database made by the writer, in memory: every file of a catalogue that
// loads, with records a test changes before writing.
#pragma once

#include "database/data_files.h"

namespace tavrel::db::testing {

// Builds one in-memory copy of each catalogue file. A test edits the records or flags after
// construction and then calls source() to get the encoded files. The ids are cross-linked:
// compressor 101 points at crate 1, crate 1 at envelope slot 1, unit 301 at compressor 101, and
// valve 501 at valve range 1. Changing one id without its partners breaks those links.
struct CatalogueFixture {
    // source() stamps this value into every control record, including the header's, so a test can
    // set it before calling source() and expect that date back.
    float date = 45000.0f;
    RecordFile<HeaderRecord> header;
    RecordFile<EnvTypeRecord> envTypes;
    RecordFile<TecHeadRecord> headings;
    RecordFile<MotorCodeRecord> motorCodes;
    RecordFile<CompressorRecord> compressors;
    RecordFile<UnitRecord> units;
    RecordFile<TechRecord> compTech, unitTech;
    RecordFile<AccessoryRecord> accessories;
    RecordFile<CrateRecord> crates;
    RecordFile<EnvPointRecord> points;
    RecordFile<CapControlRecord> speedData;
    // Off by default, so source() writes no speed data file and speedData starts empty; a test
    // that sets this should fill speedData too.
    bool withSpeedData = false;
    RecordFile<DrawingRecord> drawings;
    // On by default; clearing it makes source() leave the drawing file out entirely rather than
    // write it empty.
    bool withDrawings = true;
    RecordFile<ValveRowRecord> valveRows;
    RecordFile<ValveRecord> valves;
    RecordFile<ValveTechRecord> valveTech;

    // Families 1 (C), 5 (H), 20 (U), 40 (V); refrigerants 3 R404A and 5 R407C; supplies 1 (50 Hz)
    // and 2 (60 Hz); envelope type 1 (class 1); motor code 1; compressor 101 (crate 1) with
    // a four-point envelope in slot 1; unit 301 on it; valve range 1 with valve 501.
    CatalogueFixture() {
        // Family rows and refrigerant rows share this one list. Number 5 appears twice, as the
        // heat pump family and as R407C; the two rows differ only in their letters, name and
        // value.
        header.records = {{1, "Scroll AC", 'S', 'C', 1.0f},
                          {5, "Heat pump scroll", 'S', 'H', 3.0f},
                          {20, "Condensing units", 'S', 'U', 1.0f},
                          {40, "Thermal valves", 'T', 'V', 1.0f},
                          {3, "R404A", 'R', 'N', 1.12f},
                          {5, "R407C", 'R', 'M', 1.14f}};
        // Supplies and envelope types also share one list, so code 1 appears twice. The supplies
        // carry 50 or 60 in the third number and voltage and phase count in the floats, while the
        // envelope type carries its class there.
        envTypes.records = {{"400V 3ph 50Hz", 1, 0, 50, 400.0f, 3.0f},
                            {"460V 3ph 60Hz", 2, 0, 60, 460.0f, 3.0f},
                            {"Standard", 1, 0, 1, 20.0f, 0.0f}};
        // This file gets no control record from source(), so its leading block is set by hand to
        // four zero bytes, the size of one heading record.
        headings.first = codec::Bytes(4, 0);
        headings.records = {{1, 0, 'M'}, {2, 0, 'E'}, {20, 0, 'A'}};
        motorCodes.records = {{1, "L4A", "380-420V/3/50Hz", "400", "Y", "Direct", 10.0f}};
        // Family 1 and crate 1 tie this compressor to the first header row and to the crate added
        // below.
        compressors.records = {compressor(101, "QR021", 1, 1)};
        UnitRecord u;
        u.id = 301;
        u.name = "UC-21";
        u.classLetter = 'U';
        u.family = 20;
        u.compressorId = 101;
        u.condenserUA = 1.2f;
        u.fanPower = 150;
        units.records = {u};
        // Two technical rows for compressor 101 under headings 1 and 2; the trailing braces leave
        // the raw value bytes zero.
        compTech.records = {{101, 1, "1.4 l", {}}, {101, 2, "16 A", {}}};
        unitTech.records = {{301, 1, "35 kg", {}}};
        // Two accessories belong to compressor 101 and one to unit 301, each filed under heading
        // 20.
        accessories.records = {{101, 20, 1001, 'C', 'I'}, {101, 20, 1002, 'R', 'o'}, {301, 20, 1003, 'u', 'O'}};
        crates.records = {crate(1)};
        // The crate and the points must agree: crate(1) names envelope 1 in its first slot, and
        // envelope(1, 1) supplies the points for crate 1, slot 1.
        points.records = envelope(1, 1);
        // Like the headings, the drawing file is written without a control record, so its leading
        // block is 40 zero bytes, one drawing record's size.
        drawings.first = codec::Bytes(40, 0);
        drawings.records = {{101, "Drawings\\files\\QR021.pdf", 'c'}, {301, "Drawings\\files\\UC.pdf", 'U'}};
        ValveRowRecord row;
        row.range = 1;
        row.kind = 'T';
        row.liquidStart = 20;
        row.evaporatingStart = -40;
        row.factors = {1.2, 1.1, 1.0};
        // Range 1 gets two identical factor rows, which is what valve 501's range refers to.
        valveRows.records = {row, row};
        ValveRecord v;
        v.id = 501;
        v.name = "VEB-1";
        v.secondName = "orifice 1";
        v.family = 40;
        v.refrigerant = 3;
        v.range = 1;
        v.nominal = 5;
        valves.records = {v};
        valveTech.records = {{501, 1, "SAE 3/8", "ODF 1/2", {}}};
    }

    // Fills only the fields the catalogue links need. Refrigerant 3, supply 1 and motor code 1
    // match the constructor's rows, and only the first of the three crate numbers is used; the
    // other two stay 0.
    static CompressorRecord compressor(std::uint16_t id, const char* name, std::uint16_t crateNumber, std::int16_t family) {
        CompressorRecord c;
        c.id = id;
        c.name = name;
        c.classLetter = 'C';
        c.family = family;
        c.refrigerant = 3;
        c.supply = 1;
        c.motorCodes[0] = 1;
        c.crates = {crateNumber, 0, 0};
        c.ratingCode = 1;
        return c;
    }

    // Leaves every coefficient at zero except the first of blocks A and B. It places envelope 1 in
    // slot 1, which is where envelope() points of slot 1 are expected.
    static CrateRecord crate(std::uint16_t number) {
        CrateRecord c;
        c.number = number;
        c.displacement = 0.002;
        c.dataKind = 2;
        c.blockA[0] = 10000;
        c.blockB[0] = 3000;
        c.suctionCorrection = 0.8f;
        c.envelopeIds[0] = 1;
        return c;
    }

    // A four-point envelope: lower boundary at -40 °C, upper at 10 °C, condensing 20 to 60 °C.
    static std::vector<EnvPointRecord> envelope(std::uint16_t crateNumber, std::uint8_t slot, std::uint16_t speed = 0) {
        // Boundary 0 holds the two lower points and boundary 1 the two upper ones; the values are
        // crate, slot, boundary, condensing, evaporating and speed, in that order.
        return {{crateNumber, slot, 0, 20.0f, -40.0f, speed},
                {crateNumber, slot, 0, 60.0f, -40.0f, speed},
                {crateNumber, slot, 1, 20.0f, 10.0f, speed},
                {crateNumber, slot, 1, 60.0f, 10.0f, speed}};
    }

    // Writes every file; control records carry `date`.
    MemorySource source() const {
        MemorySource s;
        // The lambda takes the file by value, so the control record written into `first` changes
        // only a copy. This keeps source() const and lets it be called again after edits. When
        // control is false, whatever `first` already holds is written as it is.
        auto put = [&s](const auto& format, auto file, bool control, float d) {
            if (control) file.first = makeControlRecord(format, d);
            s.put(format.fileName, writeFile(format, file));
        };
        // The header gets its own control record from makeHeaderControl, which also carries a
        // name, so it is written directly instead of through put.
        auto h = header;
        h.first = makeHeaderControl("Fixture", date);
        s.put(kHeaderFile.fileName, writeFile(kHeaderFile, h));
        put(kEnvTypeFile, envTypes, true, date);
        put(kTecHeadFile, headings, false, date);
        put(kMotorCodeFile, motorCodes, true, date);
        put(kCompressorFile, compressors, true, date);
        put(kUnitFile, units, true, date);
        put(kCompTechFile, compTech, true, date);
        put(kUnitTechFile, unitTech, true, date);
        put(kAccessoryFile, accessories, false, date);
        put(kCrateFile, crates, true, date);
        put(kEnvPointFile, points, true, date);
        // Both optional files are skipped completely when their flag is off, so the source lacks
        // that file name.
        if (withSpeedData) put(kCapControlFile, speedData, false, date);
        if (withDrawings) put(kDrawingFile, drawings, false, date);
        put(kValveRowFile, valveRows, true, date);
        put(kValveFile, valves, true, date);
        put(kValveTechFile, valveTech, true, date);
        return s;
    }
};

}  // namespace tavrel::db::testing
