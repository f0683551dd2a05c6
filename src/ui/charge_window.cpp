/*
 * A dialog for a model's refrigerant charge: the user types a charge in kilograms, the controller
 * takes that text, and each refresh copies the controller's view back into the labels. The
 * controller holds every value; the window only writes what view() returns, showing the result in
 * red when the view marks it refused and hiding the hint when it is empty.
 */
#include "ui/charge_window.h"

#include "core/translation.h"
#include "ui/translate_window.h"
#include "ui/window_fit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrel::ui {

namespace {
QString qs(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

TfrmCharge::TfrmCharge(ChargeWindowController& controller, QWidget* parent) : QDialog(parent), controller_(controller) {
    setObjectName("frmCharge");
    setWindowTitle("Refrigerant Charge");
    auto* top = new QVBoxLayout(this);
    // Makes a label owned by the dialog that the mouse can select, under an object name; wrapping
    // is turned on only for texts that may run long.
    auto text = [this](const char* name, bool wrap) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setWordWrap(wrap);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    model_ = text("chargeModel", false);
    QFont bold = model_->font();
    bold.setBold(true);
    model_->setFont(bold);
    refrigerant_ = text("chargeRefrigerant", true);
    top->addWidget(model_);
    top->addWidget(refrigerant_);

    auto* field = new QHBoxLayout;
    auto* caption = new QLabel("Refrigerant charge kg", this);
    caption->setObjectName("lblCharge");
    charge_ = new QLineEdit(this);
    charge_->setObjectName("edtCharge");
    charge_->setMaximumWidth(120);
    caption->setBuddy(charge_);
    field->addWidget(caption);
    field->addWidget(charge_);
    field->addStretch(1);
    top->addLayout(field);

    result_ = text("chargeResult", true);
    result_->setFont(bold);
    hint_ = text("chargeHint", true);
    top->addWidget(result_);
    top->addWidget(hint_);
    top->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton("Close", this);
    close->setObjectName("btnClose");
    close->setDefault(true);
    buttons->addWidget(close);
    top->addLayout(buttons);
    TranslateWindow(this);
    // The translated title replaces the English one set when the dialog was built.
    setWindowTitle(qs(Translate("frmCharge")));

    // textEdited fires only on typing, not on the setText in refresh, so the controller and the
    // refresh cannot set each other off in a loop.
    connect(charge_, &QLineEdit::textEdited, this, [this](const QString& t) {
        controller_.setCharge(t.toStdString());
        refresh();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Filled before FitWindow, so the size is measured with the view's texts in place.
    refresh();
    FitWindow(this, QSize(520, 240));
}

void TfrmCharge::refresh() {
    const ChargeView v = controller_.view();
    model_->setText(qs(v.model));
    refrigerant_->setText(qs(v.refrigerant));
    // Writing back only when the text differs keeps the cursor where the user is typing.
    if (charge_->text().toStdString() != v.charge) charge_->setText(qs(v.charge));
    result_->setText(qs(v.result));
    result_->setStyleSheet(v.refused ? "color: red" : "");
    hint_->setText(qs(v.hint));
    hint_->setVisible(!v.hint.empty());
}

}  // namespace tavrel::ui
