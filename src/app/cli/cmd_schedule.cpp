// tavrel-cli schedule: every duty of a schedule file selected at once, each with the product the
// single selection picks for its inputs, its rating, margin and status.
//   tavrel-cli schedule --input duties.csv
//   tavrel-cli schedule --input duties.csv --json
//   tavrel-cli schedule --input duties.tsv --export duties.csv
#include "command.h"
#include "cmd_rate_products.h"
#include "condition_options.h"

#include "core/translation.h"
#include "studies/duty_schedule.h"
#include "studies/duty_schedule_csv.h"

#include <fmt/format.h>

#include <algorithm>
#include <iostream>

namespace {

using json = nlohmann::ordered_json;
using tavrel::cli::CliError;
namespace cli = tavrel::cli;

struct ScheduleOptions {
    std::string input, exportPath, units, data;
    bool noComponents = false;
};

// Display width of UTF-8 text (code points).
std::size_t widthOf(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string padded(const std::string& s, std::size_t width, bool right) {
    const std::size_t w = widthOf(s);
    const std::string fill(width > w ? width - w : 0, ' ');
    return right ? fill + s : s + fill;
}

void run(const ScheduleOptions& o) {
    // The order of work is: check the options, read the schedule, report the rows that could not
    // be read, export if asked, load the catalogue, select every duty, then print JSON or aligned
    // text.
    if (o.input.empty()) throw CliError("--input is required");
    // The unit system is resolved from --units before the schedule file is opened.
    const int unitSystem = cli::unitSystemNamed(o.units);
    tavrel::ScheduleCsvRead read = tavrel::ReadScheduleCsvFile(o.input);
    // Only a missing header row stops the command; its message is the first problem read, or "no
    // schedule" when the reader gave none.
    if (!read.headerFound) throw CliError(o.input + ": " + (read.problems.empty() ? std::string("no schedule") : read.problems.front()));
    // Rows that could not be read are named; the others are selected.
    for (const std::string& problem : read.problems) std::cerr << o.input << ": " << problem << '\n';
    // The export holds the duties as read, before any selection, and it is written before the
    // catalogue is loaded, so the file exists even if a later step throws.
    if (!o.exportPath.empty()) {
        std::string error;
        if (!tavrel::WriteScheduleCsv(o.exportPath, read.duties, &error)) throw CliError(error);
    }

    // Only the data folder of the condition options is set here; the rest keep their defaults.
    cli::ConditionOptions conditions;
    conditions.data = o.data;
    auto set = cli::loadProducts(conditions);
    tavrel::ScheduleInput input;
    input.duties = read.duties;
    // The catalogue parts are borrowed from set, which is a local of run and so lives until run
    // returns, past SelectSchedule and all the printing that reads the picks' models.
    input.catalogue = {&set->catalogue->store, set->catalogue->models.get(), set->products.get()};
    input.unitSystem = unitSystem;
    input.components = !o.noComponents;
    // Both outputs below index read.duties with the index of result.duties, so they rely on the
    // picks being one per duty and in the same order.
    const tavrel::ScheduleResult result = tavrel::SelectSchedule(input);

    const auto& positions = tavrel::CircuitPositions();
    if (cli::globals().json) {
        json doc;
        doc["input"] = o.input;
        json problems = json::array();
        for (const std::string& p : read.problems) problems.push_back(p);
        doc["problems"] = problems;
        json duties = json::array();
        for (std::size_t i = 0; i < result.duties.size(); ++i) {
            const tavrel::Duty& d = read.duties[i];
            const tavrel::DutyPick& p = result.duties[i];
            json e;
            e["name"] = d.name;
            e["mode"] = std::string(tavrel::DutyModeWord(d.mode));
            e["productMode"] = p.productMode;
            e["refrigerant"] = d.refrigerant;
            e["quantity"] = d.quantity;
            e["required"] = p.required;
            e["model"] = p.model ? json(p.model->name()) : json(nullptr);
            e["overridden"] = p.overridden;
            e["capacity"] = p.capacity;
            e["margin"] = p.margin;
            e["status"] = tavrel::DutyStateWord(p.state);
            e["statusText"] = tavrel::DutyStateText(p.state);
            e["reason"] = p.reason;
            e["ratingStatus"] = p.rating.status;
            if (p.model) {
                // Speed and loading are written only when positive, so the keys are absent for a
                // product rated without them.
                if (p.rating.control.speedHz > 0) e["speed"] = p.rating.control.speedHz;
                if (p.rating.control.loadingPercent > 0) e["loading"] = p.rating.control.loadingPercent;
                e["results"] = cli::resultsJson(*p.model, p.rating.results, unitSystem, p.productMode, p.conditions);
            }
            json candidates = json::array();
            for (const tavrel::TCModel* m : p.candidates) candidates.push_back(m->name());
            e["candidates"] = candidates;
            // Components appear only when proposed: one entry per circuit position, with
            // p.components read at the same index as positions, and an empty name written as null.
            if (p.componentsProposed) {
                json components = json::array();
                for (std::size_t k = 0; k < positions.size(); ++k)
                    components.push_back({{"letter", std::string(1, positions[k].letter)},
                                          {"model", p.components[k].empty() ? json(nullptr) : json(p.components[k])}});
                e["components"] = components;
            }
            duties.push_back(e);
        }
        doc["duties"] = duties;
        doc["installedCapacity"] = result.installedCapacity;
        doc["powerInput"] = result.powerInput;
        cli::printOrderedJson(doc);
        return;
    }
    // Aligned text, one line per duty.
    std::vector<std::vector<std::string>> lines;
    // The header row ends with an empty title over the reason column.
    lines.push_back({tavrel::Translate("strScheduleDuty"), tavrel::Translate("strModel"), tavrel::Translate("strScheduleQuantity"),
                     tavrel::Translate("strReqCap"), tavrel::Translate("litCapacity"), tavrel::Translate("strScheduleMargin"),
                     tavrel::Translate("strScheduleStatus"), ""});
    for (std::size_t i = 0; i < result.duties.size(); ++i) {
        const tavrel::DutyPick& p = result.duties[i];
        // A duty with no model shows "-" for model, capacity and margin; the margin is a fraction,
        // so 0.153 prints as "15.3 %".
        lines.push_back({read.duties[i].name, p.model ? p.model->name() : "-", std::to_string(read.duties[i].quantity),
                         fmt::format("{:.2f}", p.required), p.model ? fmt::format("{:.2f}", p.capacity) : "-",
                         p.model ? fmt::format("{:.1f} %", p.margin * 100.0) : "-", tavrel::DutyStateText(p.state), p.reason});
    }
    // The widths are taken over every line, header included, so a long translated title widens its
    // column.
    std::vector<std::size_t> widths(lines.front().size(), 0);
    for (const auto& line : lines)
        for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], widthOf(line[c]));
    for (const auto& line : lines) {
        std::string text;
        for (std::size_t c = 0; c < line.size(); ++c) {
            // Columns 2 to 5 (quantity, required, capacity, margin) are right-aligned. The last
            // column, the reason, is never padded because nothing follows it.
            const bool right = c >= 2 && c <= 5;
            text += (c ? "  " : "") + (c + 1 == line.size() ? line[c] : padded(line[c], widths[c], right));
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        std::cout << text << '\n';
    }
    // The closing line gives the schedule's totals, both in kW.
    std::cout << fmt::format("{}: {:.2f} kW, {}: {:.2f} kW\n", tavrel::Translate("strScheduleInstalled"), result.installedCapacity,
                             tavrel::Translate("litPower"), result.powerInput);
}

void setupSchedule(CLI::App& app) {
    // The options are static so they outlive setup; the capture-free callback reads them after
    // CLI11 has filled them in.
    static ScheduleOptions options;
    auto* cmd = app.add_subcommand("schedule", "Select every duty of a schedule file (CSV) at once: each duty's pick, rating, margin and status");
    cmd->add_option("--input", options.input, "Schedule file: CSV (or tab-separated) with a header row naming the columns");
    cmd->add_option("--export", options.exportPath, "Write the duties read to this CSV file as well");
    cmd->add_option("--units", options.units, "Units of the shown results: si, imperial or kcal (default si)");
    cmd->add_option("--data", options.data, "Program folder to read the catalogue from (default: TAVREL_DATA)");
    cmd->add_flag("--no-components", options.noComponents, "Do not propose the circuit components of each pick");
    std::string columns;
    // The footer lists the reader's own column names, joined with ", ".
    for (const std::string& c : tavrel::ScheduleCsvColumns()) columns += (columns.empty() ? "" : ", ") + c;
    cmd->footer("Columns: " + columns +
                ".\nmode: compressor, condensing-unit, heat-pump (or heat-pump-water, heat-pump-air). Temperatures °C, "
                "differences K, capacities kW; families separated by ';'; model: a candidate chosen instead of the pick.");
    cmd->callback([] { run(options); });
}

}  // namespace

TAVREL_CLI_COMMAND(46, setupSchedule);
