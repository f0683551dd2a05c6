// Binds the catalogue's refrigerants to the property engine. The application loads the
// catalogue with `TdataStore::Options{bindTrefrigerant}`; tools that need no properties
// (the catalogue dump, most tests) leave the refrigerants unbound.
#pragma once

#include "database/data_store.h"

#include <memory>

namespace tavrel::db {

// The engine's refrigerant entry for a catalogued refrigerant (unusable, critical point 0,
// when the engine does not know its name).
std::shared_ptr<Trefrigerant> bindTrefrigerant(const RefrigerantEntry& entry);

}  // namespace tavrel::db
