// Fuzz target: the reader of the valve rows file.
#include "fuzz_common.h"

TAVREL_FUZZ_FILE(kValveRowFile)
