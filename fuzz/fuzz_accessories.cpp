// Fuzz target: the reader of the accessories file.
#include "fuzz_common.h"

TAVREL_FUZZ_FILE(kAccessoryFile)
