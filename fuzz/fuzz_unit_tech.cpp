// Fuzz target: the reader of the unit tech file.
#include "fuzz_common.h"

TAVREL_FUZZ_FILE(kUnitTechFile)
