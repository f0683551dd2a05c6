// tavrel-cli refprop: refrigerant property calls, one at a time or in batches.
//   tavrel-cli refprop R134a dew-pressure -10
//   tavrel-cli refprop --batch < calls.txt
//   tavrel-cli refprop --list
//   tavrel-cli refprop R407C mid-point-temperature 5 17.5 3.5   (evaporating mid and mean condensing temperature)
//   tavrel-cli refprop R404A info   (GWP on the AR4, AR5 and AR6 bases, safety class, practical limit)
// Units: °C, bar absolute, kJ/kg, kJ/(kg K), m3/kg. Every call goes through the refrigerant's
// catalogue entry, as the engine's calls do (carbon dioxide's limits included). --eos evaluates
// the equations of state directly instead.
#include "command.h"

#include "condition_options.h"
#include "refrigerants/environment.h"
#include "refrigerants/eos/eos_calls.h"
#include "refrigerants/fast/fast_properties.h"
#include "refrigerants/fluid_factory.h"
#include "refrigerants/property_calls.h"
#include "refrigerants/trefrigerant.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tavrel::cli::CliError;
namespace props = tavrel::props;

// An entry of the operation table: the name typed on the command line, how many numbers must
// follow it, and the argument placeholders that parseCall prints in its usage error.
struct Operation {
    const char* name;
    int arguments;
    const char* usage;
};

// parseCall checks each call against this table. The argument counts here are the only counts
// accepted. The names are the ones evaluateEquations and CallProperty are dispatched on, so an
// operation added here also needs a branch there. "critical" takes no number, and
// mid-point-temperature takes three.
const Operation kOperations[] = {
    {"dew-pressure", 1, "T"},       {"bubble-pressure", 1, "T"},     {"dew-temperature", 1, "P"},
    {"bubble-temperature", 1, "P"}, {"liquid-enthalpy", 1, "T"},     {"liquid-enthalpy-at", 2, "P T"},
    {"vapour-enthalpy", 2, "P T"},  {"vapour-volume", 2, "P T"},     {"vapour-entropy", 2, "P T"},
    {"critical", 0, ""},            {"mid-point-temperature", 3, "SUBCOOL PCOND PEVAP"},
};

// Joins the names in table order with ", " for the error texts and the help of the call option.
std::string operationList() {
    std::string list;
    for (const Operation& op : kOperations) {
        if (!list.empty()) list += ", ";
        list += op.name;
    }
    return list;
}

// Exact, case-sensitive match by name, in table order; null when nothing matches, which parseCall
// turns into an "unknown operation" error.
const Operation* findOperation(const std::string& name) {
    for (const Operation& op : kOperations)
        if (name == op.name) return &op;
    return nullptr;
}

// One call: refrigerant, operation, arguments. Throws CliError with a one-line message.
struct Call {
    std::string refrigerant;
    // Points into kOperations, so it stays valid for the whole run; it is null only before
    // parseCall fills it.
    const Operation* operation = nullptr;
    std::vector<double> arguments;
};

// Accepts a text only when every character is a digit, sign, dot or exponent letter, strtod
// consumed all of it, and the result is finite and in range. For example, "-10" gives -10. "1e400"
// fails with ERANGE, "12e" fails because strtod stops before the end, and "" fails the empty
// check.
double parseNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // errno is cleared so that an ERANGE left by an earlier call is not taken as this number's
    // overflow.
    errno = 0;
    const double value = std::strtod(begin, &end);
    // Decimal numbers only: strtod would also take hexadecimal ("0x10"), "inf" and leading blanks.
    const bool decimal = !text.empty() && text.find_first_not_of("0123456789+-.eE") == std::string::npos;
    if (!decimal || end != begin + text.size() || errno == ERANGE || !std::isfinite(value))
        throw CliError("'" + text + "' is not a number");
    return value;
}

// words[0] is the refrigerant, words[1] the operation, and the rest must match the table's count
// exactly. For example, "R134a vapour-enthalpy 5" gives 1 against 2: "vapour-enthalpy takes 2
// arguments, 1 given (usage: vapour-enthalpy P T)". The refrigerant name is not checked here;
// evaluate does that.
Call parseCall(const std::vector<std::string>& words) {
    if (words.size() < 2) throw CliError("expected: NAME OPERATION ARGS (operations: " + operationList() + ")");
    Call call;
    call.refrigerant = words[0];
    call.operation = findOperation(words[1]);
    if (!call.operation) throw CliError("unknown operation '" + words[1] + "' (operations: " + operationList() + ")");
    const std::size_t given = words.size() - 2;
    if (given != static_cast<std::size_t>(call.operation->arguments)) {
        // The blank is left out when the operation takes nothing, so the usage of critical reads
        // just "critical".
        std::string usage = std::string(call.operation->name) + (call.operation->arguments ? " " : "") + call.operation->usage;
        throw CliError(std::string(call.operation->name) + " takes " + std::to_string(call.operation->arguments) +
                       " argument" + (call.operation->arguments == 1 ? "" : "s") + ", " + std::to_string(given) +
                       " given (usage: " + usage + ")");
    }
    // Numbers are parsed only after the count check, so a wrong count is reported before a
    // malformed number.
    for (std::size_t i = 2; i < words.size(); ++i) call.arguments.push_back(parseNumber(words[i]));
    return call;
}

// Set by the --eos flag in setupRefprop and read by evaluate for every call, each line of a batch
// included.
bool useEquations = false;  // --eos

// Each argument gets a leading blank in %g form, so the call reads as typed, e.g. " -10" after
// "R134a dew-pressure".
std::string argumentText(const std::vector<double>& a) {
    std::string args;
    for (const double x : a) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, " %g", x);
        args += buffer;
    }
    return args;
}

// Shared by both evaluation paths when a property call gives no result; the message repeats the
// call with its arguments.
[[noreturn]] void outsideRange(const Call& call) {
    throw CliError(call.refrigerant + " " + call.operation->name + argumentText(call.arguments) +
                   ": no result (outside the range of the equations)");
}

// The equations of state directly (--eos).
std::vector<double> evaluateEquations(const Call& call, const props::FluidModel& model) {
    // Dispatches by name to the equation-of-state functions; each reports success and writes its
    // result into value. The critical point is converted from kelvin and pascal to °C and bar:
    // 373.15 K and 4e6 Pa give 100 °C and 40 bar.
    const std::string op = call.operation->name;
    const std::vector<double>& a = call.arguments;
    if (op == "critical") return {model.criticalTemperature() - 273.15, model.criticalPressure() / 1e5};
    // There is no equation-of-state branch for the mid point, so it is refused here with its own
    // message rather than reaching the range error.
    if (op == "mid-point-temperature") throw CliError("mid-point-temperature goes through the refrigerant entry only; leave out --eos");
    double value = 0.0;
    bool ok = false;
    if (op == "dew-pressure") ok = props::eos::dewPressure(model, a[0], value);
    else if (op == "bubble-pressure") ok = props::eos::bubblePressure(model, a[0], value);
    else if (op == "dew-temperature") ok = props::eos::dewTemperature(model, a[0], value);
    else if (op == "bubble-temperature") ok = props::eos::bubbleTemperature(model, a[0], value);
    else if (op == "liquid-enthalpy") ok = props::eos::liquidEnthalpy(model, a[0], value);
    else if (op == "liquid-enthalpy-at") ok = props::eos::liquidEnthalpyAt(model, a[0], a[1], value);
    else if (op == "vapour-enthalpy") ok = props::eos::vapourEnthalpy(model, a[0], a[1], value);
    else if (op == "vapour-volume") ok = props::eos::vapourVolume(model, a[0], a[1], value);
    else if (op == "vapour-entropy") ok = props::eos::vapourEntropy(model, a[0], a[1], value);
    // Every other name in the table reaches one branch above, so ok is false only when that
    // function found no result.
    if (!ok) outsideRange(call);
    return {value};
}

// Evaluates a call: its one or two numbers, and a note when the refrigerant entry answered with
// one of its limits.
std::vector<double> evaluate(const Call& call, std::string* note = nullptr) {
    // The fast-property lookup is the known-refrigerant check for both paths; with --eos its model
    // is used and no refrigerant entry is built.
    const props::FastProperties* fast = props::sharedFastProperties(call.refrigerant);
    if (!fast) throw CliError("unknown refrigerant '" + call.refrigerant + "' (see tavrel-cli refprop --list)");
    if (useEquations) return evaluateEquations(call, fast->model());
    // A refrigerant object owned by this call, freed when evaluate returns.
    const std::unique_ptr<tavrel::Trefrigerant> refrigerant = tavrel::StandaloneRefrigerant(call.refrigerant);
    if (!refrigerant) throw CliError("unknown refrigerant '" + call.refrigerant + "' (see tavrel-cli refprop --list)");
    const std::string op = call.operation->name;
    // Carbon dioxide is refused for the mid point before the property call, with a message of its
    // own.
    if (op == "mid-point-temperature" && refrigerant->isCarbonDioxide())
        throw CliError("mid-point-temperature is for blends with glide, not R744");
    const tavrel::PropertyCallResult result = tavrel::CallProperty(*refrigerant, op, call.arguments);
    if (!result.ok) outsideRange(call);
    // The note is written only when the caller gave a place for it; on the --eos path it keeps
    // whatever the caller set.
    if (note) *note = result.note;
    return result.values;
}

// %.9g keeps nine significant digits and drops trailing zeros; values are separated by one blank,
// so critical prints "T P" on one line.
std::string formatNumbers(const std::vector<double>& values) {
    std::string text;
    for (const double v : values) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.9g", v);
        if (!text.empty()) text += ' ';
        text += buffer;
    }
    return text;
}

// Echoes the parsed call; the arguments appear as parsed numbers, not as typed.
nlohmann::json callJson(const Call& call) {
    nlohmann::json doc;
    doc["refrigerant"] = call.refrigerant;
    doc["operation"] = call.operation->name;
    doc["arguments"] = call.arguments;
    return doc;
}

// Names the values by operation. critical gives two fields; the mid point gives value plus
// condensingMeanTemperature from the second number; the rest give one value. values must hold as
// many numbers as the operation yields.
void addValues(nlohmann::json& doc, const Call& call, const std::vector<double>& values) {
    if (std::string(call.operation->name) == "critical") {
        doc["criticalTemperature"] = values[0];
        doc["criticalPressure"] = values[1];
    } else if (std::string(call.operation->name) == "mid-point-temperature") {
        doc["value"] = values[0];
        doc["condensingMeanTemperature"] = values[1];
    } else {
        doc["value"] = values[0];
    }
}

// Splits on any whitespace, so tabs and runs of blanks separate words like a single blank.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// Reads standard input to its end, one call per line. A failing line does not stop the batch: text
// mode prints "nan", a tab and the message, and JSON adds the line and error as an entry. Output
// therefore keeps one result per call. Notes reach only the JSON entries. The JSON array is
// printed once, after the last line.
void runBatch() {
    const bool json = tavrel::cli::globals().json;
    nlohmann::json results = nlohmann::json::array();
    std::string line;
    while (std::getline(std::cin, line)) {
        // A trailing carriage return is dropped so that files with CRLF line ends parse like LF
        // files.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> words = splitWords(line);
        // Blank lines and lines whose first word starts with '#' are skipped and give no output
        // line.
        if (words.empty() || words[0][0] == '#') continue;
        try {
            const Call call = parseCall(words);
            std::string note;
            const std::vector<double> values = evaluate(call, &note);
            if (json) {
                nlohmann::json doc = callJson(call);
                addValues(doc, call, values);
                if (!note.empty()) doc["note"] = note;
                results.push_back(doc);
            } else {
                std::cout << formatNumbers(values) << '\n';
            }
        } catch (const CliError& e) {
            if (json) {
                results.push_back({{"line", line}, {"error", e.what()}});
            } else {
                std::cout << "nan\t" << e.what() << '\n';
            }
        }
    }
    if (json) tavrel::cli::printJson(results);
}

// The environmental and safety data of a refrigerant: one line per item, or one JSON object.
void printInfo(const std::string& name) {
    // Empty for a name without environmental data, which becomes the unknown-refrigerant error.
    const std::optional<props::RefrigerantEnvironment> data = props::EnvironmentalData(name);
    if (!data) throw CliError("unknown refrigerant '" + name + "' (see tavrel-cli refprop --list)");
    // The three bases in a fixed order, used both for the JSON keys and for the text lines.
    const props::GwpBasis bases[] = {props::GwpBasis::AR4, props::GwpBasis::AR5, props::GwpBasis::AR6};
    if (tavrel::cli::globals().json) {
        // ordered_json keeps the keys in the order they are set when printed.
        nlohmann::ordered_json doc;
        doc["refrigerant"] = data->name;
        nlohmann::ordered_json gwp, text, source;
        for (const props::GwpBasis b : bases) {
            const props::GwpFigure& f = data->gwpOn(b);
            // A figure flagged below one is written as 0 in the numeric field; gwpText carries
            // FormatGwp's form of the same figure.
            gwp[props::GwpBasisName(b)] = f.belowOne ? 0.0 : f.value;
            text[props::GwpBasisName(b)] = props::FormatGwp(f);
            source[props::GwpBasisName(b)] = f.source;
        }
        doc["gwp"] = gwp;
        doc["gwpText"] = text;
        doc["gwpSource"] = source;
        doc["safetyClass"] = data->safetyClass;
        // A practical limit of zero or less is treated as not published: JSON null without a
        // source, and a "not published" line in text.
        if (data->practicalLimit > 0.0) {
            doc["practicalLimit"] = data->practicalLimit;
            doc["practicalLimitSource"] = data->practicalLimitSource;
        } else {
            doc["practicalLimit"] = nullptr;
        }
        // Composition appears only for entries that list components, with a mass percentage per
        // component.
        if (!data->composition.empty()) {
            nlohmann::ordered_json parts = nlohmann::ordered_json::array();
            for (const props::BlendShare& c : data->composition)
                parts.push_back({{"component", c.component}, {"massPercent", c.massPercent}});
            doc["composition"] = parts;
        }
        tavrel::cli::printOrderedJson(doc);
        return;
    }
    for (const props::GwpBasis b : bases)
        std::cout << "GWP " << props::GwpBasisName(b) << ' ' << props::FormatGwp(data->gwpOn(b)) << '\n';
    std::cout << "Safety class " << data->safetyClass << '\n';
    if (data->practicalLimit > 0.0) std::cout << "Practical limit " << formatNumbers({data->practicalLimit}) << " kg/m3\n";
    else std::cout << "Practical limit not published\n";
    if (!data->composition.empty()) {
        std::cout << "Composition";
        for (const props::BlendShare& c : data->composition)
            std::cout << ' ' << c.component << ' ' << formatNumbers({c.massPercent}) << '%';
        std::cout << '\n';
    }
}

void setupRefprop(CLI::App& app) {
    auto* cmd = app.add_subcommand("refprop", "Refrigerant property calls (°C, bar, kJ/kg, kJ/(kg K), m3/kg)");
    // The option targets are static because CLI11 writes into them while parsing, after this
    // function has returned and before the callback runs.
    static std::vector<std::string> words;
    static bool batch = false, list = false;
    cmd->add_option("call", words, "NAME OPERATION ARGS, e.g. R134a dew-pressure -10. Operations: " + operationList() +
                        "; NAME info gives the GWP, safety class and practical limit");
    cmd->add_flag("--batch", batch, "Read calls 'NAME OPERATION ARGS' from standard input, one per line; one result per line");
    cmd->add_flag("--list", list, "List the refrigerants");
    cmd->add_flag("--eos", useEquations, "Evaluate the equations of state directly (bypass the fast tables)");
    // Precedence: --list wins over everything, then --batch, then "NAME info", then a single call.
    // --eos has no effect on --list or info.
    cmd->callback([] {
        const bool json = tavrel::cli::globals().json;
        if (list) {
            const std::vector<std::string> names = props::refrigerantNames();
            if (json) {
                tavrel::cli::printJson(names);
            } else {
                for (const std::string& name : names) std::cout << name << '\n';
            }
            return;
        }
        if (batch) {
            // In batch mode calls come only from standard input; words on the command line as well
            // are an error rather than ignored.
            if (!words.empty()) throw CliError("--batch reads its calls from standard input; give no call on the command line");
            runBatch();
            return;
        }
        // Only exactly two words with "info" go to printInfo. "R404A info 5" falls through to
        // parseCall and fails as an unknown operation.
        if (words.size() == 2 && words[1] == "info") {
            printInfo(words[0]);
            return;
        }
        const Call call = parseCall(words);
        std::string note;
        const std::vector<double> values = evaluate(call, &note);
        if (json) {
            nlohmann::json doc = callJson(call);
            addValues(doc, call, values);
            if (!note.empty()) doc["note"] = note;
            tavrel::cli::printJson(doc);
        } else {
            std::cout << formatNumbers(values) << '\n';
            // The note goes to standard error, so standard output carries only the numbers.
            if (!note.empty()) std::cerr << "note: " << note << '\n';
        }
    });
}

}  // namespace

TAVREL_CLI_COMMAND(100, setupRefprop);
