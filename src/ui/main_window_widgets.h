// The main window's building blocks: named widgets made the one way every part of the window
// makes them, and the result tabs.
#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTableWidget>

#include <algorithm>
#include <string>
#include <utility>

namespace tavrel::ui::window_detail {

inline QString qs(const std::string& s) { return QString::fromStdString(s); }

template <class W>
inline W* make(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

inline QLabel* label(QWidget* parent, const char* name, const char* caption) {
    auto* l = make<QLabel>(parent, name);
    l->setText(caption);
    return l;
}

// Two radio buttons that exclude each other.
inline std::pair<QRadioButton*, QRadioButton*> radioPair(QWidget* parent, const char* firstName, const char* firstCaption,
                                                  const char* secondName, const char* secondCaption) {
    auto* group = new QButtonGroup(parent);
    auto* first = make<QRadioButton>(parent, firstName);
    first->setText(firstCaption);
    auto* second = make<QRadioButton>(parent, secondName);
    second->setText(secondCaption);
    group->addButton(first);
    group->addButton(second);
    return {first, second};
}

inline QPushButton* button(QWidget* parent, const char* name, const char* caption, bool checkable = false) {
    auto* b = make<QPushButton>(parent, name);
    b->setText(caption);
    b->setCheckable(checkable);
    b->setAutoDefault(false);
    return b;
}

// A number edit as wide as the widest number any unit system or range gives it, so that the
// inputs keep their places when the unit system or the range changes.
class SteadyNumber : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;
    QSize sizeHint() const override { return steady(QDoubleSpinBox::sizeHint()); }
    QSize minimumSizeHint() const override { return steady(QDoubleSpinBox::minimumSizeHint()); }

private:
    QSize steady(QSize hint) const {
        QStyleOptionSpinBox option;
        initStyleOption(&option);
        const QSize text(fontMetrics().horizontalAdvance(QStringLiteral("-9999.9")) + 2, hint.height());
        hint.setWidth(style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, this).width());
        // As high as a mode box, so that a row keeps its height whichever caption it shows.
        if (comboHeight_ == 0) comboHeight_ = QComboBox().sizeHint().height();
        hint.setHeight(std::max(hint.height(), comboHeight_));
        return hint;
    }
    mutable int comboHeight_ = 0;
};

inline QDoubleSpinBox* number(QWidget* parent, const char* name) {
    auto* e = make<SteadyNumber>(parent, name);
    e->setKeyboardTracking(false);  // one change per finished entry
    e->setRange(-1e6, 1e6);
    e->setDecimals(1);
    e->setAlignment(Qt::AlignRight);
    return e;
}

inline QComboBox* combo(QWidget* parent, const char* name) {
    auto* c = make<QComboBox>(parent, name);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

inline QTableWidget* grid(QWidget* parent, const char* name, int columns) {
    auto* g = make<QTableWidget>(parent, name);
    g->setColumnCount(columns);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setFocusPolicy(Qt::NoFocus);
    g->setShowGrid(true);
    g->setWordWrap(false);
    return g;
}


// A push button as narrow as its caption (the preset buttons), below the style's usual minimum;
// done again whenever the caption changes.
inline void narrow(QPushButton* b) { b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 24); }

struct TabPage {
    const char* name;
    const char* caption;
};
constexpr TabPage kResultTabs[] = {
    {"tabSummary", "Summary"},      {"tabTable", "Table"},          {"tabEnvelope", "Envelope"}, {"tabDrawing", "Drawing"},
    {"tabCompare", "Selection List"}, {"tabOutput", "Report"},       {"tabTech", "Tech Data"},    {"tabAccess", "Accessories"},
    {"tabMotorcode", "Motor Codes"}, {"tabNotes", "Notes"},
};

}  // namespace tavrel::ui::window_detail
