// Fuzz target: the reader of the valve tech file.
#include "fuzz_common.h"

TAVREL_FUZZ_FILE(kValveTechFile)
