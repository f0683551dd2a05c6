// Fuzz target: the reader of the envelope points file.
#include "fuzz_common.h"

TAVREL_FUZZ_FILE(kEnvPointFile)
