// Fuzz target: the reader of the compressors file.
#include "fuzz_common.h"

TAVREL_FUZZ_FILE(kCompressorFile)
