#include "core/folders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace tavrel {

namespace fs = std::filesystem;

namespace {

std::string& executablePath() {
    static std::string path;
    return path;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string homeFolder() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

// The folder of the running executable: the path given at start, else /proc/self/exe.
fs::path executableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        exe = executablePath();
        if (!exe.empty()) exe = fs::absolute(exe, ec);
    }
    return exe.parent_path();
}

// The XDG_DOCUMENTS_DIR line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documents".
std::string documentsFromUserDirs(const std::string& home) {
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty()) config = home + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        if (!value.empty() && value.front() == '/') return value;
    }
    return {};
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// Resolves parts[i..] below `folder`: the exact name first, then the names that differ only in
// case (sorted); when a folder of one spelling lacks the rest, the next spelling is tried.
std::optional<std::string> resolveParts(const fs::path& folder, const std::vector<std::string>& parts, size_t i) {
    if (i == parts.size()) return folder.string();
    const std::string& name = parts[i];
    std::error_code ec;
    std::vector<std::string> candidates;
    if (fs::exists(folder / name, ec)) candidates.push_back(name);
    std::vector<std::string> others;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (entry != name && sameNameIgnoringCase(entry, name)) others.push_back(entry);
    }
    std::sort(others.begin(), others.end());
    candidates.insert(candidates.end(), others.begin(), others.end());
    for (const std::string& candidate : candidates) {
        // Only folders can hold the rest of the name.
        if (i + 1 < parts.size() && !fs::is_directory(folder / candidate, ec)) continue;
        if (auto found = resolveParts(folder / candidate, parts, i + 1)) return found;
    }
    return std::nullopt;
}

}  // namespace

void setExecutablePath(std::string_view argv0) { executablePath() = std::string(argv0); }

std::string programFolder() {
    std::string data = environment("TAVREL_DATA");
    if (!data.empty()) return withSlash(data);
    fs::path folder = (executableFolder() / ".." / "share" / "tavrel").lexically_normal();
    return withSlash(folder.string());
}

std::string userFolder() {
    std::string folder = environment("TAVREL_USER_DIR");
    if (folder.empty()) {
        std::string base = environment("XDG_DATA_HOME");
        if (base.empty() || base.front() != '/') base = homeFolder() + "/.local/share";
        folder = withSlash(base) + "tavrel/";
    }
    folder = withSlash(folder);
    std::error_code ec;
    fs::create_directories(folder, ec);  // a folder that cannot be made shows up when a file is saved
    return folder;
}

std::string documentsFolder() {
    std::string folder = environment("TAVREL_DOCUMENTS");
    if (!folder.empty()) return withSlash(folder);
    folder = environment("XDG_DOCUMENTS_DIR");
    if (!folder.empty()) return withSlash(folder);
    std::string home = homeFolder();
    folder = documentsFromUserDirs(home);
    if (!folder.empty()) return withSlash(folder);
    return withSlash(home + "/Documents");
}

std::optional<std::string> resolveFileIn(const std::string& base, std::string_view relativeName) {
    // Split at both kinds of separator; empty and "." parts are skipped.
    std::vector<std::string> parts;
    std::string part;
    auto flush = [&] {
        if (!part.empty() && part != ".") parts.push_back(part);
        part.clear();
    };
    for (char c : relativeName) {
        if (c == '/' || c == '\\')
            flush();
        else
            part += c;
    }
    flush();
    if (parts.empty()) return std::nullopt;
    for (const std::string& p : parts)
        if (p == "..") return std::nullopt;
    return resolveParts(base.empty() ? fs::path(".") : fs::path(base), parts, 0);
}

std::optional<std::string> resolveProgramFile(std::string_view relativeName) {
    return resolveFileIn(programFolder(), relativeName);
}

}  // namespace tavrel
