/*
 * Drives the generation of the sample range. SynthesizeSources checks the folder and reads the
 * hand-written sources and physics/index.json. It then runs one RangeBuilder through steps,
 * compressors, units, valves, heat pumps and record numbering, in that order, and copies out the
 * rendered files, the per-family reports and the model counts. UpdateSources compares each
 * rendered file with the bytes on disk and lists the ones that differ. When asked to write, it
 * writes them and then builds the whole folder's sources as a check.
 */
#include "sample/synthesize.h"

#include "core/ini_file.h"
#include "database/catalogue_source.h"
#include "sample/range_builder.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace tavrel::sample {

// Families without records are skipped, so units or valves without fits never win. Because the
// comparison is strict, the first family with the largest worstFit is kept on ties. The result is
// null when no family has records.
const FamilyReport* Synthesis::worstFit() const {
    const FamilyReport* worst = nullptr;
    for (const auto& f : families)
        if (f.records && (!worst || f.worstFit > worst->worstFit)) worst = &f;
    return worst;
}

Synthesis SynthesizeSources(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) throw SampleError(folder.string() + ": no such folder");
    if (!std::filesystem::exists(folder / "physics" / "index.json", ec))
        throw SampleError(folder.string() + ": no physics/index.json");
    HandWritten hand = ReadHandWritten(folder);
    const json indexJson = ReadJsonFile(folder / "physics" / "index.json");
    const Node index(indexJson, "physics/index.json");

    RangeBuilder builder(folder, hand);
    // steps() is called only when index.json has a steps object; the 4, 4 and 5 fill just the keys
    // missing inside it.
    if (index.has("steps")) {
        const Node st = index.at("steps");
        builder.steps(st.number("evap", 4.0), st.number("cond", 4.0), st.number("pressure", 5.0));
    }
    // Compressors must come first, because units and valves select from and size on the
    // compressors this call produces.
    builder.compressors(index);
    builder.units(index);
    builder.valves(index);
    builder.heatPumps(index);
    builder.numberRecords(index.texts("featured"));

    Synthesis out;
    out.files = builder.render();
    out.families.assign(builder.reports().begin(), builder.reports().end());
    out.compressors = static_cast<int>(builder.compressorCount());
    out.condensingUnits = static_cast<int>(builder.unitCount());
    out.valves = static_cast<int>(builder.valveCount());
    out.heatPumps = static_cast<int>(builder.heatPumpCount());
    return out;
}

std::vector<std::string> UpdateSources(const std::filesystem::path& folder, const Synthesis& synthesis, bool write) {
    std::vector<std::string> differing;
    for (const auto& [name, text] : synthesis.files) {
        const std::filesystem::path path = folder / name;
        std::ifstream in(path, std::ios::binary);
        std::stringstream old;
        if (in) old << in.rdbuf();
        // A missing or unreadable file reads as empty text, so it counts as differing unless the
        // generated text is empty too.
        if (old.str() == text) continue;
        differing.push_back(name);
        if (!write) continue;
        std::string error;
        if (!writeFileAtomically(path.string(), text, &error)) throw SampleError(path.string() + ": " + error);
    }
    // What was written must build.
    if (write) {
        // A failed build leaves the files already written in place. The SourceError is rewrapped
        // so callers only see SampleError.
        try {
            db::readCatalogueSources(folder.string());
        } catch (const db::SourceError& e) {
            throw SampleError(std::string("the generated sources do not build: ") + e.what());
        }
    }
    return differing;
}

}  // namespace tavrel::sample
