// Running the built tavrel-cli from a test: where it is, what a command prints, and quoting for
// the shell. The window tests compare their figures with the command line's through these.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace tavrel::testing {

// The tavrel-cli beside the running test program.
inline std::string cliPath() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tavrel-cli").string();
}

// What a command prints on its standard output.
inline std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// A word for the shell in single quotes.
inline std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace tavrel::testing
