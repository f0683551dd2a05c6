// The builder of the sample range: compressors from their physical descriptions, then the
// condensing units, valves and heat pumps sized on them, then the generated sources as text.
// Used by synthesize.cpp; each part lives in a file of its own (compressor_series.cpp,
// units.cpp, valves.cpp, heat_pumps.cpp, render.cpp).
#pragma once

#include "engine/polynomial_fit.h"
#include "engine/synthesis.h"
#include "sample/hand_written.h"
#include "sample/source_node.h"
#include "sample/synthesize.h"

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavrel::sample {

namespace syn = tavrel::synthesis;

// Application bits of a series ("application": LT, MT, HT, HP).
enum Application { kLT = 1, kMT = 2, kHT = 4, kHP = 8 };

// One performance record as it goes to the sources.
struct Record {
    db::CrateRecord record;
    std::vector<syn::EnvelopeSpec> envelopes;
    std::optional<db::CapControlRecord> control;
    std::string note;
    double fitError = 0.0;
    bool pressure = false;
    int number = 0;  // assigned at the end
};

// One compressor model (one supply).
struct Compressor {
    std::string name, base, family, refrigerant, seriesName;
    int familyNumber = 0, id = 0, supply = 1;
    char classLetter = 'C';
    std::vector<std::string> motors;
    std::vector<std::size_t> records;  // indexes into the records
    double capacityFactor = 1.0, powerFactor = 1.0, currentFactor = 1.0;
    int ratingCode = 1, application = 0;
    std::optional<std::pair<std::vector<double>, std::vector<double>>> certifiedRange;
    // For the units, valves, heat pumps and technical data built on it.
    std::shared_ptr<syn::Bench> bench;
    syn::Physics physics;
    syn::Basis basis;
    bool pressure = false;
    double ratingEvap = 0, ratingCond = 0, ratingSpeed = 50;
    double capacity = 0;      // at its rating point, kW
    double maxCurrent = 0;    // over the envelope, A
    double displacement = 0;  // m3/s at the supply's speed
    double sizeFraction = 0;  // 0 for the smallest size of its series, 1 for the largest
    std::shared_ptr<const Node> series;
};

class RangeBuilder {
public:
    RangeBuilder(std::filesystem::path folder, HandWritten& h) : folder_(std::move(folder)), h_(h) {}

    // The grid (K, and bar for transcritical data) the physics is sampled on.
    void steps(double evap, double cond, double pressure) {
        evapStep_ = evap;
        condStep_ = cond;
        pressureStep_ = pressure;
    }
    void compressors(const Node& index);
    void units(const Node& index);
    void valves(const Node& index);
    void heatPumps(const Node& index);
    void numberRecords(const std::vector<std::string>& featured);
    std::map<std::string, std::string> render() const;

    const std::deque<FamilyReport>& reports() const { return reports_; }
    std::size_t compressorCount() const { return compressors_.size(); }
    std::size_t unitCount() const { return units_.size(); }
    std::size_t valveCount() const { return valves_.size(); }
    std::size_t heatPumpCount() const { return heatPumps_.size(); }

private:
    FamilyReport& reportOf(const std::string& family);  // made on first use
    const Node& document(const std::string& file);      // physics/<file>, kept alive: nodes point into it
    void series(const Node& s, const FamilyInfo& family, FamilyReport& report);
    const Compressor* findCompressor(const std::string& name) const;
    std::vector<const Compressor*> matching(const Node& spec) const;
    void technical(const Node& spec, const std::string& product, const std::string& model, double fraction,
                   const std::vector<std::pair<int, std::string>>& extra);
    void accessories(const Node& spec, const std::string& product, const std::string& model);
    int nextId(char product, int family) { return family * 1000 + (++nextId_[product + std::to_string(family)]); }

    std::filesystem::path folder_;
    HandWritten& h_;
    std::vector<std::unique_ptr<json>> documents_;
    std::vector<std::unique_ptr<Node>> documentNodes_;
    std::vector<Record> records_;
    std::vector<Compressor> compressors_;
    json units_ = json::array(), valves_ = json::array(), valveRanges_ = json::array(), valveTech_ = json::array();
    json heatPumps_ = json::array(), technical_ = json::array(), accessories_ = json::array(), drawings_ = json::array();
    std::deque<FamilyReport> reports_;  // a deque: references to its reports stay valid
    std::map<std::string, int> nextId_;
    syn::Solver solve_ = tavrel::SolveLeastSquares;
    double evapStep_ = 4.0, condStep_ = 4.0, pressureStep_ = 5.0;
};

// Application names of the bits, as the sources write them.
json ApplicationNames(int bits);

}  // namespace tavrel::sample
