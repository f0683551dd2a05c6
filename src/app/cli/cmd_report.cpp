// tavrel-cli report: the reports of the Report tab written by the same composer, headless.
//   tavrel-cli report datasheet --model QR021A-405 --pdf sheet.pdf
//   tavrel-cli report tables --model QR021A-405 --preset en-mt --kinds 1,2,3,7 --tsv tables.xls
//   tavrel-cli report tables --model QR021A-405 --spreadsheet tables.xlsx
//   tavrel-cli report custom --model QR021A-405 --sections 1,1,0,2 --pdf custom.pdf
// The pages can also be written as PNG images (--png PREFIX gives PREFIX-1.png, PREFIX-2.png, ...).
#ifdef TAVREL_CLI_WITH_QT

#include "cmd_rate_products.h"
#include "command.h"

#include "core/folders.h"
#include "core/translation.h"
#include "engine/heat_pump.h"
#include "reports/checked_output.h"
#include "reports/report_canvas.h"
#include "reports/report_composer.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <QGuiApplication>

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace {

using tavrel::TCModel;
using tavrel::TConditions;
using tavrel::cli::CliError;
namespace cli = tavrel::cli;
namespace rp = tavrel::reports;

// Every option of the report subcommand as given. run parses and checks them all, and the shared
// helpers fill conditions and product.
struct ReportOptions {
    cli::ConditionOptions conditions;
    cli::ProductRateOptions product;
    std::string kind, model, kinds, sections, pdf, tsv, spreadsheet, png, units, grid, family, speed, loading, match;
    bool ari = false, projectDetails = false;
};

// Splits on commas and requires each item to be a whole number: "1,2,3" gives {1, 2, 3}, "1,2.5"
// fails, and an empty text gives an empty list.
std::vector<int> numberList(const std::string& text, const std::string& option) {
    std::vector<int> values;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        const double v = cli::parseNumber(item, option);
        if (v != std::floor(v)) throw CliError(option + ": '" + item + "' is not a whole number");
        values.push_back(static_cast<int>(v));
    }
    return values;
}

// Maps the command-line report names to composer kinds; any other name is an error listing the six
// accepted.
rp::ReportKind kindNamed(const std::string& name) {
    if (name == "datasheet") return rp::ReportKind::DataSheet;
    if (name == "tables") return rp::ReportKind::Tables;
    if (name == "model") return rp::ReportKind::IndividualModel;
    if (name == "list") return rp::ReportKind::CompareList;
    if (name == "eup") return rp::ReportKind::ErpSheet;
    if (name == "custom") return rp::ReportKind::Custom;
    throw CliError("unknown report '" + name + "' (datasheet, tables, model, list, eup or custom)");
}

// Builds a data-sheet grid from axis ranges. For example, "evap:-20:0:10,cond:30:50:5" gives evap
// -20, -10, 0 and cond 30, 35, 40, 45, 50. The axis is picked before the name check, so any name
// but evap, "ambient" included, fills the cond list. Both lists must end up non-empty.
tavrel::TableDefinition gridOf(const std::string& text) {
    // evap:start:end:step,cond:start:end:step (°C)
    std::vector<double> evap, cond;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        std::vector<std::string> parts;
        std::stringstream pin(item);
        for (std::string part; std::getline(pin, part, ':');) parts.push_back(part);
        if (parts.size() != 4) throw CliError("--grid: '" + item + "' is not name:start:end:step");
        const double a = cli::parseNumber(parts[1], "--grid"), b = cli::parseNumber(parts[2], "--grid"),
                     step = cli::parseNumber(parts[3], "--grid");
        // A step of zero or less, an end below its start, or a span whose (end − start) / step
        // exceeds kMaxTableValues is refused before any value is generated.
        if (!(step > 0) || b < a || (b - a) / step > tavrel::kMaxTableValues)
            throw CliError("--grid: '" + item + "' gives no values or more than 22");
        std::vector<double>& axis = parts[0] == "evap" ? evap : cond;
        if (parts[0] != "evap" && parts[0] != "cond" && parts[0] != "ambient") throw CliError("--grid: axes are evap and cond");
        // The 1e-9 slack keeps the end value when repeated float additions overshoot it slightly,
        // as with steps of 0.1.
        for (double v = a; v <= b + 1e-9; v += step) axis.push_back(v);
    }
    if (evap.empty() || cond.empty()) throw CliError("--grid: give evap:start:end:step,cond:start:end:step");
    tavrel::TableDefinition d;
    d.name = "Command line";
    d.unitSystem = tavrel::kUnitsSI;
    tavrel::TTableObject t(d, false);
    t.SetValues(evap, cond);
    return t.definition;
}

// Creates a single QGuiApplication for the process on first use; later calls return at once.
// Unless the environment names a platform, offscreen is chosen, so pages render without a display.
// argc and argv are static because Qt requires them to stay valid for the application's lifetime.
void ensureApplication() {
    if (QGuiApplication::instance() != nullptr) return;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "tavrel-cli";
    static char* argv[] = {name, nullptr};
    // The tool answers in one line: the toolkit's notes (no runtime folder, ...) are dropped.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "tavrel-cli: %s\n", qPrintable(text));
    });
    static QGuiApplication application(argc, argv);
}

// Checks the options, loads the catalogue and finds the model, settles conditions and control, and
// calculates the model once. It then fills the report order, rates the comparison rows when
// needed, and composes. Every failure is a CliError, and the toolkit is started only after all
// checks have passed.
void run(const ReportOptions& o) {
    const rp::ReportKind kind = kindNamed(o.kind);
    if (o.model.empty()) throw CliError("--model is required");
    // Exactly one output must be given: none and two or more are both refused.
    const int outputs =
        (o.pdf.empty() ? 0 : 1) + (o.tsv.empty() ? 0 : 1) + (o.spreadsheet.empty() ? 0 : 1) + (o.png.empty() ? 0 : 1);
    if (outputs != 1) throw CliError("give one of --pdf FILE, --tsv FILE, --spreadsheet FILE or --png PREFIX");
    if (!o.tsv.empty() && kind != rp::ReportKind::Tables && kind != rp::ReportKind::CompareList)
        throw CliError("--tsv: only the tables and list reports have a spreadsheet");
    if (!o.spreadsheet.empty() && kind != rp::ReportKind::Tables && kind != rp::ReportKind::CompareList)
        throw CliError("--spreadsheet: only the tables and list reports have a workbook");
    if (!o.png.empty() && kind == rp::ReportKind::Custom) throw CliError("--png: the custom report goes to a PDF file only");

    auto set = cli::loadProducts(o.conditions);
    // Heading names and accessory texts are language keys: the reports print their texts.
    set->catalogue->store.TranslateNames([](std::string_view key) -> std::optional<std::string> {
        if (auto loaded = tavrel::LookupLoaded(key)) return loaded;
        if (auto english = tavrel::BuiltInEnglish(key)) return std::string(*english);
        return std::nullopt;
    });
    TCModel* model = cli::findModel(*set, o.model, o.conditions);
    if (model == nullptr) throw CliError("unknown model '" + o.model + "'");
    const int productMode = cli::productModeFor(*model, o.conditions);
    const std::string product = cli::productKindOf(*model);
    // NotApplicable and SectionNotApplicable return an empty text when the report or section fits
    // the product mode, or else the reason, which becomes the error.
    if (const std::string why = rp::NotApplicable(kind, productMode); !why.empty()) throw CliError(why);
    if (kind == rp::ReportKind::Custom && !o.sections.empty())
        for (int section : numberList(o.sections, "--sections"))
            if (const std::string why = rp::SectionNotApplicable(section, productMode); !why.empty()) throw CliError(why);
    // A preset sets the conditions as given; without one, the sheets are made at -10/40 °C (a
    // unit at -10 °C evaporating and its ambient, a heat pump at its source and water outlet).
    cli::ConditionOptions conditions = o.conditions;
    const bool preset = !conditions.preset.empty();
    // Without a preset, a compressor gets evap -10 and cond 40, a condensing unit evap -10 only,
    // and a heat pump neither. A given discharge pressure also suppresses the default cond.
    if (!preset && conditions.evap.empty() && product != "heatPump") conditions.evap = "-10";
    if (!preset && conditions.cond.empty() && conditions.dischargePressure.empty() && product != "condensingUnit" &&
        product != "heatPump")
        conditions.cond = "40";
    // A model without an entry, refrigerant or bound refrigerant is refused here, before
    // conditions are read from it.
    const tavrel::db::RefrigerantEntry* refrigerant = model->entry() ? model->entry()->refrigerant : nullptr;
    if (refrigerant == nullptr || model->refrigerant() == nullptr || !model->refrigerant()->bound())
        throw CliError("model '" + model->name() + "' has no usable refrigerant");
    TConditions c;
    if (product == "compressor") {
        if (!o.product.ambient.empty() || !o.product.waterOut.empty() || !o.product.source.empty() || !o.product.capacity.empty())
            throw CliError("--ambient, --water-out, --source and --capacity apply to units, heat pumps and valves");
        cli::PresetContext context = cli::presetContextFor(*refrigerant, productMode);
        // The application code is 1 when the entry's rating preset is 1 and 2 otherwise.
        if (model->entry()) context.applicationCode = model->entry()->ratingPreset == 1 ? 1 : 2;
        c = cli::readConditions(conditions, context);
    } else {
        cli::ProductRateOptions given = o.product;
        // A heat pump without --source or --water-out is rated at source -10 °C and water outlet
        // 30 °C.
        if (product == "heatPump" && given.source.empty()) given.source = "-10";
        if (product == "heatPump" && given.waterOut.empty()) given.waterOut = "30";
        c = cli::productConditions(*model, conditions, given, productMode);
    }
    // The control of every rating of the report: a stated speed and loading (each where it
    // applies; full load by default), or matched to a capacity.
    tavrel::RatingControl control = tavrel::RatingControl::Stated(0.0, 0);
    if (!o.match.empty()) {
        // --match is exclusive with --speed and --loading; its capacity is also written into the
        // conditions.
        if (!o.speed.empty() || !o.loading.empty()) throw CliError("--match: give --match or --speed and --loading, not both");
        const double capacity = cli::parseNumber(o.match, "--match");
        if (!(capacity > 0.0)) throw CliError("--match: a capacity must be above 0 kW");
        control = tavrel::RatingControl::Matched(capacity);
        c.capacity = capacity;
    } else {
        if (!o.speed.empty()) {
            control.speedHz = cli::parseNumber(o.speed, "--speed");
            if (!(control.speedHz > 0.0 && control.speedHz <= 1000.0))
                throw CliError("--speed: '" + o.speed + "' is not a speed above 0 and up to 1000 Hz");
            c.speedHz = static_cast<float>(control.speedHz);
        }
        if (!o.loading.empty()) {
            const double loading = cli::parseNumber(o.loading, "--loading");
            if (!(loading >= 10.0 && loading <= 100.0)) throw CliError("--loading: '" + o.loading + "' is not between 10 and 100 %");
            // The loading is rounded to a whole percent, to nearest-even by default: 72.5 gives 72
            // and 73.5 gives 74.
            control.loadingPercent = static_cast<int>(std::nearbyint(loading));
            c.loadingPercent = control.loadingPercent;
        }
    }
    // With empty texts the model gets its own default speed and loading written into c. The next
    // two lines then put back a given value only for models that use it, so an option a model
    // ignores is dropped rather than refused.
    cli::applySpeedAndLoading(*model, "", "", c);
    if (model->IsVariableSpeed() && !o.speed.empty()) c.speedHz = static_cast<float>(control.speedHz);
    if (model->IsModulated() && !o.loading.empty()) c.loadingPercent = control.loadingPercent;
    tavrel::Complete(c, model->refrigerant());
    // Complete fills the rest of the conditions from the refrigerant and flags invalid when it
    // cannot.
    if (c.invalid) throw CliError("the conditions cannot be completed for " + model->refrigerant()->name());
    model->Calculate(c, productMode);

    rp::ReportOrder order;
    order.kind = kind;
    const bool spreadsheet = !o.tsv.empty() || !o.spreadsheet.empty();
    order.output = spreadsheet ? rp::ReportOutput::Spreadsheet : rp::ReportOutput::Pdf;
    // The option, not the file's name, chooses a workbook or text.
    order.spreadsheet = !o.spreadsheet.empty() ? rp::SpreadsheetFormat::Workbook : rp::SpreadsheetFormat::Text;
    // Exactly one output was allowed above; its file comes first from --tsv, then --spreadsheet,
    // then --pdf, and is empty for --png.
    order.file = !o.tsv.empty() ? o.tsv : !o.spreadsheet.empty() ? o.spreadsheet : o.pdf;
    order.enRating = !o.ari;
    order.productMode = productMode;
    order.units = static_cast<tavrel::UnitSystem>(cli::unitSystemNamed(o.units));
    order.conditions = c;
    order.control = control;
    order.model = model;
    order.projectDetails = o.projectDetails;
    // A heat pump's kinds by default: heating capacity, power input, COP and current.
    const std::vector<int> defaultKinds = product == "heatPump" ? std::vector<int>{11, 2, 4, 3} : std::vector<int>{1, 2, 3, 7};
    order.valueKinds = o.kinds.empty() ? defaultKinds : numberList(o.kinds, "--kinds");
    if (!o.sections.empty()) {
        const std::vector<int> pages = numberList(o.sections, "--sections");
        // customPages has a fixed size, which caps the number of sections; the message assumes
        // that size is 20.
        if (pages.size() > order.customPages.size()) throw CliError("--sections: at most 20 sections");
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (pages[i] < 0 || pages[i] > 5) throw CliError("--sections: a section is 0 to 5");
            order.customPages[i] = pages[i];
        }
    } else if (kind == rp::ReportKind::Custom) {
        throw CliError("--sections is required for the custom report");
    }
    // The comparison list: the models of the model's family (compressors) or of its kind.
    std::vector<std::unique_ptr<tavrel::TperfObject>> rows;
    // Rows are built for the list report, and for a custom report with sections, which may contain
    // a list page.
    if (kind == rp::ReportKind::CompareList || (kind == rp::ReportKind::Custom && !o.sections.empty())) {
        std::vector<TCModel*> members;
        // The members depend on the product kind: a compressor's family, condensing units of the
        // same family number, or heat pumps sharing family number, refrigerant and water-or-not
        // source.
        if (cli::productKindOf(*model) == "compressor" && model->family())
            for (tavrel::TComp* m : set->catalogue->models->compressorsOfFamily(model->family()->name)) members.push_back(m);
        if (cli::productKindOf(*model) == "condensingUnit")
            for (const auto& unit : set->products->condensingUnits())
                if (unit->familyNumber() == model->familyNumber()) members.push_back(unit.get());
        if (const auto* pump = dynamic_cast<const tavrel::THeatPump*>(model))
            for (const auto& hp : set->products->heatPumps())
                if (hp->familyNumber() == pump->familyNumber() && hp->refrigerantId() == pump->refrigerantId() &&
                    (hp->sourceKind == 'W') == (pump->sourceKind == 'W'))
                    members.push_back(hp.get());
        // With no other member found, the list holds the report's own model alone.
        if (members.empty()) members.push_back(model);
        // Each row rated at the report's control, on a copy of its model.
        for (TCModel* m : members) {
            const tavrel::RatingResult rating = tavrel::Rate(*m, {c, productMode, control});
            // rows owns the performance objects, and order.candidates keeps raw pointers to them.
            // rows lives to the end of run, past compose, so the pointers stay valid.
            rows.push_back(std::make_unique<tavrel::TperfObject>(*m, rating.results));
            order.candidates.push_back(rows.back().get());
            if (m->IsVariableSpeed()) order.listVariableSpeed = true;
            if (m->IsModulated()) order.listDigital = true;
        }
        model->Calculate(c, productMode);
    }
    ensureApplication();
    // Report resources come from the --data folder when given, else from the program folder.
    const std::string folder = !o.conditions.data.empty() ? o.conditions.data : tavrel::programFolder();
    rp::Treport composer(&set->catalogue->store, folder);
    // The grid replaces the model's own data-sheet grid only when --grid is given.
    if (!o.grid.empty()) composer.setDataSheetGrid(gridOf(o.grid));
    int status = 0;
    int pages = 0;
    // For --png the composer draws into an image device, and each page is saved as PREFIX-N.png,
    // numbered from 1. Other outputs let run write the order's file itself.
    if (!o.png.empty()) {
        auto device = rp::MakeImageDevice(100);
        status = composer.compose(order, *device);
        if (status == 0) {
            for (std::size_t i = 0; i < device->pages().size(); ++i) {
                const std::string path = fmt::format("{}-{}.png", o.png, i + 1);
                std::string error;
                if (!rp::SaveImage(device->pages()[i], path, &error)) throw CliError(error);
            }
            pages = static_cast<int>(device->pages().size());
        }
    } else {
        status = composer.run(order);
    }
    // A nonzero status is an error; the composer's text is used when it has one.
    if (status != 0) throw CliError(composer.error().empty() ? "the report was not written" : composer.error());
    if (cli::globals().json) {
        nlohmann::json doc;
        doc["report"] = o.kind;
        doc["model"] = model->name();
        doc["file"] = o.png.empty() ? order.file : o.png;
        if (!o.png.empty()) doc["pages"] = pages;
        cli::printJson(doc);
    } else {
        // Text mode names the file written, or for images the page count and the name pattern.
        std::cout << "Wrote " << (o.png.empty() ? order.file : fmt::format("{} page images {}-N.png", pages, o.png)) << '\n';
    }
}

void setupReport(CLI::App& app) {
    // Static because CLI11 fills it while parsing, after setup returns and before the callback
    // reads it.
    static ReportOptions options;
    auto* cmd = app.add_subcommand("report", "Data sheets, tables, model sheets, lists, EuP sheets and custom reports");
    cmd->add_option("report", options.kind, "datasheet, tables, model, list, eup or custom")->required();
    cmd->add_option("--model", options.model, "Model name");
    cli::addConditionOptions(*cmd, options.conditions);
    cli::addProductRateOptions(*cmd, options.product);
    cmd->add_option("--kinds", options.kinds, "Value kinds of tables, model sheet and list (default 1,2,3,7)");
    cmd->add_option("--sections", options.sections, "Custom report sections: up to 20 of 0 empty, 1 cover, 2 data sheet, "
                                                     "3 tables, 4 model sheet, 5 list");
    cmd->add_option("--pdf", options.pdf, "PDF file to write");
    cmd->add_option("--tsv", options.tsv, "Tab-separated spreadsheet file to write (tables, list)");
    cmd->add_option("--spreadsheet", options.spreadsheet, "Spreadsheet workbook (.xlsx) to write (tables, list)");
    cmd->add_option("--png", options.png, "Write the pages as PNG images PREFIX-1.png, PREFIX-2.png, ...");
    cmd->add_option("--units", options.units, "si, imperial or kcal (default si)");
    cmd->add_option("--speed", options.speed, "Speed of variable-speed models, Hz (default: each model's nominal speed)");
    cmd->add_option("--loading", options.loading, "Loading of modulated models, % (default 100)");
    cmd->add_option("--match", options.match, "Match each model's speed or loading to this capacity, kW");
    cmd->add_option("--grid", options.grid, "Data-sheet grid instead of the model's own: evap:start:end:step,cond:start:end:step (°C)");
    cmd->add_flag("--ari", options.ari, "Data sheet at the ARI instead of the EN rating");
    cmd->add_flag("--project", options.projectDetails, "Print the project details block");
    cmd->callback([] { run(options); });
}

}  // namespace

TAVREL_CLI_COMMAND(400, setupReport);

#endif
