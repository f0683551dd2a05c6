// tavrel-cli catalogue synthesize: the product range of a catalogue from physical descriptions.
//
//   tavrel-cli catalogue synthesize data/catalogue [--check] [--json]
//
// The generator lives in src/sample/ (SynthesizeSources); this command runs it on a source
// folder, writes the generated sources that changed and reports what it made.
// --check writes nothing and fails when the sources differ from what the descriptions give.
#include "command.h"

#include "sample/numbers.h"
#include "sample/source_changes.h"
#include "sample/source_node.h"
#include "sample/synthesize.h"

#include <cmath>
#include <iostream>

namespace {

using json = nlohmann::ordered_json;
using tavrel::cli::CliError;
namespace sample = tavrel::sample;

// The positional source folder and the --check flag, filled in by setupSynthesize.
struct Options {
    std::string folder;
    bool check = false;
};

// One entry per changed file, holding each changed record with its before and after figures.
// "relativeChange" is added only when the relative change is finite.
json changesJson(const std::vector<sample::FileChange>& changes) {
    json files = json::array();
    for (const auto& fc : changes) {
        json records = json::array();
        for (const auto& rc : fc.changes) {
            json figures = json::array();
            for (const auto& f : rc.figures) {
                json one{{"field", f.field}, {"before", f.before}, {"after", f.after}};
                if (std::isfinite(f.relative)) one["relativeChange"] = sample::Significant(f.relative, 3);
                figures.push_back(one);
            }
            records.push_back({{"record", rc.record}, {"change", rc.what}, {"figures", figures}});
        }
        files.push_back({{"file", fc.file}, {"records", fc.records}, {"moved", fc.changed}, {"changes", records}});
    }
    return files;
}

// The command a user runs, without --check, to write the sources again; it is shown in the --check
// report and in its failure message.
std::string synthesizeCommand(const Options& o) { return "tavrel-cli catalogue synthesize " + o.folder; }

void printJson(const Options& o, const sample::Synthesis& s, const std::vector<std::string>& differing,
               const std::vector<sample::FileChange>& changes) {
    // With no worst-fit family the error is reported as 0 and the model as empty.
    const sample::FamilyReport* worst = s.worstFit();
    json j;
    j["folder"] = o.folder;
    j["models"] = s.models();
    j["compressors"] = s.compressors;
    j["condensingUnits"] = s.condensingUnits;
    j["valves"] = s.valves;
    j["heatPumps"] = s.heatPumps;
    j["worstFitError"] = sample::Significant(worst ? worst->worstFit : 0.0, 3);
    j["worstFitModel"] = worst ? worst->worstModel : "";
    json families = json::array();
    for (const auto& r : s.families) {
        json f{{"family", r.family}, {"models", r.models}};
        // Fit errors and efficiency ranges appear only for families with records.
        if (r.records) {
            f["records"] = r.records;
            f["worstFitError"] = sample::Significant(r.worstFit, 3);
            f["worstFitModel"] = r.worstModel;
            f["volumetricEfficiency"] = {sample::Significant(r.etaVMin, 3), sample::Significant(r.etaVMax, 3)};
            f["isentropicEfficiency"] = {sample::Significant(r.etaIsMin, 3), sample::Significant(r.etaIsMax, 3)};
        }
        families.push_back(f);
    }
    j["families"] = families;
    // The same list is named "differing" under --check and "written" otherwise. Changes are listed
    // only under --check.
    j[o.check ? "differing" : "written"] = differing;
    if (o.check) j["changes"] = changesJson(changes);
    std::cout << j.dump(2) << '\n';
}

void printText(const Options& o, const sample::Synthesis& s, const std::vector<std::string>& differing,
               const std::vector<sample::FileChange>& changes) {
    using sample::Fixed;
    std::cout << "Synthesized " << s.models() << " models: " << s.compressors << " compressors, " << s.condensingUnits
              << " condensing units, " << s.valves << " valves, " << s.heatPumps << " heat pumps\n";
    for (const auto& r : s.families) {
        std::cout << "  " << r.family << ": " << r.models << " models";
        if (r.records)
            std::cout << ", " << r.records << " records, worst fit " << Fixed(r.worstFit, 2) << " % (" << r.worstModel
                      << "), volumetric efficiency " << Fixed(r.etaVMin, 3) << ".." << Fixed(r.etaVMax, 3) << ", isentropic "
                      << Fixed(r.etaIsMin, 3) << ".." << Fixed(r.etaIsMax, 3);
        std::cout << '\n';
    }
    const sample::FamilyReport* worst = s.worstFit();
    std::cout << "Worst fit error " << Fixed(worst ? worst->worstFit : 0.0, 2) << " % (" << (worst ? worst->worstModel : "")
              << ")\n";
    // The names of differing files follow on the same line as "Out of date:" or "Wrote:".
    if (o.check)
        std::cout << (differing.empty() ? "The sources are up to date\n" : "Out of date:");
    else
        std::cout << (differing.empty() ? "Nothing changed\n" : "Wrote:");
    if (!differing.empty()) {
        for (const auto& d : differing) std::cout << ' ' << d;
        std::cout << '\n';
    }
    if (o.check) std::cout << sample::DescribeSourceChanges(changes, synthesizeCommand(o));
}

void synthesize(const Options& o) {
    sample::Synthesis s;
    std::vector<std::string> differing;
    std::vector<sample::FileChange> changes;
    try {
        // Sources are compared before UpdateSources runs, so the comparison sees the files as they
        // were. UpdateSources is told to write only when --check is not given, and returns the
        // differing files either way.
        s = sample::SynthesizeSources(o.folder);
        if (o.check) changes = sample::CompareSources(o.folder, s);
        differing = sample::UpdateSources(o.folder, s, !o.check);
    } catch (const sample::SampleError& e) {
        // Generator errors become command errors, so they are reported like any other command
        // failure.
        throw CliError(e.what());
    }
    if (tavrel::cli::globals().json)
        printJson(o, s, differing, changes);
    else
        printText(o, s, differing, changes);
    // The report is printed before failing, so a failed check still shows what differs.
    if (o.check && !differing.empty())
        throw CliError("the generated sources differ from what the descriptions give: was the change meant? "
                       "(see above; only then run " + synthesizeCommand(o) + ")");
}

void setupSynthesize(CLI::App& app) {
    CLI::App* catalogue = nullptr;
    try {
        // The first command to register under "catalogue" creates it when get_subcommand throws.
        // Later ones find it and add their subcommand.
        catalogue = app.get_subcommand("catalogue");
    } catch (const CLI::OptionNotFound&) {
        catalogue = app.add_subcommand("catalogue", "Build, dump and synthesize the product database");
        // A bare "catalogue" with no subcommand is then rejected by the parser.
        catalogue->require_subcommand(1);
    }
    static Options options;
    auto* s = catalogue->add_subcommand(
        "synthesize", "Generate the product range of a source folder from the physical descriptions in its physics/ folder");
    s->add_option("folder", options.folder, "Folder of the JSON sources (with physics/index.json)")->required();
    s->add_flag("--check", options.check, "Write nothing; fail when the generated sources are out of date");
    s->callback([] { synthesize(options); });
}

}  // namespace

TAVREL_CLI_COMMAND(501, setupSynthesize);
