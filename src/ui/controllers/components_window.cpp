/*
 * Rates the chosen model for its refrigeration circuit once, at construction, and keeps one
 * proposed or user-chosen valve for each circuit position. The window reads viewState() and
 * forwards clicks. onChoose asks the range dialog through ComponentsServices for another valve,
 * and onOpenValvePage hands a position's letter and target to the main window. The print, PDF and
 * spreadsheet actions build a fresh sheet() from the circuit and the choices and send it to the
 * last output that offers that kind. The workbook path is the exception: it is written directly
 * rather than through an output.
 */
#include "ui/controllers/components_window.h"

#include "core/translation.h"
#include "core/units.h"
#include "core/workbook.h"
#include "engine/heat_pump.h"
#include "reports/tab_separated_writer.h"
#include "refrigerants/trefrigerant.h"
#include "ui/controllers/main_controller.h"

#include <fmt/format.h>

namespace tavrel::ui {

namespace {

// The translated hint wins; the position's built-in hint text is used only when the translation
// comes back empty.
std::string hintOf(const CircuitPosition& p) {
    const std::string text = Translate(p.hintKey);
    return text.empty() ? std::string(p.hint) : text;
}

}  // namespace

ComponentsController::ComponentsController(ComponentsServices& services, ComponentsOpenInputs inputs,
                                           std::vector<reports::ComponentsSheetOutput*> outputs)
    : services_(services), in_(std::move(inputs)), outputs_(std::move(outputs)) {
    // Without a model the controller keeps a default circuit, no valves, an empty heading and no
    // choice for any position, so later calls find nothing to offer.
    if (in_.model == nullptr) return;
    // Everything after this reads circuit_ rather than the inputs: its status, target and
    // conditions drive the pack override, the proposals and the sheet.
    circuit_ = PrepareCircuit(*in_.model, in_.conditions, in_.productMode);
    // Only valves for the model's refrigerant are kept; every candidate list and proposal is drawn
    // from this filtered set.
    valves_ = ValvesOfRefrigerant(in_.valves, in_.model->refrigerantId());
    const bool heatPump = dynamic_cast<THeatPump*>(in_.model) != nullptr;
    // The heading says condensing unit only for product mode 1 when the model is not a heat pump;
    // every other case, including heat pumps in mode 1, says compressor.
    const char* kind = !heatPump && in_.productMode == 1 ? "strCondUnit" : "strCompressor";
    heading_ = Translate(kind) + " " + circuit_.modelName;
    if (!in_.packName.empty()) {
        // The pack's components are sized for its total.
        circuit_.modelName = in_.packName;
        // The pack's total replaces the target only when the rating did not fail and a positive
        // total was given. For example, a pack of 30 with status 0 sizes every position for 30,
        // while a failed rating keeps the model's own target.
        if (circuit_.status >= 0 && in_.packCapacity > 0.0) {
            circuit_.target = in_.packCapacity;
            circuit_.conditions.capacity = in_.packCapacity;
        }
        heading_ = Translate("strPackage") + " " + in_.packName;
    }
    // Proposals are made after the pack override, so a pack's positions are sized for its total
    // rather than for the single compressor.
    chosen_ = ProposeFor(circuit_, valves_).chosen;
}

ComponentsViewState ComponentsController::viewState() const {
    ComponentsViewState v;
    v.caption = Translate("frmComponents");
    // A missing translation would leave the window without a title, so the English caption stands
    // in.
    if (v.caption.empty()) v.caption = "Circuit Components";
    v.heading = heading_;
    v.model = circuit_.modelName;
    for (std::size_t i = 0; i < chosen_.size(); ++i) {
        // A position shows an empty label both when it has no choice and when its choice carries
        // no valve.
        v.labels[i] = chosen_[i] && chosen_[i]->valve ? chosen_[i]->valve->name() : std::string();
        v.hints[i] = hintOf(CircuitPositions()[i]);
    }
    // A kind is offered when any one of the outputs offers it; null entries in the list are
    // skipped.
    auto offered = [&](reports::SheetOutputKind k) {
        for (auto* o : outputs_)
            if (o && o->offers(k)) return true;
        return false;
    };
    v.printOffered = offered(reports::SheetOutputKind::Printer);
    v.pdfOffered = offered(reports::SheetOutputKind::Pdf);
    v.spreadsheetOffered = offered(reports::SheetOutputKind::Spreadsheet);
    return v;
}

// The position is not range-checked here; callers must pass 0 to kCircuitPositionCount−1.
std::vector<ComponentCandidate> ComponentsController::candidatesOf(int position) const {
    const char letter = CircuitPositions()[static_cast<std::size_t>(position)].letter;
    return PositionCandidates(letter, valves_, circuit_.conditions, circuit_.target);
}

void ComponentsController::onChoose(int position) {
    if (position < 0 || position >= kCircuitPositionCount) return;
    const char letter = CircuitPositions()[static_cast<std::size_t>(position)].letter;
    VerdChoiceInputs choice;
    choice.letter = letter;
    choice.candidates = candidatesOf(position);
    // With no candidates the range dialog is never opened and the current choice stays.
    if (choice.candidates.empty()) {
        services_.showMessage(Translate("strNoModels"));
        return;
    }
    const auto& current = chosen_[static_cast<std::size_t>(position)];
    choice.current = current ? current->valve : nullptr;
    choice.requiredDifferential = PositionConditions(letter, circuit_.conditions, circuit_.target).valveMinDiff;
    choice.target = circuit_.target;
    // Taking the first candidate is safe only because the empty case returned above.
    choice.valveKind = choice.candidates.front().valve->ProductModeOf();
    choice.unitSystem = in_.unitSystem;
    const std::optional<const Tvalve*> picked = services_.chooseComponent(choice);
    // An empty optional means the dialog was cancelled, and the current choice stays unchanged.
    if (!picked) return;
    std::optional<ComponentCandidate> next;
    // A null pick ("None") or a valve not among the candidates leaves next empty, so the position
    // is cleared. If several candidates share the valve, the last one wins.
    for (const ComponentCandidate& c : choice.candidates)
        if (*picked != nullptr && c.valve == *picked) next = c;
    chosen_[static_cast<std::size_t>(position)] = next;
}

void ComponentsController::onOpenValvePage(int position) {
    if (position < 0 || position >= kCircuitPositionCount) return;
    // The notice is skipped only when a shared flag exists and is set. Without a flag it is shown
    // every time.
    if (in_.noticeOff == nullptr || !*in_.noticeOff) {
        bool dontShowAgain = false;
        const bool ok = services_.confirmNotice(Translate("lblMessage"), dontShowAgain);
        // The tick is stored even when the notice is then cancelled, so later opens skip it.
        if (dontShowAgain && in_.noticeOff) *in_.noticeOff = true;
        if (!ok) return;
    }
    // The dialog closes and reports closed() even when there is no main window to open the page.
    if (in_.mainWindow) in_.mainWindow->OpenValveKind(CircuitPositions()[static_cast<std::size_t>(position)].letter, circuit_.target);
    closed_ = true;
    services_.closeDialog();
}

void ComponentsController::onClear() {
    // Every position is emptied; nothing is proposed again until a new controller is made.
    for (auto& c : chosen_) c.reset();
}

// The sheet is rebuilt on each call, so every output sees the choices as they stand at that
// moment.
reports::ComponentsSheet ComponentsController::sheet() const {
    reports::ComponentsSheet s;
    const int u = in_.unitSystem;
    s.heading = heading_;
    s.userName = in_.userName;
    s.date = reports::LongDateToday();
    const TConditions& c = circuit_.conditions;
    // Values are converted to the display unit system and written with one decimal, directly
    // followed by the translated unit.
    auto value = [&](int kind, double si, const char* unitKey) {
        const double shown = ConvertToDisplay(kind, u, si);
        return fmt::format("{:.1f}{}", shown, Translate(unitKey));
    };
    // Imperial units write both kinds with the Fahrenheit key; metric units use Celsius for the
    // two temperatures and the kelvin key for superheat and subcooling.
    const char* degrees = u == kUnitsImperial ? "degreeF" : "degreeC";
    const char* kelvin = u == kUnitsImperial ? "degreeF" : "degreeK";
    // The refrigerant row appears only when the model has a refrigerant, so the conditions list
    // may start with the evaporating temperature.
    if (in_.model && in_.model->refrigerant()) {
        s.refrigerant = in_.model->refrigerant()->name();
        s.conditions.emplace_back(Translate("strREFRIGERANT"), s.refrigerant);
    }
    s.conditions.emplace_back(Translate("strEvapTemp"), value(9, c.evapTemp, degrees));
    s.conditions.emplace_back(Translate("strCondTemp"), value(9, c.condTemp, degrees));
    s.conditions.emplace_back(Translate("lblSuperheat"), value(41, c.superheat, kelvin));
    s.conditions.emplace_back(Translate("lblSubcool"), value(41, c.subcooling, kelvin));
    // Unlike the rows above, the pressure drop puts a space before its unit label.
    s.conditions.emplace_back(Translate("lblSysPD"), fmt::format("{:.1f} {}", ConvertToDisplay(15, u, c.valveSystemDrop), UnitLabel(15, u)));
    s.model = circuit_.modelName;
    s.capacity = circuit_.target;
    s.unitSystem = u;
    s.chosen = chosen_;
    return s;
}

reports::ComponentsSheetOutput* ComponentsController::outputFor(reports::SheetOutputKind kind) const {
    // When several outputs offer the kind, the last one in the list is used.
    reports::ComponentsSheetOutput* route = nullptr;
    for (auto* o : outputs_)
        if (o && o->offers(kind)) route = o;
    return route;
}

void ComponentsController::onPrinter() {
    reports::ComponentsSheetOutput* route = outputFor(reports::SheetOutputKind::Printer);
    if (route == nullptr) return;
    const std::optional<std::string> printer = services_.choosePrinter();
    if (!printer) return;
    std::string error;
    // A failed write with an empty reason is silent; only a non-empty reason is shown.
    if (!route->write(sheet(), reports::SheetOutputKind::Printer, *printer, error) && !error.empty()) services_.showError(error);
}

void ComponentsController::onPdf() {
    reports::ComponentsSheetOutput* route = outputFor(reports::SheetOutputKind::Pdf);
    if (route == nullptr) return;
    const std::optional<std::string> path = services_.savePdfPath(in_.outputFolder);
    if (!path) return;
    std::string error;
    if (!route->write(sheet(), reports::SheetOutputKind::Pdf, *path, error) && !error.empty()) services_.showError(error);
}

void ComponentsController::onSpreadsheet() {
    reports::ComponentsSheetOutput* route = outputFor(reports::SheetOutputKind::Spreadsheet);
    if (route == nullptr) return;
    const auto chosen = services_.saveWorkbookOrTextPath(in_.outputFolder);
    if (!chosen) return;
    const std::string& path = chosen->first;
    std::string error;
    // The workbook still needs a spreadsheet output to exist, because of the check above, although
    // that output is not used for it.
    if (chosen->second == SpreadsheetChoice::Workbook) {
        // The workbook writer's reason names the file itself.
        if (!WriteWorkbook(reports::ComponentsWorkbook(sheet()), path, &error)) services_.showError(error);
        return;
    }
    // Unlike printing and PDF, a failed text write is always reported, with a generic message when
    // no reason came back.
    if (!route->write(sheet(), reports::SheetOutputKind::Spreadsheet, path, error))
        services_.showError(error.empty() ? "The spreadsheet file could not be written." : error);
}

}  // namespace tavrel::ui
