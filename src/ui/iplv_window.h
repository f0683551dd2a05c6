// The chiller part-load study window (ESEER, IPLV): the chiller's fields, the result table, the
// case log and its summary. Modal; made for each opening. The controller holds every rule; the
// window shows its view state and forwards the user's actions.
#pragma once

#include "ui/controllers/iplv_window.h"

#include <QDialog>

#include <map>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace tavrel::ui {

class TfrmIPLV : public QDialog {
    Q_OBJECT

public:
    TfrmIPLV(UiServices& services, const IplvOpenInputs& inputs, QWidget* parent = nullptr);

    IplvController& controller() { return controller_; }
    // Shows the controller's state (after every action).
    void refresh();

private:
    QLineEdit* edit(const char* name);
    QLabel* label(const char* name, const QString& text = QString());
    QPushButton* button(const char* name, const QString& text, void (IplvController::*handler)());
    void fillGrid(QTableWidget* grid, const std::vector<std::vector<std::string>>& cells, bool summary);

    IplvController controller_;
    bool showing_ = false;  // refresh is writing the controls
    std::map<std::string, QLineEdit*> edits_;
    std::map<std::string, QLabel*> labels_;
    QRadioButton* radios_[3] = {};
    QComboBox* boxes_[6] = {};
    QComboBox* boxFlowtype_ = nullptr;
    QComboBox* boxChiller_ = nullptr;
    QRadioButton* radManual_ = nullptr;
    QRadioButton* radAutomatic_ = nullptr;
    QCheckBox* chkExpert_ = nullptr;
    QTableWidget* theGrid_ = nullptr;
    QTableWidget* expertGrid_ = nullptr;
    QTableWidget* summaryGrid_ = nullptr;
    QWidget* expertPane_ = nullptr;
};

}  // namespace tavrel::ui
