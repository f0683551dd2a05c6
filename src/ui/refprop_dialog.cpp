/*
 * Builds a modal, read-only dialog of refrigerant properties, with one grid of rows for the high
 * side and one for the low side; each row is a caption, a value and a unit label. The constructor
 * creates every row from empty RefPropRow entries and records each label in labels_ under its
 * component name. SetInputs packs its arguments into RefPropInputs and shows the view
 * FillRefPropView makes from them. ShowView finds each row's three labels by name and writes text
 * and visibility; rows whose names were never built are skipped.
 */
#include "ui/refprop_dialog.h"
#include "ui/window_fit.h"

#include "core/translation.h"
#include "refrigerants/trefrigerant.h"
#include "ui/translate_window.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrel::ui {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// The empty rows of one side, so the window has its components before it is filled.
std::vector<RefPropRow> emptyRows(std::initializer_list<const char*> names) {
    std::vector<RefPropRow> rows;
    for (const char* name : names) {
        RefPropRow row;
        row.name = name;
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TfrmRefPropDlg::TfrmRefPropDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("frmRefPropDlg");
    setModal(true);
    setWindowTitle(qs(Translate("frmRefPropDlg")));
    auto* layout = new QVBoxLayout(this);

    auto* heading = new QHBoxLayout;
    auto* lblRefrigTitle = new QLabel(tr("Refrigerant"), this);
    lblRefrigTitle->setObjectName("lblRefrigTitle");
    lblRefrigerant_ = new QLabel(this);
    lblRefrigerant_->setObjectName("lblRefrigerant");
    QFont bold = lblRefrigerant_->font();
    bold.setBold(true);
    lblRefrigerant_->setFont(bold);
    heading->addWidget(lblRefrigTitle);
    heading->addWidget(lblRefrigerant_);
    heading->addStretch(1);
    layout->addLayout(heading);
    lblEnvironment_ = new QLabel(this);
    lblEnvironment_->setObjectName("lblEnvironment");
    lblEnvironment_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblEnvironment_);
    lblPracticalLimit_ = new QLabel(this);
    lblPracticalLimit_->setObjectName("lblPracticalLimit");
    layout->addWidget(lblPracticalLimit_);

    grpHighSide_ = new QGroupBox(tr("High Side"), this);
    grpHighSide_->setObjectName("grpHighSide");
    highGrid_ = new QGridLayout(grpHighSide_);
    grpLowSide_ = new QGroupBox(tr("Low Side"), this);
    grpLowSide_->setObjectName("grpLowSide");
    lowGrid_ = new QGridLayout(grpLowSide_);
    layout->addWidget(grpHighSide_);
    layout->addWidget(grpLowSide_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName("btnOK");
    ok->setText("OK");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);

    // The rows exist before TranslateWindow and FitWindow run, so both see the full set of named
    // labels, though the texts are still empty.
    addRows(grpHighSide_, highGrid_,
            emptyRows({"lblCondTempH", "lblPressH", "lblDewH", "lblBubH", "lblVapEnthH", "lblVapVolH", "lblLiqTempH", "lblLiqEnthH"}));
    addRows(grpLowSide_, lowGrid_, emptyRows({"lblEvapTempL", "lblPressL", "lblBubL", "lblDewL", "lblVapTempL", "lblVapVolL", "lblVapEnthL"}));
    TranslateWindow(this);
    FitWindow(this);
}

// Each row yields three labels named row.name, RefPropValueName(row.name) and
// RefPropUnitName(row.name), stored in labels_ under those same keys; a repeated name replaces the
// earlier map entry, leaving the older labels in the grid but unreachable from ShowView.
void TfrmRefPropDlg::addRows(QGroupBox* box, QGridLayout* grid, const std::vector<RefPropRow>& rows) {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    int line = 0;
    for (const RefPropRow& row : rows) {
        auto* caption = new QLabel(box);
        caption->setObjectName(qs(row.name));
        auto* value = new QLabel(box);
        value->setObjectName(qs(RefPropValueName(row.name)));
        value->setFont(fixed);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* unit = new QLabel(box);
        unit->setObjectName(qs(RefPropUnitName(row.name)));
        grid->addWidget(caption, line, 0);
        grid->addWidget(value, line, 1);
        grid->addWidget(unit, line, 2);
        labels_[row.name] = caption;
        labels_[RefPropValueName(row.name)] = value;
        labels_[RefPropUnitName(row.name)] = unit;
        ++line;
    }
    // Only the caption column stretches, so values and units keep their width when the window
    // grows.
    grid->setColumnStretch(0, 1);
    // The value column is at least fifteen '0' digits wide in the fixed font plus 8 px; with an 8
    // px digit that is 15 × 8 + 8 = 128 px, so numbers of up to fifteen characters fit without the
    // column shifting.
    grid->setColumnMinimumWidth(1, QFontMetrics(fixed).horizontalAdvance(QString(15, QLatin1Char('0'))) + 8);
}

void TfrmRefPropDlg::SetInputs(Trefrigerant* refrigerant, bool midPoint, bool liquidGiven, double tLiq, double subcooling,
                               double superheat, double pHigh, double pLow) {
    RefPropInputs in;
    in.refrigerant = refrigerant;
    in.midPoint = midPoint;
    in.liquidGiven = liquidGiven;
    in.tLiq = tLiq;
    in.subcooling = subcooling;
    in.superheat = superheat;
    in.pHigh = pHigh;
    in.pLow = pLow;
    ShowView(FillRefPropView(in));
}

// An empty title keeps the title set earlier; empty environment or practical limit texts hide
// their labels rather than leaving blank lines.
void TfrmRefPropDlg::ShowView(const RefPropView& view) {
    view_ = view;
    if (!view.title.empty()) setWindowTitle(qs(view.title));
    lblRefrigerant_->setText(qs(view.refrigerant));
    lblEnvironment_->setText(qs(view.environment));
    lblEnvironment_->setVisible(!view.environment.empty());
    lblPracticalLimit_->setText(qs(view.practicalLimit));
    lblPracticalLimit_->setVisible(!view.practicalLimit.empty());
    for (const auto* side : {&view.high, &view.low})
        for (const RefPropRow& row : *side) {
            // Unknown names give nullptr, so a row of the view with no labels built for it is
            // skipped at the check below instead of being dereferenced.
            auto find = [&](const std::string& name) -> QLabel* {
                auto it = labels_.find(name);
                return it == labels_.end() ? nullptr : it->second;
            };
            QLabel* caption = find(row.name);
            QLabel* value = find(RefPropValueName(row.name));
            QLabel* unit = find(RefPropUnitName(row.name));
            if (!caption || !value || !unit) continue;
            caption->setText(qs(row.caption));
            value->setText(qs(row.text));
            unit->setText(qs(row.unit));
            caption->setVisible(row.visible);
            value->setVisible(row.visible);
            unit->setVisible(row.visible);
        }
    // Hidden rows otherwise leave the dialog at its earlier size; adjustSize shrinks or grows it
    // to the rows now shown.
    adjustSize();
}

}  // namespace tavrel::ui
