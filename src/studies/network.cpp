/*
 * Searches the catalogue's network sets for a master condensing unit plus one to three equal
 * slaves whose total capacity suits a requirement. SearchNetworks takes the sets of one
 * refrigerant and supply and can rate their units in place first. It then pairs each usable master
 * with candidate slave sets and builds every combination with combine(). Each combination is
 * filtered by capacity, step size and an optional base-load window before the rows are sorted and
 * one is chosen. Rows hold pointers into the caller's set vector, so that vector must outlive the
 * result.
 */
#include "studies/network.h"

#include "database/data_store.h"
#include "engine/unit.h"

#include <algorithm>
#include <optional>

namespace tavrel {

NetworkKind NetworkKindOf(int stored) {
    if (stored == 2) return NetworkKind::Units;
    if (stored == 3) return NetworkKind::Modulated;
    return NetworkKind::Steps;
}

int NetworkUnitBits(const Tunit& unit) {
    const int erp = unit.kindCode();
    // A positive ErP kind code decides alone through its two low bits, so 5 gives 1.
    if (erp >= 1) return erp & 3;
    const auto* entry = dynamic_cast<const db::UnitEntry*>(unit.entry());
    const db::CompressorEntry* compressor = entry ? entry->compressor : nullptr;
    if (compressor == nullptr) return 0;
    // Otherwise the compressor's own application bits count. When it has none, rating preset 1
    // means both LT and MT.
    const int bits = compressor->record.attributeA & 3;
    if (bits != 0) return bits;
    return compressor->ratingPreset == 1 ? 3 : 0;
}

bool IsTwoStepSet(const NetworkSet& set) { return set.set != nullptr && set.set->hasT; }
bool IsModulatedSet(const NetworkSet& set) { return set.set != nullptr && set.set->hasD; }

Tunit* TnetPack::masterUnit() const {
    if (masterSet == nullptr) return nullptr;
    // Exactly one slave uses the one-slave variants; any other count uses the many-slave variants.
    return masterSet->units[slaves == 1 ? kMasterForOne : kMasterForMany];
}

Tunit* TnetPack::slaveUnit() const {
    if (slaveSet == nullptr) return nullptr;
    return slaveSet->units[slaves == 1 ? kSlaveForOne : kSlaveForMany];
}

std::vector<const NetworkSet*> NetworkSetsFor(const std::vector<NetworkSet>& sets, int refrigerantNumber, int supplyCode) {
    std::vector<const NetworkSet*> out;
    for (const auto& s : sets)
        if (s.set != nullptr && s.set->refrigerantNumber == refrigerantNumber && s.set->supplyCode == supplyCode)
            out.push_back(&s);
    return out;
}

RatingResult RateNetworkUnit(const Tunit& unit, const TConditions& conditions) {
    return Rate(unit, {conditions, 1, RatingControl::FullLoad()});
}

int RateNetworkUnits(const std::vector<const NetworkSet*>& sets, const TConditions& conditions) {
    int rated = 0;
    for (const NetworkSet* s : sets) {
        for (Tunit* unit : s->units) {
            if (unit == nullptr) continue;
            // A network counts on the whole capacity of a modulated unit, whatever loading the
            // unit lists last sized it to.
            const int kept = unit->modulationPercent();
            // Calculate rates the catalogue unit in place, so its modulation is raised to 100 only
            // for this call and then restored.
            if (unit->IsModulated()) unit->SetModulation(100);
            unit->Calculate(conditions, 1);
            if (unit->IsModulated()) unit->SetModulation(kept);
            ++rated;
        }
    }
    return rated;
}

namespace {

std::string baseName(const NetworkSet& s) { return s.set ? s.set->baseName : std::string(); }

// The combination a master, slave and count make; `listed` tells whether it is in the windows.
TnetPack combine(const NetworkSet& masterSet, const NetworkSet& slaveSet, int n, int rangeBits) {
    // Capacities always come from the many-slave variants, whatever n is. Both units must be
    // non-null, which the callers check first.
    const Tunit& m = *masterSet.units[kMasterForMany];
    const Tunit& s = *slaveSet.units[kSlaveForMany];
    const bool twoStepMaster = IsTwoStepSet(masterSet), twoStepSlaves = IsTwoStepSet(slaveSet);
    TnetPack p;
    p.masterSet = &masterSet;
    p.slaveSet = &slaveSet;
    p.slaves = n;
    p.rangeBits = rangeBits;
    p.masterCapacity = m.GetValue(1);
    p.slaveCapacity = s.GetValue(1);
    // A two-step master's first step is half its capacity, so 12 kW gives 6 kW.
    p.masterStep = twoStepMaster ? p.masterCapacity / 2.0 : p.masterCapacity;
    p.total = p.masterCapacity + n * p.slaveCapacity;
    // For example, a two-step master with three single-step slaves makes 2 + 3 = 5 steps; a
    // modulated master counts 0.
    p.steps = IsModulatedSet(masterSet) ? 0 : (twoStepMaster ? 2 : 1) + n * (twoStepSlaves ? 2 : 1);
    // One slave gives names like base-NLO and base-NL; more slaves give base-NO and base-N.
    const std::string one = n == 1 ? "L" : "";
    p.masterName = baseName(masterSet) + "-N" + one + "O";
    p.slaveName = baseName(slaveSet) + "-N" + one;
    return p;
}

bool usable(const Tunit* unit) { return unit != nullptr && unit->status() >= 0; }

}  // namespace

NetworkSearchResult SearchNetworks(const NetworkSearchInput& in) {
    NetworkSearchResult r;
    if (in.sets == nullptr) return r;
    r.sets = NetworkSetsFor(*in.sets, in.refrigerantNumber, in.supplyCode);
    if (r.sets.empty()) return r;
    if (in.rateUnits) r.ratedUnits = RateNetworkUnits(r.sets, in.conditions);

    const double q = in.required;
    const double b = in.baseLoad > 0 ? in.baseLoad : 0.0;
    // With 20 kW required, totals from 18 to 40 kW pass. With a 10 kW base load, the master's
    // first step must lie from 8 to 11 kW.
    const double lowTotal = 0.9 * q, highTotal = 2.0 * q;
    const double lowBase = 0.8 * b, highBase = 1.1 * b;
    // A range index outside 1 to 3 applies no range filter, so both bits are accepted.
    const int mask = in.rangeIndex <= 0 || in.rangeIndex > 3 ? 3 : in.rangeIndex;
    const bool modulatedKind = in.kind == NetworkKind::Modulated;
    const bool baseLoadWindow = b > 0 && !modulatedKind;

    std::vector<TnetPack> listed;
    std::optional<TnetPack> nearestAbove, nearestBelow;

    auto consider = [&](TnetPack p) {
        if (p.slaves < 1 || p.slaves > 3) return;
        if (!(p.total >= lowTotal && p.total <= highTotal)) return;
        const double slaveStep = IsTwoStepSet(*p.slaveSet) ? p.slaveCapacity / 2.0 : p.slaveCapacity;
        // The master's first step must exceed a slave step divided by 1.2: a 5 kW step allows only
        // slave steps below 6 kW.
        if (!(1.2 * p.masterStep > slaveStep)) return;
        if (baseLoadWindow) {
            // Combinations outside the base-load window are not listed. Only the nearest one above
            // the window and the nearest one below it are remembered.
            if (p.masterStep > highBase) {
                if (!nearestAbove || p.masterStep < nearestAbove->masterStep) nearestAbove = p;
                return;
            }
            if (p.masterStep < lowBase) {
                if (!nearestBelow || p.masterStep > nearestBelow->masterStep) nearestBelow = p;
                return;
            }
        }
        listed.push_back(std::move(p));
    };

    for (const NetworkSet* masterSet : r.sets) {
        const Tunit* m = masterSet->units[kMasterForMany];
        if (!usable(m)) continue;
        const int masterBits = NetworkUnitBits(*m);
        if (masterBits != 0 && (masterBits & mask) == 0) continue;
        const bool modulatedMaster = IsModulatedSet(*masterSet);
        // The modulated kind needs a modulated master; the other kinds accept a modulated master
        // only when there is a base load.
        if (modulatedKind ? !modulatedMaster : (modulatedMaster && b <= 0)) continue;

        std::vector<const NetworkSet*> slaveSets;
        if (b > 0 || modulatedKind) {
            for (const NetworkSet* s : r.sets) {
                const Tunit* slave = s->units[kSlaveForMany];
                if (IsModulatedSet(*s) || slave == nullptr) continue;
                if ((masterBits & NetworkUnitBits(*slave) & mask) == 0) continue;
                // A slave may not have more capacity than the master.
                if (slave->status() < 0 || slave->GetValue(1) > m->GetValue(1)) continue;
                slaveSets.push_back(s);
            }
        } else if (usable(masterSet->units[kSlaveForMany])) {
            // The master's own set supplies the slaves (a set without a rated slave unit has none).
            slaveSets.push_back(masterSet);
        }

        for (const NetworkSet* slaveSet : slaveSets) {
            const int bits = masterBits & NetworkUnitBits(*slaveSet->units[kSlaveForMany]);
            if (in.kind == NetworkKind::Units) {
                // The unit count includes the master, so 3 units means 2 slaves.
                consider(combine(*masterSet, *slaveSet, in.units - 1, bits));
            } else if (in.kind == NetworkKind::Steps) {
                // Steps left for the slaves: 6 steps with a two-step master leave 4, which is
                // either 2 two-step slaves or 4 single-step slaves; the slave limit in consider
                // then rejects the 4 single-step slaves.
                const int d = in.steps - (IsTwoStepSet(*masterSet) ? 2 : 1);
                if (IsTwoStepSet(*slaveSet)) {
                    if (d % 2 != 0) continue;
                    consider(combine(*masterSet, *slaveSet, d / 2, bits));
                } else {
                    consider(combine(*masterSet, *slaveSet, d, bits));
                }
            } else {
                for (int n = 1; n <= 3; ++n) consider(combine(*masterSet, *slaveSet, n, bits));
            }
        }
    }

    // Only when nothing fits the base load are the two nearest combinations shown, flagged and
    // given their own colour.
    if (listed.empty()) {
        for (auto* nearest : {&nearestAbove, &nearestBelow}) {
            if (!*nearest) continue;
            (*nearest)->outsideBaseLoad = true;
            (*nearest)->colour = NetworkRowColour::OutsideBaseLoad;
            listed.push_back(**nearest);
            r.outsideBaseLoad = true;
        }
    }

    // Ascending by total; of equal totals the one found first (catalogue order) stays first.
    std::stable_sort(listed.begin(), listed.end(), [](const TnetPack& a, const TnetPack& c) { return a.total < c.total; });
    r.rows = std::move(listed);
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        // The first row that reaches the requirement is chosen: with totals 18, 22 and 30 kW and
        // 20 kW required, the 22 kW row is chosen.
        if (r.rows[i].total >= q) {
            r.chosen = static_cast<int>(i);
            break;
        }
    }
    // When every total falls short, the largest one is chosen.
    if (r.chosen < 0 && !r.rows.empty()) r.chosen = static_cast<int>(r.rows.size()) - 1;
    if (r.chosen >= 0) r.rows[static_cast<std::size_t>(r.chosen)].colour = NetworkRowColour::Chosen;
    return r;
}

}  // namespace tavrel
