// Fuzz target: the reader of the valves file.
#include "fuzz_common.h"

TAVREL_FUZZ_FILE(kValveFile)
