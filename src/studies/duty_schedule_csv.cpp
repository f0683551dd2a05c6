/*
 * Reads and writes a duty schedule as comma- or tab-separated text. Reading strips a UTF-8 byte
 * order mark, picks the separator from the first line, and splits the text into records, honouring
 * quotes. It then maps the header's names, case-insensitively, to columns and turns each later
 * record into a Duty. A row with any problem is reported with all of its problems and skipped.
 * Writing puts out every column in the fixed order, quoting fields where needed, with CRLF line
 * ends. The Column enum, kColumnNames and kNumberColumns all index the same column order.
 */
#include "studies/duty_schedule_csv.h"

#include "core/atomic_file.h"
#include "core/translation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace tavrel {

namespace {

// The order here must match kColumnNames; ColumnCount sizes the per-row value arrays.
enum Column { Name, Mode, Refrigerant, Capacity, Evap, Cond, Ambient, Source, WaterOut, Superheat, ReturnGas, Subcooling, Quantity, Families, Supply, Model, ColumnCount };

const char* const kColumnNames[ColumnCount] = {"name", "mode", "refrigerant", "capacity_kw", "evap_c", "cond_c",
                                               "ambient_c", "source_c", "water_out_c", "superheat_k", "return_gas_c",
                                               "subcooling_k", "quantity", "families", "supply", "model"};

// The optional numbers by column.
struct NumberColumn {
    Column column;
    // A pointer to the Duty member lets one loop both read and write every optional number.
    std::optional<double> Duty::*field;
};
const NumberColumn kNumberColumns[] = {
    {Evap, &Duty::evapC},           {Cond, &Duty::condC},           {Ambient, &Duty::ambientC},
    {Source, &Duty::sourceC},       {WaterOut, &Duty::waterOutC},   {Superheat, &Duty::superheatK},
    {ReturnGas, &Duty::returnGasC}, {Subcooling, &Duty::subcoolingK},
};

std::string trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// One record of the file: its fields and the line it starts on.
struct Record {
    std::vector<std::string> fields;
    // Runs parallel to fields and marks the quoted ones, so that a quoted empty field keeps its
    // record from counting as blank.
    std::vector<bool> quoted;
    std::size_t line = 0;
    bool unclosedQuote = false;
};

// Splits the text into records: quoted fields may hold the separator, doubled quotes and line
// breaks. A quote that is never closed ends the last record (marked).
std::vector<Record> records(std::string_view text, char separator) {
    std::vector<Record> out;
    // Lines are counted physically, including breaks inside quotes, so a record's line is the line
    // where it starts.
    std::size_t i = 0, line = 1;
    while (i < text.size()) {
        Record r;
        r.line = line;
        std::string field;
        bool quoted = false, inQuotes = false, done = false;
        while (!done) {
            if (i >= text.size()) {
                r.unclosedQuote = inQuotes;
                done = true;
                break;
            }
            const char ch = text[i];
            if (inQuotes) {
                if (ch == '"') {
                    // Inside quotes, a doubled quote stands for one literal quote.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                    } else {
                        inQuotes = false;
                        ++i;
                    }
                } else {
                    if (ch == '\n') ++line;
                    field += ch;
                    ++i;
                }
                continue;
            }
            // A quote opens quoting only when the field so far is whitespace, and that whitespace
            // is dropped, so ‘  "a,b"’ reads as a,b. A quote later in a field is kept as text.
            if (ch == '"' && trim(field).empty()) {
                field.clear();
                quoted = inQuotes = true;
                ++i;
            } else if (ch == separator) {
                // Quoted fields keep their spaces; unquoted ones are trimmed.
                r.fields.push_back(quoted ? field : trim(field));
                r.quoted.push_back(quoted);
                field.clear();
                quoted = false;
                ++i;
            } else if (ch == '\r' || ch == '\n') {
                // CRLF is taken as a single break; a lone CR or LF also ends the record.
                if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
                ++i;
                ++line;
                done = true;
            } else {
                field += ch;
                ++i;
            }
        }
        // The last field is pushed both at a line end and at the end of the text, so every record
        // has at least one field.
        r.fields.push_back(quoted ? field : trim(field));
        r.quoted.push_back(quoted);
        bool blank = true;
        // A line such as ",," is blank and dropped, while one holding "" is kept.
        for (std::size_t f = 0; f < r.fields.size(); ++f) blank = blank && r.fields[f].empty() && !r.quoted[f];
        if (!blank) out.push_back(std::move(r));
    }
    return out;
}

// Tab-separated when the first line holds a tab and no comma outside quotes.
char separatorOf(std::string_view text) {
    // Only the first line is examined; with no line break, npos makes it the whole text.
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view first = text.substr(0, end);
    bool inQuotes = false, comma = false, tab = false;
    for (char ch : first) {
        // A doubled quote toggles twice and so leaves the state unchanged.
        if (ch == '"') inQuotes = !inQuotes;
        else if (!inQuotes && ch == ',') comma = true;
        else if (!inQuotes && ch == '\t') tab = true;
    }
    // Any comma outside quotes keeps the comma separator even when tabs are present.
    return tab && !comma ? '\t' : ',';
}

std::string rowText(std::size_t line) { return fmt::format("{} {}", Translate("strScheduleRow"), line); }

// Splits on semicolons, trims each item and drops empty ones: "a; ;b" gives a and b.
std::vector<std::string> splitFamilies(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ';')) {
        item = trim(item);
        if (!item.empty()) out.push_back(item);
    }
    return out;
}

std::string quoteField(const std::string& field) {
    // Fields are quoted when they hold a comma, quote, CR, LF or tab, or have leading or trailing
    // whitespace, which the reader would otherwise trim away.
    const bool needs = field.find_first_of(",\"\r\n\t") != std::string::npos ||
                       (!field.empty() && (std::isspace(static_cast<unsigned char>(field.front())) ||
                                           std::isspace(static_cast<unsigned char>(field.back()))));
    if (!needs) return field;
    std::string out = "\"";
    for (char ch : field) {
        if (ch == '"') out += '"';
        out += ch;
    }
    return out + "\"";
}

}  // namespace

const std::vector<std::string>& ScheduleCsvColumns() {
    // Built once from kColumnNames on first call.
    static const std::vector<std::string> columns(std::begin(kColumnNames), std::end(kColumnNames));
    return columns;
}

ScheduleCsvRead ReadScheduleCsv(std::string_view bytes) {
    ScheduleCsvRead result;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    const char separator = separatorOf(bytes);
    const std::vector<Record> rows = records(bytes, separator);
    // No non-blank record, not even a header.
    if (rows.empty()) {
        result.problems.push_back(Translate("strScheduleEmpty"));
        return result;
    }
    // The header: every column it names, in its order.
    std::vector<int> columnOf;
    int known = 0;
    // Each header field gets its column number, or -1, by position. Unknown names are reported but
    // do not stop the read, and empty header cells are ignored silently.
    for (const std::string& field : rows.front().fields) {
        const std::string name = lower(trim(field));
        int column = -1;
        for (int c = 0; c < ColumnCount; ++c)
            if (name == kColumnNames[c]) column = c;
        if (column >= 0 && std::find(columnOf.begin(), columnOf.end(), column) != columnOf.end()) column = -1;  // named twice: the first counts
        if (column >= 0) ++known;
        else if (!name.empty()) result.problems.push_back(fmt::format("{}: '{}'", Translate("strScheduleColumnIgnored"), trim(field)));
        columnOf.push_back(column);
    }
    // Without mode and capacity columns the first record is not taken as a header, and the single
    // problem replaces any ignored-column notes gathered so far.
    if (known == 0 || std::find(columnOf.begin(), columnOf.end(), static_cast<int>(Mode)) == columnOf.end() ||
        std::find(columnOf.begin(), columnOf.end(), static_cast<int>(Capacity)) == columnOf.end()) {
        result.problems = {Translate("strScheduleNoHeader")};
        return result;
    }
    result.headerFound = true;

    for (std::size_t r = 1; r < rows.size(); ++r) {
        const Record& record = rows[r];
        std::string values[ColumnCount];
        bool present[ColumnCount] = {};
        // Fields beyond the header are ignored, and missing trailing fields stay empty. A field
        // counts as present only when its text is not empty.
        for (std::size_t f = 0; f < record.fields.size() && f < columnOf.size(); ++f) {
            if (columnOf[f] < 0) continue;
            values[columnOf[f]] = record.fields[f];
            present[columnOf[f]] = !record.fields[f].empty();
        }
        if (record.unclosedQuote) {
            // The rest of the file is inside the quote: nothing of it can be told apart.
            result.problems.push_back(rowText(record.line) + ": " + Translate("strScheduleUnclosedQuote"));
            ++result.rowsSkipped;
            continue;
        }
        // All of a row's problems are gathered so that one message can list them together.
        std::vector<std::string> why;
        Duty d;
        d.name = values[Name];
        if (!present[Mode]) {
            why.push_back(Translate("strScheduleNoMode"));
        } else if (const auto mode = DutyModeOfWord(trim(values[Mode]))) {
            d.mode = *mode;
        } else {
            why.push_back(fmt::format("{} '{}'", Translate("strScheduleUnknownMode"), values[Mode]));
        }
        d.refrigerant = trim(values[Refrigerant]);
        if (d.refrigerant.empty()) why.push_back(Translate("strScheduleNoRefrigerant"));
        if (!present[Capacity]) {
            why.push_back(Translate("strScheduleNoCapacity"));
        } else if (const auto q = ReadDutyNumber(values[Capacity]); !q || !(*q > 0.0)) {
            why.push_back(fmt::format("capacity_kw '{}': {}", values[Capacity], Translate("strScheduleBadCapacity")));
        } else {
            d.capacityKw = *q;
        }
        for (const NumberColumn& n : kNumberColumns) {
            if (!present[n.column]) continue;
            if (const auto v = ReadDutyNumber(values[n.column]))
                d.*n.field = *v;
            else
                why.push_back(fmt::format("{} '{}': {}", kColumnNames[n.column], values[n.column], Translate("strScheduleBadNumber")));
        }
        if (present[Quantity]) {
            const auto v = ReadDutyNumber(values[Quantity]);
            // The quantity must be a whole number from 1 to 100000; 2.5 or 0 is rejected. When the
            // field is absent, the Duty default stays.
            if (v && *v == std::floor(*v) && *v >= 1 && *v <= 100000)
                d.quantity = static_cast<int>(*v);
            else
                why.push_back(fmt::format("quantity '{}': {}", values[Quantity], Translate("strScheduleBadQuantity")));
        }
        if (present[Supply]) {
            const auto v = ReadDutyNumber(values[Supply]);
            if (v && *v == std::floor(*v) && *v >= 1 && *v <= 32767)
                d.supply = static_cast<int>(*v);
            else
                why.push_back(fmt::format("supply '{}': {}", values[Supply], Translate("strScheduleBadSupply")));
        }
        // Families and model are taken as they stand and never cause a problem.
        d.families = splitFamilies(values[Families]);
        d.model = trim(values[Model]);
        if (!why.empty()) {
            // The problem reads like "row 7 (name): reason; reason".
            std::string line = rowText(record.line);
            if (!d.name.empty()) line += " (" + d.name + ")";
            line += ": ";
            for (std::size_t w = 0; w < why.size(); ++w) line += (w ? "; " : "") + why[w];
            result.problems.push_back(line);
            ++result.rowsSkipped;
            continue;
        }
        result.duties.push_back(std::move(d));
    }
    return result;
}

ScheduleCsvRead ReadScheduleCsvFile(const std::string& path) {
    // Binary mode lets CR bytes reach the parser unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ScheduleCsvRead result;
        result.problems.push_back(Translate("strScheduleCannotRead") + " " + path);
        return result;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadScheduleCsv(bytes);
}

std::string ScheduleCsvText(const std::vector<Duty>& duties) {
    std::string out;
    // The header always lists every column in enum order, whatever order a read file used.
    for (int c = 0; c < ColumnCount; ++c) out += (c ? "," : "") + std::string(kColumnNames[c]);
    out += "\r\n";
    // An absent optional is written as an empty field, which reads back as absent.
    auto number = [](const std::optional<double>& v) { return v ? DutyNumberText(*v) : std::string(); };
    for (const Duty& d : duties) {
        std::string values[ColumnCount];
        values[Name] = d.name;
        values[Mode] = std::string(DutyModeWord(d.mode));
        values[Refrigerant] = d.refrigerant;
        values[Capacity] = DutyNumberText(d.capacityKw);
        for (const NumberColumn& n : kNumberColumns) values[n.column] = number(d.*n.field);
        // Quantity is always written; supply only when positive, so a supply of 0 reads back as
        // absent.
        values[Quantity] = std::to_string(d.quantity);
        for (const std::string& f : d.families) values[Families] += (values[Families].empty() ? "" : ";") + f;
        values[Supply] = d.supply > 0 ? std::to_string(d.supply) : std::string();
        values[Model] = d.model;
        for (int c = 0; c < ColumnCount; ++c) out += (c ? "," : "") + quoteField(values[c]);
        out += "\r\n";
    }
    return out;
}

bool WriteScheduleCsv(const std::string& path, const std::vector<Duty>& duties, std::string* error) {
    return writeFileAtomically(path, ScheduleCsvText(duties), error);
}

}  // namespace tavrel
