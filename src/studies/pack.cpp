#include "studies/pack.h"

#include "core/tab_separated.h"
#include "core/translation.h"
#include "core/units.h"
#include "engine/comp.h"
#include "engine/model.h"
#include "engine/model_catalogue.h"
#include "engine/rating.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <cctype>
#include <cmath>

namespace tavrel {

namespace {

std::uint8_t OptionFlagsOf(const TCModel& model) {
    const auto* comp = dynamic_cast<const TComp*>(&model);
    if (comp == nullptr || comp->data() == nullptr) return 0;
    return comp->data()->record().optionFlags;
}

// The first candidate whose capacity exceeds a target, the largest when none does.
std::size_t FirstAbove(const std::vector<double>& capacities, double target) {
    for (std::size_t i = 0; i < capacities.size(); ++i)
        if (capacities[i] > target) return i;
    return capacities.size() - 1;
}

// The best total so far gives way to a split total: the first total; a larger one while the best
// is short of the requirement; a smaller one that still meets the requirement (exactly counts)
// while the best exceeds it. A best equal to the requirement stays.
bool Improves(double total, double best, double required) {
    if (best == 0.0) return true;
    if (best < required) return total > best;
    if (best > required) return total >= required && total < best;
    return false;
}

PackSuggestion SuggestOneModel(const PackSuggestionInput& in) {
    PackSuggestion out;
    out.counts.assign(in.capacities.size(), 0);
    const double q = in.required / in.compressors;
    std::size_t pick = FirstAbove(in.capacities, q);
    if (pick > 0 && q - in.capacities[pick - 1] < in.capacities[pick] - q) --pick;
    out.counts[pick] = in.compressors;
    return out;
}

PackSuggestion SuggestOneAtATime(const PackSuggestionInput& in) {
    PackSuggestion out;
    out.counts.assign(in.capacities.size(), 0);
    double remaining = in.required;
    for (int n = in.compressors; n >= 1; --n) {
        const double target = n == 1 ? remaining : n == 2 ? 2.0 * remaining / 3.0 : remaining / 2.0;
        const std::size_t pick = FirstAbove(in.capacities, target);
        ++out.counts[pick];
        remaining -= in.capacities[pick];
    }
    return out;
}

// The total of a split, summed as every search here sums it (the order of the additions decides
// the last bit, and equal totals are told apart by their order).
inline double SplitTotal(const std::vector<double>& cap, std::size_t i, std::size_t j, std::size_t k, int a, int b, int c) {
    double total = a * cap[i] + b * cap[j];
    if (c > 0) total += c * cap[k];
    return total;
}

// The best of the splits seen in their order (models i < j < k, then a, then b): the first with
// the least total at or above the requirement and the first with the largest total below it.
// Improves() over every split in that order ends on the first of these when there is one, else
// on the second, as long as no total is 0 (all capacities above 0).
struct SplitBests {
    double required = 0.0;
    double above = std::numeric_limits<double>::infinity();
    double below = -std::numeric_limits<double>::infinity();
    std::array<int, 6> aboveAt{}, belowAt{};  // i, j, k, a, b, c
    bool anyAbove = false, anyBelow = false;

    void consider(const std::vector<double>& cap, std::size_t i, std::size_t j, std::size_t k, int a, int b, int c) {
        const double total = SplitTotal(cap, i, j, k, a, b, c);
        const std::array<int, 6> at{static_cast<int>(i), static_cast<int>(j), static_cast<int>(k), a, b, c};
        if (total >= required) {
            if (total < above) above = total, aboveAt = at, anyAbove = true;
        } else if (total > below) {
            below = total, belowAt = at, anyBelow = true;
        }
    }
};

PackSuggestion Cancelled(std::size_t size) {
    PackSuggestion out;
    out.counts.assign(size, 0);
    out.status = 2;
    return out;
}

PackSuggestion SplitsAnswer(const SplitBests& best, std::size_t size, bool found) {
    PackSuggestion out;
    out.counts.assign(size, 0);
    if (!found || (!best.anyAbove && !best.anyBelow)) {
        out.status = 1;
        return out;
    }
    const std::array<int, 6>& at = best.anyAbove ? best.aboveAt : best.belowAt;
    out.counts[static_cast<std::size_t>(at[0])] = at[3];
    out.counts[static_cast<std::size_t>(at[1])] = at[4];
    if (at[5] > 0) out.counts[static_cast<std::size_t>(at[2])] = at[5];
    return out;
}

}  // namespace

PackSuggestion SuggestPackSplitsExhaustively(const PackSuggestionInput& in) {
    const std::vector<double>& cap = in.capacities;
    const std::size_t size = cap.size();
    const int n = in.compressors;
    double best = 0.0;
    std::size_t bi = 0, bj = 0, bk = 0;
    int ba = 0, bb = 0, bc = 0;
    bool found = false;
    auto consider = [&](std::size_t i, std::size_t j, std::size_t k, int a, int b, int c) {
        const double total = SplitTotal(cap, i, j, k, a, b, c);
        if (!Improves(total, best, in.required)) return;
        best = total;
        bi = i, bj = j, bk = k, ba = a, bb = b, bc = c;
        found = true;
    };
    for (std::size_t i = 0; i < size; ++i) {
        if (in.progress && i > 0 && !in.progress(static_cast<int>(i), static_cast<int>(size))) return Cancelled(size);
        if (cap[i] < in.minCapacity) continue;
        for (std::size_t j = i + 1; j < size; ++j) {
            if (cap[j] < in.minCapacity) continue;
            if (in.models == 2) {
                for (int a = 1; a <= n - 1; ++a) consider(i, j, j, a, n - a, 0);
                continue;
            }
            for (std::size_t k = j + 1; k < size; ++k) {
                if (cap[k] < in.minCapacity) continue;
                for (int a = 1; a <= n - 2; ++a)
                    for (int b = 1; b <= n - a - 1; ++b) consider(i, j, k, a, b, n - a - b);
            }
        }
    }
    PackSuggestion out;
    out.counts.assign(size, 0);
    if (!found) {
        out.status = 1;
        return out;
    }
    out.counts[bi] = ba;
    out.counts[bj] = bb;
    if (bc > 0) out.counts[bk] = bc;
    return out;
}

namespace {

// The same answer as the exhaustive search without trying every split of three models. With the
// models i < j < k and a compressors of i fixed, the total falls by (cap[k] - cap[j]) with each
// compressor moved from k to j, so the split that meets the requirement with the least excess and
// the one just below it follow from one division; only the splits around them are summed as the
// exhaustive search sums them (a few units in the last place cannot reorder totals that far
// apart). Models j and k of (nearly) the same capacity give (nearly) equal totals: every split
// of those is summed. Groups that cannot beat the best so far are passed over.
PackSuggestion SuggestThreeModelsFast(const PackSuggestionInput& in, std::size_t first) {
    const std::vector<double>& cap = in.capacities;
    const std::size_t size = cap.size();
    const int n = in.compressors;
    SplitBests best;
    best.required = in.required;
    const double R = in.required;
    const double largest = std::max(cap.back() * n, R);
    // Far above the rounding of any total (a few units in the last place of `largest`).
    const double slack = largest * 1e-12;
    const double apart = largest * 1e-9;  // totals this far apart keep their order when summed
    bool found = false;
    for (std::size_t i = first; i < size; ++i) {
        // The work of a first model falls with the square of the models after it.
        if (in.progress && i > first && !in.progress(static_cast<int>(i - first), static_cast<int>(size - first)))
            return Cancelled(size);
        for (std::size_t j = i + 1; j < size; ++j) {
            for (std::size_t k = j + 1; k < size; ++k) {
                found = true;
                const double ci = cap[i], cj = cap[j], ck = cap[k];
                const double d = ck - cj, invD = d > apart ? 1.0 / d : 0.0;
                // The counts of i whose totals can reach what is still sought: between the best
                // below (or R once a total meets it) and the best above. The largest total of a
                // count, a ci + cj + (n - a - 1) ck, and its smallest, a ci + (n - a - 1) cj + ck,
                // both fall as a grows.
                const double low = (best.anyAbove ? R : best.below) - slack, high = best.above + slack;
                double aFrom = 1.0, aTo = n - 2.0;
                // (Only where the capacities are far enough apart for the division to be sure.)
                if (ck - ci > apart) aTo = std::min(aTo, std::floor((cj + (n - 1.0) * ck - low) / (ck - ci)) + 1.0);
                if (cj - ci > apart) aFrom = std::max(aFrom, std::ceil(((n - 1.0) * cj + ck - high) / (cj - ci)) - 1.0);
                if (aFrom > aTo) continue;  // (no best yet: infinite bounds, every count)
                for (int a = static_cast<int>(aFrom); a <= static_cast<int>(aTo); ++a) {
                    const int m = n - a;  // compressors of j and k together, b = 1 .. m - 1
                    const double base = a * ci + m * ck;  // the total at b = 0, about
                    if (d <= apart) {
                        // Every split of j and k sums to about the same total.
                        const double t = base - d;
                        if (t > best.above + slack && t - (m - 2) * d > best.above + slack) continue;
                        if (t < R - slack && best.anyAbove) continue;
                        if (t < best.below - slack) continue;
                        for (int b = 1; b <= m - 1; ++b) best.consider(cap, i, j, k, a, b, m - b);
                        continue;
                    }
                    // T(b) = base - b d meets R for b <= b0.
                    const double b0 = (base - R) * invD;
                    const double top = static_cast<double>(m - 1);
                    // The totals either side of R, about; b0 may have come out a hair below a whole
                    // number it is, so either may be the one nearest R on its side.
                    const double t1 = base - std::clamp(std::floor(b0), 1.0, top) * d;
                    const double t2 = base - std::clamp(std::floor(b0) + 1.0, 1.0, top) * d;  // t2 <= t1
                    const double tAbove = t2 >= R - slack ? t2 : t1;  // the least at or above R
                    const double tBelow = t1 < R + slack ? t1 : t2;   // the largest below R
                    const bool aboveMay = tAbove >= R - slack && tAbove <= best.above + slack;
                    const bool belowMay = !best.anyAbove && tBelow < R + slack && tBelow >= best.below - slack;
                    if (!aboveMay && !belowMay) continue;
                    const int lo = static_cast<int>(std::clamp(std::floor(b0) - 2.0, 1.0, top));
                    const int hi = static_cast<int>(std::clamp(std::floor(b0) + 3.0, 1.0, top));
                    for (int b = lo; b <= hi; ++b) best.consider(cap, i, j, k, a, b, m - b);
                }
            }
        }
    }
    return SplitsAnswer(best, size, found);
}

// True when the fast search gives the exhaustive search's answer: capacities ascending and every
// capacity a pack may use above 0.
bool FastSearchHolds(const std::vector<double>& cap, std::size_t first) {
    for (std::size_t i = 1; i < cap.size(); ++i)
        if (!(cap[i - 1] <= cap[i])) return false;
    return first >= cap.size() || cap[first] > 0.0;
}

PackSuggestion SuggestSplits(const PackSuggestionInput& in) {
    if (in.models != 3) return SuggestPackSplitsExhaustively(in);  // two models: C² N splits, quick
    const std::vector<double>& cap = in.capacities;
    std::size_t first = 0;
    while (first < cap.size() && cap[first] < in.minCapacity) ++first;
    if (!FastSearchHolds(cap, first)) return SuggestPackSplitsExhaustively(in);
    return SuggestThreeModelsFast(in, first);
}

}  // namespace

std::vector<TCModel*> PackModelsOf(const ModelCatalogue& catalogue, const std::string& refrigerant, int supplyCode,
                                   int productMode) {
    auto same = [](const std::string& a, const std::string& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    const char letter = productMode == 2 ? 'H' : 'C';
    std::vector<TCModel*> out;
    for (const auto& comp : catalogue.compressors()) {
        const db::CompressorEntry* entry = catalogue.entryOf(*comp);
        if (entry == nullptr || entry->refrigerant == nullptr || !same(entry->refrigerant->name, refrigerant)) continue;
        if (entry->family == nullptr || entry->family->kind != letter) continue;
        const int supply = entry->supply ? entry->supply->code : 0;
        if (supplyCode == 0) supplyCode = supply;
        if (supply != supplyCode) continue;
        out.push_back(comp.get());
    }
    return out;
}

std::vector<PackCandidate> RatePackCandidates(const std::vector<TCModel*>& models, const TConditions& conditions,
                                              int productMode) {
    std::vector<PackCandidate> out;
    RatingInput in;
    in.conditions = conditions;
    in.productMode = productMode;
    in.control = RatingControl::FullLoad();
    for (TCModel* m : models) {
        if (m == nullptr) continue;
        const RatingResult r = Rate(*m, in);
        if (r.status < 0) continue;
        PackCandidate c;
        c.model = m;
        c.name = m->name();
        c.capacity = r.DutyValue(productMode);
        c.power = r.GetValue(2);
        c.optionFlags = OptionFlagsOf(*m);
        if (!std::isfinite(c.capacity) || !std::isfinite(c.power)) continue;
        out.push_back(std::move(c));
    }
    std::stable_sort(out.begin(), out.end(), [](const PackCandidate& a, const PackCandidate& b) { return a.capacity < b.capacity; });
    return out;
}

bool CanSuggestPack(double required, int compressors, int models, double minCapacity) {
    if (!(required > 0.0) || compressors <= 0 || models <= 0 || compressors < models) return false;
    if ((models == 2 || models == 3) && !(minCapacity <= required)) return false;
    return true;
}

PackSuggestion SuggestPack(const PackSuggestionInput& in) {
    PackSuggestion out;
    if (!CanSuggestPack(in.required, in.compressors, in.models, in.minCapacity)) {
        out.counts.assign(in.capacities.size(), 0);
        out.status = -1;
        return out;
    }
    if (in.capacities.empty()) {
        out.status = 1;
        return out;
    }
    if (in.models == 1)
        out = SuggestOneModel(in);
    else if (in.models == in.compressors || in.models > 3)
        out = SuggestOneAtATime(in);
    else
        out = SuggestSplits(in);
    out.total = 0.0;
    for (std::size_t i = 0; i < out.counts.size(); ++i) out.total += out.counts[i] * in.capacities[i];
    return out;
}

bool MixedCompressorTypes(const std::vector<std::uint8_t>& flags) {
    bool credit = false, noCredit = false, limited = false, unlimited = false;
    for (std::uint8_t f : flags) {
        ((f & kCreditRuleBits) != 0 ? credit : noCredit) = true;
        ((f & kDischarge135Bit) != 0 ? limited : unlimited) = true;
    }
    return (credit && noCredit) || (limited && unlimited);
}

PackReport BuildPackReport(const std::vector<PackLine>& lines, double required, const TConditions& conditions,
                           int productMode, const std::string& refrigerant, bool suggested) {
    PackReport r;
    r.required = required;
    r.conditions = conditions;
    r.productMode = productMode;
    r.refrigerant = refrigerant;
    r.suggested = suggested;
    std::vector<std::uint8_t> flags;
    for (const PackLine& line : lines) {
        if (line.count <= 0) continue;
        PackReportRow row;
        row.count = line.count;
        row.model = line.candidate.name;
        row.capacity = line.candidate.capacity;
        row.power = line.candidate.power;
        row.totalCapacity = line.count * row.capacity;
        row.totalPower = line.count * row.power;
        r.compressors += line.count;
        r.totalCapacity += row.totalCapacity;
        r.totalPower += row.totalPower;
        flags.push_back(line.candidate.optionFlags);
        r.rows.push_back(std::move(row));
    }
    r.cop = r.totalPower > 0.0 ? r.totalCapacity / r.totalPower : 0.0;
    r.mixedTypes = MixedCompressorTypes(flags);
    return r;
}

std::string PackSpreadsheetText(const PackReport& r, int unitSystem) {
    const int capKind = r.productMode == 2 ? 11 : 1;
    auto value = [unitSystem](int kind, double x) {
        return fmt::format("{:.{}f}", ConvertToDisplay(kind, unitSystem, x), DecimalsFor(kind));
    };
    const std::string capUnit = UnitLabel(1, unitSystem), powerUnit = UnitLabel(2, unitSystem);
    const std::string tempUnit = UnitLabel(9, unitSystem), diffUnit = UnitLabel(41, unitSystem);
    std::string out;
    auto line = [&out](std::initializer_list<std::string> cells) { out += TabSeparatedLine(cells); };
    line({Translate(r.suggested ? "strSuggestedPackage" : "strChosenPackage")});
    line({Translate("strRefrig"), r.refrigerant});
    line({Translate("strEvapTemp"), value(9, r.conditions.evapTemp), tempUnit});
    line({Translate("strCondTemp"), value(9, r.conditions.condTemp), tempUnit});
    line({Translate("lblSuperheat"), value(41, r.conditions.superheat), diffUnit});
    line({Translate("lblSubcool"), value(41, r.conditions.subcooling), diffUnit});
    line({Translate(r.productMode == 2 ? "strReqHeatCap" : "strReqCap"), value(capKind, r.required), capUnit});
    line({});
    line({Translate("strQty"), Translate("strModel"), Translate("litCapacity") + " " + capUnit,
          Translate("strPower") + " " + powerUnit, Translate("strTotal") + " " + capUnit, Translate("strTotal") + " " + powerUnit});
    for (const PackReportRow& row : r.rows)
        line({std::to_string(row.count), row.model, value(capKind, row.capacity), value(2, row.power),
              value(capKind, row.totalCapacity), value(2, row.totalPower)});
    line({std::to_string(r.compressors), Translate("strTotal"), "", "", value(capKind, r.totalCapacity), value(2, r.totalPower)});
    line({Translate("litCOP"), fmt::format("{:.2f}", r.cop)});
    return out;
}

}  // namespace tavrel
