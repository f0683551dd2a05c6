// The chiller study window's view state (enabling rules, labels, grids, the case-log summary)
// and its tab-separated export.
#include "core/scientific_text.h"
#include "core/translation.h"
#include "core/units.h"
#include "database/data_store.h"
#include "engine/comp.h"
#include "ui/controllers/iplv_window.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>

namespace tavrel::ui {

namespace {

const char* const kWeightFields[] = {"ed100w", "ed75w", "ed50w", "ed25w"};
const char* const kAmbientFields[] = {"ed100pc", "ed75pc", "ed50pc", "ed25pc"};
const char* const kEvapFields[] = {"edEvap100", "edEvap75", "edEvap50", "edEvap25"};
const char* const kPointTexts[] = {"100%", "75%", "50%", "25%"};
// Indexed by the arrangement value, which setArrangement clamps to 0 to 2. IplvTextKey drops the
// trailing space from the key, but an untranslated lookup keeps the space.
const char* const kArrangementTexts[] = {"Single Compressor", "Multiple compressors: 1 Circuit ", "Multiple compressors: 2 Circuits"};

// A non-finite value becomes an empty cell rather than "nan"; fixed(2.5, 3) gives "2.500".
std::string fixed(double v, int decimals) { return std::isfinite(v) ? fmt::format("{:.{}f}", v, decimals) : std::string(); }

// Produces the day of the month without a leading zero, a space, and strftime's month name and
// year. localtime_r is the POSIX reentrant conversion.
std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%B %Y", &tm);
    return std::to_string(tm.tm_mday) + " " + buffer;
}

// The grid's captions (its first row and column) in the user's language.
void translateGrid(std::vector<std::vector<std::string>>& grid) {
    // Only the first row and the first column hold captions; body cells are figures and stay as
    // they are.
    for (std::size_t r = 0; r < grid.size(); ++r)
        for (std::size_t c = 0; c < grid[r].size(); ++c)
            if ((r == 0 || c == 0) && !grid[r][c].empty()) grid[r][c] = IplvText(grid[r][c]);
}

}  // namespace

// Keeps only ASCII letters and digits after the prefix, so "Fan power @ 100%" becomes
// "strIplvFanpower100". Texts that differ only in spacing or punctuation share one key.
std::string IplvTextKey(std::string_view english) {
    std::string key = "strIplv";
    for (char ch : english)
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) key += ch;
    return key;
}

std::string IplvText(std::string_view english) {
    if (english.empty()) return {};
    // A text of several lines is looked up line by line.
    if (auto eol = english.find('\n'); eol != std::string_view::npos)
        return IplvText(english.substr(0, eol)) + "\n" + IplvText(english.substr(eol + 1));
    // When the table has no entry (Translate returns empty), the English text itself is shown.
    std::string text = Translate(IplvTextKey(english));
    return text.empty() ? std::string(english) : text;
}

// The 29 captions follow the order in which viewState pushes a case's values: the number, capacity
// and weighted value, the circuit names, evaporating temperatures, COPs, six fixed figures, air
// flow, cycling and both ratings.
const std::array<const char*, 29>& IplvSummaryCaptions() {
    static const std::array<const char*, 29> captions = {
        "Case", "kW Max (@ 100% load)", "ESEER/IPLV", "CompA 1", "CompA 2", "CompA 3", "CompA 4", "CompB 1", "CompB 2",
        "CompB 3", "CompB 4", "Te @ 100%", "Te @ 75%", "Te @ 50%", "Te @ 25%", "COP @ 100% declared",
        "COP @ 75% declared", "COP @ 50% declared", "COP @ 25% declared", "Cds @ 100%", "Water pump", "Water kPa",
        "Fan power @ 100%", "Fan %", "Min Cds", "Var Air Flow", "Cycling", "Rating A", "Rating B"};
    return captions;
}

// Same columns as IplvSummaryCaptions with the export's wording, so both lists must keep the same
// count and order as the row builders.
const std::array<const char*, 29>& IplvExportSummaryCaptions() {
    static const std::array<const char*, 29> captions = {
        "Case", "kW Max (@ 100% load)", "ESEER/IPLV", "CompA 1", "CompA 2", "CompA 3", "CompA 4", "CompB 1", "CompB 2",
        "CompB 3", "CompB 4", "te @ 100%", "te @ 75%", "te @ 50%", "te @ 25%", "COP @ 100%", "COP @ 75%", "COP @ 50%",
        "COP @ 25%", "Cds @ 100%", "Water pump kW", "Water kPa", "Fan power @ 100% kW", "Fan %", "Min Cds",
        "Var Air Flow", "Cycling", "Rating A", "Rating B"};
    return captions;
}

// Rebuilds the whole window state from the controller's members on every call; nothing is cached,
// so each handler's change shows on the next call.
IplvViewState IplvController::viewState() const {
    IplvViewState v;
    v.caption = StripChar('&', Translate("mnuIPLV"));
    v.arrangement = arrangement_;
    v.automatic = automatic_;
    v.chiller = chiller_;
    v.airFlow = airFlow_;
    v.resultName = resultName_;
    v.expert = expert_;
    const bool rooftop = chiller_ == static_cast<int>(IplvChiller::Rooftop);
    const auto flow = static_cast<IplvAirFlow>(airFlow_);

    for (const std::string& name : FieldNames()) v.controls[name].text = fields_.at(name);
    // In automatic mode, updateAutomatic fills the 75%, 50% and 25% evaporating fields, which stay
    // locked. The 100% field stays editable for a rooftop chiller, and the water fields are
    // enabled only for automatic non-rooftop chillers.
    for (int i = 1; i < 4; ++i) v.controls[kEvapFields[i]].enabled = !automatic_;
    v.controls["edEvap100"].enabled = !automatic_ || rooftop;
    for (const char* name : {"edWleave", "edWreturn", "lblWleave", "lblWreturn"}) v.controls[name].enabled = automatic_ && !rooftop;
    v.chillerEnabled = automatic_;
    v.controls["edMinTD"].visible = flow == IplvAirFlow::MinimumDeltaT;

    IplvControl& td = v.controls["lblTD"];
    td.visible = flow == IplvAirFlow::MinimumDeltaT || flow == IplvAirFlow::ConstantDeltaT;
    td.text = IplvText("Temperature difference");
    // Under constant delta-T the label adds condensing minus the 100% ambient: 45 and 35 give " =
    // 10.00". The figure is left off when either field fails to parse.
    bool ok1 = false, ok2 = false;
    const double difference = number("edCondTemp", &ok1) - number("ed100pc", &ok2);
    if (flow == IplvAirFlow::ConstantDeltaT && ok1 && ok2) td.text += fmt::format(" = {:.2f}", difference);

    v.controls["lblRefrigerant"].text = open_.refrigerant ? open_.refrigerant->name : std::string();
    v.controls["lblPressure"].text = pressureLabel();
    v.controls["lblCirc1"].text = IplvText("Circuit A");
    v.controls["lblCirc2"].text = IplvText("Circuit B");
    v.controls["lblNote"].text = IplvText("Note: It may not be possible to implement some compressor combinations in practice");
    for (int r = 1; r <= 3; ++r) v.controls["lblModel" + std::to_string(r)].text = IplvText("Model") + " " + std::to_string(r);
    // The fan and pump lines need a computed result. The answer label also shows refusals, in red
    // when labelIsError is set.
    const bool shown = hasResult_ && result_.computed();
    v.controls["lblAnswer"].text = hasResult_ ? answerText() : std::string();
    v.answerRed = hasResult_ && result_.labelIsError;
    v.controls["lblFan"].text = shown ? IplvText("Fan power @ 100%") + fmt::format(" = {:.2f}", result_.fanPower) : std::string();
    v.controls["lblWater"].text = shown ? IplvText("Water pump kW") + fmt::format(" = {:.2f}", result_.pumpPower) : std::string();

    v.modelItems.push_back(IplvText("None"));
    for (const TComp* c : compressors_) v.modelItems.push_back(c->name());
    v.modelIndex = modelIndex_;
    // Box 0 is always enabled. Boxes 1 and 2 are enabled from arrangement 1 up, and boxes 3 to 5
    // only when arrangement is 2, so arrangement 1 enables boxes 0 to 2.
    for (int b = 0; b < 6; ++b)
        v.modelEnabled[static_cast<std::size_t>(b)] = b == 0 || (b < 3 ? arrangement_ >= 1 : arrangement_ == 2);
    for (int f = 0; f < kIplvAirFlowCount; ++f) v.airFlowItems.push_back(IplvText(IplvAirFlowText(static_cast<IplvAirFlow>(f))));
    for (int c = 0; c < 3; ++c) v.chillerItems.push_back(IplvText(IplvChillerText(static_cast<IplvChiller>(c))));

    v.grid = result_.grid;
    // After setExpert, the expert grid shows empty until the next calculate lowers expertCleared_.
    v.expertGrid = expertCleared_ ? IplvEmptyGrid(static_cast<IplvArrangement>(arrangement_)) : result_.grid;
    translateGrid(v.grid);
    translateGrid(v.expertGrid);

    std::vector<std::string> header;
    for (const char* caption : IplvSummaryCaptions()) header.push_back(IplvText(caption));
    v.summary.push_back(std::move(header));
    for (const IplvCase& c : cases_) {
        std::vector<std::string> row;
        row.push_back(std::to_string(c.number));
        row.push_back(fixed(c.capacity, 3));
        row.push_back(fixed(c.weighted, 3));
        for (const auto& n : c.circuitA) row.push_back(n);
        for (const auto& n : c.circuitB) row.push_back(n);
        for (double t : c.evaporating) row.push_back(fixed(t, 2));
        for (double cop : c.cop) row.push_back(fixed(cop, 2));
        for (double x : {c.condensing, c.pump, c.pressureDrop, c.fanPower, c.fanPercent, c.minCondensing}) row.push_back(fixed(x, 2));
        row.push_back(IplvText(c.airFlow));
        row.push_back(fixed(c.cycling, 2));
        row.push_back(fixed(c.ratingA, 2));
        // A rating B of zero or less shows as an empty cell, while the export writes it as it is.
        row.push_back(c.ratingB > 0 ? fixed(c.ratingB, 2) : std::string());
        v.summary.push_back(std::move(row));
    }
    return v;
}

std::string IplvController::answerText() const {
    // The result reads "<name> = <value>"; a refusal or status message is one text.
    const std::string prefix = resultName_ + " = ";
    // Only a non-error label that starts with exactly resultName_ plus " = " is split, so the name
    // is translated and the value kept. With resultName_ "ESEER", the label "ESEER = 4.21" becomes
    // the translated name plus " = 4.21".
    if (!result_.labelIsError && result_.label.rfind(prefix, 0) == 0)
        return IplvText(resultName_) + " = " + result_.label.substr(prefix.size());
    return IplvText(result_.label);
}

// Builds CRLF-ended, tab-separated lines holding the fields exactly as typed, then the grid, the
// weighted value and, in expert mode, the case summary.
std::string IplvController::exportText() const {
    const char* eol = "\r\n";
    std::string t;
    auto line = [&](const std::string& s) { t += s + eol; };
    line("");
    line("");
    line(open_.title + "\t" + open_.versionText + "\t\t\t" + today());
    line("");
    line(Translate("strREFRIGERANT") + "\t" + (open_.refrigerant ? open_.refrigerant->name : std::string()));
    line(Translate("lblSuperheat") + "\t" + fields_.at("edSuperheat"));
    line(Translate("lblSubcool") + "\t" + fields_.at("edSubcooling"));
    line("");
    line(IplvText(resultName_));
    line("\t" + IplvText("Ambient Temp") + "\t\t" + IplvText("Weightings") + "\t" + IplvText("Evap Temp"));
    // Writes one row per rating point: its label, the ambient, the label again, the weight and the
    // evaporating temperature.
    for (std::size_t i = 0; i < 4; ++i)
        line(std::string(kPointTexts[i]) + "\t" + fields_.at(kAmbientFields[i]) + "\t" + kPointTexts[i] + "\t" +
             fields_.at(kWeightFields[i]) + "\t" + fields_.at(kEvapFields[i]));
    line("");
    line(IplvText("Condensing Temperature @ 100%") + "\t" + fields_.at("edCondTemp"));
    line(IplvText("Fan power (% Comp kW) @ 100%") + "\t" + fields_.at("edFanpower"));
    line(IplvText("Min Condensing Temp") + "\t" + fields_.at("edMinCond"));
    line(IplvText("Var Air flow Type") + "\t" + IplvText(IplvAirFlowText(static_cast<IplvAirFlow>(airFlow_))));
    line(IplvText("Cycling Coefficient") + "\t" + fields_.at("edDegrade"));
    line("");
    line(IplvText(kArrangementTexts[arrangement_]));
    auto models = [&](int first) {
        // A single compressor lists one model box and other arrangements list three. Circuit B
        // (boxes 3 to 5) is written only for two circuits.
        const int count = arrangement_ == 0 ? 1 : 3;
        for (int b = 0; b < count; ++b) {
            const TComp* m = boxModel(first + b);
            line("\t" + IplvText("Model") + " " + std::to_string(b + 1) + "\t" + (m ? m->name() : IplvText("None")));
        }
    };
    if (arrangement_ == 2) line(IplvText("Circuit A"));
    models(0);
    if (arrangement_ == 2) {
        line(IplvText("Circuit B"));
        models(3);
    }
    line("");
    // Takes the grid from viewState so its captions are already translated.
    const auto grid = expert_ ? viewState().expertGrid : viewState().grid;
    for (const auto& row : grid) {
        std::string cells;
        for (const auto& cell : row) cells += cell + "\t";
        line(cells);
    }
    line("");
    // The weighted value is written only for a computed result with a non-negative status;
    // otherwise the cell is empty.
    line(IplvText(resultName_) + "\t" + (hasResult_ && result_.computed() && result_.status >= 0 ? fmt::format("{:.2f}", result_.weighted) : ""));
    // The summary is added only in expert mode once a case is logged. Its figures use
    // ScientificText, not the fixed decimals shown on screen.
    if (expert_ && !cases_.empty()) {
        line("");
        line("");
        line(IplvText("Summary"));
        line("");
        std::string header;
        // Joins the captions with tabs and no leading tab, matching the rows, which start with the
        // case number.
        for (const char* c : IplvExportSummaryCaptions()) header += std::string(header.empty() ? "" : "\t") + IplvText(c);
        line(header);
        for (const IplvCase& c : cases_) {
            std::string row = std::to_string(c.number);
            auto add = [&](const std::string& s) { row += "\t" + s; };
            add(ScientificText(c.capacity));
            add(ScientificText(c.weighted));
            for (const auto& n : c.circuitA) add(n);
            for (const auto& n : c.circuitB) add(n);
            for (double x : c.evaporating) add(ScientificText(x));
            for (double x : c.cop) add(ScientificText(x));
            for (double x : {c.condensing, c.pump, c.pressureDrop, c.fanPower, c.fanPercent, c.minCondensing}) add(ScientificText(x));
            add(IplvText(c.airFlow));
            add(ScientificText(c.cycling));
            add(ScientificText(c.ratingA));
            add(ScientificText(c.ratingB));
            line(row);
        }
    }
    return t;
}

}  // namespace tavrel::ui
