// The three folders of the program, and case-insensitive look-up of files in the program folder.
// Every folder is returned with a trailing '/', so a file name can be appended directly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrel {

// Program folder: TAVREL_DATA, else <folder of the executable>/../share/tavrel.
std::string programFolder();
// User folder: TAVREL_USER_DIR, else the per-user application-data folder + "tavrel/".
// Created when missing.
std::string userFolder();
// Documents folder: TAVREL_DOCUMENTS, else the user's documents folder ($XDG_DOCUMENTS_DIR,
// else the XDG_DOCUMENTS_DIR entry of the user's user-dirs.dirs, else ~/Documents).
std::string documentsFolder();

// Records the path of the running executable (call from main with argv[0]) so that the
// program folder can be found beside it.
void setExecutablePath(std::string_view argv0);

// Resolves a relative name inside `base` without regard to case, reading "\" as "/"
// ("Drawings\files\X.pdf", "ENGLISH.LNG"). Returns the existing path, or nothing. An exact
// match is preferred, then the names differing only in case in sorted order (a folder that
// lacks the rest of the name gives way to the next spelling).
// A name that would leave `base` (a ".." part) or is empty resolves to nothing.
std::optional<std::string> resolveFileIn(const std::string& base, std::string_view relativeName);
// The same inside the program folder.
std::optional<std::string> resolveProgramFile(std::string_view relativeName);

}  // namespace tavrel
