// The catalogue's refrigerants bound to the property engine.
#include "database/refrigerant_binding.h"

#include "refrigerants/trefrigerant.h"

namespace tavrel::db {

std::shared_ptr<Trefrigerant> bindTrefrigerant(const RefrigerantEntry& entry) {
    return std::make_shared<Trefrigerant>(entry.name, entry.number, entry.glideLetter, entry.isentropicExponent);
}

}  // namespace tavrel::db
