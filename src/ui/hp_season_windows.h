// The heat-pump seasonal study's windows: the input window (place, load line, heating-water
// control, hot water, the chart of the place's bins) and the non-modal results window (bin table,
// chart of the heat delivered, SCOP, spreadsheet export). The controller holds every rule.
#pragma once

#include "ui/controllers/hp_season_window.h"

#include <QDialog>

#include <map>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tavrel::ui {

class ScopChart;

class TfrmPumpEffy : public QDialog {
    Q_OBJECT
public:
    TfrmPumpEffy(HpSeasonController& controller, QWidget* parent = nullptr);
    // Shows the controller's results.
    void refresh();
    QTableWidget* grid() const { return theGrid_; }

private:
    void paintChart(QPainter& p, const QRect& area) const;

    HpSeasonController& controller_;
    PumpEffyView view_;
    QTableWidget* theGrid_ = nullptr;
    ScopChart* theGraph_ = nullptr;
    QLabel* lblAnswer_ = nullptr;
    QPlainTextEdit* memNote_ = nullptr;
    QLabel* lblModel_ = nullptr;
    QPushButton* btnExcel_ = nullptr;
};

class TfrmPumpCost : public QDialog {
    Q_OBJECT
public:
    TfrmPumpCost(HpSeasonController& controller, QWidget* parent = nullptr);

    HpSeasonController& controller() { return controller_; }
    TfrmPumpEffy* results() const { return results_; }
    // Shows the controller's state (after every action).
    void refresh();
    // "Calculate": the results window shows the study of the fields.
    void calculate();

protected:
    void done(int result) override;

private:
    QLineEdit* edit(const char* name);
    QLabel* label(const char* name);
    void paintPlace(QPainter& p, const QRect& area) const;
    void afterChange();

    HpSeasonController& controller_;
    PumpCostView view_;
    bool showing_ = false;
    std::map<std::string, QLineEdit*> edits_;
    std::map<std::string, QLabel*> labels_;
    QComboBox* placeBox_ = nullptr;
    QRadioButton* radConst_ = nullptr;
    QRadioButton* radCompen_ = nullptr;
    QPushButton* btnCalculate_ = nullptr;
    QPushButton* btnReset_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    ScopChart* theChart_ = nullptr;
    TfrmPumpEffy* results_ = nullptr;
};

}  // namespace tavrel::ui
