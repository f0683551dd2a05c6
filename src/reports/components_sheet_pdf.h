// The circuit components sheet on paper and in a PDF file: the heading, the operating
// conditions, the model with its capacity, the circuit diagram as the dialog paints it and one
// line per chosen component.
#pragma once

#include "reports/components_sheet.h"
#include "reports/sheet_run.h"

#include <string>

namespace tavrel::reports {

bool DrawComponentsSheet(SheetContext& x, const ComponentsSheet& sheet);

// The printed and PDF routes of the components sheet: for the printer `file` is the printer's
// name (empty: the default printer).
class CanvasComponentsOutput : public ComponentsSheetOutput {
public:
    explicit CanvasComponentsOutput(DealerDetails dealer = {}) : dealer_(std::move(dealer)) {}
    bool offers(SheetOutputKind kind) const override {
        return kind == SheetOutputKind::Printer || kind == SheetOutputKind::Pdf;
    }
    bool write(const ComponentsSheet& sheet, SheetOutputKind kind, const std::string& file, std::string& error) override;
    // The status of the last write: 0 written, 1 cancelled, negative when it failed.
    int status() const { return status_; }

private:
    DealerDetails dealer_;
    int status_ = 0;
};

}  // namespace tavrel::reports
