// Fuzz target: the reader of the comp tech file.
#include "fuzz_common.h"

TAVREL_FUZZ_FILE(kCompTechFile)
