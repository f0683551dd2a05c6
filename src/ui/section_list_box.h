// A list box of families under named sections, with a check box per family: the widget of the
// main window's family pages. Section captions turn blue while one of their items is ticked.
#pragma once

#include "ui/controllers/view_state.h"

#include <QTreeWidget>

namespace tavrel::ui {

class SectionListBox : public QTreeWidget {
    Q_OBJECT

public:
    explicit SectionListBox(QWidget* parent = nullptr);

    // Shows the sections and items; rebuilds only when the names changed.
    void show(const FamilyBoxView& view);

signals:
    // The user ticked or unticked an item.
    void itemToggled(int section, int item, bool checked);

private:
    void onItemChanged(QTreeWidgetItem* item, int column);
    bool applying_ = false;
};

}  // namespace tavrel::ui
