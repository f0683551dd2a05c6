// The user's heat pumps as the editors change them: new heat pumps and copies, adding under a
// new catalogue id, deleting (and dropping the heat pump from the user families), and the
// compressor a heat pump is built on. The list is the catalogue's; the file changes only when it
// is saved.
#pragma once

#include "database/data_store.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tavrel::userproducts {

inline constexpr std::size_t kHeatPumpNameLength = 25;
inline constexpr const char* kNewHeatPumpName = "New Heat Pump";
inline constexpr const char* kCopySuffix = " (Copy)";

// True for a ground (water or brine) source heat pump: source kind "W".
inline bool IsGroundSource(const db::HeatPumpEntry& h) { return h.record.sourceKind == 'W'; }

// A heat pump that is in no list yet: named "New Heat Pump", source kind "W" (ground) or "A"
// (air), the default TD bands (5 to 15 K), superheat 10 K, on `compressor` (may be null).
std::unique_ptr<db::HeatPumpEntry> NewHeatPump(bool ground, const db::CompressorEntry* compressor);
// A copy of a heat pump named after it with " (Copy)", in no list yet.
std::unique_ptr<db::HeatPumpEntry> CopyOfHeatPump(const db::HeatPumpEntry& original);

// Builds the heat pump on a compressor: the compressor's name, id, refrigerant, supply and motor
// codes. Null leaves the heat pump without a compressor.
void SetHeatPumpCompressor(db::HeatPumpEntry& h, const db::CompressorEntry* compressor);
// The heat pump's family by number among the heat-pump families (kind "P").
void SetHeatPumpFamily(const db::TdataStore& store, db::HeatPumpEntry& h, int familyNumber);

// The id a heat pump added now takes: one above every id in the list and every heat-pump number
// a user family still keeps, so that no family comes to name a heat pump it never had; the
// lowest free id when the file's 16-bit numbers run out.
std::uint32_t NextHeatPumpId(const db::TdataStore& store);
// Appends a heat pump under a new id; returns it.
db::HeatPumpEntry& AddHeatPump(db::TdataStore& store, std::unique_ptr<db::HeatPumpEntry> h);
// Removes a heat pump of the list, and from the members of every user family; false when it is
// not in the list.
bool DeleteHeatPump(db::TdataStore& store, const db::HeatPumpEntry* h);

// The index of a heat pump in the catalogue's list, or -1.
int IndexOfHeatPump(const db::TdataStore& store, const db::HeatPumpEntry* h);

}  // namespace tavrel::userproducts
