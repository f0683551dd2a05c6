// Fuzz target: the reader of the speed data file.
#include "fuzz_common.h"

TAVREL_FUZZ_FILE(kCapControlFile)
