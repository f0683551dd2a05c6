#include "ui/frame_compare.h"
#include "ui/window_fit.h"

#include "core/translation.h"
#include "core/units.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrel::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

QString textOr(const char* key, const char* fallback) {
    const std::string t = Translate(key);
    return qs(t.empty() || t == key ? std::string(fallback) : StripChar('&', t));
}

// The small grey triangle at the left edge of the sorted column's heading.
QIcon sortMark() {
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x90, 0x90, 0x90));
    const QPointF points[3] = {QPointF(0, 6), QPointF(8, 6), QPointF(4, 1)};
    p.drawPolygon(points, 3);
    return QIcon(pixmap);
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* fallback) {
    auto* b = new QPushButton(textOr(name, fallback), parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The column editor

TfrmColumnEditor::TfrmColumnEditor(ColumnEditorModel model, QWidget* parent) : QDialog(parent), model_(std::move(model)) {
    setObjectName("TfrmColumnEditor");
    setWindowTitle(textOr("strColumnEditor", "Column Editor"));
    auto* grid = new QGridLayout(this);
    auto* lblAvailable = new QLabel(textOr("lblAvailableFields", "Available Fields"), this);
    lblAvailable->setObjectName("lblAvailableFields");
    auto* lblChosen = new QLabel(textOr("lblChosenFields", "Chosen Fields"), this);
    lblChosen->setObjectName("lblChosenFields");
    available_ = new QListWidget(this);
    available_->setObjectName("lstAvailable");
    available_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    chosen_ = new QListWidget(this);
    chosen_->setObjectName("lstChosen");
    chosen_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* middle = new QVBoxLayout;
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        middle->addWidget(b);
        return b;
    };
    auto* add = button("btnAdd", ">");
    auto* addAll = button("btnAddAll", ">>");
    auto* remove = button("btnRemove", "<");
    auto* removeAll = button("btnRemoveAll", "<<");
    middle->addStretch(1);
    auto* right = new QVBoxLayout;
    up_ = new QPushButton(textOr("btnUp", "Up"), this);
    up_->setObjectName("btnUp");
    down_ = new QPushButton(textOr("btnDown", "Down"), this);
    down_->setObjectName("btnDown");
    right->addWidget(up_);
    right->addWidget(down_);
    right->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName("btnOK");
    grid->addWidget(lblAvailable, 0, 0);
    grid->addWidget(lblChosen, 0, 2);
    grid->addWidget(available_, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(chosen_, 1, 2);
    grid->addLayout(right, 1, 3);
    grid->addWidget(buttons, 2, 0, 1, 4);
    connect(add, &QPushButton::clicked, this, [this] { model_.add(selected(available_)); show(); });
    connect(addAll, &QPushButton::clicked, this, [this] { model_.addAll(); show(); });
    connect(remove, &QPushButton::clicked, this, [this] { model_.remove(selected(chosen_)); show(); });
    connect(removeAll, &QPushButton::clicked, this, [this] { model_.removeAll(); show(); });
    auto moveBy = [this](int direction) {
        const auto picked = selected(chosen_);
        if (picked.size() == 1 && model_.move(picked.front(), direction)) {
            show();
            chosen_->item(picked.front() + direction)->setSelected(true);
        }
    };
    connect(up_, &QPushButton::clicked, this, [moveBy] { moveBy(-1); });
    connect(down_, &QPushButton::clicked, this, [moveBy] { moveBy(+1); });
    connect(chosen_, &QListWidget::itemSelectionChanged, this, [this] {
        const auto picked = selected(chosen_);
        up_->setEnabled(picked.size() == 1 && model_.canMove(picked.front(), -1));
        down_->setEnabled(picked.size() == 1 && model_.canMove(picked.front(), +1));
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    FitWindow(this, QSize(520, 380));
    show();
}

std::vector<int> TfrmColumnEditor::selected(QListWidget* list) const {
    std::vector<int> out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) out.push_back(i);
    return out;
}

void TfrmColumnEditor::show() {
    available_->clear();
    for (const ColumnChoice& c : model_.available()) available_->addItem(qs(c.caption));
    chosen_->clear();
    for (const ColumnChoice& c : model_.chosen()) chosen_->addItem(qs(c.caption));
    ok_->setEnabled(model_.okEnabled());
    up_->setEnabled(false);
    down_->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// The frame

TframeCompare::TframeCompare(CompareListController& controller, Actor act, QWidget* parent)
    : QWidget(parent), controller_(controller), act_(std::move(act)) {
    setObjectName("TframeCompare");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* header = new QWidget(this);
    header->setObjectName("pnlCompareHeader");
    // Two rows of two buttons: the tab keeps the narrow width of the window's default size.
    auto* h = new QGridLayout(header);
    h->setContentsMargins(0, 0, 0, 0);
    btnExcel_ = makeButton(header, "btnExcel", "Output to spreadsheet");
    btnClip_ = makeButton(header, "btnClip", "Copy to Clipboard");
    btnRefrigerants_ = makeButton(header, "btnRefrigerants", "Select multiple refrigerants");
    btnRemoveMulti_ = makeButton(header, "btnRemoveMulti", "Remove multiple Refrigerants");
    h->addWidget(btnExcel_, 0, 0);
    h->addWidget(btnClip_, 1, 0);
    h->addWidget(btnRefrigerants_, 0, 1);
    h->addWidget(btnRemoveMulti_, 1, 1);
    h->setColumnStretch(2, 1);
    v->addWidget(header);
    lblError_ = new QLabel(textOr("lblError", "No models available"), this);
    lblError_->setObjectName("lblError");
    v->addWidget(lblError_);
    theGrid_ = new QTableWidget(this);
    theGrid_->setObjectName("theGrid");
    theGrid_->verticalHeader()->hide();
    theGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    theGrid_->setSelectionMode(QAbstractItemView::NoSelection);
    theGrid_->verticalHeader()->setDefaultSectionSize(20);
    // The headings and their units stay above the rows as they scroll: a click sorts by the
    // column, a right click chooses its content.
    QHeaderView* heads = theGrid_->horizontalHeader();
    heads->setObjectName("hdrCompare");
    heads->setSectionsClickable(true);
    heads->setHighlightSections(false);
    heads->setDefaultAlignment(Qt::AlignCenter);
    heads->setTextElideMode(Qt::ElideRight);
    heads->setContextMenuPolicy(Qt::CustomContextMenu);
    v->addWidget(theGrid_, 1);

    connect(btnClip_, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(qs(controller_.clipboardText())); });
    connect(btnExcel_, &QPushButton::clicked, this, [this] { act_([this] { controller_.exportSpreadsheet(); }); });
    connect(btnRefrigerants_, &QPushButton::clicked, this, [this] { chooseRefrigerants(); });
    connect(btnRemoveMulti_, &QPushButton::clicked, this, [this] { act_([this] { controller_.ResetRefrigerants(); }); });
    connect(heads, &QHeaderView::sectionClicked, this, [this](int column) {
        if (!filling_ && column >= 0) act_([this, column] { controller_.onHeadingClick(column); });
    });
    connect(theGrid_, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (!filling_ && row >= 0) act_([this, row] { controller_.onRowClick(row); });
    });
    connect(theGrid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (!filling_ && row >= 0) act_([this, row] { controller_.onRowDoubleClick(row); });
    });
    connect(heads, &QWidget::customContextMenuRequested, this, [this, heads](const QPoint& at) {
        headingMenu(heads->logicalIndexAt(at), heads->mapToGlobal(at));
    });
}

void TframeCompare::retranslate() {
    btnExcel_->setText(textOr("btnExcel", "Output to spreadsheet"));
    btnClip_->setText(textOr("btnClip", "Copy to Clipboard"));
    btnRefrigerants_->setText(textOr("btnRefrigerants", "Select multiple refrigerants"));
    btnRemoveMulti_->setText(textOr("btnRemoveMulti", "Remove multiple Refrigerants"));
    lblError_->setText(textOr("lblError", "No models available"));
    refresh();
}

void TframeCompare::refresh() {
    const SelectionList& list = controller_.list();
    const bool empty = list.rowCount() == 0;
    lblError_->setVisible(empty);
    theGrid_->setVisible(!empty);
    btnExcel_->setEnabled(!empty);
    btnClip_->setEnabled(!empty);
    btnRefrigerants_->setEnabled(controller_.refrigerantsOffered());
    btnRemoveMulti_->setEnabled(controller_.multiRefrigerant());
    if (empty || !isVisible()) return;
    filling_ = true;
    const int columns = list.columnCount();
    const int fixed = static_cast<int>(list.fixedColumns().size());
    theGrid_->setColumnCount(columns);
    theGrid_->setRowCount(list.rowCount());
    const int sorted = list.SortColumn();
    QFont bold = theGrid_->font();
    bold.setBold(true);
    for (int c = 0; c < columns; ++c) {
        // Two lines: the heading and, below it, the unit.
        const QString heading = qs(list.Heading(c)).trimmed();
        auto* item = new QTableWidgetItem(heading + "\n" + qs(list.UnitOf(c)));
        item->setFont(bold);
        item->setToolTip(heading);
        item->setTextAlignment(Qt::AlignCenter);
        if (c == sorted) item->setIcon(sortMark());
        theGrid_->setHorizontalHeaderItem(c, item);
    }
    const int marked = list.markedPosition();
    for (int p = 0; p < list.rowCount(); ++p) {
        const ListRow& row = list.RowAt(p);
        const unsigned colour = list.CellColour(row);
        const QString reason = qs(list.RowReason(row));
        for (int c = 0; c < columns; ++c) {
            std::string text = list.CellText(p, c);
            if (c == 0) text = " " + text;
            auto* item = new QTableWidgetItem(qs(text));
            if (!reason.isEmpty()) item->setToolTip(reason);
            if (c == 0 && p == marked) {
                item->setForeground(QColor(0, 0, 0xFF));
                item->setFont(bold);
            }
            if (c >= fixed) {
                item->setBackground(QColor((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else if (c > 0 && (list.fixedColumns()[static_cast<std::size_t>(c)] == FixedColumn::Speed ||
                                 list.fixedColumns()[static_cast<std::size_t>(c)] == FixedColumn::Loading)) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            theGrid_->setItem(p, c, item);
        }
    }
    // The identifying columns show every name whole (the marked one in bold too); a value
    // column is as wide as its figures and its heading, within bounds.
    theGrid_->resizeColumnsToContents();
    for (int c = 0; c < fixed; ++c) theGrid_->setColumnWidth(c, theGrid_->columnWidth(c) + 6);
    for (int c = fixed; c < columns; ++c) theGrid_->setColumnWidth(c, std::clamp(theGrid_->columnWidth(c), 72, 160));
    if (marked >= 0) theGrid_->scrollToItem(theGrid_->item(marked, 0));
    filling_ = false;
}

void TframeCompare::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

void TframeCompare::headingMenu(int column, const QPoint& globalAt) {
    if (column < 0) return;
    QMenu menu(this);
    auto addEntries = [&](QMenu* into, const std::vector<ColumnChoice>& entries) {
        for (const ColumnChoice& entry : entries) {
            if (!entry.visible) continue;
            QAction* action = into->addAction(qs(entry.caption));
            action->setEnabled(entry.enabled);
            const ListColumn content = entry.column;
            connect(action, &QAction::triggered, this,
                    [this, column, content] { act_([this, column, content] { controller_.onColumnChoice(column, content); }); });
        }
    };
    if (controller_.popupOffered(column)) {
        menu.setObjectName("PopupChoice");
        addEntries(&menu, controller_.popupEntries());
        menu.addSeparator();
        QMenu* mechanical = menu.addMenu(textOr("strMechData", "Mechanical data"));
        addEntries(mechanical, controller_.mechanicalEntries());
        mechanical->setEnabled(!mechanical->isEmpty());
        QMenu* electrical = menu.addMenu(textOr("strElecData", "Electrical data"));
        addEntries(electrical, controller_.electricalEntries());
        electrical->setEnabled(!electrical->isEmpty());
        menu.addSeparator();
        QAction* editor = menu.addAction(textOr("strColumnEditor", "Column Editor"));
        connect(editor, &QAction::triggered, this, [this] { editColumns(); });
    } else if (controller_.valvePopupOffered(column)) {
        menu.setObjectName("popupVerd");
        addEntries(&menu, controller_.valveEntries());
    } else {
        return;
    }
    menu.exec(globalAt);
}

void TframeCompare::editColumns() {
    TfrmColumnEditor editor(controller_.columnEditor(), this);
    if (editor.exec() != QDialog::Accepted || !editor.model().okEnabled()) return;
    const std::vector<ListColumn> columns = editor.model().result();
    act_([this, columns] { controller_.applyColumns(columns); });
}

void TframeCompare::chooseRefrigerants() {
    if (!controller_.refrigerantsOffered()) return;
    QDialog dialog(this);
    dialog.setObjectName("TfrmRefrigerants");
    dialog.setWindowTitle(textOr("btnRefrigerants", "Select multiple refrigerants"));
    auto* v = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName("lstRefrigerants");
    const auto choices = controller_.refrigerantChoices();
    for (const RefrigerantChoice& choice : choices) {
        auto* item = new QListWidgetItem(qs(choice.name), list);
        item->setFlags(choice.locked ? Qt::ItemIsUserCheckable : (Qt::ItemIsUserCheckable | Qt::ItemIsEnabled));
        item->setCheckState(choice.checked ? Qt::Checked : Qt::Unchecked);
    }
    v->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    v->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return;
    std::vector<int> numbers;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) numbers.push_back(choices[static_cast<std::size_t>(i)].number);
    act_([this, numbers] { controller_.applyRefrigerants(numbers); });
}

}  // namespace tavrel::ui
