// The program's version, set once in the build (the project's version) and shown by both
// programs, the about box, the status bar, study exports and the installed package.
#pragma once

namespace tavrel {

// "7.14": major and minor, as the window and the reports show it.
const char* ProgramVersion();
// "7.14.0": the full version, as --version and the package give it.
const char* ProgramVersionFull();

}  // namespace tavrel
