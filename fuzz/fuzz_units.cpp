// Fuzz target: the reader of the units file.
#include "fuzz_common.h"

TAVREL_FUZZ_FILE(kUnitFile)
