// The Table tab's frame: a value-kind combo box over the painted performance table, or the
// message shown when there is no table. It shows the state of a TableViewController.
#pragma once

#include "ui/controllers/table_view.h"

#include <QColor>
#include <QWidget>

class QComboBox;
class QLabel;
class QScrollArea;

namespace tavrel::ui {

// The painted grid: headings in bold on the heading colour, numbers with their decimal points
// under one another on the colour of the cell's status, and a legend of the colours used.
class TableGridWidget : public QWidget {
    Q_OBJECT

public:
    explicit TableGridWidget(QWidget* parent = nullptr);
    void setState(const TableViewState& state);
    QSize sizeHint() const override;

    // The fill colour of a cell of that tone.
    static QColor toneColour(CellTone tone);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void measure();
    TableViewState state_;
    int firstWidth_ = 0, cellWidth_ = 0, rowHeight_ = 0, captionHeight_ = 0, legendHeight_ = 0;
};

class TframeTable : public QWidget {
    Q_OBJECT

public:
    // The controller outlives the frame.
    explicit TframeTable(TableViewController& controller, QWidget* parent = nullptr);
    // Shows the controller's state (after its inputs changed or the tab was shown).
    void refresh();

    QComboBox* kindBox() const { return boxValueKind_; }
    TableGridWidget* grid() const { return grid_; }
    QLabel* messageLabel() const { return lblTableMsg_; }

private:
    void kindChosen(int index);

    TableViewController& controller_;
    QLabel* lblValueKind_ = nullptr;
    QComboBox* boxValueKind_ = nullptr;
    QLabel* lblTableMsg_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    TableGridWidget* grid_ = nullptr;
    bool updating_ = false;
};

}  // namespace tavrel::ui
