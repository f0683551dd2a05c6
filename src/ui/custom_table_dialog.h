// TfrmCustabDLG: the custom-table editor over its CustomTableEditor. Regular mode edits start,
// end and increment of each axis; custom mode the counts and the grid cells.
#pragma once

#include "ui/controllers/custom_table_editor.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tavrel::ui {

class TfrmCustabDLG : public QDialog {
    Q_OBJECT

public:
    explicit TfrmCustabDLG(QWidget* parent = nullptr);

    // Opens the editor on a table (the dialog is shown by the caller).
    void load(const TableDefinition& table, bool regular, int productMode);
    const CustomTableEditor& editor() const { return editor_; }
    // How refusals are told (a message box unless replaced).
    std::function<void(const std::string&)> message;

private:
    struct AxisWidgets {
        QLineEdit *start = nullptr, *end = nullptr, *increment = nullptr, *count = nullptr;
        QTableWidget* grid = nullptr;
        QLabel* caption = nullptr;
    };
    void buildAxis(QWidget* parent, TableAxis axis, AxisWidgets& w, const char* names[6]);
    void showState();
    void tell(const std::string& text);

    CustomTableEditor editor_;
    AxisWidgets axes_[2];
    QLineEdit* name_ = nullptr;
    QRadioButton* regular_ = nullptr;
    QRadioButton* custom_ = nullptr;
    QPushButton* ok_ = nullptr;
    bool showing_ = false;
};

}  // namespace tavrel::ui
