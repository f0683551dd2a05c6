// The custom-families window ("Custom Families") and the dialog that names a new family ("Add
// Custom Family"). The controller holds every rule; the windows show its view and forward the
// user's actions.
#pragma once

#include "ui/controllers/cust_fam.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <utility>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavrel::ui {

class TfrmAddFam : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAddFam(QWidget* parent = nullptr);
    void setName(const QString& name);
    void setCategory(int category);
    // The name and the category (0 to 2) as entered.
    std::pair<std::string, int> entry() const;

private:
    QLineEdit* edName_ = nullptr;
    QButtonGroup* category_ = nullptr;
};

class TfrmCustFam : public QDialog {
    Q_OBJECT
public:
    TfrmCustFam(UiServices& services, db::TdataStore& store, std::vector<const db::ModelEntry*> available,
                QWidget* parent = nullptr);
    CustFamController& controller() { return controller_; }
    void refresh();
    // "Add new custom family": the add dialog's answer, asked through this function so tests can
    // answer it; nothing when cancelled.
    std::function<std::optional<std::pair<std::string, int>>()> askNewFamily;

private:
    static std::vector<int> selectedRows(const QListWidget* list);

    CustFamController controller_;
    bool showing_ = false;
    QComboBox* familyBox_ = nullptr;
    QListWidget* lstAvailable_ = nullptr;
    QListWidget* lstChosen_ = nullptr;
    QPushButton *btnNew_ = nullptr, *btnAdd_ = nullptr, *btnDelete_ = nullptr, *btnDeleteFamily_ = nullptr, *btnClose_ = nullptr;
};

}  // namespace tavrel::ui
