// tavrel-cli scop: the seasonal COP in heating (SCOPon, EN 14825 bin method) of a catalogue heat
// pump, or of a heat pump given by its declared points.
//   tavrel-cli scop --model "Air/water 10 kW" --climate average --application high
//   tavrel-cli scop --climate average --design-load 12 --tbiv -3 --tol -15
//       --points A=10.1:2.6,B=11.5:3.2,C=12.4:3.9,D=13.3:4.6,E=8.8:2.1,F=11.0:2.9
#include "command.h"
#include "declared_points.h"
#include "cmd_rate_products.h"
#include "condition_options.h"

#include "core/ini_file.h"
#include "core/translation.h"
#include "engine/heat_pump.h"
#include "studies/scop.h"
#include "studies/scop_json.h"

#include <fmt/format.h>

#include <cctype>
#include <iostream>
#include <sstream>

namespace {

using tavrel::cli::CliError;
namespace cli = tavrel::cli;

// The numeric options stay as text so that an absent option (empty) can be told apart from an
// explicit 0; run parses each one with parseNumber, which names the option in its error.
struct ScopOptions {
    std::string model;
    std::string climate;
    std::string application;
    bool variableOutlet = false;
    std::string designLoad;
    std::string tbiv;
    std::string tol;
    std::string cc;
    std::string points;
    bool variable = false;
    std::string log, spreadsheet;
    std::string data;
};

std::string lower(std::string text) {
    // Each char is cast to unsigned char before std::tolower, because a negative char (a UTF-8
    // byte) is undefined input for it.
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

bool given(const std::string& s) { return !s.empty(); }

// The match ignores case; "cooler" and "colder" both give Cooler, and any other word throws a
// CliError that lists the accepted words.
tavrel::ScopClimate climateNamed(const std::string& text) {
    const std::string l = lower(text);
    if (l == "average") return tavrel::ScopClimate::Average;
    if (l == "cooler" || l == "colder") return tavrel::ScopClimate::Cooler;
    if (l == "warmer") return tavrel::ScopClimate::Warmer;
    throw CliError("--climate: '" + text + "' is not average, cooler or warmer");
}

// The match ignores case, like climateNamed; only these four words are accepted.
tavrel::ScopApplication applicationNamed(const std::string& text) {
    const std::string l = lower(text);
    if (l == "low") return tavrel::ScopApplication::Low;
    if (l == "medium") return tavrel::ScopApplication::Medium;
    if (l == "high") return tavrel::ScopApplication::High;
    if (l == "very-high") return tavrel::ScopApplication::VeryHigh;
    throw CliError("--application: '" + text + "' is not low, medium, high or very-high");
}

// --points A=CAP:COP,…,E=CAP:COP[,F=CAP:COP]; true when F is given.
bool parsePoints(const std::string& text, std::array<tavrel::ScopDeclaredPoint, tavrel::kScopPoints>& points) {
    // Only the points present in the text overwrite their capacity and COP; any other entry of
    // points keeps the value it already had.
    const auto given = cli::parseDeclaredPoints(text, tavrel::kScopPoints, 5);
    for (std::size_t i = 0; i < given.size(); ++i)
        if (given[i]) {
            points[i].capacity = given[i]->capacity;
            points[i].cop = given[i]->cop;
        }
    // Index 5 is the sixth slot, F in printResult's names A to F, so this reads true only when F
    // was written.
    return given[5].has_value();
}

// Prints the text report: a header, a table of the used test points, a table of the bins, then the
// direct-heating share and SCOPon. An empty model (declared points) leaves out the heat pump line.
void printResult(const std::string& model, const tavrel::ScopInput& in, const tavrel::ScopResult& r) {
    static const char* const kNames[] = {"A", "B", "C", "D", "E", "F"};
    if (!model.empty()) std::cout << "Heat pump    " << model << '\n';
    std::cout << fmt::format("Climate      {}, {}, {}\n", tavrel::ScopClimateRecordOf(in.climate).name,
                             tavrel::ScopApplicationText(in.application), in.variableOutlet ? "variable outlet" : "fixed outlet");
    for (const auto& note : r.notes) std::cout << "Note         " << note << '\n';
    std::cout << fmt::format("Design load  {:.2f} kW   Tbiv {:.1f} °C   TOL {:.1f} °C   Cc {:.2f}\n", r.designLoad, r.tbiv, r.tol,
                             in.cc);
    std::cout << fmt::format("\n{:<5} {:>6} {:>6} {:>7} {:>9} {:>9} {:>7} {:>6} {:>7} {:>8}\n", "point", "Tj", "PLR %", "water",
                             "load kW", "decl. kW", "COP", "CR", "COPbin", "CAP kW");
    for (std::size_t i = 0; i < tavrel::kScopPoints; ++i) {
        const tavrel::ScopPoint& p = r.points[i];
        if (!p.used) continue;
        // A part-load ratio above 1 is printed as N/A instead of a percentage above 100.
        const std::string plr = p.plr > 1 ? std::string("N/A") : fmt::format("{:.0f}", p.plr * 100);
        // A point with a negative status has no rating, so its declared capacity and COP print as
        // "0*" together with the status text; the closing note explains the mark.
        if (p.status < 0)
            std::cout << fmt::format("{:<5} {:>6.1f} {:>6} {:>7.0f} {:>9.2f} {:>9} {:>7}  {}\n", kNames[i], p.temperature, plr,
                                     p.waterOut, p.load, "0*", "0*", tavrel::StatusText(p.status));
        else
            std::cout << fmt::format("{:<5} {:>6.1f} {:>6} {:>7.0f} {:>9.2f} {:>9.2f} {:>7.3f} {:>6.3f} {:>7.3f} {:>8.2f}{}\n",
                                     kNames[i], p.temperature, plr, p.waterOut, p.load, p.capacity, p.cop, p.cr, p.copBin, p.cap,
                                     r.variableSpeed && in.heatPump ? fmt::format("  @ {:.2f} Hz", p.speed) : std::string());
    }
    std::cout << fmt::format("\n{:>5} {:>6} {:>9} {:>9} {:>9} {:>7} {:>11} {:>11}\n", "Tj", "hours", "demand", "capacity",
                             "backup", "COP", "heat kWh", "power kWh");
    for (const tavrel::ScopBin& b : r.bins) {
        // Bins with zero hours add nothing to the season and are left out of the table.
        if (b.hours == 0) continue;
        std::cout << fmt::format("{:>5} {:>6} {:>9.3f} {:>9.3f} {:>9.3f} {:>7.3f} {:>11.1f} {:>11.1f}\n", b.temperature, b.hours,
                                 b.demand, b.capacity, b.backup, b.cop, b.heat, b.power);
    }
    std::cout << fmt::format("\n% Direct heating  {:.1f}\nSCOPon           {:.2f}\n", r.directShare, r.scopOn);
    // Only a status that got past run's negative-status check reaches this point, so kPointFailed
    // is shown here as a note and not as an error.
    if (r.status == tavrel::scop_status::kPointFailed)
        std::cout << "\nNote: a test point (0*) could not be rated; it counts with no capacity and no COP\n";
}

void run(const ScopOptions& o) {
    if (!given(o.climate)) throw CliError("--climate is required (average, cooler or warmer)");
    tavrel::ScopInput in;
    in.climate = climateNamed(o.climate);
    if (given(o.application)) in.application = applicationNamed(o.application);
    in.variableOutlet = o.variableOutlet;
    if (given(o.cc)) in.cc = cli::parseNumber(o.cc, "--cc");
    // The negated test also rejects NaN, which fails both comparisons; for example 0.85 and 1.05
    // are refused while 0.9 and 1 pass. Without --cc, in.cc keeps its default.
    if (given(o.cc) && !(in.cc >= 0.9 && in.cc <= 1.0)) throw CliError("--cc: the cycling coefficient must be from 0.9 to 1");

    std::unique_ptr<cli::ProductSet> products;
    std::string model;
    if (given(o.model)) {
        // The options that describe declared points are refused here before the catalogue is
        // loaded, so a wrong mix fails fast.
        if (given(o.points) || given(o.tol) || o.variable)
            throw CliError("--points, --tol and --variable are for a heat pump given by its points, not with --model");
        if (!given(o.application)) throw CliError("--application is required (low, medium, high or very-high)");
        if (given(o.designLoad) && given(o.tbiv)) throw CliError("give --design-load or --tbiv, not both");
        cli::ConditionOptions where;
        where.data = o.data;
        products = cli::loadProducts(where);
        // A product of that name that is not a THeatPump casts to null and gets the same error as
        // a name that is absent.
        auto* hp = dynamic_cast<tavrel::THeatPump*>(products->products->productByName(o.model));
        if (hp == nullptr)
            throw CliError("no heat pump '" + o.model + "'" +
                           (products->heatPumpNote.empty() ? std::string() : " (" + products->heatPumpNote + ")"));
        model = hp->name();
        in.heatPump = hp;
        cli::applySpeedAndLoading(*hp, "", "", in.conditions);
        // A variable-speed heat pump accepts only --design-load: --tbiv is refused and
        // --design-load is required.
        if (hp->IsVariableSpeed() && given(o.tbiv))
            throw CliError("--tbiv: a variable-speed heat pump is rated at a design load: give --design-load");
        if (hp->IsVariableSpeed() && !given(o.designLoad))
            throw CliError("a variable-speed heat pump needs --design-load");
        // Without --design-load the rating goes by the bivalent temperature. The bivalent
        // temperature is set in both cases, from --tbiv or from the climate's default.
        in.byDesignLoad = given(o.designLoad);
        if (given(o.designLoad)) in.designLoad = cli::parseNumber(o.designLoad, "--design-load");
        in.bivalent = given(o.tbiv) ? cli::parseNumber(o.tbiv, "--tbiv")
                                    : tavrel::ScopClimateRecordOf(in.climate).defaultBivalent;
    } else {
        if (!given(o.points)) throw CliError("give --model NAME, or the declared points with --points");
        if (o.variableOutlet) throw CliError("--variable-outlet applies to a catalogue heat pump (--model)");
        // Declared points always need all three figures, and they are rated by design load.
        if (!given(o.designLoad) || !given(o.tbiv) || !given(o.tol))
            throw CliError("declared points need --design-load, --tbiv and --tol");
        in.byDesignLoad = true;
        in.designLoad = cli::parseNumber(o.designLoad, "--design-load");
        in.bivalent = cli::parseNumber(o.tbiv, "--tbiv");
        in.tol = cli::parseNumber(o.tol, "--tol");
        in.variableSpeed = o.variable;
        in.declaredF = parsePoints(o.points, in.declared);
        // This check runs after parsing, because whether F was given is known only then.
        if (o.variable && in.declaredF) throw CliError("--points: a variable-speed heat pump has no point F");
        // The label "declared points" goes to the log and the workbook only; the screen and the
        // JSON get an empty model when there is no catalogue heat pump.
        model = "declared points";
    }

    const tavrel::ScopResult r = tavrel::CalculateScop(in);
    // The log and the workbook are written before the status check below, so they are produced
    // even for a failed calculation, and the log is written atomically.
    if (given(o.log)) {
        std::string error;
        if (!tavrel::writeFileAtomically(o.log, tavrel::ScopLogText(in, r, model), &error))
            throw CliError("--log: cannot write " + o.log + (error.empty() ? "" : ": " + error));
    }
    if (given(o.spreadsheet)) {
        std::string error;
        if (!tavrel::WriteWorkbook(tavrel::ScopLogWorkbook(in, r, model), o.spreadsheet, &error)) throw CliError("--spreadsheet: " + error);
    }
    // A negative status ends the command with the calculation's own error text.
    if (r.status < 0) throw CliError(r.error);
    if (cli::globals().json) {
        cli::printOrderedJson(tavrel::ScopResultJson(in, r, in.heatPump ? model : std::string()));
    } else {
        printResult(in.heatPump ? model : std::string(), in, r);
    }
}

void setupScop(CLI::App& app) {
    // The options are static so the capture-free callback can read them after parsing.
    static ScopOptions options;
    auto* cmd = app.add_subcommand("scop", "Seasonal COP in heating (SCOPon, EN 14825) of a heat pump");
    cmd->add_option("--model", options.model, "A heat pump of the catalogue");
    cmd->add_option("--climate", options.climate, "Reference heating season: average, cooler or warmer");
    cmd->add_option("--application", options.application, "Outlet temperature: low (35), medium (45), high (55) or very-high (65)");
    cmd->add_flag("--variable-outlet", options.variableOutlet, "The outlet temperature follows the outdoor temperature");
    cmd->add_option("--design-load", options.designLoad, "Design load, kW (the bivalent temperature follows)");
    cmd->add_option("--tbiv", options.tbiv, "Bivalent temperature, °C (the design load follows; default the climate's)");
    cmd->add_option("--cc", options.cc, "Cycling coefficient Cc, 0.9 to 1 (default 0.9)");
    cmd->add_option("--log", options.log, "Write the tab-separated bin log to this file");
    cmd->add_option("--spreadsheet", options.spreadsheet, "Write the bin log as a spreadsheet workbook (.xlsx) to this file");
    cmd->add_option("--points", options.points,
                    "Declared points A=CAP:COP,B=…,C=…,D=…,E=…[,F=…]: kW and COP at −7, 2, 7, 12 °C, TOL and Tbiv");
    cmd->add_option("--tol", options.tol, "Operating limit TOL of the declared points, °C");
    cmd->add_flag("--variable", options.variable, "The declared heat pump runs at variable speed (no point F)");
    cmd->add_option("--data", options.data, "Program folder to read the catalogue from (default: TAVREL_DATA)");
    cmd->footer("A catalogue heat pump is rated at the test points; declared points need --design-load, --tbiv and --tol. "
                "Temperatures °C, capacities kW.");
    cmd->callback([] { run(options); });
}

}  // namespace

TAVREL_CLI_COMMAND(245, setupScop);
