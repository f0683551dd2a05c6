#include "core/window_sizes.h"

#include "core/ini_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tavrel {

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<int> wholeNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

constexpr int kSmallest = 50;

}  // namespace

std::optional<WindowSize> WindowSizes::find(const std::string& window) const {
    auto it = sizes_.find(lower(window));
    if (it == sizes_.end()) return std::nullopt;
    return it->second.size;
}

void WindowSizes::keep(const std::string& window, WindowSize size) {
    if (window.empty() || size.width < kSmallest || size.height < kSmallest) return;
    sizes_[lower(window)] = Kept{window, size};
}

void WindowSizes::read(const IniFile& ini) {
    for (const auto& [key, value] : ini.lines(kWindowSizesSection)) {
        const auto comma = value.find(',');
        if (comma == std::string::npos) continue;
        const auto width = wholeNumber(std::string_view(value).substr(0, comma));
        const auto height = wholeNumber(std::string_view(value).substr(comma + 1));
        if (!width || !height || sizes_.count(lower(key))) continue;  // the first of a key defined twice
        keep(key, {*width, *height});
    }
}

void WindowSizes::write(IniFile& ini) const {
    for (const auto& [key, kept] : sizes_)
        ini.writeString(kWindowSizesSection, kept.name,
                        std::to_string(kept.size.width) + "," + std::to_string(kept.size.height));
}

WindowSizes& RememberedWindowSizes() {
    static WindowSizes sizes;
    return sizes;
}

}  // namespace tavrel
