// The main window's Tools > Polynomials commands: the chosen compressor's ten-coefficient
// polynomials at the EN or AHRI rating conditions, written as a workbook or tab-separated text.
#include "ui/controllers/main_controller.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "core/translation.h"
#include "engine/comp.h"
#include "refrigerants/trefrigerant.h"
#include "userproducts/polynomial_export.h"

namespace tavrel::ui {

bool MainController::polynomialsAvailable() const {
    return (productMode_ == 0 || productMode_ == 2) && dynamic_cast<TComp*>(current_) != nullptr;
}

void MainController::exportPolynomials(bool en) {
    if (!polynomialsAvailable()) return;
    PolynomialExportInput in;
    in.compressor = dynamic_cast<TComp*>(current_);
    in.conditions = conditions_;
    in.productMode = productMode_;
    in.unitSystem = unitSystem_;
    in.en = en;
    // The line reads "Version<tab>7.14  / ...": the caption is written once.
    in.versionText = versionText();
    if (const std::string word = Translate("strVersion") + " "; in.versionText.rfind(word, 0) == 0) in.versionText.erase(0, word.size());
    const bool digitalTranscritical = in.compressor->IsTranscritical() && in.compressor->refrigerant() &&
                                      in.compressor->refrigerant()->isCarbonDioxide() && in.compressor->CapacityControlKind() == 101;
    if (digitalTranscritical) {
        services_.showError(Translate("strPolyDigitalCO2"));
        return;
    }
    const auto chosen = services_.saveWorkbookOrTextPath(documentsFolder());
    if (!chosen) return;
    const std::string* path = &chosen->first;
    const PolynomialExportResult r = CalculatePolynomialExport(in);
    // The table rated the compressor at the standard's conditions: rate the models again.
    recalculateAll();
    if (!r.ok()) {
        services_.showError(r.message.empty() ? Translate("strPolyCalcError") : r.message);
        return;
    }
    std::string error;
    const bool written = chosen->second == SpreadsheetChoice::Workbook
                             ? WriteWorkbook(PolynomialExportWorkbook(in, r), *path, &error)
                             : writeFileAtomically(*path, PolynomialExportText(in, r), &error);
    if (!written) {
        services_.showError("Error in writing file " + *path + (error.empty() ? "" : ": " + error));
        return;
    }
    // A fit that misses the ratings by more than the tolerance is said beside the outcome (the
    // file carries the same lines).
    std::string text = Translate("strCoeffOutput") + " " + *path;
    for (const std::string& warning : r.warnings) text += "\n\n" + warning;
    services_.showMessage(text);
}

}  // namespace tavrel::ui
