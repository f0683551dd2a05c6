#include "core/tab_separated.h"

#include "core/ini_file.h"

namespace tavrel {

std::string TabSeparatedText(const TabLines& lines) {
    std::string out;
    for (const auto& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0) out += '\t';
            for (char ch : line[i]) out += (ch == '\t' || ch == '\r' || ch == '\n') ? ' ' : ch;
        }
        out += "\r\n";
    }
    return out;
}

bool WriteTabSeparated(const std::string& path, const TabLines& lines, std::string* error) {
    return writeFileAtomically(path, TabSeparatedText(lines), error);
}

}  // namespace tavrel
