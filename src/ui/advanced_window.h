// The advanced operating conditions window: line losses, liquid temperature, useful superheat,
// return gas and the liquid-line temperature rise edited on a schematic p-h diagram of the cycle.
#pragma once

#include "core/conditions.h"
#include "ui/controllers/advanced_conditions.h"

#include <QDialog>
#include <QWidget>

#include <map>
#include <optional>
#include <string>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace tavrel {
class TCModel;
class Trefrigerant;
}  // namespace tavrel

namespace tavrel::ui {

// The schematic p-h diagram: the saturation dome and the cycle of the view state, painted.
class AdvPhDiagram : public QWidget {
    Q_OBJECT

public:
    explicit AdvPhDiagram(QWidget* parent = nullptr);
    void setView(const AdvDiagramView& view);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AdvDiagramView view_;
};

class TfrmAdvancedWin : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAdvancedWin(QWidget* parent = nullptr);

    // Modal openings. The record comes back only when the user confirms with OK.
    std::optional<TConditions> runWithModel(TCModel& model, const TConditions& conditions, int unitSystem);
    std::optional<TConditions> runWithRefrigerant(Trefrigerant& refrigerant, const TConditions& conditions, int unitSystem);
    // The read-only view of the economiser temperatures; `refrigerant` null: the model's.
    void showInjectionView(TCModel& model, Trefrigerant* refrigerant, int unitSystem, const TConditions& conditions);

    // The openings without running the window (the run functions use them; tests too).
    void openWithModel(TCModel& model, const TConditions& conditions, int unitSystem);
    void openWithRefrigerant(Trefrigerant& refrigerant, const TConditions& conditions, int unitSystem);
    void openInjectionView(TCModel& model, Trefrigerant* refrigerant, int unitSystem, const TConditions& conditions);

    AdvancedConditions& controller() { return controller_; }
    const AdvPhDiagram* diagram() const { return diagram_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void applyState();
    void placeLabels(AdvDiagram picture);
    QLabel* numberLabel(const std::string& name);
    QLabel* picture(const std::string& name);

    AdvancedConditions controller_;
    AdvPhDiagram* diagram_ = nullptr;
    QComboBox* mixCombo_ = nullptr;
    QDoubleSpinBox* mixEdit_ = nullptr;
    QLabel* imgSelected_ = nullptr;
    QLabel* lblPressDrop_ = nullptr;
    QLabel* lblPhDiagram_ = nullptr;
    QLabel* lblVapourInj_ = nullptr;
    QLabel* lblRefrig_ = nullptr;
    QPushButton* btnEviDiagram_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    std::map<std::string, QLabel*> labels_;    // the number labels by component name
    std::map<std::string, QLabel*> pictures_;  // the small pictures by component name
    bool applying_ = false;  // set while the window writes its own controls
};

}  // namespace tavrel::ui
