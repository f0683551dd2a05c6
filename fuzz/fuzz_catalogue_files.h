// The files of a catalogue, in the order the catalogue fuzz target numbers them.
#pragma once

#include <string>
#include <vector>

namespace tavrel::fuzzing {

inline const std::vector<std::string>& catalogueFileNames() {
    static const std::vector<std::string> names = {
        "header5.ZPT",   "envtype5.ZPT",  "header25.ZPT",  "motcod5.ZPT",  "comp5.ZPT",   "cond5.ZPT",
        "comptech5.ZPT", "condtech5.ZPT", "access5.ZPT",   "CRATE5.ZPT",   "ENVDATA5.ZPT", "rpmData.ZPT",
        "draw6.ZPT",     "verdkorr5.ZPT", "verdmod.ZPT",   "verdtech.ZPT"};
    return names;
}

}  // namespace tavrel::fuzzing
