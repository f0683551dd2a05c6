// The sources of the shipped climate places: the file of climate normals (data/climate) and the
// places file of the catalogue sources (data/catalogue/places.json) that is made from it.
#pragma once

#include "studies/climate_synthesis.h"

#include <string>
#include <vector>

namespace tavrel {

struct ClimateNormalsFile {
    std::string period;
    ClimateSynthesis synthesis;
    std::string referenceName;  // the name of the place made from the SEPR bin hours; empty: none
    std::vector<ClimateNormals> places;
};

// Reads the normals file; false with `error` (naming the place and field) when it is unusable.
bool ReadClimateNormals(const std::string& path, ClimateNormalsFile& out, std::string& error);

// Every place of the normals, then the reference place, in the places file's form.
std::vector<db::PlaceRecord> PlacesFromNormals(const ClimateNormalsFile& normals);

// The places in the catalogue's JSON form: one place per line, bins as [temperature, day, night].
std::string PlacesJsonText(const std::vector<db::PlaceRecord>& places);

}  // namespace tavrel
