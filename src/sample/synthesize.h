// The sample range of a catalogue source folder, generated from physical descriptions.
//
// A source folder holds hand-written sources (families, refrigerants, supplies, envelope types,
// motor codes, headings) and, in physics/, the physical descriptions of the compressor series
// and of the condensing units, valves and heat pumps built on them. SynthesizeSources rates every
// compressor over its envelopes with the property engine, fits its performance records, sizes the
// units, valves and heat pumps on those compressors and gives the generated sources as text:
// compressors, performance records, envelopes, speed data, condensing units, valve ranges, valves,
// valve technical data, technical data, accessories, drawings and heat pumps.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tavrel::sample {

// What the synthesis made of one family: its models, records and the spread of its physics.
struct FamilyReport {
    std::string family;
    int models = 0, records = 0;
    double worstFit = 0.0;  // %, the worst fit error of its records
    std::string worstModel;
    double etaVMin = 9, etaVMax = 0, etaIsMin = 9, etaIsMax = 0;
};

struct Synthesis {
    std::map<std::string, std::string> files;  // file name in the source folder -> its text
    std::vector<FamilyReport> families;        // in the order they were made
    int compressors = 0, condensingUnits = 0, valves = 0, heatPumps = 0;

    int models() const { return compressors + condensingUnits + valves + heatPumps; }
    // The worst fit error over all families, and the model it belongs to.
    const FamilyReport* worstFit() const;
};

// Generates the sample range of a source folder; throws SampleError (source_node.h) naming the
// file and field of any mistake, or the model that cannot be made.
Synthesis SynthesizeSources(const std::filesystem::path& folder);

// The generated files whose text differs from the folder's. With `write`, writes those (each
// atomically) and then checks that the folder's sources build; throws SampleError otherwise.
std::vector<std::string> UpdateSources(const std::filesystem::path& folder, const Synthesis& synthesis, bool write);

}  // namespace tavrel::sample
