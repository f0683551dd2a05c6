/*
 * Turns a SCOP input and its result into one ordered JSON object. The top-level fields come first,
 * in the order they are written, because ordered_json keeps insertion order. Then comes an array
 * of the test points that were used, each labelled with its letter, and then one entry per bin.
 * The model, the error and the notes are left out when they are empty, so readers must treat those
 * keys as optional.
 */
#include "studies/scop_json.h"

#include "core/translation.h"

namespace tavrel {

namespace {

using nlohmann::ordered_json;

// Letters for the test points, indexed by position in r.points, so a point keeps its letter
// whatever else is used.
constexpr const char* kPointNames[kScopPoints] = {"A", "B", "C", "D", "E", "F"};

}  // namespace

ordered_json ScopResultJson(const ScopInput& in, const ScopResult& r, const std::string& model) {
    ordered_json doc;
    if (!model.empty()) doc["model"] = model;
    doc["climate"] = ScopClimateRecordOf(in.climate).name;
    doc["application"] = ScopApplicationText(in.application);
    doc["outlet"] = in.variableOutlet ? "variable" : "fixed";
    doc["variableSpeed"] = r.variableSpeed;
    doc["cc"] = in.cc;
    doc["status"] = r.status;
    if (!r.error.empty()) doc["error"] = r.error;
    if (!r.notes.empty()) doc["notes"] = r.notes;
    doc["scopOn"] = r.scopOn;
    doc["directHeatingShare"] = r.directShare;
    doc["designLoad"] = r.designLoad;
    doc["tbiv"] = r.tbiv;
    doc["tol"] = r.tol;
    doc["heatDemand"] = r.heatSum;
    doc["power"] = r.powerSum;
    doc["backupHeat"] = r.backupEnergy;
    ordered_json points = ordered_json::array();
    for (int i = 0; i < kScopPoints; ++i) {
        const ScopPoint& p = r.points[static_cast<std::size_t>(i)];
        // Unused points are skipped without shifting the letters: if only points 0 and 2 are used,
        // the array holds "A" and "C".
        if (!p.used) continue;
        ordered_json e;
        e["point"] = kPointNames[i];
        e["temperature"] = p.temperature;
        e["partLoadRatio"] = p.plr;
        e["load"] = p.load;
        e["source"] = p.source;
        e["waterOut"] = p.waterOut;
        e["status"] = p.status;
        // Only negative statuses get a readable text beside the number.
        if (p.status < 0) e["statusText"] = StatusText(p.status);
        e["capacity"] = p.capacity;
        e["cop"] = p.cop;
        e["power"] = p.power;
        // The speed key exists only for a variable-speed heat pump result; other points have no
        // "speed" key at all.
        if (r.variableSpeed && in.heatPump) e["speed"] = p.speed;
        e["cr"] = p.cr;
        e["copBin"] = p.copBin;
        e["cap"] = p.cap;
        points.push_back(e);
    }
    doc["points"] = points;
    ordered_json bins = ordered_json::array();
    for (const ScopBin& b : r.bins) {
        ordered_json e;
        e["temperature"] = b.temperature;
        e["hours"] = b.hours;
        e["demand"] = b.demand;
        e["capacity"] = b.capacity;
        e["backup"] = b.backup;
        e["cop"] = b.cop;
        e["heat"] = b.heat;
        e["power"] = b.power;
        bins.push_back(e);
    }
    doc["bins"] = bins;
    return doc;
}

}  // namespace tavrel
