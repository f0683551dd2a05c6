// tavrel-cli heat-pumps: the user's heat-pump file headless, for scripts and tests. Every change
// is written atomically; heat pumps keep their ids, new ones take a new id.
//   tavrel-cli heat-pumps list --file hpump7.ZPT [--json]
//   tavrel-cli heat-pumps show --file hpump7.ZPT --id 3 [--json]
//   tavrel-cli heat-pumps add --file hpump7.ZPT --name "Brine 8" --compressor NAME --source ground
//              --td-a 8 --td-b 7 --cond-60 5 --cond-35 3 [--copy-of ID] ...
//   tavrel-cli heat-pumps delete --file hpump7.ZPT --id 3
// Damaged records are left out and named on standard error; add and delete refuse to write a
// file that held records they could not read unless --drop-unread is given.
#include "command.h"

#include "core/folders.h"
#include "database/data_files.h"
#include "database/data_store.h"
#include "userproducts/heat_pump_file.h"
#include "userproducts/heat_pump_form.h"
#include "userproducts/heat_pump_list.h"

#include <fmt/format.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <optional>

namespace {

using nlohmann::ordered_json;
using tavrel::cli::CliError;
namespace cli = tavrel::cli;
namespace db = tavrel::db;
namespace up = tavrel::userproducts;

struct HeatPumpOptions {
    std::string data;  // program folder (default: TAVREL_DATA)
    std::string file;
    std::optional<long> id;
    std::string name;
    // add
    std::string compressor, source = "ground";
    bool sourceGiven = false;
    std::optional<long> family, copyOf;
    std::map<std::string, std::string> fields;  // option name → text as typed
    bool dropUnread = false;                    // write even when records could not be read
};

// The catalogue the heat pumps are built on (compressors and heat-pump families).
db::TdataStore loadCatalogue(const HeatPumpOptions& o) {
    const std::string folder = o.data.empty() ? tavrel::programFolder() : o.data;
    db::TdataStore store;
    store.load(folder);
    if (!store.usable())
        throw CliError(folder + ": the product catalogue cannot be used" +
                       (store.errors().empty() ? std::string() : " (" + store.errors().front() + ")"));
    return store;
}

// Reads the file; damaged records are left out one by one and, when `warn`, named on standard
// error (a command that writes names them in its refusal instead).
up::HeatPumpFileState readFile(db::TdataStore& store, const std::string& path, bool mayBeMissing, bool warn = true) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (mayBeMissing) return {};
        throw CliError(path + ": no such file");
    }
    up::HeatPumpOpenResult opened = up::OpenHeatPumpFile(store, path, mayBeMissing);
    if (!opened.opened) throw CliError(opened.error);
    if (warn)
        for (const std::string& line : opened.state.damaged) std::cerr << "warning: " << path << ": " << line << " (left out)\n";
    return opened.state;
}

// Writes the list. Heat pumps of the file that could not be read are not dropped unless the
// user says so; the file as it was is then kept beside it as "<file>.damaged".
void writeFile(db::TdataStore& store, const up::HeatPumpFileState& state, const HeatPumpOptions& o) {
    if (state.unread > 0 && !o.dropUnread)
        throw CliError(fmt::format("{}: {} heat pump(s) of the file could not be read and would not be written again ({}); "
                                   "--drop-unread writes the others and keeps the file as it was as {}.damaged",
                                   o.file, state.unread,
                                   state.damaged.empty() ? std::string("no compressor in the catalogue") : state.damaged.front(),
                                   o.file));
    try {
        up::SaveHeatPumpFile(store, state, o.file);
    } catch (const std::exception& e) {
        throw CliError(std::string(e.what()));
    }
}

const db::HeatPumpEntry& chosen(const db::TdataStore& store, const HeatPumpOptions& o) {
    if (!o.id && o.name.empty()) throw CliError("name the heat pump with --id or --name");
    for (const auto& h : store.heatPumps)
        if ((o.id && h->catalogueId == static_cast<std::uint32_t>(*o.id)) || (!o.id && h->name == o.name)) return *h;
    throw CliError(o.id ? fmt::format("no heat pump with id {} in {}", *o.id, o.file) : "no heat pump named '" + o.name + "' in " + o.file);
}

std::string sourceName(const db::HeatPumpEntry& h) { return up::IsGroundSource(h) ? "ground" : "air"; }

ordered_json summary(const db::HeatPumpEntry& h) {
    return {{"id", h.catalogueId},
            {"name", h.name},
            {"source", sourceName(h)},
            {"compressor", h.compressorName},
            {"refrigerant", h.refrigerant ? h.refrigerant->name : std::string()},
            {"family", h.familyNumber}};
}

ordered_json details(const db::HeatPumpEntry& h) {
    const db::HeatPumpRecord& r = h.record;
    const bool ground = up::IsGroundSource(h);
    ordered_json j = summary(h);
    j["auxiliaryPower"] = r.auxPower;
    j["superheat"] = r.superheat;
    j["subcooling"] = r.subcooling;
    j["evaporator"] = {{"e1", r.e1}, {"e2", r.e2}, {"min", r.eMin}, {"max", r.eMax},
                       {"tdA", r.e1 * up::EvaporatorPointA(ground) + r.e2}, {"tdB", r.e1 * up::EvaporatorPointB(ground) + r.e2},
                       {"sourceA", up::EvaporatorPointA(ground)}, {"sourceB", up::EvaporatorPointB(ground)}};
    j["condenser"] = {{"c1", r.c1}, {"c2", r.c2}, {"min", r.cMin}, {"max", r.cMax},
                      {"td60", r.c1 * up::kCondenserPointC + r.c2}, {"td35", r.c1 * up::kCondenserPointD + r.c2}};
    j["defrost"] = {{"capacityReduction", r.defrostCapacity}, {"powerReduction", r.defrostPower},
                    {"evaporatingLimit", r.defrostEvaporating}, {"sourceLimit", r.defrostSource}};
    j["cycling"] = r.cycling;
    return j;
}

void list(const HeatPumpOptions& o) {
    db::TdataStore store = loadCatalogue(o);
    readFile(store, o.file, false);
    if (cli::globals().json) {
        ordered_json doc = ordered_json::array();
        for (const auto& h : store.heatPumps) doc.push_back(summary(*h));
        std::cout << doc.dump(2) << '\n';
        return;
    }
    for (const auto& h : store.heatPumps)
        std::cout << fmt::format("{:>5}  {:<25}  {:<6}  {:<25}  {}\n", h->catalogueId, h->name, sourceName(*h), h->compressorName,
                                 h->refrigerant ? h->refrigerant->name : std::string());
}

void show(const HeatPumpOptions& o) {
    db::TdataStore store = loadCatalogue(o);
    readFile(store, o.file, false);
    const ordered_json j = details(chosen(store, o));
    if (cli::globals().json) {
        std::cout << j.dump(2) << '\n';
        return;
    }
    for (const auto& [key, value] : j.items()) {
        if (value.is_object()) {
            for (const auto& [k, v] : value.items()) std::cout << fmt::format("{}.{}: {}\n", key, k, v.dump());
        } else {
            std::cout << fmt::format("{}: {}\n", key, value.is_string() ? value.get<std::string>() : value.dump());
        }
    }
}

// The editor's fields by option name.
using FormField = std::string up::HeatPumpForm::*;

FormField fieldOf(const std::string& option) {
    static const std::map<std::string, FormField> fields = {
        {"aux-power", &up::HeatPumpForm::auxiliaryPower},
        {"superheat", &up::HeatPumpForm::superheat},
        {"subcooling", &up::HeatPumpForm::subcooling},
        {"td-a", &up::HeatPumpForm::evapA},
        {"td-b", &up::HeatPumpForm::evapB},
        {"td-max", &up::HeatPumpForm::evapMax},
        {"td-min", &up::HeatPumpForm::evapMin},
        {"cond-60", &up::HeatPumpForm::condC},
        {"cond-35", &up::HeatPumpForm::condD},
        {"cond-max", &up::HeatPumpForm::condMax},
        {"cond-min", &up::HeatPumpForm::condMin},
        {"defrost-capacity", &up::HeatPumpForm::capacityReduction},
        {"defrost-power", &up::HeatPumpForm::powerReduction},
        {"defrost-below", &up::HeatPumpForm::evaporatingLimit},
        {"defrost-above", &up::HeatPumpForm::sourceLimit},
        {"cycling", &up::HeatPumpForm::cycling},
    };
    return fields.at(option);
}

const char* const kFieldOptions[] = {"aux-power",  "superheat", "subcooling", "td-a",          "td-b",
                                     "td-max",     "td-min",    "cond-60",    "cond-35",       "cond-max",
                                     "cond-min",   "defrost-capacity",        "defrost-power", "defrost-below",
                                     "defrost-above", "cycling"};

void add(const HeatPumpOptions& o) {
    db::TdataStore store = loadCatalogue(o);
    const up::HeatPumpFileState state = readFile(store, o.file, true, false);
    if (o.source != "ground" && o.source != "air") throw CliError("--source must be ground or air, not '" + o.source + "'");
    const bool ground = o.source == "ground";
    std::unique_ptr<db::HeatPumpEntry> h;
    if (o.copyOf) {
        HeatPumpOptions which = o;
        which.id = o.copyOf;
        h = up::CopyOfHeatPump(chosen(store, which));
    } else {
        if (o.compressor.empty()) throw CliError("name the compressor with --compressor (or copy a heat pump with --copy-of)");
        h = up::NewHeatPump(ground, nullptr);
    }
    const up::HeatPumpForm opened = up::FormOf(*h);
    up::HeatPumpForm edited = opened;
    if (!o.name.empty()) edited.name = o.name;
    if (!o.copyOf || o.sourceGiven) edited.ground = ground;
    if (!o.compressor.empty()) {
        const db::CompressorEntry* found = nullptr;
        for (const auto& c : store.compressors)
            if (c->name == o.compressor && c->family) {
                found = c.get();
                break;
            }
        if (!found) throw CliError("no compressor named '" + o.compressor + "' in the catalogue");
        edited.compressor = found;
    }
    if (o.family) {
        const db::TFamily* f = store.familyByNumber(static_cast<int>(*o.family), 'P');
        if (!f || f->kind != 'P') throw CliError(fmt::format("{} is not a heat-pump family", *o.family));
        edited.familyNumber = static_cast<int>(*o.family);
    } else if (!o.copyOf) {
        // The first heat-pump family of the source's range.
        for (const auto& f : store.families)
            if (f->kind == 'P' && (edited.ground ? f->range() < 10 : f->range() > 10)) {
                edited.familyNumber = f->number;
                break;
            }
    }
    for (const auto& [option, text] : o.fields) edited.*fieldOf(option) = text;
    if (edited.name.empty()) throw CliError("the heat pump needs a name (--name)");
    if (auto error = up::ApplyForm(store, opened, edited, *h)) throw CliError(*error);
    if (!h->compressor) throw CliError("the heat pump has no compressor");
    db::HeatPumpEntry& added = up::AddHeatPump(store, std::move(h));
    writeFile(store, state, o);
    if (cli::globals().json)
        std::cout << details(added).dump(2) << '\n';
    else
        std::cout << fmt::format("Added heat pump {} '{}' to {}\n", added.catalogueId, added.name, o.file);
}

void remove(const HeatPumpOptions& o) {
    db::TdataStore store = loadCatalogue(o);
    const up::HeatPumpFileState state = readFile(store, o.file, false, false);
    const db::HeatPumpEntry& h = chosen(store, o);
    const std::uint32_t id = h.catalogueId;
    const std::string name = h.name;
    up::DeleteHeatPump(store, &h);
    writeFile(store, state, o);
    if (cli::globals().json)
        std::cout << ordered_json{{"deleted", id}, {"name", name}, {"remaining", store.heatPumps.size()}}.dump(2) << '\n';
    else
        std::cout << fmt::format("Deleted heat pump {} '{}' from {}\n", id, name, o.file);
}

void setupHeatPumps(CLI::App& app) {
    static HeatPumpOptions options;
    auto* cmd = app.add_subcommand("heat-pumps", "List, show, add and delete the heat pumps of a user heat-pump file");
    cmd->require_subcommand(1);
    auto common = [](CLI::App* s) {
        s->add_option("--file", options.file, "The heat-pump file")->required();
        s->add_option("--data", options.data, "Program folder with the catalogue (default: TAVREL_DATA)");
    };
    auto which = [](CLI::App* s) {
        s->add_option("--id", options.id, "The heat pump's id");
        s->add_option("--name", options.name, "The heat pump's name (when no --id is given)");
    };
    auto* l = cmd->add_subcommand("list", "One line per heat pump: id, name, source, compressor, refrigerant");
    common(l);
    l->callback([] { list(options); });
    auto* s = cmd->add_subcommand("show", "Every value of one heat pump");
    common(s);
    which(s);
    s->callback([] { show(options); });
    auto* d = cmd->add_subcommand("delete", "Delete one heat pump; the others keep their ids");
    common(d);
    which(d);
    d->add_flag("--drop-unread", options.dropUnread,
                "Write even when heat pumps of the file could not be read (the file as it was is kept as <file>.damaged)");
    d->callback([] { remove(options); });
    auto* a = cmd->add_subcommand("add", "Add a heat pump (new or a copy); the fields by name as the editor takes them");
    common(a);
    a->add_option("--name", options.name, "Name (the file keeps 25 characters)");
    a->add_option("--compressor", options.compressor, "The catalogue compressor it is built on");
    auto* source = a->add_option("--source", options.source, "ground (brine or water) or air (default ground)");
    a->add_option("--family", options.family, "Heat-pump family number (default: the first of the source's range)");
    a->add_option("--copy-of", options.copyOf, "Id of a heat pump to copy");
    a->add_flag("--drop-unread", options.dropUnread,
                "Write even when heat pumps of the file could not be read (the file as it was is kept as <file>.damaged)");
    for (const char* field : kFieldOptions)
        a->add_option_function<std::string>(std::string("--") + field, [field](const std::string& v) { options.fields[field] = v; },
                                             "Editor field (td-a/td-b: evaporator TD at 0/-5 degC ground, +7/-7 degC air; "
                                             "cond-60/cond-35: condenser TD at water 60/35 degC)");
    a->callback([source] {
        options.sourceGiven = source->count() > 0;
        add(options);
    });
}

}  // namespace

TAVREL_CLI_COMMAND(600, setupHeatPumps);
