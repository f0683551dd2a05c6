/*
 * Drives the report tab: the report is picked from the box of the current product mode, the output
 * kind is kept consistent with that report, the custom report's page list is maintained, and OK
 * turns all of it into a ReportOrder for the sink. setContext must come first, because report(),
 * the enable rules and buildOrder all read context_. settleOutput runs after each change of
 * context or report choice and forces PDF where a spreadsheet or printer is not allowed for that
 * report. ok() asks the services for a file or printer, rates candidates or the unit's SEPR on
 * copies, and keeps those results in members that the order points to until the next ok().
 */
#include "ui/controllers/report_tab.h"

#include "core/translation.h"
#include "core/units.h"
#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/unit.h"

#include <algorithm>
#include <utility>

namespace tavrel::ui {

using reports::ReportKind;
using reports::SpreadsheetFormat;
using reports::ReportOrder;
using reports::ReportOutput;

namespace {

// Filters are "description|pattern" pairs for the save dialog.
constexpr const char* kPdfFilter = "Acrobat Files (*.pdf)|*.pdf|All Files (*.*)|*.*";
constexpr const char* kXlsFilter = "Excel Files (*.xls)|*.xls|All Files (*.*)|*.*";

// The report numbers behind the items of each report box.
constexpr std::array<int, 5> kCompressorReports = {0, 1, 2, 3, 5};
constexpr std::array<int, 6> kUnitReports = {0, 1, 2, 3, 4, 5};
// The sheet box maps item 0 to report 0 and item 1 to report 2. The compressor box has no report
// 4, which ok() only accepts for a unit.
constexpr std::array<int, 2> kSheetReports = {0, 2};

// "/a/b.pdf" gives "/a", "/b.pdf" gives "/", and a bare "b.pdf" gives "", which leaves the output
// folder unchanged in ok().
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

// Keeps the order of first appearance and drops repeats.
void addOnce(std::vector<int>& kinds, int kind) {
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
}

}  // namespace

// Control characters and those not allowed in file names become spaces, so the length is
// unchanged: "ZX 2/3" becomes "ZX 2 3".
std::string ProposedReportName(const std::string& modelName) {
    std::string name = modelName;
    for (char& ch : name) {
        const auto u = static_cast<unsigned char>(ch);
        if (u < 32 || u == 127 || std::string_view("*/\\:?\"<>|").find(ch) != std::string_view::npos) ch = ' ';
    }
    return name;
}

ReportTabController::ReportTabController(ReportTabServices& services, reports::ReportSink& sink, std::string outputFolder)
    : services_(services), sink_(sink), outputFolder_(std::move(outputFolder)) {}

void ReportTabController::setContext(ReportContext context) {
    // Compared by pointer: a different model resets the output to Printer, while the same model
    // keeps the user's output choice.
    const bool modelChanged = context.model != lastModel_;
    context_ = std::move(context);
    if (modelChanged) {
        lastModel_ = context_.model;
        // Every model shown selects the printer again.
        if (context_.model) output_ = ReportOutput::Printer;
    }
    // With no valid table, Tables pages are dropped before the output is settled.
    if (!context_.tableValid) dropTablesPages();
    settleOutput();
}

// Mode 1 uses box 1, modes 0 and 2 share box 0, and every other mode uses box 2.
int ReportTabController::boxIndexOfMode() const {
    if (context_.productMode == 1) return 1;
    if (context_.productMode == 0 || context_.productMode == 2) return 0;
    return 2;
}

int ReportTabController::report() const {
    const int box = boxIndexOfMode();
    // choice_ holds one pick per box, so switching modes keeps each box's pick. The clamp maps a
    // stored index outside the box onto its last item.
    const int index = choice_[static_cast<std::size_t>(box)];
    if (box == 0) return kCompressorReports[static_cast<std::size_t>(std::clamp(index, 0, 4))];
    if (box == 1) return kUnitReports[static_cast<std::size_t>(std::clamp(index, 0, 5))];
    return kSheetReports[static_cast<std::size_t>(std::clamp(index, 0, 1))];
}

void ReportTabController::chooseReportIndex(int index) {
    const int box = boxIndexOfMode();
    // An index outside the current box's item count is ignored.
    const int count = box == 0 ? 5 : box == 1 ? 6 : 2;
    if (index < 0 || index >= count) return;
    choice_[static_cast<std::size_t>(box)] = index;
    const int r = report();
    // Reports 4 and 5 switch to PDF when they are picked; settleOutput then checks whether a
    // spreadsheet is still allowed.
    if (r == 4 || r == 5) output_ = ReportOutput::Pdf;
    settleOutput();
}

// Spreadsheets only for the tables and the comparison list; the custom report only to PDF.
void ReportTabController::settleOutput() {
    const int r = report();
    // A spreadsheet is allowed only in compressor mode for reports 1 and 3; the custom report is
    // forced to PDF whatever the choice.
    if (output_ == ReportOutput::Spreadsheet && !(compressorMode() && (r == 1 || r == 3))) output_ = ReportOutput::Pdf;
    if (r == 5) output_ = ReportOutput::Pdf;
}

void ReportTabController::chooseOutput(ReportOutput output) {
    const int r = report();
    // Unlike settleOutput, this refuses a choice that is not allowed and keeps the old output.
    if (output == ReportOutput::Spreadsheet && !(compressorMode() && (r == 1 || r == 3))) return;
    if (output == ReportOutput::Printer && r == 5) return;
    output_ = output;
}

void ReportTabController::setViewNow(bool on) { viewNow_ = on; }

void ReportTabController::chooseEnRating(bool en) { enChosen_ = en; }

void ReportTabController::chooseCore(bool core) { core_ = core; }

void ReportTabController::setChecked(const std::string& name, bool on) {
    for (std::size_t i = 0; i < kValueBoxes.size(); ++i) {
        // A name is checked against both checkbox lists, so a name in both sets both flags at the
        // same index.
        if (name == kValueBoxes[i]) values_[i] = on;
        if (name == kCustomValueBoxes[i]) customValues_[i] = on;
    }
    if (name == "chkProjDets") projectDetails_ = on;
    if (name == "chkViewNow") customViewNow_ = on;
    if (name == "cbxViewNow") viewNow_ = on;
    // Project details on the custom report stay off unless the Model page is in the list.
    if (name == "chkCustomProjDets") customProjectDetails_ = on && hasPage(reports::kPageModel);
}

// ---- the custom report's page list ----

int ReportTabController::pageCount() const {
    // Adding, deleting and dropping pages keep the list packed at the front, so this count is also
    // the index of the first empty slot.
    return static_cast<int>(std::count_if(pages_.begin(), pages_.end(), [](int p) { return p != reports::kPageEmpty; }));
}

bool ReportTabController::hasPage(int page) const { return std::find(pages_.begin(), pages_.end(), page) != pages_.end(); }

void ReportTabController::addPage(int page) {
    // Out-of-range pages, a full list and a Tables page without a valid table are all ignored. The
    // same page is not checked for and can be added again.
    if (page < reports::kPageCover || page > reports::kPageList) return;
    const int count = pageCount();
    if (count >= reports::kCustomPageSlots) return;
    if (page == reports::kPageTables && !context_.tableValid) return;
    pages_[static_cast<std::size_t>(count)] = page;
}

void ReportTabController::selectPage(int row) { selected_ = row >= 0 && row < pageCount() ? row : -1; }

void ReportTabController::deleteSelectedPage() {
    const int count = pageCount();
    if (selected_ < 0 || selected_ >= count) return;
    // Later slots move left by one and the last slot empties: deleting row 1 of [cover, model,
    // list] leaves [cover, list]. Removing the Model page turns its project details off.
    std::copy(pages_.begin() + selected_ + 1, pages_.end(), pages_.begin() + selected_);
    pages_.back() = reports::kPageEmpty;
    selected_ = -1;
    if (!hasPage(reports::kPageModel)) customProjectDetails_ = false;
}

void ReportTabController::clearPages() {
    pages_.fill(reports::kPageEmpty);
    selected_ = -1;
    customProjectDetails_ = false;
}

void ReportTabController::dropTablesPages() {
    if (!hasPage(reports::kPageTables)) return;
    // std::remove keeps the other pages in order; the freed tail is refilled with empty slots.
    auto end = std::remove(pages_.begin(), pages_.end(), static_cast<int>(reports::kPageTables));
    std::fill(end, pages_.end(), static_cast<int>(reports::kPageEmpty));
    selected_ = -1;
}

// ---- rules ----

bool ReportTabController::coreShown() const {
    const int r = report();
    // The core choice exists only when a compressor table or comparison list goes to a
    // spreadsheet.
    return compressorMode() && (r == 1 || r == 3) && output_ == ReportOutput::Spreadsheet;
}

bool ReportTabController::ratedInHeating() const {
    // Heating comes from the model's entry and counts only in mode 0.
    return context_.productMode == 0 && context_.model && context_.model->entry() && context_.model->entry()->heating;
}

bool ReportTabController::anyValueTicked(bool custom) const {
    const auto& flags = custom ? customValues_ : values_;
    // Every flag but the last counts; the last one (temperature in valueKinds) counts only in mode
    // 1.
    for (std::size_t i = 0; i + 1 < flags.size(); ++i)
        if (flags[i]) return true;
    return context_.productMode == 1 && flags.back();
}

bool ReportTabController::customNeedsValues() const {
    // These pages print rated values, so the custom report needs a ticked value when any of them
    // is listed.
    return hasPage(reports::kPageTables) || hasPage(reports::kPageModel) || hasPage(reports::kPageList);
}

bool ReportTabController::okEnabled() const {
    if (context_.model == nullptr) return false;
    const int r = report();
    // The custom report needs at least one page and, in compressor mode, a ticked custom value
    // when its pages need values.
    if (r == 5) return pageCount() > 0 && (!compressorMode() || !customNeedsValues() || anyValueTicked(true));
    if (r == 3 && context_.candidates.empty()) return false;
    if (r == 1 && !context_.tableValid) return false;
    if (r == 0 || r == 4) return true;
    // Outside the core set, a compressor report needs at least one ticked value.
    if (compressorMode() && !coreShown()) return anyValueTicked(false);
    return true;
}

int ReportTabController::ratingType() const {
    const TCModel* model = context_.model;
    if (model == nullptr || !compressorMode()) return 0;
    // The preset comes from the model's entry, or from a unit's compressor entry when there is
    // one; with no entry it is 1, and values below 1 are raised to 1. Refrigerant 10 shifts it by
    // 7, so preset 3 becomes 10.
    int code = model->entry() ? model->entry()->ratingPreset : 1;
    if (const auto* unit = dynamic_cast<const Tunit*>(model); unit && unit->compressor() && unit->compressor()->entry())
        code = unit->compressor()->entry()->ratingPreset;
    if (code < 1) code = 1;
    return model->refrigerantId() == 10 ? code + 7 : code;
}

// ARI is off for refrigerant 10 and for rating type 16.
bool ReportTabController::aRIEnabled() const { return !(context_.model && context_.model->refrigerantId() == 10) && ratingType() != 16; }

bool ReportTabController::iSOEnabled() const { return context_.productMode != 2; }

bool ReportTabController::enRating() const {
    // With ISO off and ARI on, EN is false; with ARI off, EN is forced true; otherwise the user's
    // pick decides.
    if (!iSOEnabled() && aRIEnabled()) return false;
    if (!aRIEnabled()) return true;
    return enChosen_;
}

std::vector<int> ReportTabController::valueKinds(bool custom) const {
    const int mode = context_.productMode;
    std::vector<int> kinds;
    // Modes 7 and 8 take their kinds from summary positions 1 to 16, skipping negative kinds and
    // 12, 14 and 19, and keeping one of each.
    if (mode == 7 || mode == 8) {
        for (int position = 1; position <= 16; ++position) {
            const int kind = SummaryKinds(position, mode);
            if (kind < 0 || kind == 12 || kind == 14 || kind == 19) continue;
            addOnce(kinds, kind);
        }
        return kinds;
    }
    // Modes that are neither a compressor mode nor 7 or 8 get a fixed list of four kinds.
    if (!compressorMode()) return {1, 2, 3, 4};
    // Capacity is kind 11 in mode 2 and kind 1 otherwise.
    const int capacity = mode == 2 ? 11 : 1;
    // For a spreadsheet with the core choice, the kinds are a fixed set; leaving core off adds 50
    // and extras per mode.
    if (!custom && coreShown()) {
        kinds = {capacity, 2, 3, 4, 7};
        if (!core_) {
            kinds.push_back(50);
            if (mode == 1) kinds.insert(kinds.end(), {8, 9});
            if (mode == 2) kinds.insert(kinds.end(), {1, 19});
            if (mode == 0) kinds.insert(kinds.end(), {8, 11, 19});
        }
        return kinds;
    }
    // Capacity, heat rejection, power, COP, current, mass flow, temperature.
    const auto& v = custom ? customValues_ : values_;
    if (v[0]) kinds.push_back(capacity);
    // Slot 5 is 1 in mode 2, 11 for a model rated in heating, and 8 otherwise.
    if (v[5]) kinds.push_back(mode == 2 ? 1 : ratedInHeating() ? 11 : 8);
    if (v[1]) kinds.push_back(2);
    if (v[2]) kinds.push_back(4);
    if (v[3]) kinds.push_back(3);
    if (v[4]) kinds.push_back(7);
    if (v[6] && mode == 1) kinds.push_back(9);
    return kinds;
}

// ---- OK ----

ReportOrder ReportTabController::buildOrder() const {
    const ReportContext& c = context_;
    const int r = report();
    ReportOrder order;
    order.kind = static_cast<ReportKind>(r);
    order.model = c.model;
    order.productMode = c.productMode;
    order.units = static_cast<UnitSystem>(c.unitSystem);
    // The custom report always goes to PDF with its own view-now flag; other reports open at once
    // only when the output is PDF.
    const bool custom = r == 5;
    order.output = custom ? ReportOutput::Pdf : output_;
    order.viewNow = custom ? customViewNow_ : viewNow_ && output_ == ReportOutput::Pdf;
    // Each report copies only the parts of the context it prints; report 4 needs nothing beyond
    // the common fields.
    switch (r) {
        case 0:
            order.enRating = enRating();
            order.ratingType = ratingType();
            break;
        case 1:
            order.table = c.table;
            order.projectDetails = projectDetails_;
            order.valueKinds = valueKinds();
            order.conditions = c.conditions;
            break;
        case 2:
            order.conditions = c.conditions;
            order.projectDetails = projectDetails_;
            order.valueKinds = valueKinds();
            break;
        case 3:
            order.conditions = c.conditions;
            order.listDigital = c.listDigital;
            order.listVariableSpeed = c.listVariableSpeed;
            order.projectDetails = projectDetails_;
            order.valueKinds = valueKinds();
            break;
        case 4:
            break;
        case 5:
            // The custom report takes EN from the context rather than from enRating().
            order.enRating = c.en;
            order.ratingType = ratingType();
            order.valueKinds = valueKinds(true);
            order.conditions = c.conditions;
            order.table = c.table;
            order.projectDetails = customProjectDetails_;
            order.customPages = pages_;
            break;
        default:
            break;
    }
    return order;
}

int ReportTabController::ok() {
    if (!okEnabled()) return -1;
    const int r = report();
    TCModel* model = context_.model;
    auto* unit = dynamic_cast<Tunit*>(model);
    // Report 4 is only for a unit with a kind code of 1 or more; otherwise a message is shown and
    // nothing runs.
    if (r == 4 && (unit == nullptr || unit->kindCode() < 1)) {
        services_.showMessage(model->name() + " " + Translate("strNonCompliant"));
        return -1;
    }

    ReportOrder order = buildOrder();
    switch (order.output) {
        case ReportOutput::Pdf: {
            auto path = services_.saveReportFile({kPdfFilter, "PDF", outputFolder_, ProposedReportName(model->name())});
            // A cancelled dialog or an empty path returns 1 without running the report.
            if (!path || path->empty()) return 1;
            order.file = *path;
            break;
        }
        case ReportOutput::Spreadsheet: {
            // The tables go to a workbook or, as the second choice, to tab-separated text: the
            // dialog's filter chooses, not the name typed.
            const bool workbook = r == static_cast<int>(ReportKind::Tables);
            // The dialog writes the chosen filter's index through the request's pointer; index 0
            // means workbook and anything else means tab-separated text.
            int chosen = 0;
            ReportFileRequest request{kXlsFilter, "XLS", outputFolder_, "*.XLS"};
            if (workbook) {
                request = {Translate("strWorkbookFiles") + "|*.xlsx|" + Translate("strTabTextFiles") + "|*.XLS", "xlsx",
                           outputFolder_, "*.xlsx", &chosen};
            }
            auto path = services_.saveReportFile(request);
            if (!path || path->empty()) return 1;
            order.file = *path;
            order.spreadsheet = workbook && chosen == 0 ? SpreadsheetFormat::Workbook : SpreadsheetFormat::Text;
            break;
        }
        case ReportOutput::Printer: {
            auto printer = services_.choosePrinter();
            if (!printer) return 1;
            order.printer = *printer;
            break;
        }
    }

    // Rows from the previous OK are freed here, so pointers handed out in earlier orders are no
    // longer valid.
    rows_.clear();
    order.control = context_.control;
    if (r == 3 || r == 5) {
        // Every row rated at the window's conditions and control, each on a copy of its model.
        for (TCModel* candidate : context_.candidates) {
            const auto stated = context_.controls.find(candidate);
            // A candidate with its own control in the map is rated with it; the others use the
            // window's control.
            const RatingControl control = stated != context_.controls.end() ? stated->second : context_.control;
            const RatingResult rating = Rate(*candidate, {context_.conditions, context_.productMode, control});
            // rows_ owns each performance object, and the order holds only raw pointers to them.
            rows_.push_back(std::make_unique<TperfObject>(*candidate, rating.results));
            order.candidates.push_back(rows_.back().get());
        }
    }
    if (r == 4) {
        const int kind = unit->kindCode();
        // The SEPR of the unit at full load, on a copy of it.
        ModelCopy copy(*unit);
        copy.SetControl(RatingControl::FullLoad(), context_.conditions, 1);
        Tunit& rated = static_cast<Tunit&>(copy.model());
        auto evaluate = [&](bool low, SeprOutcome& out) {
            Tsepr calculator;
            calculator.Evaluate(rated, low);
            out = calculator.outcome();
            // A small unit is rated by its COP at A, which the bins do not carry.
            if (calculator.status >= 0) out.sepr = calculator.result;
        };
        // Both outcomes are reset first. Kind 2 rates only medium, kind 1 only low, and kind 3
        // both; the order points only at the ones computed.
        seprMedium_ = seprLow_ = SeprOutcome{};
        if (kind == 2 || kind == 3) {
            evaluate(false, seprMedium_);
            order.seprMedium = &seprMedium_;
        }
        if (kind == 1 || kind == 3) {
            evaluate(true, seprLow_);
            order.seprLow = &seprLow_;
        }
    }

    // The progress callback captures this, so it is valid only during run. endProgress is called
    // whatever the result.
    order.progress = [this](int done, int total) { return services_.reportProgress(done, total); };
    const int result = sink_.run(order);
    services_.endProgress();
    // On success the file's folder becomes the starting folder of the next save dialog. A negative
    // result shows the sink's error, or a printer or write message when that error is empty; a
    // positive result is returned without a message.
    if (result == 0) {
        if (!order.file.empty()) {
            const std::string folder = folderOf(order.file);
            if (!folder.empty()) outputFolder_ = folder;
        }
    } else if (result < 0) {
        std::string text = sink_.error();
        if (text.empty()) text = order.file.empty() ? Translate("strCheckPrinter") : "Error writing " + order.file;
        services_.showWarning(text);
    }
    return result;
}

}  // namespace tavrel::ui
