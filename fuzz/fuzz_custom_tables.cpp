// Fuzz target: the reader of the custom tables file.
#include "fuzz_common.h"

TAVREL_FUZZ_FILE(kCustomTableFile)
