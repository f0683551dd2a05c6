// tavrel-cli charge: the CO2 equivalent of a system's refrigerant charge and its leak check.
//   tavrel-cli charge --refrigerant R404A --charge 12
//   tavrel-cli charge --model QR021A-405 --charge 12   (the model's refrigerant, with the lower-GWP hint)
#include "command.h"
#include "condition_options.h"

#include "studies/lower_gwp.h"
#include "studies/refrigerant_charge.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <iostream>

namespace {

using tavrel::cli::CliError;

struct Options {
    std::string refrigerant, charge, model;
};

void setupCharge(CLI::App& app) {
    static Options o;
    auto* cmd = app.add_subcommand("charge", "CO2 equivalent (t CO2e, AR4) of a refrigerant charge and its EU leak-check interval");
    cmd->add_option("--refrigerant", o.refrigerant, "Refrigerant (its GWP on the AR4 basis)");
    cmd->add_option("--charge", o.charge, "Refrigerant charge, kg")->required();
    cmd->add_option("--model", o.model, "A catalogue model: its refrigerant, and the lower-GWP refrigerants of its model line");
    cmd->callback([] {
        std::string refused;
        const auto charge = tavrel::ReadCharge(o.charge, &refused);
        if (!charge) throw CliError(refused);
        std::string refrigerant = o.refrigerant;
        std::vector<tavrel::LowerGwpChoice> lower;
        std::unique_ptr<tavrel::cli::LoadedCatalogue> catalogue;
        if (!o.model.empty()) {
            catalogue = tavrel::cli::loadCatalogue(tavrel::cli::ConditionOptions{});
            const tavrel::db::TdataStore& store = catalogue->store;
            // The model of that name, in the refrigerant given when there is one.
            const tavrel::db::ModelEntry* model = nullptr;
            auto sameName = [](const std::string& a, const std::string& b) {
                return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
                       });
            };
            auto consider = [&](const tavrel::db::ModelEntry& e) {
                if (model == nullptr && e.name == o.model && e.refrigerant && (refrigerant.empty() || sameName(refrigerant, e.refrigerant->name)))
                    model = &e;
            };
            for (const auto& e : store.compressors) consider(*e);
            for (const auto& e : store.condensingUnits) consider(*e);
            for (const auto& e : store.networkUnits) consider(*e);
            for (const auto& e : store.heatPumps) consider(*e);
            if (!model)
                throw CliError("--model: no model '" + o.model + "'" + (refrigerant.empty() ? std::string() : " in " + refrigerant));
            refrigerant = model->refrigerant->name;
            lower = tavrel::LowerGwpRefrigerants(store, *model);
        }
        if (refrigerant.empty()) throw CliError("--refrigerant or --model is needed");
        const tavrel::ChargeResult r = tavrel::RefrigerantCharge(refrigerant, *charge);
        if (!r.ok()) throw CliError(r.text);
        const std::string hint = tavrel::LowerGwpHint(lower);
        nlohmann::ordered_json doc;
        if (!o.model.empty()) doc["model"] = o.model;
        doc["refrigerant"] = r.refrigerant;
        doc["charge"] = r.charge;
        doc["gwpAr4"] = r.gwpAr4;
        doc["chargeCo2e"] = r.chargeCo2e;
        doc["leakCheckThreshold"] = r.leakCheck.threshold;
        doc["leakCheckMonths"] = r.leakCheck.months;
        doc["leakCheckMonthsWithDetection"] = r.leakCheck.monthsWithDetection;
        doc["text"] = r.text;
        if (!o.model.empty()) {
            nlohmann::ordered_json choices = nlohmann::ordered_json::array();
            for (const auto& c : lower) choices.push_back({{"refrigerant", c.refrigerant}, {"gwpAr4", c.gwp}});
            doc["lowerGwp"] = choices;
            doc["lowerGwpHint"] = hint;
        }
        if (tavrel::cli::globals().json) {
            tavrel::cli::printOrderedJson(doc);
            return;
        }
        if (!o.model.empty()) std::cout << o.model << "\n";
        std::cout << tavrel::RefrigerantGwpLine(r.refrigerant) << "\n" << r.text << "\n";
        if (!hint.empty()) std::cout << hint << "\n";
    });
}

}  // namespace

TAVREL_CLI_COMMAND(243, setupCharge);
