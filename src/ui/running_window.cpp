/*
 * Builds and drives the running-cost dialog. The constructor lays out the inputs, the result
 * labels, the option A/B comparison group, the TEWI group and four bin graphs. It wires each
 * control so that an edit is pushed into the RunningCostController and the window is redrawn by
 * refresh. refill copies the controller's state into the controls with filling_ set, so the change
 * signals those copies raise are ignored, and then calls refresh once. refresh only reads the
 * controller (view, input, design, result) and sets texts, visibility, enabled states and graph
 * bars. The TfrmSeason details window is created on first use; detailsClosed may adopt the model
 * chosen there as the product, and done reports the place and product through onClosed.
 */
#include "ui/running_window.h"

#include "core/translation.h"
#include "engine/model.h"
#include "refrigerants/trefrigerant.h"
#include "ui/season_graphs.h"
#include "ui/season_window.h"
#include "ui/translate_window.h"
#include "ui/window_fit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace tavrel::ui {

namespace {
QString qs(const std::string& text) { return QString::fromStdString(text); }

// The object name matters beyond styling: refresh finds the option B heading again by its name
// through findChild.
QLabel* label(QWidget* parent, const char* name, const std::string& text = {}) {
    auto* l = new QLabel(qs(text), parent);
    l->setObjectName(name);
    return l;
}
}  // namespace

// Keyboard tracking is off, so valueChanged fires once a typed value is finished (Enter, focus
// loss or the arrows) rather than on every keystroke, and the controller recalculates once per
// value. The range also clamps whatever refill sets: a controller value outside it is shown
// clamped, and because filling_ is set then, the clamped value is not sent back.
QDoubleSpinBox* TfrmRunning::number(const char* name, double lo, double hi, int decimals) {
    auto* e = new QDoubleSpinBox(this);
    e->setObjectName(name);
    e->setRange(lo, hi);
    e->setDecimals(decimals);
    e->setKeyboardTracking(false);
    return e;
}

TfrmRunning::TfrmRunning(RunningCostController& controller, QWidget* parent) : QDialog(parent), controller_(controller) {
    setObjectName("frmRunning");
    setWindowTitle(qs(Translate("frmRunning")));
    auto* top = new QVBoxLayout(this);
    lblHeader_ = label(this, "lblHeader");
    lblDesign_ = label(this, "lblDesign");
    top->addWidget(lblHeader_);
    top->addWidget(lblDesign_);

    auto* inputs = new QGridLayout;
    placeBox_ = new QComboBox(this);
    placeBox_->setObjectName("placeBox");
    modelBox_ = new QComboBox(this);
    modelBox_->setObjectName("boxModel");
    edAbove_ = number("edAbove", 0, 50, 1);
    edMinCond_ = number("edMinCond", -30, 60, 1);
    edLoad_ = number("edLoad", 0, 100000, 2);
    edNight_ = number("edNight", 0, 100, 1);
    edLoading_ = number("edLoading", 1, 100, 0);
    edDayCost_ = number("edDayCost", 0, 1000, 4);
    edNightCost_ = number("edNightCost", 0, 1000, 4);
    int row = 0;
    // The lambda captures row by reference, and each call puts the translated label in column 0
    // and the widget in column 1 of the next row, so the call order below is the row order.
    auto add = [&](const char* name, const char* key, QWidget* w) {
        inputs->addWidget(label(this, name, Translate(key)), row, 0);
        inputs->addWidget(w, row++, 1);
    };
    add("lblPlace", "lblPlace", placeBox_);
    add("lblModel", "strModel", modelBox_);
    add("lblAboveAmbient", "lblAboveAmbient", edAbove_);
    add("lblMinCond", "lblMinCond", edMinCond_);
    add("lblDesignLoad", "lblDesignLoad", edLoad_);
    add("lblNightPercent", "lblNightPercent", edNight_);
    add("lblStudyLoading", "lblStudyLoading", edLoading_);
    add("lblDayCost", "lblDayCost", edDayCost_);
    add("lblNightCost", "lblNightCost", edNightCost_);

    auto* buttons = new QHBoxLayout;
    // Checkable buttons (custom loads, compare) are wired to toggled further down; the others are
    // wired to clicked.
    auto button = [&](const char* name, const char* key, bool checkable) {
        auto* b = new QPushButton(qs(Translate(key)), this);
        b->setObjectName(name);
        b->setCheckable(checkable);
        buttons->addWidget(b);
        return b;
    };
    btnCustomLoads_ = button("btnCustomLoads", "btnCustomLoads", true);
    btnVariLoad_ = button("btnVariLoad", "btnVariLoad", false);
    btnReset_ = button("btnResetLoads", "btnResetLoads", false);
    btnCompare_ = button("btnCompare", "btnCompare", true);
    btnDetails_ = button("btnSeasonDetails", "btnSeasonDetails", false);
    buttons->addStretch(1);
    QPushButton* close = button("btnClose", "btnClose", false);
    // With autoDefault off, pressing Enter in a spin box does not close the dialog through this
    // button. accept ends in the done override, which closes the details window and fires
    // onClosed.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* results = new QGridLayout;
    lblTotkWh_ = label(this, "lblTotkWh");
    lblRunCost_ = label(this, "lblRunCost");
    lblSeasEff_ = label(this, "lblSeasEff");
    lblTotalHR_ = label(this, "lblTotalHR");
    lblError_ = label(this, "lblError");
    lblError_->setStyleSheet("color: red");
    lblError_->setWordWrap(true);  // a long message wraps instead of widening the window
    lblAltTotalkWh_ = label(this, "lblAltTotalkWh");
    lblAltRunCost_ = label(this, "lblAltRunCost");
    lblAltSeasEff_ = label(this, "lblAltSeasEff");
    lblAltTotalHR_ = label(this, "lblAltTotalHR");
    lblAltError_ = label(this, "lblAltError");
    lblAltError_->setStyleSheet("color: red");
    lblAltError_->setWordWrap(true);
    // The minimum condensing temperature an option ran at when it is not the one typed.
    lblMinCondNote_ = label(this, "lblMinCondNote");
    lblAltMinCondNote_ = label(this, "lblAltMinCondNote");
    for (QLabel* l : {lblMinCondNote_, lblAltMinCondNote_}) l->setWordWrap(true);
    lblTewi_ = label(this, "lblTewi");
    lblTewiSplit_ = label(this, "lblTewiSplit");
    lblAltTewi_ = label(this, "lblAltTewi");
    lblAltTewiSplit_ = label(this, "lblAltTewiSplit");
    // The object name lblOptionB is looked up in refresh to hide the option B heading when not
    // comparing.
    results->addWidget(label(this, "lblOptionA", Translate("strOptionA")), 0, 0);
    results->addWidget(label(this, "lblOptionB", Translate("strOptionB")), 0, 1);
    int r = 1;
    // Each pair becomes one row, with option A in column 0 and option B in column 1, starting
    // under the headings in row 0. The list order is the row order, so the error labels end up
    // last.
    for (auto [a, b] : {std::pair{lblTotkWh_, lblAltTotalkWh_}, std::pair{lblRunCost_, lblAltRunCost_},
                        std::pair{lblSeasEff_, lblAltSeasEff_}, std::pair{lblTotalHR_, lblAltTotalHR_},
                        std::pair{lblMinCondNote_, lblAltMinCondNote_},
                        std::pair{lblTewi_, lblAltTewi_}, std::pair{lblTewiSplit_, lblAltTewiSplit_},
                        std::pair{lblError_, lblAltError_}}) {
        results->addWidget(a, r, 0);
        results->addWidget(b, r++, 1);
    }

    // The whole group is hidden by refresh unless the controller is comparing.
    grpCompare_ = new QGroupBox(qs(Translate("btnCompare")), this);
    grpCompare_->setObjectName("grpCompare");
    auto* cg = new QGridLayout(grpCompare_);
    auto check = [&](const char* name, const char* key) {
        auto* c = new QCheckBox(qs(Translate(key)), grpCompare_);
        c->setObjectName(name);
        return c;
    };
    // The A and B check boxes share translation keys but need distinct object names. The A
    // minimum-condensing box is named "chkMin", while "chkMinCond" belongs to option B.
    chkMinCondA_ = check("chkMin", "chkMinCond");
    chkEvapA_ = check("chkEvapA", "chkEvap");
    chkSubcoolA_ = check("chkSubcoolA", "chkSubcool");
    chkMinCond_ = check("chkMinCond", "chkMinCond");
    chkEvap_ = check("chkEvap", "chkEvap");
    chkSubcool_ = check("chkSubcool", "chkSubcool");
    chkRefrig_ = check("chkRefrig", "chkRefrig");
    edMin_ = number("edMin", -30, 60, 1);
    edEvap_ = number("edEvap", -60, 30, 1);
    edSubcool_ = number("edSubcool", 0, 50, 1);
    edFloatCond_ = number("edFloatCond", -30, 60, 1);
    edFloatEvap_ = number("edFloatEvap", -60, 30, 1);
    edFloatSubcool_ = number("edFloatSubcool", 0, 50, 1);
    boxRefrig_ = new QComboBox(grpCompare_);
    boxRefrig_->setObjectName("boxRefrig");
    cg->addWidget(label(grpCompare_, "lblCmpA", Translate("strOptionA")), 0, 1);
    cg->addWidget(label(grpCompare_, "lblCmpB", Translate("strOptionB")), 0, 3);
    int cr = 1;
    // Each tuple fills one row: A's check box and value in columns 0–1, B's in columns 2–3. The
    // refrigerant choice exists only for B, so it takes columns 2–3 of the row after the three
    // pairs.
    for (auto [ca, ea, cb, eb] : {std::tuple{chkMinCondA_, edMin_, chkMinCond_, edFloatCond_},
                                  std::tuple{chkEvapA_, edEvap_, chkEvap_, edFloatEvap_},
                                  std::tuple{chkSubcoolA_, edSubcool_, chkSubcool_, edFloatSubcool_}}) {
        cg->addWidget(ca, cr, 0);
        cg->addWidget(ea, cr, 1);
        cg->addWidget(cb, cr, 2);
        cg->addWidget(eb, cr++, 3);
    }
    cg->addWidget(chkRefrig_, cr, 2);
    cg->addWidget(boxRefrig_, cr, 3);

    // TEWI: the same charge, leakage, lifetime, recovery and emission factor for both options.
    grpTewi_ = new QGroupBox(qs(Translate("grpTewi")), this);
    grpTewi_->setObjectName("grpTewi");
    // Unchecked by default. While a checkable group box is unchecked, Qt disables its children.
    // Toggling it runs readTewi, which stores the on flag.
    grpTewi_->setCheckable(true);
    grpTewi_->setChecked(false);
    auto* tg = new QGridLayout(grpTewi_);
    edCharge_ = number("edCharge", 0, 100000, 2);
    edLeakage_ = number("edLeakage", 0, 100, 1);
    edLifetime_ = number("edLifetime", 0, 100, 0);
    // Recovery is a fraction between 0 and 1, stepped by 0.05.
    edRecovery_ = number("edRecovery", 0, 1, 2);
    edRecovery_->setSingleStep(0.05);
    edEmission_ = number("edEmission", 0, 10, 3);
    edEmission_->setSingleStep(0.01);
    boxGwpBasis_ = new QComboBox(grpTewi_);
    boxGwpBasis_->setObjectName("boxGwpBasis");
    // The item order must match the order of props::GwpBasis, because readTewi casts the current
    // index to that enum and refill casts the enum back to an index.
    for (const char* basis : {"AR4", "AR5", "AR6"}) boxGwpBasis_->addItem(basis);
    int tc = 0;
    // tc counts the fields placed so far. Field n goes to row n / 3, with its label in column 2·(n
    // % 3) and its widget next to it. For example, recovery (n = 3) lands in row 1, columns 0–1.
    // The six fields fill rows 0–1, so the CO2e and error labels below span all six columns of
    // rows 2 and 3.
    auto tewiField = [&](const char* name, const char* key, QWidget* w) {
        tg->addWidget(label(grpTewi_, name, Translate(key)), tc / 3, 2 * (tc % 3));
        tg->addWidget(w, tc / 3, 2 * (tc % 3) + 1);
        ++tc;
    };
    tewiField("lblCharge", "lblCharge", edCharge_);
    tewiField("lblLeakage", "lblLeakage", edLeakage_);
    tewiField("lblLifetime", "lblLifetime", edLifetime_);
    tewiField("lblRecovery", "lblRecovery", edRecovery_);
    tewiField("lblEmission", "lblEmission", edEmission_);
    tewiField("lblGwpBasis", "lblGwpBasis", boxGwpBasis_);
    lblChargeCo2e_ = label(grpTewi_, "lblChargeCo2e");
    lblTewiError_ = label(grpTewi_, "lblTewiError");
    lblTewiError_->setStyleSheet("color: red");
    tg->addWidget(lblChargeCo2e_, 2, 0, 1, 6);
    tg->addWidget(lblTewiError_, 3, 0, 1, 6);

    dayGraph_ = new BinGraph(QColor(255, 255, 210), qs(Translate("strBinHours") + " - " + Translate("lblDay")), false, this);
    nightGraph_ = new BinGraph(QColor(210, 255, 255), qs(Translate("strBinHours") + " - " + Translate("lblNight")), false, this);
    dayLoads_ = new BinGraph(QColor(255, 255, 210), qs(Translate("strLoad") + " - " + Translate("lblDay")), true, this);
    nightLoads_ = new BinGraph(QColor(210, 255, 255), qs(Translate("strLoad") + " - " + Translate("lblNight")), true, this);
    dayGraph_->setObjectName("dayGraph");
    nightGraph_->setObjectName("nightGraph");
    // The four graphs side by side: the inputs and the comparison keep the height.
    auto* graphs = new QHBoxLayout;
    for (BinGraph* g : {dayGraph_, nightGraph_, dayLoads_, nightLoads_}) graphs->addWidget(g, 1);

    auto* middle = new QHBoxLayout;
    middle->addLayout(inputs);
    middle->addLayout(results);
    top->addLayout(middle);
    top->addLayout(buttons);
    top->addWidget(grpCompare_);
    top->addWidget(grpTewi_);
    top->addLayout(graphs, 1);

    // setter is a pointer to a RunningCostController member taking the new value. Each spin box
    // passes its value to that setter and redraws. The filling_ check keeps refill's setValue
    // calls from being echoed back into the controller.
    auto onNumber = [this](QDoubleSpinBox* e, auto setter) {
        connect(e, &QDoubleSpinBox::valueChanged, this, [this, setter](double v) {
            if (filling_) return;
            (controller_.*setter)(v);
            refresh();
        });
    };
    onNumber(edAbove_, &RunningCostController::setAbove);
    onNumber(edMinCond_, &RunningCostController::setMinCond);
    onNumber(edLoad_, &RunningCostController::setLoad);
    onNumber(edNight_, &RunningCostController::setNightPercent);
    onNumber(edLoading_, &RunningCostController::setLoading);
    onNumber(edDayCost_, &RunningCostController::setDayPrice);
    onNumber(edNightCost_, &RunningCostController::setNightPrice);
    // The combo index is passed straight on as the place index. This holds because refill adds the
    // places in the controller's own order.
    connect(placeBox_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (filling_) return;
        controller_.setPlace(i);
        refresh();
    });
    connect(modelBox_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The bounds check drops the −1 that clear() emits. It also drops the index 0 of the
        // single entry refill adds when there are no candidates, since index 0 is then outside an
        // empty candidates list.
        if (filling_ || i < 0 || i >= static_cast<int>(controller_.candidates().size())) return;
        controller_.setProduct(controller_.candidates()[static_cast<std::size_t>(i)]);
        refresh();
    });
    // These spin boxes, check boxes and the refrigerant box all go through readOptions, which
    // re-reads every comparison control at once and does its own filling_ check.
    for (QDoubleSpinBox* e : {edMin_, edEvap_, edSubcool_, edFloatCond_, edFloatEvap_, edFloatSubcool_})
        connect(e, &QDoubleSpinBox::valueChanged, this, [this] { readOptions(); });
    for (QCheckBox* c : {chkMinCondA_, chkEvapA_, chkSubcoolA_, chkMinCond_, chkEvap_, chkSubcool_, chkRefrig_})
        connect(c, &QCheckBox::toggled, this, [this] { readOptions(); });
    connect(boxRefrig_, &QComboBox::currentIndexChanged, this, [this] { readOptions(); });
    for (QDoubleSpinBox* e : {edCharge_, edLeakage_, edLifetime_, edRecovery_, edEmission_})
        connect(e, &QDoubleSpinBox::valueChanged, this, [this] { readTewi(); });
    connect(boxGwpBasis_, &QComboBox::currentIndexChanged, this, [this] { readTewi(); });
    connect(grpTewi_, &QGroupBox::toggled, this, [this] { readTewi(); });
    connect(btnCustomLoads_, &QPushButton::toggled, this, [this](bool on) {
        controller_.setCustomLoads(on);
        refresh();
    });
    connect(btnReset_, &QPushButton::clicked, this, [this] {
        controller_.resetLoads();
        refresh();
    });
    connect(btnCompare_, &QPushButton::toggled, this, [this](bool on) {
        controller_.setCompare(on);
        refresh();
    });
    // Runs only when there is a place; the button is enabled only with custom loads. The load
    // dialog is built from the place's bins in use, the night percentage and the design load. Only
    // an accepted dialog makes the controller recalculate and the window redraw.
    connect(btnVariLoad_, &QPushButton::clicked, this, [this] {
        Tplace* place = controller_.place();
        if (place == nullptr) return;
        LoadsController loads(*place, place->binsInUse(), controller_.nightPercent(), controller_.load());
        TfrmLoadDlg dialog(loads, this);
        if (dialog.exec() == QDialog::Accepted) {
            controller_.recalculate();
            refresh();
        }
    });
    connect(btnDetails_, &QPushButton::clicked, this, [this] { showDetails(); });
    TranslateWindow(this);
    FitWindow(this, QSize(980, 820));
}

void TfrmRunning::refill(const std::vector<TCModel*>& alternatives) {
    filling_ = true;
    // Kept so readOptions can map the refrigerant box index back to a model.
    alternatives_ = alternatives;
    placeBox_->clear();
    for (const auto& p : controller_.places()) placeBox_->addItem(qs(p.name()));
    placeBox_->setCurrentIndex(controller_.placeIndex());
    modelBox_->clear();
    // If the product is not among the candidates, chosen stays −1 and the box shows no selection.
    int chosen = -1;
    for (std::size_t i = 0; i < controller_.candidates().size(); ++i) {
        modelBox_->addItem(qs(controller_.candidates()[i]->name()));
        if (controller_.candidates()[i] == controller_.product()) chosen = static_cast<int>(i);
    }
    // With no candidates, the product is shown as the only entry. Its index 0 lies outside the
    // empty candidates list, so the handler above ignores selections of it.
    if (controller_.candidates().empty() && controller_.product()) {
        modelBox_->addItem(qs(controller_.product()->name()));
        chosen = 0;
    }
    modelBox_->setCurrentIndex(chosen);
    boxRefrig_->clear();
    for (TCModel* m : alternatives_)
        boxRefrig_->addItem(qs(m->name() + (m->refrigerant() ? " (" + m->refrigerant()->name() + ")" : "")));
    edAbove_->setValue(controller_.above());
    edMinCond_->setValue(controller_.minCond());
    edLoad_->setValue(controller_.load());
    edNight_->setValue(controller_.nightPercent());
    edLoading_->setValue(controller_.loading());
    edDayCost_->setValue(controller_.dayPrice());
    edNightCost_->setValue(controller_.nightPrice());
    const OptionInputs& a = controller_.optionA();
    const OptionInputs& b = controller_.optionB();
    chkMinCondA_->setChecked(a.minCondTicked);
    chkEvapA_->setChecked(a.evapTicked);
    chkSubcoolA_->setChecked(a.subcoolTicked);
    chkMinCond_->setChecked(b.minCondTicked);
    chkEvap_->setChecked(b.evapTicked);
    chkSubcool_->setChecked(b.subcoolTicked);
    chkRefrig_->setChecked(b.refrigTicked);
    edMin_->setValue(a.minCond);
    edEvap_->setValue(a.evap);
    edSubcool_->setValue(a.subcool);
    edFloatCond_->setValue(b.minCond);
    edFloatEvap_->setValue(b.evap);
    edFloatSubcool_->setValue(b.subcool);
    btnCompare_->setChecked(controller_.comparing());
    btnCustomLoads_->setChecked(controller_.customLoads());
    const TewiInputs& t = controller_.tewi();
    grpTewi_->setChecked(t.on);
    edCharge_->setValue(t.charge);
    edLeakage_->setValue(t.leakagePercent);
    edLifetime_->setValue(t.lifetime);
    edRecovery_->setValue(t.recovery);
    edEmission_->setValue(t.emissionFactor);
    boxGwpBasis_->setCurrentIndex(static_cast<int>(t.basis));
    // filling_ is cleared before the single refresh, so later user edits reach the controller
    // again.
    filling_ = false;
    refresh();
}

// Called for a change to any comparison control. It starts from copies of the controller's option
// inputs, so fields without a control here keep their values, and overwrites every field that has
// one.
void TfrmRunning::readOptions() {
    if (filling_) return;
    OptionInputs a = controller_.optionA(), b = controller_.optionB();
    a.minCondTicked = chkMinCondA_->isChecked();
    a.evapTicked = chkEvapA_->isChecked();
    a.subcoolTicked = chkSubcoolA_->isChecked();
    a.minCond = edMin_->value();
    a.evap = edEvap_->value();
    a.subcool = edSubcool_->value();
    b.minCondTicked = chkMinCond_->isChecked();
    b.evapTicked = chkEvap_->isChecked();
    b.subcoolTicked = chkSubcool_->isChecked();
    b.refrigTicked = chkRefrig_->isChecked();
    b.minCond = edFloatCond_->value();
    b.evap = edFloatEvap_->value();
    b.subcool = edFloatSubcool_->value();
    const int i = boxRefrig_->currentIndex();
    // An empty box (index −1) or an index past the stored alternatives gives no alternative
    // (nullptr).
    b.alternative = i >= 0 && i < static_cast<int>(alternatives_.size()) ? alternatives_[static_cast<std::size_t>(i)] : nullptr;
    controller_.setOptionA(a);
    controller_.setOptionB(b);
    refresh();
}

void TfrmRunning::readTewi() {
    if (filling_) return;
    TewiInputs t = controller_.tewi();
    t.on = grpTewi_->isChecked();
    t.charge = edCharge_->value();
    t.leakagePercent = edLeakage_->value();
    t.lifetime = edLifetime_->value();
    t.recovery = edRecovery_->value();
    t.emissionFactor = edEmission_->value();
    // The clamp keeps the cast inside the enum. For example, the −1 of an empty box becomes 0, the
    // first basis.
    t.basis = static_cast<props::GwpBasis>(std::clamp(boxGwpBasis_->currentIndex(), 0, props::kGwpBasisCount - 1));
    controller_.setTewi(t);
    refresh();
}

void TfrmRunning::refresh() {
    const RunningView v = controller_.view();
    const RunningCostInput in = controller_.input();
    const TConditions& c = controller_.design();
    TCModel* product = controller_.product();
    // Shows the refrigerant name (empty without a product or refrigerant), the evaporating
    // temperature, then the ambient temperature for a unit or the condensing temperature
    // otherwise, and the superheat, each to one decimal. For example, evaporating −10, condensing
    // 40 and superheat 10 give "-10.0 / 40.0   10.0 K" after the name.
    lblHeader_->setText(qs(fmt::format("{}   {:.1f} / {:.1f}   {:.1f} K", product && product->refrigerant() ? product->refrigerant()->name() : "",
                                       c.evapTemp, v.unit ? c.ambientTemp : c.condTemp, c.superheat)));
    lblDesign_->setText(qs(v.control.empty() ? v.design : v.design + "   " + v.control));
    lblTotkWh_->setText(qs(v.totalEnergy));
    lblRunCost_->setText(qs(v.cost));
    lblSeasEff_->setText(qs(v.efficiency));
    lblTotalHR_->setText(qs(v.heatRejection));
    lblError_->setText(qs(v.error));
    const bool compare = controller_.comparing();
    // The option B texts are still set below while hidden, so they are current as soon as
    // comparing is turned on.
    for (QLabel* l : {lblAltTotalkWh_, lblAltRunCost_, lblAltSeasEff_, lblAltTotalHR_, lblAltError_}) l->setVisible(compare);
    findChild<QLabel*>("lblOptionB")->setVisible(compare);
    lblAltTotalkWh_->setText(qs(v.altEnergy));
    lblAltRunCost_->setText(qs(v.altCost));
    lblAltSeasEff_->setText(qs(v.altEfficiency));
    lblMinCondNote_->setText(qs(v.minCondNote));
    lblAltMinCondNote_->setText(qs(v.altMinCondNote));
    // A note shows only when the view has text for it; B's note also needs comparing.
    lblMinCondNote_->setVisible(!v.minCondNote.empty());
    lblAltMinCondNote_->setVisible(compare && !v.altMinCondNote.empty());
    lblAltTotalHR_->setText(qs(v.altHeatRejection));
    lblAltError_->setText(qs(v.altError));
    const bool tewi = controller_.tewi().on;
    for (QLabel* l : {lblTewi_, lblTewiSplit_}) l->setVisible(tewi);
    for (QLabel* l : {lblAltTewi_, lblAltTewiSplit_}) l->setVisible(tewi && compare);
    lblTewi_->setText(qs(v.tewi));
    lblTewiSplit_->setText(qs(v.tewiSplit));
    lblAltTewi_->setText(qs(v.altTewi));
    lblAltTewiSplit_->setText(qs(v.altTewiSplit));
    lblTewiError_->setText(qs(v.tewiError));
    lblTewiError_->setVisible(tewi && !v.tewiError.empty());
    lblChargeCo2e_->setText(qs(v.charge));
    lblChargeCo2e_->setVisible(tewi);
    grpCompare_->setVisible(compare);
    // For a unit, the above-ambient input is disabled and all four subcooling controls are hidden.
    edAbove_->setEnabled(!v.unit);
    for (QWidget* w : std::initializer_list<QWidget*>{chkSubcoolA_, chkSubcool_, edSubcool_, edFloatSubcool_}) w->setVisible(!v.unit);
    // Custom loads replace the design load and night percentage, so those inputs are disabled and
    // the variable-load button is enabled instead.
    edLoad_->setEnabled(!controller_.customLoads());
    edNight_->setEnabled(!controller_.customLoads());
    edLoading_->setEnabled(v.loadingEnabled);
    btnVariLoad_->setEnabled(controller_.customLoads());
    btnDetails_->setEnabled(v.detailsEnabled);

    const RunningCostResult& r = controller_.result();
    const Tplace* place = in.design.place;
    std::vector<BinBar> day, night;
    // Bars are built only when the input has a place. There is one bar per option A seasonal bin.
    // B's condensing temperature is taken from the bin with the same index, and only when
    // comparing, when B succeeded and when B has that many bins. Every condensing value without a
    // valid result is NaN.
    if (place != nullptr) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (std::size_t i = 0; i < r.a.seasonal.bins.size(); ++i) {
            const SeasonalBin& a = r.a.seasonal.bins[i];
            BinBar bar;
            bar.temperature = a.temperature;
            bar.condensingA = r.a.ok() ? a.condensing : nan;
            bar.condensingB = r.compared && r.b.ok() && i < r.b.seasonal.bins.size() ? r.b.seasonal.bins[i].condensing : nan;
            bar.hours = a.day.hours;
            bar.load = a.day.load;
            day.push_back(bar);
            // The same bar object is reused: only hours and load are overwritten with the night
            // figures, so the day and night bars share temperature and condensing values.
            bar.hours = a.night.hours;
            bar.load = a.night.load;
            night.push_back(bar);
        }
    }
    dayGraph_->setBins(day, r.a.ok(), r.compared && r.b.ok());
    nightGraph_->setBins(night, r.a.ok(), r.compared && r.b.ok());
    // The load graphs get the same bars, with both result flags false.
    dayLoads_->setBins(day, false, false);
    nightLoads_->setBins(night, false, false);
}

void TfrmRunning::showDetails() {
    // The details window is created once, as a child of this dialog, and its finished signal runs
    // detailsClosed. Each call reloads it with the current result, prices, currency and
    // candidates, shows it without blocking, and starts its comparison.
    if (!controller_.view().detailsEnabled) return;
    if (details_ == nullptr) {
        details_ = new TfrmSeason(this);
        connect(details_, &QDialog::finished, this, [this] { detailsClosed(); });
    }
    details_->showCase(controller_.result(), controller_.dayPrice(), controller_.nightPrice(), controller_.currency(),
                       controller_.candidates());
    details_->show();
    details_->raise();
    details_->runComparison();
}

void TfrmRunning::detailsClosed() {
    // The model last chosen in the comparison becomes the product (single products only).
    TCModel* chosen = details_ ? details_->chosenModel() : nullptr;
    // refill re-reads the whole controller, so the model box and every figure follow the new
    // product.
    if (chosen != nullptr && chosen != controller_.product() && controller_.result().a.input.kind == SeasonalKind::Single) {
        controller_.setProduct(chosen);
        refill(alternatives_);
    }
}

void TfrmRunning::done(int result) {
    // Closing a visible details dialog finishes it, which runs detailsClosed. That way a model
    // chosen there becomes the product before onClosed reports the product.
    if (details_) details_->close();
    if (onClosed) onClosed(controller_.placeForSettings(), controller_.product());
    QDialog::done(result);
}

}  // namespace tavrel::ui
