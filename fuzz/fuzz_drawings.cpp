// Fuzz target: the reader of the drawings file.
#include "fuzz_common.h"

TAVREL_FUZZ_FILE(kDrawingFile)
