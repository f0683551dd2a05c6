// Fuzz target: the reader of the crates file.
#include "fuzz_common.h"

TAVREL_FUZZ_FILE(kCrateFile)
