#include "ui/section_list_box.h"

#include <QHeaderView>

namespace tavrel::ui {

SectionListBox::SectionListBox(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    header()->hide();
    setRootIsDecorated(false);
    setIndentation(12);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QTreeWidget::itemChanged, this, &SectionListBox::onItemChanged);
}

void SectionListBox::show(const FamilyBoxView& view) {
    applying_ = true;
    bool same = topLevelItemCount() == static_cast<int>(view.sections.size());
    for (int s = 0; same && s < topLevelItemCount(); ++s) {
        const auto& section = view.sections[static_cast<std::size_t>(s)];
        QTreeWidgetItem* top = topLevelItem(s);
        same = top->childCount() == static_cast<int>(section.items.size());
        for (int i = 0; same && i < top->childCount(); ++i)
            same = top->child(i)->text(0) == QString::fromStdString(section.items[static_cast<std::size_t>(i)].name);
    }
    if (!same) {
        clear();
        for (const auto& section : view.sections) {
            auto* top = new QTreeWidgetItem(this);
            top->setFlags(Qt::ItemIsEnabled);
            for (const auto& family : section.items) {
                auto* child = new QTreeWidgetItem(top);
                child->setText(0, QString::fromStdString(family.name));
                child->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
                child->setCheckState(0, Qt::Unchecked);
            }
        }
        expandAll();
    }
    for (int s = 0; s < topLevelItemCount(); ++s) {
        const auto& section = view.sections[static_cast<std::size_t>(s)];
        QTreeWidgetItem* top = topLevelItem(s);
        top->setText(0, QString::fromStdString(section.caption));
        QFont font = top->font(0);
        font.setBold(true);
        top->setFont(0, font);
        top->setForeground(0, section.blue ? QBrush(Qt::blue) : QBrush(Qt::black));
        for (int i = 0; i < top->childCount(); ++i) {
            const Qt::CheckState state = section.items[static_cast<std::size_t>(i)].checked ? Qt::Checked : Qt::Unchecked;
            if (top->child(i)->checkState(0) != state) top->child(i)->setCheckState(0, state);
        }
    }
    applying_ = false;
}

void SectionListBox::onItemChanged(QTreeWidgetItem* item, int column) {
    if (applying_ || column != 0 || !item->parent()) return;
    const int section = indexOfTopLevelItem(item->parent());
    const int index = item->parent()->indexOfChild(item);
    emit itemToggled(section, index, item->checkState(0) == Qt::Checked);
}

}  // namespace tavrel::ui
