// Fuzz target: the user families of an arbitrary settings file, read into a catalogue and
// written back; what was written reads back to the same families.
#include "../tests/database/catalogue_fixture.h"
#include "core/ini_file.h"
#include "database/data_store.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tavrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static db::TdataStore store = [] {
        db::TdataStore s;
        s.load(db::testing::CatalogueFixture{}.source());
        return s;
    }();
    IniFile ini;
    ini.parse(std::string_view(reinterpret_cast<const char*>(data), size));
    store.LoadUserFamilies(ini);
    store.SaveUserFamilies(ini);
    std::size_t count = store.userFamilies.size();
    IniFile again;
    again.parse(ini.serialize());
    store.LoadUserFamilies(again);
    if (store.userFamilies.size() != count) std::abort();
    return 0;
}
