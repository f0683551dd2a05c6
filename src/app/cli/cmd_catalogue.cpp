// tavrel-cli catalogue: build the product database from its JSON sources, and show what a
// program folder holds.
#include "command.h"

#include "core/folders.h"

#include "database/catalogue_dump.h"
#include "database/catalogue_source.h"
#include "database/data_store.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace {

using json = nlohmann::ordered_json;
using tavrel::cli::CliError;
namespace db = tavrel::db;

// ---- aligned text ------------------------------------------------------------------------------------

std::string show(const json& v) {
    if (v.is_null()) return "-";
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "yes" : "no";
    if (v.is_array()) {
        std::string out;
        for (const auto& x : v) out += (out.empty() ? "" : " ") + show(x);
        return out.empty() ? "-" : out;
    }
    return v.dump();
}

// Columns padded to their widest cell.
class Table {
public:
    explicit Table(std::vector<std::string> headers) : rows_{std::move(headers)} {}
    void add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }
    void print(std::ostream& out, const std::string& indent = "  ") const {
        std::vector<std::size_t> width;
        for (const auto& r : rows_)
            for (std::size_t i = 0; i < r.size(); ++i) {
                if (width.size() <= i) width.push_back(0);
                width[i] = std::max(width[i], r[i].size());
            }
        for (const auto& r : rows_) {
            std::string line = indent;
            for (std::size_t i = 0; i < r.size(); ++i) {
                line += r[i];
                if (i + 1 < r.size()) line += std::string(width[i] - r[i].size() + 2, ' ');
            }
            out << line << '\n';
        }
    }

private:
    std::vector<std::vector<std::string>> rows_;
};

// A table of the objects of a JSON list: one column per key.
void printList(std::ostream& out, const std::string& title, const json& list,
               const std::vector<std::pair<std::string, std::string>>& columns) {
    out << title << " (" << list.size() << ")\n";
    if (list.empty()) return;
    std::vector<std::string> headers;
    for (const auto& c : columns) headers.push_back(c.second);
    Table t(headers);
    for (const auto& item : list) {
        std::vector<std::string> row;
        for (const auto& c : columns) row.push_back(item.contains(c.first) ? show(item[c.first]) : "-");
        t.add(row);
    }
    t.print(out);
}

void printEnvelope(std::ostream& out, const std::string& what, const json& env) {
    out << "    " << what << " slot " << show(env["slot"]) << ", id " << show(env["id"]) << " (" << show(env["type"])
        << ", class " << show(env["class"]) << ")";
    if (env["variableSpeed"].get<bool>()) out << ", variable speed, nominal " << show(env["nominalSpeed"]);
    if (env["pressure"].get<bool>()) out << ", discharge pressure";
    if (!env["speedsInHz"].get<bool>()) out << ", speeds in rpm";
    out << '\n';
    for (bool lower : {true, false}) {
        std::string line;
        for (const auto& p : env["points"]) {
            if (p["lower"].get<bool>() != lower) continue;
            line += " (" + show(p["e"]) + ", " + show(p["c"]);
            if (p.contains("speed")) line += " @" + show(p["speed"]);
            line += ")";
        }
        if (!line.empty()) out << "      " << (lower ? "lower (e, c):" : "upper (e, c):") << line << '\n';
    }
}

void printPerformanceRecord(std::ostream& out, const json& c) {
    out << "  Performance record " << show(c["number"]) << '\n';
    Table t({"field", "value"});
    for (const char* key :
         {"dataKind", "displacement", "maxPowerInput", "maxDischargeTemp", "typeCode", "optionFlags", "volumeRatio",
          "unitFlags", "powerUnit", "lossPowerFlags", "massFlowUnit", "nominalSpeed", "ratingSuperheatFlag",
          "ratingSuction", "ratingSubcooling", "dataStatus", "envelopeIds", "envelopeTypes", "suctionCorrection",
          "minSuperheat", "suctionCorrection2", "A", "B", "C", "D"})
        t.add({key, show(c[key])});
    t.print(out, "    ");
    for (const auto& env : c["envelopes"]) printEnvelope(out, "envelope", env);
    if (c.contains("powerLine")) printEnvelope(out, "power line", c["powerLine"]);
    if (c.contains("extendedEnvelope")) printEnvelope(out, "extended envelope", c["extendedEnvelope"]);
    if (c.contains("capacityControl")) {
        const auto& cc = c["capacityControl"];
        out << "    capacity control kind " << show(cc["kind"]) << '\n';
        for (const char* k : {"K", "P", "M", "I"}) out << "      " << k << ": " << show(cc[k]) << '\n';
    }
}

void printCatalogue(std::ostream& out, const std::string& folder, const json& d) {
    Table head({"Program folder", folder});
    head.add({"Catalogue", show(d["name"])});
    head.add({"Date", show(d["dateText"]) + " (database " + show(d["databaseNumber"]) + ")"});
    head.add({"State", d["usable"].get<bool>() ? "usable" : (d["error"].get<bool>() ? "unusable (error)" : "unusable (not loaded)")});
    head.print(out, "");
    for (const auto& e : d["errors"]) out << "  error: " << e.get<std::string>() << '\n';
    for (const auto& w : d["warnings"]) out << "  warning: " << w.get<std::string>() << '\n';

    out << "Files (" << d["files"].size() << ")\n";
    Table files({"name", "bytes", "records", "written back"});
    for (const auto& f : d["files"])
        files.add({show(f["name"]), show(f["bytes"]), show(f["records"]),
                   f.contains("error") ? "error: " + show(f["error"]) : (f["exact"].get<bool>() ? "exact" : "DIFFERS")});
    files.print(out);

    out << "Counts\n";
    Table counts({"list", "entries"});
    for (auto it = d["counts"].begin(); it != d["counts"].end(); ++it) counts.add({it.key(), show(it.value())});
    counts.print(out);

    printList(out, "Families", d["families"],
              {{"number", "number"}, {"kind", "kind"}, {"letter", "letter"}, {"rangeCode", "range"}, {"name", "name"}});
    printList(out, "Refrigerants", d["refrigerants"],
              {{"number", "number"}, {"name", "name"}, {"glide", "glide"}, {"isentropicExponent", "exponent"}});
    printList(out, "Supplies", d["supplies"],
              {{"code", "code"}, {"frequency", "Hz"}, {"voltage", "V"}, {"phases", "phases"}, {"name", "name"}});
    printList(out, "Envelope types", d["envelopeTypes"],
              {{"code", "code"}, {"class", "class"}, {"flag", "flag"}, {"limit", "limit"}, {"name", "name"}});
    printList(out, "Headings", d["headings"], {{"number", "number"}, {"prefix", "prefix"}, {"product", "product"}, {"name", "name"}});
    printList(out, "Motor codes", d["motorCodes"],
              {{"number", "number"}, {"code", "code"}, {"supply", "supply"}, {"voltage", "voltage"}, {"current", "current"}});
    printList(out, "Compressors", d["compressors"],
              {{"name", "name"}, {"id", "id"}, {"class", "class"}, {"family", "family"}, {"refrigerant", "refrigerant"},
               {"supply", "supply"}, {"dataKind", "data kind"}, {"capacityControlKind", "control"},
               {"performance", "performance"}, {"ratingPreset", "preset"}, {"motorCodes", "motor codes"}});
    printList(out, "Condensing units", d["condensingUnits"],
              {{"name", "name"}, {"id", "id"}, {"family", "family"}, {"compressor", "compressor"}, {"refrigerant", "refrigerant"},
               {"supply", "supply"}, {"condenserUA", "UA kW/K"}, {"fanPower", "fan W"}, {"erpKind", "ErP"}});
    printList(out, "Network units", d["networkUnits"],
              {{"name", "name"}, {"id", "id"}, {"family", "family"}, {"compressor", "compressor"}, {"refrigerant", "refrigerant"},
               {"supply", "supply"}, {"erpKind", "ErP"}});
    printList(out, "Valves", d["valves"],
              {{"name", "name"}, {"id", "id"}, {"family", "family"}, {"refrigerant", "refrigerant"}, {"range", "range"},
               {"rangeKind", "kind"}, {"nominal", "nominal"}, {"second", "second"}, {"secondName", "second name"}});
    printList(out, "Valve ranges", d["valveRanges"],
              {{"range", "range"}, {"kind", "kind"}, {"liquidStart", "liquid from"}, {"evaporatingStart", "evaporating from"},
               {"rows", "rows"}, {"columns", "columns"}});
    printList(out, "Heat pumps", d["heatPumps"],
              {{"name", "name"}, {"id", "id"}, {"family", "family"}, {"compressor", "compressor"},
               {"refrigerant", "refrigerant"}, {"source", "source"}, {"auxPower", "aux kW"}});
    out << "Performance records (" << d["performanceRecords"].size() << ")\n";
    for (const auto& c : d["performanceRecords"]) printPerformanceRecord(out, c);
}

void printModel(std::ostream& out, const json& m) {
    Table t({"field", "value"});
    for (auto it = m.begin(); it != m.end(); ++it) {
        if (it.value().is_object() || it.key() == "performanceRecords" || it.key() == "motorCodeDetails") continue;
        t.add({it.key(), show(it.value())});
    }
    t.print(out, "");
    if (m.contains("attributes")) {
        std::string line;
        for (auto it = m["attributes"].begin(); it != m["attributes"].end(); ++it)
            line += " " + it.key() + "=" + show(it.value());
        out << "attributes:" << line << '\n';
    }
    for (const char* group : {"evaporatorTD", "condenserTD", "defrost", "rangeTable"}) {
        if (!m.contains(group)) continue;
        out << group << ":\n";
        for (auto it = m[group].begin(); it != m[group].end(); ++it) out << "  " << it.key() << ": " << show(it.value()) << '\n';
    }
    printList(out, "Motor codes", m["motorCodeDetails"],
              {{"number", "number"}, {"code", "code"}, {"supply", "supply"}, {"voltage", "voltage"},
               {"connection", "connection"}, {"starting", "starting"}, {"current", "current"}});
    if (m.contains("technicalData") && m["technicalData"].is_object()) {
        printList(out, "Mechanical data", m["technicalData"]["mechanical"], {{"heading", "heading"}, {"text", "text"}});
        printList(out, "Electrical data", m["technicalData"]["electrical"], {{"heading", "heading"}, {"text", "text"}});
    } else if (m.contains("technicalData")) {
        printList(out, "Technical data", m["technicalData"], {{"heading", "heading"}, {"text1", "text"}, {"text2", "more"}});
    }
    if (m.contains("accessories")) {
        printList(out, "Included accessories", m["accessories"]["included"], {{"heading", "heading"}, {"text", "text"}});
        printList(out, "Optional accessories", m["accessories"]["optional"], {{"heading", "heading"}, {"text", "text"}});
    }
    out << "Performance records (" << m["performanceRecords"].size() << ")\n";
    for (const auto& c : m["performanceRecords"]) printPerformanceRecord(out, c);
}

// ---- the subcommands -------------------------------------------------------------------------------

struct BuildOptions {
    std::string source, output;
};
struct DumpOptions {
    std::string folder, model;
};

void build(const BuildOptions& o) {
    db::CatalogueFiles files;
    try {
        files = db::readCatalogueSources(o.source);
        db::writeCatalogue(files, o.output);
    } catch (const db::SourceError& e) {
        throw CliError(e.what());
    }
    // What was written must load.
    db::TdataStore store;
    store.load(o.output);
    if (!store.usable())
        throw CliError("the written catalogue does not load: " + (store.errors().empty() ? std::string("unknown reason") : store.errors()[0]));
    auto written = files.serialize();
    if (tavrel::cli::globals().json) {
        json j;
        j["programFolder"] = o.output;
        j["date"] = db::isoDateOf(files.date);
        j["databaseNumber"] = store.databaseNumber();
        json list = json::array();
        for (const auto& [name, bytes] : written) list.push_back({{"name", name}, {"bytes", bytes.size()}});
        j["files"] = list;
        std::cout << j.dump(2) << '\n';
    } else {
        std::cout << "Wrote " << written.size() << " files to " << o.output << " (catalogue date " << db::isoDateOf(files.date)
                  << ", " << store.compressors.size() << " compressors, " << store.condensingUnits.size() + store.networkUnits.size()
                  << " condensing units, " << store.valves.size() << " valves)\n";
    }
}

void dump(const DumpOptions& o) {
    std::error_code ec;
    if (!std::filesystem::is_directory(o.folder, ec)) throw CliError(o.folder + ": no such folder");
    db::TdataStore store;
    store.load(o.folder);
    std::string heatPumpError;
    if (store.usable()) {
        if (auto path = tavrel::resolveFileIn(o.folder, db::kHeatPumpFile.fileName)) {
            try {
                const db::HeatPumpFileRead read = store.LoadHeatPumpFile(*path);
                for (const std::string& line : read.damaged)
                    heatPumpError += (heatPumpError.empty() ? "" : "; ") + line + " (left out)";
            } catch (const tavrel::codec::FormatError& e) {
                heatPumpError = e.what();
            }
        }
    }
    if (!o.model.empty()) {
        const db::ModelEntry* model = store.modelByName(o.model);
        if (!model) throw CliError("no model named " + o.model + " in " + o.folder);
        json m = db::dumpModel(store, *model);
        if (tavrel::cli::globals().json)
            std::cout << json{{"model", m}}.dump(2) << '\n';
        else
            printModel(std::cout, m);
    } else {
        json d = db::dumpCatalogue(store, db::checkFolderFiles(o.folder));
        if (!heatPumpError.empty()) d["errors"].push_back(heatPumpError);
        d["programFolder"] = o.folder;
        if (tavrel::cli::globals().json)
            std::cout << d.dump(2) << '\n';
        else
            printCatalogue(std::cout, o.folder, d);
    }
    if (!store.usable())
        throw CliError("the catalogue in " + o.folder + " cannot be used: " +
                       (store.errors().empty() ? std::string("unknown reason") : store.errors()[0]));
    if (!heatPumpError.empty()) throw CliError(heatPumpError);
}

void setupCatalogue(CLI::App& app) {
    auto* catalogue = app.add_subcommand("catalogue", "Build, dump and synthesize the product database");
    catalogue->require_subcommand(1);

    static BuildOptions buildOptions;
    auto* b = catalogue->add_subcommand("build", "Write the binary product database from its JSON sources");
    b->add_option("source", buildOptions.source, "Folder of the JSON sources")->required();
    b->add_option("-o,--output", buildOptions.output, "Program folder to write")->required();
    b->callback([] { build(buildOptions); });

    static DumpOptions dumpOptions;
    auto* d = catalogue->add_subcommand("dump", "Show what a program folder's product database holds");
    d->add_option("folder", dumpOptions.folder, "Program folder")->required();
    d->add_option("--model", dumpOptions.model, "Show one model whole");
    d->callback([] { dump(dumpOptions); });
}

}  // namespace

TAVREL_CLI_COMMAND(500, setupCatalogue);
