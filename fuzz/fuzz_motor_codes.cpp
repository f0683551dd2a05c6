// Fuzz target: the reader of the motor codes file.
#include "fuzz_common.h"

TAVREL_FUZZ_FILE(kMotorCodeFile)
