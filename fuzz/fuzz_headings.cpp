// Fuzz target: the reader of the headings file.
#include "fuzz_common.h"

TAVREL_FUZZ_FILE(kTecHeadFile)
