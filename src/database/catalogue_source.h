// The catalogue builder: the readable JSON sources of a product database (one file per kind of
// record, names where a person looks things up) become the binary files of a program folder,
// all carrying one catalogue date. An error names the source file, the record and the field.
#pragma once

#include "database/data_files.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tavrel::db {

// A mistake in the sources: "compressors.json: record 3 (QR021G): field 'refrigerant': ...".
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every file of a product database, as records.
struct CatalogueFiles {
    std::string name;  // the catalogue's name, kept in the header's control record
    float date = 0;    // the catalogue date, a day number (days since 30 December 1899)
    RecordFile<HeaderRecord> header;
    RecordFile<EnvTypeRecord> envTypes;
    RecordFile<TecHeadRecord> headings;
    RecordFile<MotorCodeRecord> motorCodes;
    RecordFile<CompressorRecord> compressors;
    RecordFile<UnitRecord> units;
    RecordFile<TechRecord> compTech, unitTech;
    RecordFile<AccessoryRecord> accessories;
    RecordFile<CrateRecord> crates;
    RecordFile<EnvPointRecord> envPoints;
    RecordFile<CapControlRecord> speedData;
    RecordFile<DrawingRecord> drawings;
    RecordFile<ValveRowRecord> valveRows;
    RecordFile<ValveRecord> valves;
    RecordFile<ValveTechRecord> valveTech;
    bool hasHeatPumps = false;  // a sample user heat-pump file
    RecordFile<HeatPumpRecord> heatPumps;
    bool hasPlaces = false;  // climate places
    RecordFile<PlaceRecord> places;

    // The files' names and bytes, control records made from the date.
    std::vector<std::pair<std::string, codec::Bytes>> serialize() const;
};

// Reads the JSON sources of a folder. Throws SourceError.
CatalogueFiles readCatalogueSources(const std::string& sourceFolder);
// Writes every file into the program folder (created when missing), each atomically.
// Throws SourceError when a file cannot be written.
void writeCatalogue(const CatalogueFiles& files, const std::string& programFolder);

// Day numbers of the catalogue date: days since 30 December 1899.
long dayNumberOf(int year, int month, int day);
// "YYYY-MM-DD" of a day number.
std::string isoDateOf(double dayNumber);

}  // namespace tavrel::db
