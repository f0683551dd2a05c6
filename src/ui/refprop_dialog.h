// The refrigerant properties window: the saturation and state properties of the refrigerant at
// the current operating point, high side and low side, in SI units. Modal; read-only.
#pragma once

#include "ui/controllers/refprop_view.h"

#include <QDialog>

#include <map>
#include <string>

class QGridLayout;
class QGroupBox;
class QLabel;

namespace tavrel::ui {

class TfrmRefPropDlg : public QDialog {
    Q_OBJECT

public:
    explicit TfrmRefPropDlg(QWidget* parent = nullptr);

    // Fills the window (all SI: °C, K, bar absolute).
    void SetInputs(Trefrigerant* refrigerant, bool midPoint, bool liquidGiven, double tLiq, double subcooling,
                   double superheat, double pHigh, double pLow);
    // Shows rows made elsewhere.
    void ShowView(const RefPropView& view);
    const RefPropView& view() const { return view_; }

private:
    void addRows(QGroupBox* box, QGridLayout* grid, const std::vector<RefPropRow>& rows);

    RefPropView view_;
    QLabel* lblRefrigerant_ = nullptr;
    QLabel* lblEnvironment_ = nullptr;  // GWP and safety class
    QLabel* lblPracticalLimit_ = nullptr;
    QGroupBox* grpHighSide_ = nullptr;
    QGroupBox* grpLowSide_ = nullptr;
    QGridLayout* highGrid_ = nullptr;
    QGridLayout* lowGrid_ = nullptr;
    // Caption, value and unit labels by the row's component name.
    std::map<std::string, QLabel*> labels_;
};

}  // namespace tavrel::ui
