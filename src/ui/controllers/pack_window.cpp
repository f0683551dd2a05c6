/*
 * Implements PackController, the pack window's state and actions. open() rates the candidates
 * once; the four input fields stay as typed text and are parsed again, into kW or whole numbers,
 * each time they are needed. The pack is held twice: counts_ holds a count per candidate index,
 * and order_ lists the indices whose count is above 0, in the order they joined. add, setCount and
 * suggest keep the two in step and set suggested_. view() and the outputs read only this state,
 * and every output first needs a total capacity above 0.
 */
#include "ui/controllers/pack_window.h"

#include "ui/controllers/field_number.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "core/translation.h"
#include "core/units.h"
#include "core/workbook.h"
#include "engine/model.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tavrel::ui {

namespace {

// Non-finite values print as "--". Otherwise the value has a fixed number of decimals: Fixed(34,
// 2) gives "34.00".
std::string Fixed(double x, int decimals) {
    if (!std::isfinite(x)) return "--";
    return fmt::format("{:.{}f}", x, decimals);
}

}  // namespace

PackController::PackController(PackServices& services) : services_(services) {}

bool PackController::open(const PackOpenInputs& in) {
    // Returns before any assignment, so a refused open leaves the earlier state as it was.
    if (in.productMode != 0 && in.productMode != 2) return false;
    open_ = true;
    unitSystem_ = in.unitSystem;
    productMode_ = in.productMode;
    conditions_ = in.conditions;
    refrigerant_ = in.refrigerant;
    // Every candidate rated on its own copy at full load and nominal speed.
    candidates_ = RatePackCandidates(in.models, conditions_, productMode_);
    // counts_ gets one slot per candidate, so counts_[i] always belongs to candidates_[i]. The
    // cleared order_ leaves the pack empty.
    counts_.assign(candidates_.size(), 0);
    order_.clear();
    suggested_ = false;
    chosen_ = -1;
    cap_ = number_ = models_ = minCap_ = "0";
    return true;
}

void PackController::setField(const std::string& name, const std::string& text) {
    if (name == "edCap") cap_ = text;
    else if (name == "edNumber") number_ = text;
    else if (name == "edModels") models_ = text;
    else if (name == "edMinCap") minCap_ = text;
}

// Any name other than these three, "edCap" included, reads the required capacity.
const std::string& PackController::field(const std::string& name) const {
    if (name == "edNumber") return number_;
    if (name == "edModels") return models_;
    if (name == "edMinCap") return minCap_;
    return cap_;
}

int PackController::wholeField(const std::string& name) const {
    const std::optional<double> v = ParseFieldNumber(field(name));
    // Unparsable text, a fraction or a magnitude above 1000 gives 0, which also keeps the cast
    // within int range. For example "3" gives 3, while "2.5" and "1500" give 0.
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 1000.0) return 0;
    return static_cast<int>(*v);
}

double PackController::fieldKw(const std::string& name) const {
    const std::optional<double> v = ParseFieldNumber(field(name));
    // Converts from display units with kind 1, the kind view() uses for capacities. Unparsable
    // text gives 0 kW.
    return v ? ConvertFromDisplay(1, unitSystem_, *v) : 0.0;
}

double PackController::requiredKw() const { return fieldKw("edCap"); }

bool PackController::canSuggest() const {
    return open_ && CanSuggestPack(requiredKw(), wholeField("edNumber"), wholeField("edModels"), fieldKw("edMinCap"));
}

void PackController::chooseCandidate(int row) {
    // An out-of-range row clears the choice, which disables ">>".
    chosen_ = row >= 0 && row < static_cast<int>(candidates_.size()) ? row : -1;
}

void PackController::add() {
    if (chosen_ < 0) return;
    const auto i = static_cast<std::size_t>(chosen_);
    // Only the first addition appends to order_. Later additions raise the count, so the line
    // keeps its first position.
    if (counts_[i] == 0) order_.push_back(i);
    ++counts_[i];
    suggested_ = false;
}

void PackController::setCount(int line, int count) {
    if (line < 0 || line >= static_cast<int>(order_.size())) return;
    const std::size_t i = order_[static_cast<std::size_t>(line)];
    // A negative count clamps to 0. A line at 0 leaves order_, and the others keep their order.
    counts_[i] = std::max(0, count);
    if (counts_[i] == 0) order_.erase(order_.begin() + line);
    suggested_ = false;
}

void PackController::commitCountText(int line, const std::string& text) {
    // Blank or tab-only text removes the line.
    if (text.find_first_not_of(" \t") == std::string::npos) {
        setCount(line, 0);
        return;
    }
    const std::optional<double> v = ParseFieldNumber(text);
    // Negative, fractional or above-999 text is ignored: "4" sets 4, and "4.5" changes nothing.
    if (!v || *v != std::floor(*v) || *v < 0 || *v > 999) return;
    setCount(line, static_cast<int>(*v));
}

bool PackController::suggest(const std::function<bool(int, int)>& progress) {
    if (!canSuggest()) return false;
    PackSuggestionInput in;
    in.progress = progress;
    // Capacities are listed in candidate order, so the suggestion's counts index candidates_
    // directly.
    for (const PackCandidate& c : candidates_) in.capacities.push_back(c.capacity);
    in.required = requiredKw();
    in.compressors = wholeField("edNumber");
    in.models = wholeField("edModels");
    in.minCapacity = fieldKw("edMinCap");
    const PackSuggestion s = SuggestPack(in);
    // The return comes before the pack is cleared, so a cancelled search keeps the current pack.
    if (s.status == 2) return false;  // cancelled: the pack stays as it was
    counts_.assign(candidates_.size(), 0);
    order_.clear();
    // With a negative status the pack stays empty but is still marked suggested. Otherwise order_
    // is rebuilt in candidate order.
    if (s.status >= 0) {
        counts_ = s.counts;
        for (std::size_t i = 0; i < counts_.size(); ++i)
            if (counts_[i] > 0) order_.push_back(i);
    }
    suggested_ = true;
    return true;
}

std::vector<PackLine> PackController::lines() const {
    std::vector<PackLine> out;
    for (std::size_t i : order_) out.push_back({candidates_[i], counts_[i]});
    return out;
}

double PackController::totalCapacity() const {
    double total = 0.0;
    // Example: 2 x 12.5 kW plus 1 x 9 kW gives 34 kW.
    for (std::size_t i : order_) total += counts_[i] * candidates_[i].capacity;
    return total;
}

PackReport PackController::report() const {
    return BuildPackReport(lines(), requiredKw(), conditions_, productMode_, refrigerant_, suggested_);
}

std::string PackController::spreadsheetText() const { return PackSpreadsheetText(report(), unitSystem_); }

bool PackController::writeSpreadsheet(const std::string& path) {
    std::string error;
    // When the writer gives no reason, a generic message names the path instead.
    if (writeFileAtomically(path, spreadsheetText(), &error)) return true;
    services_.showError(error.empty() ? "Cannot write " + path : error);
    return false;
}

void PackController::exportSpreadsheet() {
    // Written as !(x > 0) so that a NaN total also counts as empty.
    if (!(totalCapacity() > 0.0)) return;
    const auto chosen = services_.saveWorkbookOrTextPath(documentsFolder());
    if (!chosen) return;
    if (chosen->second == SpreadsheetChoice::Text) {
        writeSpreadsheet(chosen->first);
        return;
    }
    // The workbook holds the text's lines, every figure a number.
    std::string title = Translate("mnuViewPack");
    // The translated menu caption loses every '&' before it titles the workbook.
    title.erase(std::remove(title.begin(), title.end(), '&'), title.end());
    std::string error;
    if (!WriteWorkbook(WorkbookOfText(title, Translate("strTavrel"), spreadsheetText(), 1), chosen->first, &error))
        services_.showError(error);
}

void PackController::printReport() {
    // Needs a connected composer, and stops when the print dialog is cancelled. The printer route
    // takes no file name.
    if (!(totalCapacity() > 0.0) || !services_.hasReportComposer()) return;
    if (!services_.choosePrinter()) return;
    services_.composePackReport(report(), PackRoute::Printer, std::string(), unitSystem_);
}

void PackController::pdfReport() {
    if (!(totalCapacity() > 0.0) || !services_.hasReportComposer()) return;
    const std::optional<std::string> path = services_.savePdfPath(documentsFolder());
    if (path) services_.composePackReport(report(), PackRoute::Pdf, *path, unitSystem_);
}

bool PackController::showComponents() {
    // Returns false when nothing opened. Otherwise the order's conditions carry the pack total as
    // their capacity, so the components follow the pack rather than the required figure.
    if (!(totalCapacity() > 0.0) || !services_.hasComponents()) return false;
    PackComponentsOrder order;
    order.lines = lines();
    order.conditions = conditions_;
    order.totalCapacity = totalCapacity();
    order.conditions.capacity = order.totalCapacity;
    order.productMode = productMode_;
    order.unitSystem = unitSystem_;
    services_.showPackComponents(order);
    return true;
}

void PackController::runningCost() {
    // costEnabled means exactly one line, SI units and a model, which makes order_.front() valid.
    // The design load is the required capacity, not the pack total.
    if (!view().costEnabled) return;
    const std::size_t i = order_.front();
    PackRunningCostOrder order;
    order.compressor = candidates_[i].model;
    order.conditions = conditions_;
    order.count = counts_[i];
    order.designLoad = requiredKw();
    services_.showRunningCost(order);
}

PackView PackController::view() const {
    PackView v;
    v.caption = Translate("mnuViewPack");
    const int u = unitSystem_;
    // In heat-pump mode (2) the column is captioned with kind 11, yet its figures below are still
    // converted with kind 1.
    const int capKind = productMode_ == 2 ? 11 : 1;
    const std::string capUnit = UnitLabel(1, u);
    v.modelHeader = Translate("strModel");
    v.capacityHeader = ValueCaption(capKind, u, productMode_, conditions_.advanced != 0, conditions_.useAll != 0);
    // The unit is added only when it has a label.
    if (!UnitLabel(capKind, u).empty()) v.capacityHeader += "\n" + UnitLabel(capKind, u);  // the unit on a line of its own keeps the grid narrow
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        PackCandidateRow row;
        row.name = candidates_[i].name;
        // Candidate figures use kind 1's decimals, while the pack figures below always use two.
        row.capacity = Fixed(ConvertToDisplay(1, u, candidates_[i].capacity), DecimalsFor(1));
        // Every candidate in the pack is marked, and suggested_ decides the colour for all of them
        // alike.
        if (counts_[i] > 0) row.mark = suggested_ ? PackMark::Suggested : PackMark::ByHand;
        v.candidates.push_back(std::move(row));
    }
    v.requiredLabel = Translate(productMode_ == 2 ? "strReqHeatCap" : "strReqCap");
    const double total = totalCapacity();
    v.totalCapacity = Fixed(ConvertToDisplay(1, u, total), 2) + "  " + capUnit;
    v.temperatures = Fixed(ConvertToDisplay(9, u, conditions_.evapTemp), 1) + " / " +
                     Fixed(ConvertToDisplay(9, u, conditions_.condTemp), 1) + "  " + UnitLabel(9, u);
    v.refrigerant = refrigerant_;
    v.subcooling = Fixed(ConvertToDisplay(41, u, conditions_.subcooling), 1) + "  " + UnitLabel(41, u);
    v.superheat = Fixed(ConvertToDisplay(41, u, conditions_.superheat), 1) + "  " + UnitLabel(41, u);

    std::vector<std::uint8_t> flags;
    for (std::size_t i : order_) flags.push_back(candidates_[i].optionFlags);
    // Checks the option flags of the pack lines, taken in pack order.
    v.warning = MixedCompressorTypes(flags);

    v.suggested = suggested_;
    // One phrase, so that each language orders its words its own way.
    v.heading = Translate(suggested_ ? "strSuggestedPackage" : "strChosenPackage");
    v.capacityHeading = capUnit + " " + Translate("litCapacity");
    v.totalHeading = Translate("strTotal");
    for (std::size_t i : order_) {
        PackViewLine line;
        line.count = counts_[i];
        line.name = candidates_[i].name;
        line.capacity = Fixed(ConvertToDisplay(1, u, candidates_[i].capacity), 2);
        line.total = Fixed(ConvertToDisplay(1, u, counts_[i] * candidates_[i].capacity), 2);
        v.lines.push_back(std::move(line));
    }
    v.totalLabel = Translate(suggested_ ? "strTotal" : "strChosenTotal");
    v.total = Fixed(ConvertToDisplay(1, u, total), 2);

    const int models = wholeField("edModels");
    v.addEnabled = chosen_ >= 0;
    v.suggestEnabled = canSuggest();
    // The minimum-capacity field is usable only when two or three models are asked for.
    v.minCapEnabled = models == 2 || models == 3;
    const bool any = total > 0.0;
    v.composerConnected = services_.hasReportComposer();
    v.componentsConnected = services_.hasComponents();
    v.excelEnabled = any;
    // Printing and PDF also need the composer, and the components need their dialog.
    v.printEnabled = v.pdfEnabled = any && v.composerConnected;
    v.componentsEnabled = any && v.componentsConnected;
    v.costEnabled = order_.size() == 1 && u == kUnitsSI && candidates_[order_.front()].model != nullptr;
    return v;
}

}  // namespace tavrel::ui
