// tavrel-cli polynomials: a compressor's ten-coefficient polynomials fitted to its standard table
// at the rating conditions of EN 12900 or AHRI 540, printed or written as the tab-separated file.
//   tavrel-cli polynomials --model QR021A --standard en --units imperial --out QR021A.XLS
#include "cmd_rate_products.h"
#include "command.h"

#include "core/ini_file.h"
#include "core/translation.h"
#include "core/units.h"
#include "core/version.h"
#include "database/catalogue_source.h"
#include "database/data_store.h"
#include "engine/comp.h"
#include "userproducts/polynomial_export.h"

#include <fmt/format.h>

#include <iostream>

namespace {

using nlohmann::ordered_json;
using tavrel::cli::CliError;
namespace cli = tavrel::cli;

// Options filled by the CLI11 options registered in setupPolynomials. The standard defaults to
// "en" and the units to "si". An empty out or spreadsheet means that file is not written.
struct PolynomialOptions {
    std::string model, standard = "en", units = "si", out, spreadsheet;
    bool strict = false;
    cli::ConditionOptions conditions;
};

// The error figures and terms of one fitted polynomial, nested under fitErrors in the JSON report.
ordered_json fitJson(const tavrel::PolynomialFit& f) {
    return {{"rms", f.error.rms}, {"rmsPercent", f.error.rmsPercent}, {"maxPercent", f.error.maxPercent}, {"terms", f.terms}};
}

void run(const PolynomialOptions& o) {
    // Only the exact upper-case spelling is folded: "EN" becomes "en", but "En" passes through
    // unchanged and is rejected on the next line.
    const std::string standard = o.standard == "EN" ? "en" : o.standard == "AHRI" ? "ahri" : o.standard;
    if (standard != "en" && standard != "ahri") throw CliError("--standard: '" + o.standard + "' is not en or ahri");
    // As with the standard, only "SI" is folded; "IMPERIAL" or "Si" is refused.
    const std::string unitName = o.units == "SI" ? "si" : o.units;
    if (unitName != "si" && unitName != "imperial") throw CliError("--units: '" + o.units + "' is not si or imperial");
    auto set = cli::loadProducts(o.conditions);
    // findModel tries the catalogue's compressors before the products. A condensing unit, heat
    // pump or valve found by that name fails the cast below and is reported as no compressor.
    tavrel::TCModel* model = cli::findModel(*set, o.model, o.conditions);
    auto* comp = dynamic_cast<tavrel::TComp*>(model);
    if (comp == nullptr) throw CliError("no compressor '" + o.model + "'");

    tavrel::PolynomialExportInput in;
    in.compressor = comp;
    // For a compressor, productModeFor falls back to the product mode given by the condition
    // options.
    in.productMode = cli::productModeFor(*model, o.conditions);
    in.unitSystem = unitName == "imperial" ? tavrel::kUnitsImperial : tavrel::kUnitsSI;
    in.en = standard == "en";
    const tavrel::db::TdataStore& store = set->catalogue->store;
    // Program version, database number and the store's date in ISO form, joined as "version /
    // number (date)".
    in.versionText = fmt::format("{} / {} ({})", tavrel::ProgramVersion(), store.databaseNumber(), tavrel::db::isoDateOf(store.date()));
    // The conditions as the program starts with them (the standard replaces the suction and
    // liquid states; a transcritical compressor is exported at these as they are).
    cli::ConditionOptions start = o.conditions;
    // Start values: -10 evaporating unless given, and 40 condensing only when neither a condensing
    // temperature nor a discharge pressure is given and the compressor is not transcritical.
    if (start.evap.empty()) start.evap = "-10";
    if (start.cond.empty() && start.dischargePressure.empty() && !comp->IsTranscritical()) start.cond = "40";
    const tavrel::db::RefrigerantEntry* refrigerant = model->entry() ? model->entry()->refrigerant : nullptr;
    if (refrigerant == nullptr) throw CliError("model '" + model->name() + "' has no refrigerant");
    // The refrigerant's preset context is needed to read the start conditions, so a model without
    // a refrigerant entry is refused before reading them.
    in.conditions = cli::readConditions(start, cli::presetContextFor(*refrigerant, in.productMode));

    const tavrel::PolynomialExportResult r = tavrel::CalculatePolynomialExport(in);
    // A failed export with no message still gets a generic reason.
    if (!r.ok()) throw CliError(model->name() + ": " + (r.message.empty() ? std::string("the export is not available") : r.message));
    // A fit that misses the ratings by more than the tolerance: a warning, or with --strict a
    // refusal (and no file).
    if (o.strict && !r.warnings.empty()) throw CliError(model->name() + ": " + r.warnings.front() + " (--strict)");
    const std::string text = tavrel::PolynomialExportText(in, r);
    if (!o.out.empty()) {
        std::string error;
        // An empty error text still fails the command, with just the file name in the message.
        if (!tavrel::writeFileAtomically(o.out, text, &error))
            throw CliError("Error in writing file " + o.out + (error.empty() ? "" : ": " + error));
    }
    if (!o.spreadsheet.empty()) {
        std::string error;
        // The workbook is written after the text file, so a failing workbook leaves an already
        // written --out file in place.
        if (!tavrel::WriteWorkbook(tavrel::PolynomialExportWorkbook(in, r), o.spreadsheet, &error))
            throw CliError("Error in writing file " + o.spreadsheet + ": " + error);
    }
    // Warnings go to stderr in every output mode, keeping stdout to the JSON or text alone.
    for (const std::string& warning : r.warnings) std::cerr << "warning: " << model->name() << ": " << warning << '\n';
    if (cli::globals().json) {
        ordered_json doc;
        doc["model"] = model->name();
        doc["standard"] = standard;
        doc["units"] = unitName;
        doc["points"] = r.points.size();
        doc["capacity"] = r.capacity.coefficients;
        doc["power"] = r.power.coefficients;
        doc["current"] = r.current.coefficients;
        doc["massFlow"] = r.massFlow.coefficients;
        doc["fitErrors"] = {{"capacity", fitJson(r.capacity)},
                            {"power", fitJson(r.power)},
                            {"current", fitJson(r.current)},
                            {"massFlow", fitJson(r.massFlow)}};
        doc["warnings"] = r.warnings;
        if (!o.out.empty()) doc["file"] = o.out;
        cli::printOrderedJson(doc);
    } else if (!o.out.empty()) {
        std::cout << tavrel::Translate("strCoeffOutput") << " " << o.out << '\n';
    } else {
        std::cout << text;
    }
}

void setupPolynomials(CLI::App& app) {
    // Static because the callback runs after parsing, long after this function returns. The lambda
    // captures nothing and reads this object.
    static PolynomialOptions o;
    auto* cmd = app.add_subcommand("polynomials", "Ten-coefficient polynomials of a compressor fitted to its standard table");
    cmd->add_option("--model", o.model, "A compressor of the catalogue")->required();
    cmd->add_option("--standard", o.standard, "Rating standard: en (EN 12900, default) or ahri (AHRI 540)");
    cmd->add_option("--units", o.units, "si (°C, kW, g/s; default) or imperial (°F, Btu/h, W, lb/h)");
    cmd->add_option("--out", o.out, "Write the tab-separated file here (written whole or not at all)");
    cmd->add_option("--spreadsheet", o.spreadsheet, "Write the coefficients as a spreadsheet workbook (.xlsx) here");
    cmd->add_flag("--strict", o.strict,
                  "Refuse the export (non-zero exit, no file) when a fit misses the program's own ratings by more than 1 %");
    cli::addConditionOptions(*cmd, o.conditions);
    cmd->callback([] { run(o); });
}

}  // namespace

TAVREL_CLI_COMMAND(260, setupPolynomials);
