// The heat-pump SCOP window: climate, application and outlet, the design load or bivalent
// temperature, the grid of test points, the climate chart and the capacity chart, the log file.
// Modal; made for each opening. The controller holds every rule; the window shows its view
// state and forwards the user's actions.
#pragma once

#include "ui/controllers/scop_window.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tavrel::ui {

// A chart drawn by a function of the view state.
class ScopChart : public QWidget {
    Q_OBJECT
public:
    ScopChart(const char* name, std::function<void(QPainter&, const QRect&)> paint, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(QPainter&, const QRect&)> paint_;
};

class TfrmHPscop : public QDialog {
    Q_OBJECT

public:
    TfrmHPscop(UiServices& services, const ScopOpenInputs& inputs, QWidget* parent = nullptr);

    ScopController& controller() { return controller_; }
    // Shows the controller's state (after every action).
    void refresh();

private:
    QLineEdit* edit(const char* name);
    QLabel* label(const char* name, const QString& text = QString());
    void paintClimate(QPainter& p, const QRect& area) const;
    void paintCapacity(QPainter& p, const QRect& area) const;

    ScopController controller_;
    ScopViewState view_;
    bool showing_ = false;  // refresh is writing the controls
    std::map<std::string, QLineEdit*> edits_;
    std::map<std::string, QLabel*> labels_;
    QComboBox* boxClimate_ = nullptr;
    QComboBox* boxCond_ = nullptr;
    QRadioButton* radOutlet_[2] = {};
    QRadioButton* radLoad_ = nullptr;
    QRadioButton* radBivalent_ = nullptr;
    QPushButton* btnCalculate_ = nullptr;
    QPushButton* btnSetLogFile_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QTableWidget* theGrid_ = nullptr;
    ScopChart* theChart_ = nullptr;
    ScopChart* theGraph_ = nullptr;
};

}  // namespace tavrel::ui
