#include "core/version.h"

// The build defines both from the project's version; a build without them still compiles.
#ifndef TAVREL_VERSION_SHORT
#define TAVREL_VERSION_SHORT "0.0"
#endif
#ifndef TAVREL_VERSION_FULL
#define TAVREL_VERSION_FULL "0.0.0"
#endif

namespace tavrel {

const char* ProgramVersion() { return TAVREL_VERSION_SHORT; }
const char* ProgramVersionFull() { return TAVREL_VERSION_FULL; }

}  // namespace tavrel
