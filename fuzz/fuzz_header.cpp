// Fuzz target: the reader of the header file.
#include "fuzz_common.h"

TAVREL_FUZZ_FILE(kHeaderFile)
