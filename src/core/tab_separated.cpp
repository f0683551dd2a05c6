#include "core/tab_separated.h"

#include "core/ini_file.h"

namespace tavrel {

std::string TabSeparatedLine(const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += '\t';
        for (char ch : cells[i]) out += (ch == '\t' || ch == '\r' || ch == '\n') ? ' ' : ch;
    }
    return out + "\r\n";
}

std::string TabSeparatedText(const TabLines& lines) {
    std::string out;
    for (const auto& line : lines) out += TabSeparatedLine(line);
    return out;
}

bool WriteTabSeparated(const std::string& path, const TabLines& lines, std::string* error) {
    return writeFileAtomically(path, TabSeparatedText(lines), error);
}

}  // namespace tavrel
