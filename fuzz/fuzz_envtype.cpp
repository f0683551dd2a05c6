// Fuzz target: the reader of the envtype file.
#include "fuzz_common.h"

TAVREL_FUZZ_FILE(kEnvTypeFile)
