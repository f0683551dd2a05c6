#include "ui/custom_table_dialog.h"
#include "ui/window_fit.h"

#include "core/translation.h"
#include "ui/translate_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace tavrel::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

QString number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

template <class W>
W* make(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

QLabel* label(QWidget* parent, const char* name, const char* caption) {
    auto* l = make<QLabel>(parent, name);
    l->setText(caption);
    return l;
}

}  // namespace

TfrmCustabDLG::TfrmCustabDLG(QWidget* parent) : QDialog(parent) {
    setObjectName("frmCustabDLG");
    setWindowTitle("Define Custom Table");
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(label(this, "lblTableName", "Name"));
    name_ = make<QLineEdit>(this, "namedit");
    name_->setMaxLength(255);
    top->addWidget(name_, 1);
    regular_ = make<QRadioButton>(this, "rbtRegular");
    regular_->setText("Regular");
    custom_ = make<QRadioButton>(this, "rbtCustom");
    custom_->setText("Custom");
    top->addWidget(regular_);
    top->addWidget(custom_);
    v->addLayout(top);

    const char* evapNames[6] = {"evap", "evapend", "evapinc", "nume", "evapGrid", "grpEvapAxis"};
    const char* condNames[6] = {"cond", "condend", "condinc", "numc", "condGrid", "grpCondAxis"};
    auto* axes = new QHBoxLayout;
    auto* evapBox = new QWidget(this);
    auto* condBox = new QWidget(this);
    buildAxis(evapBox, TableAxis::Evaporating, axes_[0], evapNames);
    buildAxis(condBox, TableAxis::Condensing, axes_[1], condNames);
    axes->addWidget(evapBox, 3);
    axes->addWidget(condBox, 1);
    v->addLayout(axes, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = make<QPushButton>(this, "btnOK");
    ok_->setText("OK");
    auto* cancel = make<QPushButton>(this, "btnCancel");
    cancel->setText("Cancel");
    ok_->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    v->addLayout(buttons);

    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        editor_.SetName(text.toStdString());
        ok_->setEnabled(editor_.CanAccept());
    });
    connect(regular_, &QRadioButton::toggled, this, [this](bool on) {
        if (showing_) return;
        editor_.SetRegular(on);
        showState();
    });
    connect(ok_, &QPushButton::clicked, this, [this] {
        const std::string problem = editor_.AcceptProblem();
        if (!problem.empty()) {
            tell(problem);
            return;
        }
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    FitWindow(this, QSize(900, 420));
}

void TfrmCustabDLG::buildAxis(QWidget* parent, TableAxis axis, AxisWidgets& w, const char* names[6]) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = make<QGroupBox>(parent, names[5]);
    auto* g = new QGridLayout(box);
    w.caption = make<QLabel>(box, axis == TableAxis::Evaporating ? "lblEvapAxis" : "lblCondAxis");
    g->addWidget(w.caption, 0, 0, 1, 4);
    const char* captions[4][2] = {{"lblStart", "Start"}, {"lblEnd", "End"}, {"lblIncrement", "Increment"}, {"lblCount", "Number"}};
    QLineEdit** edits[4] = {&w.start, &w.end, &w.increment, &w.count};
    for (int i = 0; i < 4; ++i) {
        g->addWidget(label(box, captions[i][0], captions[i][1]), 1, i);
        *edits[i] = make<QLineEdit>(box, names[i]);
        (*edits[i])->setFixedWidth(72);
        g->addWidget(*edits[i], 2, i);
    }
    layout->addWidget(box);
    const bool row = axis == TableAxis::Evaporating;
    w.grid = make<QTableWidget>(parent, names[4]);
    w.grid->setRowCount(row ? 1 : kMaxTableValues);
    w.grid->setColumnCount(row ? kMaxTableValues : 1);
    w.grid->horizontalHeader()->setDefaultSectionSize(row ? 48 : 70);
    if (row) w.grid->setMaximumHeight(w.grid->verticalHeader()->defaultSectionSize() + w.grid->horizontalHeader()->sizeHint().height() + 24);
    layout->addWidget(w.grid, row ? 0 : 1);
    if (row) layout->addStretch(1);

    auto leave = [this, axis](QLineEdit* edit, std::string (CustomTableEditor::*handler)(TableAxis, const std::string&)) {
        connect(edit, &QLineEdit::editingFinished, this, [this, axis, edit, handler] {
            if (showing_ || !edit->isModified()) return;
            edit->setModified(false);
            const std::string text = edit->text().toStdString();
            const std::string problem = (editor_.*handler)(axis, text);
            showState();
            if (!problem.empty()) tell(problem);
        });
    };
    leave(w.start, &CustomTableEditor::LeaveStart);
    leave(w.end, &CustomTableEditor::LeaveEnd);
    leave(w.increment, &CustomTableEditor::LeaveIncrement);
    leave(w.count, &CustomTableEditor::LeaveCount);
    connect(w.grid, &QTableWidget::cellChanged, this, [this, axis, &w](int r, int c) {
        if (showing_) return;
        const int index = axis == TableAxis::Evaporating ? c : r;
        editor_.LeaveCell(axis, index, w.grid->item(r, c) ? w.grid->item(r, c)->text().toStdString() : std::string());
        showState();
    });
}

void TfrmCustabDLG::load(const TableDefinition& table, bool regular, int productMode) {
    editor_.Open(table, regular, productMode);
    TranslateWindow(this);
    showState();
}

void TfrmCustabDLG::showState() {
    showing_ = true;
    name_->setText(qs(editor_.name()));
    regular_->setChecked(editor_.regular());
    custom_->setChecked(!editor_.regular());
    ok_->setEnabled(editor_.CanAccept());
    for (int a = 0; a < 2; ++a) {
        const TableAxis axis = a == 0 ? TableAxis::Evaporating : TableAxis::Condensing;
        const AxisState& s = editor_.axis(axis);
        AxisWidgets& w = axes_[a];
        w.caption->setText(qs(a == 0 ? editor_.EvaporatingCaption() : editor_.CondensingCaption()));
        w.start->setText(number(s.start));
        w.end->setText(number(s.end));
        w.increment->setText(number(s.increment));
        w.count->setText(QString::number(s.count));
        for (QLineEdit* e : {w.start, w.end, w.increment}) e->setModified(false);
        w.count->setModified(false);
        const bool regular = editor_.regular();
        w.start->setEnabled(regular);
        w.end->setEnabled(regular);
        w.increment->setEnabled(regular);
        w.count->setEnabled(!regular);
        w.grid->setEnabled(!regular);
        for (int i = 0; i < kMaxTableValues; ++i) {
            const int r = axis == TableAxis::Evaporating ? 0 : i;
            const int c = axis == TableAxis::Evaporating ? i : 0;
            auto* item = w.grid->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                w.grid->setItem(r, c, item);
            }
            item->setText(number(s.values[static_cast<std::size_t>(i)]));
            if (axis == TableAxis::Evaporating)
                w.grid->setColumnHidden(i, i >= s.count);
            else
                w.grid->setRowHidden(i, i >= s.count);
        }
    }
    showing_ = false;
}

void TfrmCustabDLG::tell(const std::string& text) {
    if (message)
        message(text);
    else
        QMessageBox::warning(this, windowTitle(), qs(text));
}

}  // namespace tavrel::ui
