// The Selection List tab's frame: the buttons above the grid of every candidate, the grid with
// its headings and units in the header above the rows, the column popups, the column editor and the refrigerant dialog.
// It shows the state of a CompareListController and forwards every action through the main
// window, which then shows the result everywhere.
#pragma once

#include "ui/controllers/compare_list.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;

namespace tavrel::ui {

// TfrmColumnEditor: "Available Fields" and "Chosen Fields" with the buttons that move fields
// between them and order the chosen ones.
class TfrmColumnEditor : public QDialog {
    Q_OBJECT

public:
    TfrmColumnEditor(ColumnEditorModel model, QWidget* parent = nullptr);
    const ColumnEditorModel& model() const { return model_; }

private:
    void show();
    std::vector<int> selected(QListWidget* list) const;

    ColumnEditorModel model_;
    QListWidget* available_ = nullptr;
    QListWidget* chosen_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
};

class TframeCompare : public QWidget {
    Q_OBJECT

public:
    // Runs a handler of the controller and shows the result (the main window's own chain).
    using Actor = std::function<void(const std::function<void()>&)>;
    // The controller outlives the frame.
    TframeCompare(CompareListController& controller, Actor act, QWidget* parent = nullptr);
    // Shows the controller's list.
    void refresh();
    // Re-reads the captions after a language change.
    void retranslate();

    QTableWidget* grid() const { return theGrid_; }

protected:
    // The grid is built while the tab is shown, and when it is shown again.
    void showEvent(QShowEvent* event) override;

private:
    // The column menu of a heading, opened at a point of the screen.
    void headingMenu(int column, const QPoint& globalAt);
    void chooseRefrigerants();
    void editColumns();

    CompareListController& controller_;
    Actor act_;
    QPushButton* btnExcel_ = nullptr;
    QPushButton* btnClip_ = nullptr;
    QPushButton* btnRefrigerants_ = nullptr;
    QPushButton* btnRemoveMulti_ = nullptr;
    QLabel* lblError_ = nullptr;
    QTableWidget* theGrid_ = nullptr;
    bool filling_ = false;
};

}  // namespace tavrel::ui
