// Fuzz target: the custom tables as the preferences read them. Arbitrary bytes never crash;
// whatever is kept writes and reads back to the same tables, and the stored defaults resolve.
#include "engine/custom_tables.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavrel::CustomTableStore store;
    store.LoadBytes(std::vector<unsigned char>(data, data + size));
    for (const auto& t : store.tables())
        if (t.evaporatingCount < 0 || t.evaporatingCount > 22 || t.condensingCount < 0 || t.condensingCount > 22) std::abort();
    const auto once = store.FileBytes();
    if (once.size() != static_cast<std::size_t>(store.count()) * 452) std::abort();
    tavrel::CustomTableStore again;
    again.LoadBytes(once);
    if (!again.problems().empty() || again.FileBytes() != once) std::abort();
    for (int mode : {0, 1, 2, 7}) {
        for (int units : {1, 2}) {
            if (!store.ListedFor(mode, units).empty()) store.SetDefault(mode, units, store.ListedFor(mode, units).back());
        }
    }
    again.ApplyStored(store.StoredPositions(), store.StoredKeys());
    for (int mode : {0, 1, 2})
        for (int units : {1, 2})
            if (store.DefaultFor(mode, units) && !again.DefaultFor(mode, units)) std::abort();
    return 0;
}
