// What a program folder's catalogue holds, as one JSON document: counts per list, every family,
// refrigerant, supply and model with its links, performance records with all their fields,
// envelopes and points, and whether each file reads and writes back byte for byte.
#pragma once

#include "database/data_store.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tavrel::db {

// Reads every known file of the folder and checks that writing it again gives the same bytes.
std::vector<FileCheck> checkFolderFiles(const std::string& programFolder);

// The whole catalogue.
nlohmann::ordered_json dumpCatalogue(const TdataStore& store, const std::vector<FileCheck>& files);
// One model whole: its fields, links, technical data, accessories, drawings and, for
// compressors, units and heat pumps, the performance records with their envelopes and points.
nlohmann::ordered_json dumpModel(const TdataStore& store, const ModelEntry& model);
// One performance record with every field, its envelopes and points and its capacity control.
nlohmann::ordered_json dumpPerformanceRecord(const TcrateObj& crate);

// The capacity-control kind of a compressor: its speed data's kind, else 102 with a second
// data set, else 0.
int capacityControlKindOf(const CompressorEntry& compressor);

}  // namespace tavrel::db
