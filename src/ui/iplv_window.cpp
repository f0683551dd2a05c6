#include "ui/iplv_window.h"
#include "ui/named_controls.h"
#include "ui/window_fit.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrel::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A text of the window in the user's language (its English wording is the key).
QString T(const char* english) { return qs(IplvText(english)); }

QTableWidget* makeGrid(const char* name, QWidget* parent) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(name);
    grid->horizontalHeader()->setVisible(false);
    grid->verticalHeader()->setVisible(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(19);
    return grid;
}

}  // namespace

TfrmIPLV::TfrmIPLV(UiServices& services, const IplvOpenInputs& inputs, QWidget* parent)
    : QDialog(parent), controller_(services, inputs) {
    setObjectName("frmIPLV");
    auto* top = new QVBoxLayout(this);
    auto* upper = new QHBoxLayout;
    top->addLayout(upper);

    // ---- arrangement and compressors ----
    auto* left = new QVBoxLayout;
    upper->addLayout(left);
    auto* arrangement = new QGroupBox(this);
    auto* arrangementLayout = new QVBoxLayout(arrangement);
    const char* radioNames[] = {"radSingle", "rad1circuit", "rad2circuits"};
    const char* radioTexts[] = {"Single Compressor", "Multiple compressors: 1 Circuit ", "Multiple compressors: 2 Circuits"};
    auto* radioGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        radios_[i] = new QRadioButton(T(radioTexts[i]), arrangement);
        radios_[i]->setObjectName(radioNames[i]);
        radioGroup->addButton(radios_[i], i);
        arrangementLayout->addWidget(radios_[i]);
        connect(radios_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (showing_ || !on) return;
            controller_.setArrangement(i);
            refresh();
        });
    }
    auto* express = new QHBoxLayout;
    express->addWidget(button("btnXtandem", T("Express Tandem"), &IplvController::expressTandem));
    express->addWidget(button("btnXtrio", T("Express Trio"), &IplvController::expressTrio));
    arrangementLayout->addLayout(express);
    left->addWidget(arrangement);

    auto* models = new QGridLayout;
    models->addWidget(label("lblCirc1"), 0, 1);
    models->addWidget(label("lblCirc2"), 0, 2);
    for (int r = 0; r < 3; ++r) {
        models->addWidget(label(("lblModel" + std::to_string(r + 1)).c_str(), T("Model") + QString(" %1").arg(r + 1)), r + 1, 0);
        for (int c = 0; c < 2; ++c) {
            const int box = c * 3 + r;
            boxes_[box] = new QComboBox(this);
            boxes_[box]->setObjectName(IplvController::kModelBoxes[box]);
            models->addWidget(boxes_[box], r + 1, c + 1);
            connect(boxes_[box], &QComboBox::currentIndexChanged, this, [this, box](int item) {
                if (showing_) return;
                controller_.setModel(box, item);
                refresh();
            });
        }
    }
    left->addLayout(models);

    // ---- the four points ----
    auto* points = new QGridLayout;
    points->addWidget(label("lblAmbient", T("Ambient Temp")), 0, 1);
    points->addWidget(label("lblWeightings", T("Weightings")), 0, 2);
    points->addWidget(label("lblEvap", T("Evap Temp")), 0, 3);
    const char* pointTexts[] = {"100%", "75%", "50%", "25%"};
    const char* ambient[] = {"ed100pc", "ed75pc", "ed50pc", "ed25pc"};
    const char* weight[] = {"ed100w", "ed75w", "ed50w", "ed25w"};
    const char* evap[] = {"edEvap100", "edEvap75", "edEvap50", "edEvap25"};
    for (int r = 0; r < 4; ++r) {
        points->addWidget(new QLabel(pointTexts[r], this), r + 1, 0);
        points->addWidget(edit(ambient[r]), r + 1, 1);
        points->addWidget(edit(weight[r]), r + 1, 2);
        points->addWidget(edit(evap[r]), r + 1, 3);
    }
    auto* weights = new QHBoxLayout;
    weights->addWidget(button("btnSEER", "ESEER", nullptr));
    weights->addWidget(button("btnIPLV", "IPLV", nullptr));
    weights->addWidget(button("btnChinese", T("Chinese"), nullptr));
    for (int i = 0; i < 3; ++i) {
        const char* names[] = {"btnSEER", "btnIPLV", "btnChinese"};
        connect(findChild<QPushButton*>(names[i]), &QPushButton::clicked, this, [this, i] {
            controller_.pressWeights(i);
            refresh();
        });
    }
    points->addLayout(weights, 5, 0, 1, 4);
    left->addLayout(points);
    left->addStretch();

    // ---- condenser, fans, water ----
    auto* right = new QGridLayout;
    upper->addLayout(right);
    int row = 0;
    auto field = [&](const char* name, const char* caption) {
        right->addWidget(label(("lbl" + std::string(name).substr(2)).c_str(), T(caption)), row, 0);
        right->addWidget(edit(name), row++, 1);
    };
    field("edCondTemp", "Condensing Temperature @ 100%");
    field("edFanpower", "Fan power (% Comp kW) @ 100%");
    field("edMinCond", "Min Condensing Temp");
    right->addWidget(label("lblFlowtype", T("Var Air flow Type")), row, 0);
    boxFlowtype_ = new QComboBox(this);
    boxFlowtype_->setObjectName("boxFlowtype");
    right->addWidget(boxFlowtype_, row++, 1);
    connect(boxFlowtype_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (showing_) return;
        controller_.setAirFlow(i);
        refresh();
    });
    right->addWidget(label("lblTD"), row, 0);
    right->addWidget(edit("edMinTD"), row++, 1);
    field("edDegrade", "Cycling Coefficient");
    right->addWidget(label("lblEvapMode", T("Evap Temp calculations")), row, 0);
    auto* modeBox = new QHBoxLayout;
    radManual_ = new QRadioButton(T("Manual"), this);
    radManual_->setObjectName("radManual");
    radAutomatic_ = new QRadioButton(T("Automatic"), this);
    radAutomatic_->setObjectName("radAutomatic");
    modeBox->addWidget(radManual_);
    modeBox->addWidget(radAutomatic_);
    right->addLayout(modeBox, row++, 1);
    connect(radAutomatic_, &QRadioButton::toggled, this, [this](bool on) {
        if (showing_) return;
        controller_.setAutomatic(on);
        refresh();
    });
    right->addWidget(label("lblChiller", T("Chiller type")), row, 0);
    boxChiller_ = new QComboBox(this);
    boxChiller_->setObjectName("boxChiller");
    right->addWidget(boxChiller_, row++, 1);
    connect(boxChiller_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (showing_) return;
        controller_.setChiller(i);
        refresh();
    });
    field("edWleave", "Water Leaving Temp");
    field("edWreturn", "Water Return Temp");
    field("edWaterPDrop", "Water Pressure Drop kPa");
    field("edSuperheat", "Superheat");
    field("edSubcooling", "Subcooling");
    right->addWidget(label("lblRefrigerant"), row, 0);
    right->addWidget(label("lblPressure"), row++, 1);
    right->setRowStretch(row, 1);

    // ---- actions and answer ----
    auto* actions = new QHBoxLayout;
    top->addLayout(actions);
    actions->addWidget(button("btnCalc", T("Calculate"), &IplvController::calculate));
    actions->addWidget(button("btnExcel", T("Export"), &IplvController::exportResults));
    actions->addWidget(button("btnLog", T("Open Log"), &IplvController::openLog));
    chkExpert_ = new QCheckBox(T("Log Case"), this);
    chkExpert_->setObjectName("chkExpert");
    actions->addWidget(chkExpert_);
    connect(chkExpert_, &QCheckBox::toggled, this, [this](bool on) {
        if (showing_) return;
        controller_.setExpert(on);
        refresh();
    });
    actions->addStretch(1);
    actions->addWidget(button("btnHelp", T("Help"), &IplvController::help));
    auto* close = new QPushButton(T("Close"), this);
    close->setObjectName("btnClose");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    actions->addWidget(close);
    // The answer with the fan and pump figures on a line of their own.
    auto* answers = new QHBoxLayout;
    top->addLayout(answers);
    QLabel* answer = label("lblAnswer");
    QFont big = answer->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    answer->setFont(big);
    // A refusal in a long language wraps instead of widening the window.
    answer->setWordWrap(true);
    answers->addWidget(answer, 1);
    answers->addWidget(label("lblFan"));
    answers->addSpacing(12);
    answers->addWidget(label("lblWater"));
    top->addWidget(label("lblNote"));

    // ---- grids ----
    theGrid_ = makeGrid("theGrid", this);
    top->addWidget(theGrid_, 1);
    expertPane_ = new QWidget(this);
    expertPane_->setObjectName("pnlExpert");
    auto* pane = new QVBoxLayout(expertPane_);
    pane->setContentsMargins(0, 0, 0, 0);
    expertGrid_ = makeGrid("expertGrid", expertPane_);
    summaryGrid_ = makeGrid("summaryGrid", expertPane_);
    pane->addWidget(expertGrid_, 3);
    pane->addWidget(summaryGrid_, 2);
    top->addWidget(expertPane_, 1);

    FitWindow(this, QSize(1200, 900));
    refresh();
}

QLineEdit* TfrmIPLV::edit(const char* name) {
    return MakeNamedEdit(this, name, 90, edits_, [this](const std::string& key, const std::string& text) {
        controller_.setField(key, text);
        refresh();
    });
}

QLabel* TfrmIPLV::label(const char* name, const QString& text) {
    return MakeNamedLabel(this, name, text, labels_);
}

QPushButton* TfrmIPLV::button(const char* name, const QString& text, void (IplvController::*handler)()) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    if (handler)
        connect(b, &QPushButton::clicked, this, [this, handler] {
            (controller_.*handler)();
            refresh();
        });
    return b;
}

void TfrmIPLV::fillGrid(QTableWidget* grid, const std::vector<std::vector<std::string>>& cells, bool summary) {
    const int rows = static_cast<int>(cells.size());
    const int cols = rows > 0 ? static_cast<int>(cells[0].size()) : 0;
    grid->setRowCount(rows);
    grid->setColumnCount(cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const auto& row = cells[static_cast<std::size_t>(r)];
            const QString text = c < static_cast<int>(row.size()) ? qs(row[static_cast<std::size_t>(c)]) : QString();
            QTableWidgetItem* item = grid->item(r, c);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                grid->setItem(r, c, item);
            }
            item->setText(text);
            const bool caption = r == 0 || (!summary && c == 0);
            QFont f = item->font();
            f.setBold(caption);
            item->setFont(f);
            item->setTextAlignment(caption ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        }
    // Every caption and figure shows whole.
    grid->resizeColumnsToContents();
    if (!summary)
        for (int c = 1; c < cols; ++c) grid->setColumnWidth(c, std::max(grid->columnWidth(c) + 6, 72));
}

void TfrmIPLV::refresh() {
    showing_ = true;
    const IplvViewState v = controller_.viewState();
    setWindowTitle(qs(v.caption));
    for (int i = 0; i < 3; ++i) radios_[i]->setChecked(v.arrangement == i);
    for (int b = 0; b < 6; ++b) {
        QComboBox* box = boxes_[b];
        if (box->count() != static_cast<int>(v.modelItems.size())) {
            box->clear();
            for (const auto& item : v.modelItems) box->addItem(qs(item));
        }
        box->setCurrentIndex(v.modelIndex[static_cast<std::size_t>(b)]);
        box->setEnabled(v.modelEnabled[static_cast<std::size_t>(b)]);
    }
    if (boxFlowtype_->count() == 0)
        for (const auto& item : v.airFlowItems) boxFlowtype_->addItem(qs(item));
    boxFlowtype_->setCurrentIndex(v.airFlow);
    if (boxChiller_->count() == 0)
        for (const auto& item : v.chillerItems) boxChiller_->addItem(qs(item));
    boxChiller_->setCurrentIndex(v.chiller);
    boxChiller_->setEnabled(v.chillerEnabled);
    radAutomatic_->setChecked(v.automatic);
    radManual_->setChecked(!v.automatic);
    for (const auto& [name, control] : v.controls) {
        if (auto it = edits_.find(name); it != edits_.end()) {
            QLineEdit* e = it->second;
            if (e->text() != qs(control.text)) e->setText(qs(control.text));
            e->setReadOnly(!control.enabled);
            e->setEnabled(control.enabled);
            e->setVisible(control.visible);
        } else if (auto lt = labels_.find(name); lt != labels_.end()) {
            if (!control.text.empty() || name.rfind("lbl", 0) == 0) {
                if (name != "lblWleave" && name != "lblWreturn") lt->second->setText(qs(control.text));
            }
            lt->second->setEnabled(control.enabled);
            lt->second->setVisible(control.visible);
        }
    }
    labels_["lblAnswer"]->setStyleSheet(v.answerRed ? "color: red;" : "color: black;");
    chkExpert_->setChecked(v.expert);
    fillGrid(theGrid_, v.grid, false);
    fillGrid(expertGrid_, v.expertGrid, false);
    fillGrid(summaryGrid_, v.summary, true);
    theGrid_->setVisible(!v.expert);
    expertPane_->setVisible(v.expert);
    showing_ = false;
}

}  // namespace tavrel::ui
