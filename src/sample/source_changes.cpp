/*
 * Compares the JSON sources a fresh synthesis would write with the files already in a folder, and
 * reports what moved. CompareSources reads each file, skips text identical byte for byte, and
 * passes the rest to compareFile. compareFile parses both sides, pairs list entries by the
 * identity that identify gives, and collects each differing leaf through diffLeaves along with its
 * relative change. Figures and records are sorted by the size of their largest relative change.
 * New and gone records count as infinite, so they come first. DescribeSourceChanges turns the
 * result into a truncated report that ends by naming the command that writes the new sources.
 */
#include "sample/source_changes.h"

#include "sample/source_node.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace tavrel::sample {
namespace {

// Marks a figure whose change is not between two comparable numbers. magnitude maps it to -1, so
// such figures sort after every numeric one.
constexpr double kNotNumbers = std::numeric_limits<double>::quiet_NaN();

std::string shown(const json& j) {
    // Strings are shown in plain quotes. Every other value is shown as its JSON text.
    if (j.is_string()) return "\"" + j.get<std::string>() + "\"";
    return j.dump();
}

// A text that starts with a number ("5.26 m3/h"): the number and the rest.
bool leadingNumber(const std::string& s, double& value, std::string& rest) {
    const char* begin = s.c_str();
    char* end = nullptr;
    // strtod skips leading blanks and also accepts "inf" and "nan". The isfinite check rejects
    // those. Example: "5.26 m3/h" gives 5.26 and the rest " m3/h".
    value = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(value)) return false;
    rest = std::string(end);
    return true;
}

double relativeChange(const json& before, const json& after) {
    double a = 0, b = 0;
    if (before.is_number() && after.is_number()) {
        a = before.get<double>();
        b = after.get<double>();
    } else if (before.is_string() && after.is_string()) {
        std::string ra, rb;
        if (!leadingNumber(before.get<std::string>(), a, ra) || !leadingNumber(after.get<std::string>(), b, rb) || ra != rb)
            return kNotNumbers;
    } else {
        return kNotNumbers;
    }
    if (a == b) return 0;
    // A move away from 0 has no ratio, so it gives ±infinity, which percent shows as "(from 0)".
    if (a == 0) return b > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    return (b - a) / std::fabs(a);
}

// Every leaf that differs between two values of one record, with its place in the record.
void diffLeaves(const json& before, const json& after, const std::string& at, std::vector<FigureChange>& out) {
    // Equal subtrees are skipped whole, so only differing leaves are reported.
    if (before == after) return;
    if (before.is_object() && after.is_object()) {
        // Keys of before are checked first, then keys present only in after. An absent side is
        // recorded as "".
        for (auto it = before.begin(); it != before.end(); ++it) {
            const std::string place = at.empty() ? it.key() : at + "." + it.key();
            if (after.contains(it.key()))
                diffLeaves(it.value(), after.at(it.key()), place, out);
            else
                out.push_back({place, shown(it.value()), "", kNotNumbers});
        }
        for (auto it = after.begin(); it != after.end(); ++it)
            if (!before.contains(it.key()))
                out.push_back({at.empty() ? it.key() : at + "." + it.key(), "", shown(it.value()), kNotNumbers});
        return;
    }
    if (before.is_array() && after.is_array()) {
        const std::size_t n = std::max(before.size(), after.size());
        for (std::size_t i = 0; i < n; ++i) {
            // Paths join as "envelopes[0].type". At the top level the path starts with "[i]".
            const std::string place = at + "[" + std::to_string(i) + "]";
            if (i >= before.size())
                out.push_back({place, "", shown(after[i]), kNotNumbers});
            else if (i >= after.size())
                out.push_back({place, shown(before[i]), "", kNotNumbers});
            else
                diffLeaves(before[i], after[i], place, out);
        }
        return;
    }
    // A leaf can be two scalars, or two values of different kinds (an object against an array),
    // reported whole.
    out.push_back({at, shown(before), shown(after), relativeChange(before, after)});
}

std::string textOf(const json& record, const char* key) {
    if (!record.contains(key)) return {};
    const json& v = record.at(key);
    // Strings are returned bare and other values dumped. A missing key gives "".
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// The identity of a record (what stays when its figures move) and how a developer knows it.
std::pair<std::string, std::string> identify(const json& record, std::size_t index) {
    if (!record.is_object()) return {"#" + std::to_string(index), "entry " + std::to_string(index + 1)};
    if (record.contains("name")) return {textOf(record, "name"), textOf(record, "name")};
    if (record.contains("model")) {
        const std::string heading = record.contains("heading") ? " heading " + textOf(record, "heading") : std::string();
        std::string key = textOf(record, "product") + " " + textOf(record, "model") + heading;
        std::string label = textOf(record, "model") + heading;
        // Accessory entries differ only by their numeric text, so the text joins both the key and
        // the label.
        if (record.contains("text") && record.at("text").is_number()) {
            key += " text " + textOf(record, "text");
            label += " text " + textOf(record, "text");
        }
        return {key, label};
    }
    if (record.contains("valve")) {
        const std::string label = textOf(record, "valve") + " heading " + textOf(record, "heading");
        return {label, label};
    }
    if (record.contains("performance") && record.contains("slot")) {
        const std::string label = "performance record " + textOf(record, "performance") + ", slot " + textOf(record, "slot");
        return {label, label};
    }
    if (record.contains("performance")) {
        const std::string label = "speed data of performance record " + textOf(record, "performance");
        return {label, label};
    }
    if (record.contains("range")) return {"range " + textOf(record, "range"), "valve range " + textOf(record, "range")};
    if (record.contains("number")) {
        std::string label = "record " + textOf(record, "number");
        const std::string note = textOf(record, "note");
        // Only the note's text before its first colon is kept, or the whole note if it has none.
        // Example: number 2 with note "QR021A, R404A: …" gives "QR021A, R404A (record 2)".
        if (!note.empty()) label = note.substr(0, note.find(':')) + " (" + label + ")";
        return {"number " + textOf(record, "number"), label};
    }
    if (record.contains("id")) return {"id " + textOf(record, "id"), "id " + textOf(record, "id")};
    return {"#" + std::to_string(index), "entry " + std::to_string(index + 1)};
}

// order keeps the list order for reporting. The record pointers point into the parsed list, which
// must outlive this.
struct Keyed {
    std::vector<std::string> order;
    std::map<std::string, std::pair<std::string, const json*>> records;  // key -> label, record
};

Keyed keyed(const json& list) {
    Keyed k;
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto [key, label] = identify(list[i], i);
        // Repeated identities are paired by rank. The second "X" becomes key "X #2" with label "…
        // (2)", while the first keeps the plain key.
        if (int n = seen[key]++; n > 0) {  // the same identity again: count them
            key += " #" + std::to_string(n + 1);
            label += " (" + std::to_string(n + 1) + ")";
        }
        k.order.push_back(key);
        k.records[key] = {label, &list[i]};
    }
    return k;
}

double magnitude(const FigureChange& f) { return std::isnan(f.relative) ? -1.0 : std::fabs(f.relative); }

// Text that is not JSON on either side gives a whole-file entry with no records. A top-level value
// that is not a list is compared as one record.
FileChange compareFile(const std::string& name, const std::string& oldText, const std::string& newText) {
    FileChange fc;
    fc.file = name;
    json before, after;
    try {
        before = json::parse(oldText);
        after = json::parse(newText);
    } catch (const json::exception&) {
        fc.wholeFile = true;
        return fc;
    }
    if (!before.is_array() || !after.is_array()) {
        fc.wholeFile = true;
        fc.records = 1;
        fc.changed = 1;
        RecordChange rc;
        rc.record = "the whole file";
        diffLeaves(before, after, "", rc.figures);
        fc.changes.push_back(std::move(rc));
    } else {
        // The record count is that of the fresh list.
        fc.records = after.size();
        const Keyed b = keyed(before), a = keyed(after);
        for (const std::string& key : a.order) {
            const auto& [label, record] = a.records.at(key);
            RecordChange rc;
            rc.record = label;
            auto old = b.records.find(key);
            if (old == b.records.end()) {
                rc.what = "new";
                rc.largest = std::numeric_limits<double>::infinity();
            } else {
                diffLeaves(*old->second.second, *record, "", rc.figures);
                // A record equal on both sides is not listed, even if it moved within the list.
                if (rc.figures.empty()) continue;
            }
            fc.changes.push_back(std::move(rc));
        }
        // Records found only in the old file, in their old order.
        for (const std::string& key : b.order)
            if (!a.records.count(key)) {
                RecordChange rc;
                rc.record = b.records.at(key).first;
                rc.what = "gone";
                rc.largest = std::numeric_limits<double>::infinity();
                fc.changes.push_back(std::move(rc));
            }
    }
    for (RecordChange& rc : fc.changes) {
        // The sort is stable, so figures without a ratio stay in document order at the end.
        // largest starts at 0, or at infinity for new and gone records. A record whose figures are
        // all texts keeps 0.
        std::stable_sort(rc.figures.begin(), rc.figures.end(),
                         [](const FigureChange& x, const FigureChange& y) { return magnitude(x) > magnitude(y); });
        for (const FigureChange& f : rc.figures) rc.largest = std::max(rc.largest, magnitude(f));
    }
    // Stable again: records tied on largest keep their list order.
    std::stable_sort(fc.changes.begin(), fc.changes.end(),
                     [](const RecordChange& x, const RecordChange& y) { return x.largest > y.largest; });
    fc.changed = fc.changes.size();
    return fc;
}

std::string percent(double relative) {
    if (std::isnan(relative)) return {};
    if (std::isinf(relative)) return " (from 0)";
    // Example: 0.0076 gives " (+0.76 %)", and 0.123456 gives " (+12.3 %)". NaN gives nothing, and
    // infinity of either sign gives " (from 0)".
    return fmt::format(" ({:+.3g} %)", relative * 100);
}

}  // namespace

std::vector<FileChange> CompareSources(const std::filesystem::path& folder, const Synthesis& synthesis) {
    std::vector<FileChange> out;
    for (const auto& [name, text] : synthesis.files) {
        // Read in binary, so line endings are compared byte for byte.
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream old;
        if (in) old << in.rdbuf();
        if (old.str() == text) continue;
        // The file is missing or unreadable. An empty new text equals the empty old one and was
        // skipped above.
        if (!in) {
            FileChange fc;
            fc.file = name;
            fc.wholeFile = true;
            out.push_back(std::move(fc));
            continue;
        }
        FileChange fc = compareFile(name, old.str(), text);
        // compareFile found no record-level difference, so the file is still reported as one whose
        // text differs.
        if (fc.changes.empty() && !fc.wholeFile) fc.wholeFile = true;  // only the layout of the text moved
        out.push_back(std::move(fc));
    }
    return out;
}

std::string DescribeSourceChanges(const std::vector<FileChange>& changes, const std::string& command,
                                  std::size_t recordsPerFile, std::size_t figuresPerRecord) {
    // With nothing to report the result is "", so callers can test for emptiness.
    if (changes.empty()) return {};
    std::string s = "The generated sources differ from what the physical descriptions give now:\n";
    for (const FileChange& fc : changes) {
        if (fc.wholeFile && fc.changes.empty()) {
            s += "  " + fc.file + ": its text differs (not compared record by record)\n";
            continue;
        }
        s += fmt::format("  {}: {} of {} records moved\n", fc.file, fc.changed, fc.records);
        // The shown records are the largest changes, since compareFile sorted them. The rest are
        // counted at the end of the file's block.
        for (std::size_t i = 0; i < fc.changes.size() && i < recordsPerFile; ++i) {
            const RecordChange& rc = fc.changes[i];
            s += "    " + rc.record;
            // New and gone records show only that word.
            if (rc.what != "changed") {
                s += ": " + rc.what + "\n";
                continue;
            }
            s += ":";
            for (std::size_t j = 0; j < rc.figures.size() && j < figuresPerRecord; ++j) {
                const FigureChange& f = rc.figures[j];
                // An absent side reads "(none)". Example line: "    QR021A: A[2] 1.5 -> 1.6 (+6.67
                // %)".
                s += (j ? ", " : " ") + f.field + " " + (f.before.empty() ? "(none)" : f.before) + " -> " +
                     (f.after.empty() ? "(none)" : f.after) + percent(f.relative);
            }
            if (rc.figures.size() > figuresPerRecord)
                s += fmt::format(" and {} more figures", rc.figures.size() - figuresPerRecord);
            s += "\n";
        }
        if (fc.changes.size() > recordsPerFile) s += fmt::format("    ... and {} more records\n", fc.changes.size() - recordsPerFile);
    }
    s += "Was this change meant? If you changed the physical descriptions, the generator or the property\n"
         "engine on purpose and these figures moved as you expected, write the new sources with\n"
         "  " + command + "\n"
         "and commit them. If not, the change points at a fault in the engine, the properties or the\n"
         "generator: find it first; writing the sources now would ship the fault in the sample.\n";
    return s;
}

}  // namespace tavrel::sample
