// Compressor packs: the candidates a pack is made of, the suggestion of a pack for a required
// capacity, a number of compressors and a number of different models, the mixed-type check and
// the content of the pack's report (its rows, totals and spreadsheet lines).
#pragma once

#include "core/conditions.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavrel {

class ModelCatalogue;
class TCModel;

// One compressor a pack can be made of, rated at the pack's conditions.
struct PackCandidate {
    TCModel* model = nullptr;  // null where the candidate is a plain number (tests, benchmarks)
    std::string name;
    double capacity = 0.0;  // kW: cooling capacity (compressors), heating capacity (heat-pump compressors)
    double power = 0.0;     // kW
    std::uint8_t optionFlags = 0;  // of the compressor's performance data
};

// Rates every model on a private copy at the conditions in the product mode (0 or 2), at full load
// and nominal speed whatever another window left on it, and keeps those that rated without error,
// ascending by capacity (ties keep the order of `models`). The models stay untouched.
std::vector<PackCandidate> RatePackCandidates(const std::vector<TCModel*>& models, const TConditions& conditions,
                                              int productMode);

// The compressors a pack of a refrigerant (name, without regard to case) and a supply code (0:
// the supply of the refrigerant's first compressor) is made of in product mode 0 (families of
// compressors) or 2 (families of heat-pump compressors), in catalogue order.
std::vector<TCModel*> PackModelsOf(const ModelCatalogue& catalogue, const std::string& refrigerant, int supplyCode,
                                   int productMode);

struct PackSuggestionInput {
    std::vector<double> capacities;  // kW, ascending
    double required = 0.0;           // kW
    int compressors = 0;
    int models = 0;                  // different models
    double minCapacity = 0.0;        // kW; counts for two or three models
    // Two or three models: called after each first model of the search with (done, total); false
    // stops the search, which then comes back cancelled.
    std::function<bool(int, int)> progress;
};

struct PackSuggestion {
    std::vector<int> counts;  // per candidate; all 0 when nothing was found
    // 0 a pack was suggested; 1 no candidate fits (too few at or above the minimum capacity, or
    // none at all); 2 cancelled through the progress; -1 the input cannot be suggested for (see
    // CanSuggestPack).
    int status = 0;
    double total = 0.0;  // kW
};

// The inputs a suggestion needs: a required capacity, compressors and models above 0, at least as
// many compressors as models and, for two or three models, a minimum capacity not above the
// required capacity.
bool CanSuggestPack(double required, int compressors, int models, double minCapacity);

// One model: the candidate nearest to required / compressors (the larger one on equal distance)
// for every compressor. As many models as compressors, or more than three: one compressor at a
// time, each the smallest candidate above a share of what remains. Two or three models: every
// choice of models at or above the minimum capacity and every split of the compressors among
// them; the best total is the first that meets the requirement with the least excess, or else
// the largest below it.
// Three models are searched without trying every split: the answer is the exhaustive search's,
// in a few hundred milliseconds at most for 1000 compressors over a hundred candidates.
PackSuggestion SuggestPack(const PackSuggestionInput& input);

// Two or three models: every split in turn, as described above (the reference the faster search
// of three models answers as; used as it stands for two models and for capacities that are not
// ascending or not all above 0).
PackSuggestion SuggestPackSplitsExhaustively(const PackSuggestionInput& input);

// Bits of the option flags that set the subcooling-credit rules, and the 135 °C discharge limit.
inline constexpr std::uint8_t kCreditRuleBits = 0x0C;
inline constexpr std::uint8_t kDischarge135Bit = 0x10;
// True when the flags of the pack's compressors mix subcooling-credit rules (bit 2 or 3 set with
// neither set) or the 135 °C discharge limit (bit 4 with bit 4 clear).
bool MixedCompressorTypes(const std::vector<std::uint8_t>& flags);

// One line of a pack: a candidate and how many of it.
struct PackLine {
    PackCandidate candidate;
    int count = 0;
};

// What the pack's report prints: one row per model and the totals.
struct PackReportRow {
    int count = 0;
    std::string model;
    double capacity = 0.0, power = 0.0;            // kW, one compressor
    double totalCapacity = 0.0, totalPower = 0.0;  // kW, count ×
};
struct PackReport {
    std::vector<PackReportRow> rows;
    int compressors = 0;
    double totalCapacity = 0.0, totalPower = 0.0;  // kW
    double cop = 0.0;                              // total capacity / total power, 0 without power
    double required = 0.0;                         // kW, as entered
    bool suggested = false;
    bool mixedTypes = false;
    int productMode = 0;
    std::string refrigerant;
    TConditions conditions;
};
PackReport BuildPackReport(const std::vector<PackLine>& lines, double required, const TConditions& conditions,
                           int productMode, const std::string& refrigerant, bool suggested);

// The spreadsheet lines of a pack's report (tab-separated, display units of the unit system):
// a title, the conditions, a header row, one row per model and the totals row.
std::string PackSpreadsheetText(const PackReport& report, int unitSystem);

}  // namespace tavrel
