// Fuzz target: the reader of the places file.
#include "fuzz_common.h"

TAVREL_FUZZ_FILE(kPlaceFile)
