// tavrel-cli rate: rates one compressor, or every compressor of a family, at one operating point.
//   tavrel-cli rate --model QR021A-405 --evap -10 --cond 45 --return-gas 20
//   tavrel-cli rate --family "Modulated scroll compressors" --preset en-mt --loading 75 --json
// Condition values are °C, K and bar whatever --units says; --units chooses how results are shown.
#include "command.h"
#include "cmd_rate_products.h"
#include "condition_options.h"

#include "core/translation.h"
#include "core/units.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/operating_point.h"
#include "refrigerants/trefrigerant.h"

#include <fmt/format.h>

#include <cmath>
#include <iostream>

namespace {

using json = nlohmann::ordered_json;
using tavrel::TComp;
using tavrel::TConditions;
using tavrel::cli::CliError;
namespace cli = tavrel::cli;
namespace db = tavrel::db;

struct RateOptions {
    cli::ConditionOptions conditions;
    cli::ProductRateOptions products;  // units, heat pumps and valves
    std::string model, family, speed, loading, units;
};

// The value kinds a compressor rating writes, in the order they are shown.
std::vector<int> resultKinds(int productMode) {
    std::vector<int> kinds = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 16, 19};
    if (productMode == 2) kinds.push_back(20);
    for (int k : {21, 22, 24, 26, 14, 25, 27, 28}) kinds.push_back(k);
    return kinds;
}

// One rating and what it was rated with.
struct Rated {
    TComp* model = nullptr;
    const db::CompressorEntry* entry = nullptr;
    TConditions conditions;
    int completeResult = 0;
    tavrel::RatingResult result;
    bool calculated = false;  // false when the conditions could not be completed
};

Rated rateModel(const cli::LoadedCatalogue& catalogue, TComp& model, const RateOptions& o, int productMode, int unitSystem) {
    Rated rated;
    rated.model = &model;
    rated.entry = catalogue.models->entryOf(model);
    const db::RefrigerantEntry* refrigerant = rated.entry ? rated.entry->refrigerant : nullptr;
    if (refrigerant == nullptr || model.refrigerant() == nullptr || !model.refrigerant()->bound())
        throw CliError("model '" + model.name() + "' has no usable refrigerant");

    cli::PresetContext context = cli::presetContextFor(*refrigerant, productMode);
    if (rated.entry) context.applicationCode = rated.entry->ratingPreset == 1 ? 1 : 2;
    TConditions c = cli::readConditions(o.conditions, context);

    // Speed of variable-speed models (default: the data's nominal speed), modulation percent of
    // modulated ones (default 100 %). A family's models take what applies to each.
    const tavrel::RatingControl control =
        cli::controlFromOptions(model, model.IsVariableSpeed() ? o.speed : std::string(),
                                model.IsModulated() ? o.loading : std::string(), c);

    rated.completeResult = tavrel::Complete(c, model.refrigerant());
    rated.conditions = c;
    // A point the refrigerant cannot be rated at (a pressure or temperature at or above its
    // critical point, or no completion at all) is an error of the input, told as the window
    // tells it; a product's own status (outside its envelope) is a result.
    const tavrel::PointProblem problem =
        tavrel::CheckOperatingPoint(c, model.refrigerant(), rated.completeResult, productMode, unitSystem);
    if (problem.invalid()) throw CliError(problem.text);
    if (c.invalid) {
        // The point cannot be completed for this refrigerant: no rating.
        rated.result.status = -5;
        return rated;
    }
    rated.result = tavrel::Rate(model, {c, productMode, control});
    rated.calculated = true;
    return rated;
}

// The message of a rating's status, which tells the causes of -5 apart.
std::string statusTextOf(const Rated& r) { return r.result.StatusMessage(); }

json ratingJson(const Rated& r, int unitSystem, int productMode) {
    const TComp& m = *r.model;
    json doc;
    doc["model"] = m.name();
    doc["refrigerant"] = m.refrigerant() ? m.refrigerant()->name() : "";
    if (m.supply()) doc["supply"] = m.supply()->code;
    doc["status"] = r.result.status;
    doc["statusText"] = statusTextOf(r);
    if (r.completeResult != 0) doc["completeResult"] = r.completeResult;
    doc["control"] = cli::controlJson(m, r.result.control);
    doc["conditions"] = cli::conditionsJson(r.conditions);
    json results = json::object();
    for (int kind : resultKinds(productMode)) {
        const double value = r.calculated ? r.result.GetValue(kind) : 0.0;
        // Shown as every rating of the command line shows a result.
        const nlohmann::json shown = cli::resultJson(kind, value, unitSystem, productMode, r.conditions);
        json entry;
        entry["value"] = value;
        entry["display"] = shown["display"].get<std::string>();
        entry["caption"] = shown["caption"].get<std::string>();
        entry["unit"] = shown["unit"].get<std::string>();
        results[std::to_string(kind)] = entry;
    }
    doc["results"] = results;
    return doc;
}

void printRating(std::ostream& out, const Rated& r, int unitSystem, int productMode) {
    const json doc = ratingJson(r, unitSystem, productMode);
    const TComp& m = *r.model;
    out << "Model        " << m.name() << '\n';
    out << "Refrigerant  " << (m.refrigerant() ? m.refrigerant()->DisplayName(r.conditions.ratingPoint) : "-") << '\n';
    if (m.supply()) out << "Supply       " << m.supply()->code << " (" << m.supply()->name << ")\n";
    const TConditions& c = r.conditions;
    out << fmt::format("Conditions   evaporating {:.2f} °C, condensing {:.2f} °C ({:.3f} / {:.3f} bar), superheat {:.2f} K, "
                       "subcooling {:.2f} K",
                       c.evapTemp, c.condTemp, c.evapPressure, c.condPressure, c.superheat, c.subcooling);
    if (m.IsVariableSpeed()) out << fmt::format(", {:g} Hz", r.result.control.speedHz);
    if (m.IsModulated()) out << fmt::format(", {} %", r.result.control.loadingPercent);
    out << '\n';
    const std::string text = statusTextOf(r);
    out << "Status       " << r.result.status << (text.empty() ? "" : "  " + text);
    if (r.completeResult != 0) out << "  (the conditions could not be completed: code " << r.completeResult << ")";
    out << '\n';

    std::size_t captionWidth = 7, valueWidth = 5;
    for (const auto& [kind, e] : doc["results"].items()) {
        captionWidth = std::max(captionWidth, e["caption"].get<std::string>().size());
        valueWidth = std::max(valueWidth, e["display"].get<std::string>().size());
    }
    out << fmt::format("{:>5}  {:<{}}  {:>{}}  {}\n", "kind", "caption", captionWidth, "value", valueWidth, "unit");
    for (int kind : resultKinds(productMode)) {
        const json& e = doc["results"][std::to_string(kind)];
        out << fmt::format("{:>5}  {:<{}}  {:>{}}  {}\n", kind, e["caption"].get<std::string>(), captionWidth,
                           e["display"].get<std::string>(), valueWidth, e["unit"].get<std::string>());
    }
}

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The models to rate: the named model (for the refrigerant and supply when given), or every
// model of the family in catalogue order.
std::vector<TComp*> modelsToRate(const cli::LoadedCatalogue& catalogue, const RateOptions& o, int supply) {
    const cli::ConditionOptions& c = o.conditions;
    if (!c.refrigerant.empty()) cli::refrigerantNamed(catalogue, c.refrigerant);
    if (supply != 0 && catalogue.store.supplyByCode(supply) == nullptr)
        throw CliError("unknown supply " + std::to_string(supply));
    if (!o.model.empty() && !o.family.empty()) throw CliError("give --model or --family, not both");
    if (o.model.empty() && o.family.empty()) throw CliError("--model or --family is required");

    if (!o.model.empty()) {
        if (TComp* m = catalogue.models->compressorByName(o.model, c.refrigerant, supply)) return {m};
        // Say why: no such model, or none for that refrigerant or supply.
        std::string offered;
        for (const auto& m : catalogue.models->compressors())
            if (sameText(m->name(), o.model)) {
                const db::CompressorEntry* e = catalogue.models->entryOf(*m);
                offered += (offered.empty() ? "" : ", ") + (e && e->refrigerant ? e->refrigerant->name : std::string("?")) +
                           " supply " + (m->supply() ? std::to_string(m->supply()->code) : std::string("?"));
            }
        if (offered.empty()) throw CliError("unknown model '" + o.model + "'");
        throw CliError("model '" + o.model + "' has no data for the refrigerant and supply asked (it has: " + offered + ")");
    }

    bool known = false;
    for (const auto& f : catalogue.store.families)
        if (sameText(f->name, o.family) && (f->kind == 'C' || f->kind == 'H')) known = true;
    if (!known) {
        std::string names;
        for (const auto& f : catalogue.store.families)
            if (f->kind == 'C' || f->kind == 'H') names += (names.empty() ? "" : ", ") + f->name;
        throw CliError("unknown compressor family '" + o.family + "' (families: " + names + ")");
    }
    std::vector<TComp*> models;
    for (TComp* m : catalogue.models->compressorsOfFamily(o.family)) {
        const db::CompressorEntry* e = catalogue.models->entryOf(*m);
        if (!c.refrigerant.empty() && !(e && e->refrigerant && sameText(e->refrigerant->name, c.refrigerant))) continue;
        if (supply != 0 && !(m->supply() && m->supply()->code == supply)) continue;
        models.push_back(m);
    }
    if (models.empty()) throw CliError("family '" + o.family + "' has no compressor for the refrigerant and supply asked");
    return models;
}

void run(const RateOptions& o) {
    const int productMode = cli::productModeOf(o.conditions);
    const int supply = cli::supplyCodeOf(o.conditions);
    const int unitSystem = cli::unitSystemNamed(o.units);
    auto catalogue = cli::loadCatalogue(o.conditions);
    if (!o.model.empty() && o.family.empty() &&
        cli::rateProduct(*catalogue, o.model, o.conditions, o.products, o.speed, o.loading, o.units))
        return;
    const std::vector<TComp*> models = modelsToRate(*catalogue, o, supply);

    std::vector<Rated> ratings;
    for (TComp* m : models) ratings.push_back(rateModel(*catalogue, *m, o, productMode, unitSystem));

    if (cli::globals().json) {
        if (o.family.empty()) {
            cli::printOrderedJson(ratingJson(ratings.front(), unitSystem, productMode));
        } else {
            json doc;
            doc["family"] = o.family;
            doc["models"] = json::array();
            for (const Rated& r : ratings) doc["models"].push_back(ratingJson(r, unitSystem, productMode));
            cli::printOrderedJson(doc);
        }
        return;
    }
    for (std::size_t i = 0; i < ratings.size(); ++i) {
        if (i > 0) std::cout << '\n';
        printRating(std::cout, ratings[i], unitSystem, productMode);
    }
}

void setupRate(CLI::App& app) {
    static RateOptions options;
    auto* cmd = app.add_subcommand("rate", "Rate a compressor, condensing unit, heat pump or valve (or every compressor of a family) at one operating point");
    cmd->add_option("--model", options.model, "Model name");
    cmd->add_option("--family", options.family, "Rate every model of this family, in catalogue order");
    cli::addConditionOptions(*cmd, options.conditions);
    cli::addProductRateOptions(*cmd, options.products);
    cmd->add_option("--speed", options.speed, "Speed of variable-speed models, Hz (default: the data's nominal speed)");
    cmd->add_option("--loading", options.loading, "Modulation of modulated models, % (default 100)");
    cmd->add_option("--units", options.units, "Units of the results shown: si, imperial or kcal (default si)");
    cmd->footer("Condition values are °C, K and bar absolute whatever --units says.");
    cmd->callback([] { run(options); });
}

}  // namespace

TAVREL_CLI_COMMAND(200, setupRate);
