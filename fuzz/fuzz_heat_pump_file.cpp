// Fuzz target: the reader of the heat pump file file.
#include "fuzz_common.h"

TAVREL_FUZZ_FILE(kHeatPumpFile)
