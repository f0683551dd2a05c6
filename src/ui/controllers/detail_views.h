// The rows of the main window's result tabs for the current model: the summary per product
// mode, the technical data, the accessories and the motor codes; the notes pages and the
// drawing of a model. Plain C++ over the catalogue and the engine's models.
#pragma once

#include "core/conditions.h"
#include "database/data_store.h"
#include "engine/model.h"
#include "ui/controllers/view_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavrel::ui {

// The SEPR of a condensing unit with an ErP rating at one temperature level.
struct SeprSummary {
    bool rated = false;   // the unit has an ErP rating at this level
    bool valid = false;   // the evaluation succeeded
    bool smallUnit = false;  // the result is the COP at point A
    double result = 0.0;
    double annualElectricity = 0.0;  // kWh per year
};

// What a summary needs besides the model.
struct SummaryContext {
    TConditions conditions;
    int productMode = 0;
    int unitSystem = 1;
    int status = 0;               // the status shown (the model's, or the window's override)
    bool transcritical = false;   // an R744 point above the critical point
    bool midPoint = false;        // a blend with glide rated at its mid point
    bool condensingAsPressure = false;  // the point's condensing side is shown as its pressure
    std::string invalidPoint;     // why the point cannot be rated; empty when it can
    SeprSummary seprLow, seprMedium;  // condensing units with an ErP rating
};

// The two-column rows of the summary (caption, value).
GridRows SummaryRows(const TCModel& model, const SummaryContext& context);

// Technical data: heading row, then the mechanical and electrical items (or a valve's lines).
// Only the heading row when the model has no technical data.
GridRows TechDataRows(const db::TdataStore& store, const TCModel& model, int productMode);
// Accessories: heading row, the included and the optional accessories. Empty without any.
GridRows AccessoryRows(const db::TdataStore& store, const TCModel& model, int productMode);
// Motor codes: heading row, one row per motor code of the model with its current factor.
GridRows MotorCodeRows(const db::TdataStore& store, const TCModel& model);

// The product caption of a mode ("strCompressor", "strCondUnitMod", "strValve", ...), translated.
std::string ProductCaption(int productMode);

// ---- notes ----

// True when an anchor of a notes page names a page that may become a file name: letters,
// digits, '_' and '-' only, at most 64 characters.
bool IsPlainPageName(std::string_view anchor);
// The file of a notes page in the current language, else in language 01; nothing when neither
// exists or the name is not a plain page name.
std::optional<std::string> NotesFile(std::string_view page);

// ---- drawings ----

enum class DrawingState { NoModel, NoDrawing, Missing, Ready };
struct DrawingLookup {
    DrawingState state = DrawingState::NoModel;
    std::string path;      // the PDF (Ready)
    std::string fileName;  // the drawing's file name, as a save dialog proposes it
};
// The drawing of a model: looked up in the drawing index by the model and the product letter of
// the mode ('U' mode 1, 'V' modes 3 to 6, 'P' modes 7 and 8, 'C' otherwise); the file is
// "Drawings/files/" + the drawing's name with the extension ".pdf" in the program folder.
DrawingLookup FindDrawing(const db::TdataStore& store, const TCModel* model, int productMode);

}  // namespace tavrel::ui
