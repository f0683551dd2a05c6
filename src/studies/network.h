// Networks of condensing units: one master unit and one to three slave units of the catalogue's
// network sets working on a common load. The search lists every master/slave combination whose
// total capacity meets a requirement, by a number of capacity steps, a number of units or with a
// modulated master, optionally with a base load carried by the master's first step.
#pragma once

#include "core/conditions.h"
#include "engine/product_catalogue.h"
#include "engine/rating.h"

#include <string>
#include <vector>

namespace tavrel {

class Tunit;

// The kinds of network, numbered as the conditions record keeps them (`netKind`).
enum class NetworkKind { Steps = 1, Units = 2, Modulated = 3 };
// Any stored number other than 2 or 3 means steps.
NetworkKind NetworkKindOf(int stored);

// The four unit variants of a network set, as NetworkSet::units holds them.
enum NetworkVariant : int {
    kMasterForMany = 0,  // "NO": the master of two or more slaves
    kMasterForOne = 1,   // "NLO": the master of exactly one slave
    kSlaveForMany = 2,   // "N": a slave beside one or more other slaves
    kSlaveForOne = 3,    // "NL": the only slave
};

// The application bits of a unit (1 low temperature, 2 medium temperature; 0 none), as the range
// filter of the unit lists reads them: its ErP rating kind, else its compressor's application.
int NetworkUnitBits(const Tunit& unit);
// The set's two flags: two capacity steps per unit ("T" in the base name), a modulated unit ("D").
bool IsTwoStepSet(const NetworkSet& set);
bool IsModulatedSet(const NetworkSet& set);

// How a listed row is drawn.
enum class NetworkRowColour {
    Plain,            // on white
    Chosen,           // the highlighted (chosen) row
    OutsideBaseLoad,  // a nearest combination listed because none met the base load (blue)
};

// One network: a master and `slaves` equal slave units.
struct TnetPack {
    const NetworkSet* masterSet = nullptr;
    const NetworkSet* slaveSet = nullptr;
    int slaves = 0;
    int steps = 0;            // capacity steps; 0 for a modulated master
    int rangeBits = 0;        // application bits shared by master and slave
    double masterCapacity = 0;  // kW, of the master variant for two or more slaves
    double masterStep = 0;      // kW: the master's first step (half its capacity for a two-step master)
    double slaveCapacity = 0;   // kW, of the slave variant in the total
    double total = 0;           // kW: master capacity + slaves × slave capacity
    std::string masterName;     // set name + "-N", "L" for exactly one slave, "O"
    std::string slaveName;      // set name + "-N", "L" for exactly one slave
    bool outsideBaseLoad = false;
    NetworkRowColour colour = NetworkRowColour::Plain;

    // The units handed over for the network: for exactly one slave the one-slave variants of the
    // two sets, otherwise the variants for two or more slaves. Null when the set lacks it.
    Tunit* masterUnit() const;
    Tunit* slaveUnit() const;
};

struct NetworkSearchInput {
    const std::vector<NetworkSet>* sets = nullptr;  // the catalogue's network sets, in catalogue order
    int refrigerantNumber = 0;
    int supplyCode = 0;
    TConditions conditions;  // completed for the refrigerant; the units are rated at it
    bool rateUnits = true;   // rate the sets' units before searching (off: their last results count)
    double required = 0;     // total required capacity, kW
    double baseLoad = 0;     // kW; 0 or less: none
    NetworkKind kind = NetworkKind::Steps;
    int steps = 2;           // steps kind: capacity steps, 2 to 8
    int units = 2;           // units kind: number of units, 2 to 4
    int rangeIndex = 0;      // 0 all, 1 LT only, 2 MT only, 3 both LT and MT
};

struct NetworkSearchResult {
    std::vector<const NetworkSet*> sets;  // the sets of the refrigerant and supply, in catalogue order
    std::vector<TnetPack> rows;           // ascending by total; equal totals in the order found
    int chosen = -1;                      // the first row whose total reaches the requirement, else the last
    bool outsideBaseLoad = false;         // the rows are the nearest combinations outside the base load
    int ratedUnits = 0;                   // units rated before the search
};

// The network sets of a refrigerant and supply code, in catalogue order.
std::vector<const NetworkSet*> NetworkSetsFor(const std::vector<NetworkSet>& sets, int refrigerantNumber, int supplyCode);

// Rates a unit of a network as the search counts on it: on a private copy, at full load, in
// product mode 1, whatever loading another window left on the catalogue unit.
RatingResult RateNetworkUnit(const Tunit& unit, const TConditions& conditions);

// Rates every unit of the sets at the conditions (product mode 1); a modulated unit at full
// load, its own modulation kept. Returns the number of units rated.
int RateNetworkUnits(const std::vector<const NetworkSet*>& sets, const TConditions& conditions);

// Every combination meeting the requirement, sorted, with the chosen row marked.
NetworkSearchResult SearchNetworks(const NetworkSearchInput& input);

}  // namespace tavrel
