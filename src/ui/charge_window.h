// The refrigerant-charge window (View menu): the current model and refrigerant with its GWP, a
// charge field in kg, the charge's CO2 equivalent with its leak check, and the lower-GWP hint of
// the model's line. It shows its controller's view and forwards the typed charge.
#pragma once

#include "ui/controllers/charge_window.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace tavrel::ui {

class TfrmCharge : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCharge(ChargeWindowController& controller, QWidget* parent = nullptr);
    void refresh();

private:
    ChargeWindowController& controller_;
    QLabel *model_, *refrigerant_, *result_, *hint_;
    QLineEdit* charge_;
};

}  // namespace tavrel::ui
