/*
 * Draws a schematic pressure–enthalpy cycle and the operating-conditions dialog around it.
 * AdvPhDiagram paints a fixed 500×340 picture from an AdvDiagramView. Number labels and badge
 * pictures are children of that diagram and are placed by picture kind. TfrmAdvancedWin keeps no
 * selection state of its own: each user action goes to controller_, then applyState reads
 * controller_.viewState() and writes it into every widget. The applying_ flag stops the change
 * signals raised by those writes from reaching the controller again.
 */
#include "ui/advanced_window.h"
#include "ui/window_fit.h"

#include "core/translation.h"
#include "ui/translate_window.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace tavrel::ui {

namespace {

// ---- the geometry of the schematic diagram (pixels of a 500 x 340 picture) --------------------

constexpr int kWidth = 500;
constexpr int kHeight = 340;
constexpr double kAxisX = 20.0;
// The dome's top is at (240, 45), its foot at y 320, and its half width at the foot is 130.
// Smaller y means higher pressure.
constexpr double kDomeTopX = 240.0, kDomeTopY = 45.0, kDomeFootY = 320.0, kDomeHalfWidth = 130.0;
constexpr double kCondY = 110.0, kEvapY = 250.0, kMidY = 180.0, kSuperY = 28.0;
constexpr double kBend = 24.0;  // rise of the discharge end, fall of the suction end
constexpr double kDischargeX = 440.0, kBendStartX = 415.0;
constexpr double kSuctionX = 395.0, kSlantStartX = 370.0;
constexpr double kSubcoolShift = 30.0;
constexpr double kGasCoolerOutX = 215.0;
constexpr double kLiX = 160.0, kLxX = 176.0, kLoX = 135.0, kInjectionMixX = 400.0;

// The half width grows with the square root of how far y lies from the top toward the foot. For y
// = 250, f = 205/275 ≈ 0.745 and the half width ≈ 112, so the bubble side is at x ≈ 128 and the
// dew side at x ≈ 352. Above the top both sides meet at x 240.
double domeHalfWidth(double y) {
    const double f = (y - kDomeTopY) / (kDomeFootY - kDomeTopY);
    return f <= 0.0 ? 0.0 : kDomeHalfWidth * std::sqrt(f);
}
double bubbleX(double y) { return kDomeTopX - domeHalfWidth(y); }
double dewX(double y) { return kDomeTopX + domeHalfWidth(y); }

// The points of the cycle of one view.
struct CyclePoints {
    double highY = kCondY;        // condensing (or gas-cooler) pressure
    QPointF liquid;               // the liquid item's point
    QPointF expansion;            // top of the expansion line to the evaporator
    QPointF bendStart, discharge; // end of the condensing line and the compressor discharge
    QPointF slantStart, suction;  // end of the evaporating line and the compressor suction
    QPointF superheat;            // the useful superheat, between dew line and suction
    QPointF lx, vo, mix;          // economiser: liquid entering, injected vapour, mixing point
};

CyclePoints cyclePoints(const AdvDiagramView& v) {
    CyclePoints p;
    // The transcritical picture moves the high line to y 28, above the dome top at 45, so the
    // gas-cooler line never meets the dome.
    if (v.picture == AdvDiagram::Transcritical) p.highY = kSuperY;
    const double high = p.highY;
    // A discharge loss raises the discharge end by 24 px, and a suction loss drops the suction end
    // by 24 px.
    p.discharge = QPointF(kDischargeX, v.dischargeBend ? high - kBend : high);
    p.bendStart = QPointF(kBendStartX, high);
    p.slantStart = QPointF(kSlantStartX, kEvapY);
    p.suction = QPointF(kSuctionX, v.suctionSlant ? kEvapY + kBend : kEvapY);
    // The useful-superheat point sits halfway between the dew line and the start of the suction
    // slant: (352 + 370)/2 ≈ 361.
    p.superheat = QPointF((dewX(kEvapY) + kSlantStartX) / 2.0, kEvapY);
    switch (v.picture) {
    case AdvDiagram::Plain: {
        // At y 110 the bubble side is at about x 177, and the subcooling shift moves the liquid
        // point left by 30 px to about x 147.
        const double x = bubbleX(kCondY) - (v.liquidLeft ? kSubcoolShift : 0.0);
        p.liquid = p.expansion = QPointF(x, high);
        break;
    }
    case AdvDiagram::Transcritical:
        p.liquid = p.expansion = QPointF(kGasCoolerOutX, high);
        break;
    case AdvDiagram::Economiser:
        p.liquid = QPointF(kLiX, high);
        p.expansion = QPointF(kLoX, high);
        p.lx = QPointF(kLxX, high);
        p.vo = QPointF(dewX(kMidY) + 15.0, kMidY);
        p.mix = QPointF(kInjectionMixX, kMidY);
        break;
    }
    return p;
}

// Line quantities are marked at the midpoint of their bent segment. lx is set only in the
// economiser picture, and in the others it stays at its default (0, 0).
QPointF markerPoint(const CyclePoints& p, AdvQuantity q) {
    switch (q) {
    case AdvQuantity::SuctionLine: return (p.slantStart + p.suction) / 2.0;
    case AdvQuantity::DischargeLine: return (p.bendStart + p.discharge) / 2.0;
    case AdvQuantity::Liquid: return p.liquid;
    case AdvQuantity::UsefulSuperheat: return p.superheat;
    case AdvQuantity::ReturnGas: return p.suction;
    case AdvQuantity::LiquidLineRise: return p.lx;
    }
    // Reached only for a value outside the six enumerators.
    return {};
}

// Top-left corners of the number labels by picture; a picture sits 20 pixels left of its label.
std::map<std::string, QPoint> labelPositions(AdvDiagram picture) {
    // Label corners are taken relative to the pressure lines. For example, numCond sits at (235,
    // 88) in the plain picture and moves to (300, 32) in the transcritical one.
    const int c = static_cast<int>(kCondY), e = static_cast<int>(kEvapY), m = static_cast<int>(kMidY);
    std::map<std::string, QPoint> at = {
        {"numCond", {235, c - 22}},  {"numDiscLoss", {405, c - 56}}, {"numLiquid", {40, c - 22}},
        {"numEvap", {200, e + 6}},   {"numSuperht", {300, e - 22}},  {"numSGR", {420, e + 28}},
        {"numSuctLoss", {300, e + 28}}, {"numLiqTR", {212, c + 28}}, {"numVO", {360, m - 22}},
        {"numLO", {40, c + 6}},      {"numLX", {212, c + 6}},
    };
    if (picture == AdvDiagram::Transcritical) {
        at["numCond"] = {300, static_cast<int>(kSuperY) + 4};
        at["numLiquid"] = {110, static_cast<int>(kSuperY) + 4};
    }
    // In the economiser picture the liquid number moves right to x 80, beside the liquid point at
    // x 160.
    if (picture == AdvDiagram::Economiser) at["numLiquid"] = {80, c - 22};
    return at;
}

// The small picture of a quantity: a round badge with a short sign.
QPixmap badge(const QString& sign, const QColor& colour, int size) {
    QPixmap pix(size, size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.5));
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    QFont f = p.font();
    // The sign's pixel size is half the badge: 9 px for 18 and 13 px for 26.
    f.setPixelSize(size * 9 / 18);
    f.setBold(true);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, sign);
    return pix;
}

// Names not listed, "imgCond" among them, get the grey "C" badge.
QPixmap pictureOf(const std::string& name, int size) {
    const QColor loss(200, 0, 200), temperature(0, 90, 200), state(60, 60, 60);
    if (name == "imgSuctLoss") return badge(QString::fromUtf8("\u0394s"), loss, size);
    if (name == "imgDiscLoss") return badge(QString::fromUtf8("\u0394d"), loss, size);
    if (name == "imgLiquid") return badge("L", temperature, size);
    if (name == "imgSuperht") return badge("SH", temperature, size);
    if (name == "imgSGR") return badge("R", temperature, size);
    if (name == "imgLiqTR") return badge("LR", temperature, size);
    if (name == "imgEvap") return badge("E", state, size);
    return badge("C", state, size);
}

// The quantities that can be clicked and marked. eventFilter matches clicks against them in this
// order.
const AdvQuantity kQuantities[] = {AdvQuantity::SuctionLine, AdvQuantity::DischargeLine, AdvQuantity::Liquid,
                                   AdvQuantity::UsefulSuperheat, AdvQuantity::ReturnGas, AdvQuantity::LiquidLineRise};

}  // namespace

// ---- the diagram -----------------------------------------------------------------------------

AdvPhDiagram::AdvPhDiagram(QWidget* parent) : QWidget(parent) {
    setObjectName("imgPhDiagram");
    // The size is fixed because every coordinate here is an absolute pixel of the 500×340 picture.
    setFixedSize(kWidth, kHeight);
}

QSize AdvPhDiagram::sizeHint() const { return {kWidth, kHeight}; }

void AdvPhDiagram::setView(const AdvDiagramView& view) {
    view_ = view;
    update();
}

void AdvPhDiagram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);

    // Axes: pressure up, enthalpy to the right.
    p.setPen(QPen(Qt::black, 1));
    // Qt's y grows downward, so the pressure axis runs from y 328 up to y 8.
    p.drawLine(QPointF(kAxisX, kHeight - 12.0), QPointF(kAxisX, 8.0));
    p.drawLine(QPointF(kAxisX, kHeight - 12.0), QPointF(kWidth - 8.0, kHeight - 12.0));
    p.drawText(QPointF(kAxisX - 14.0, 16.0), "p");
    p.drawText(QPointF(kWidth - 16.0, kHeight - 16.0), "h");

    // The saturation dome.
    QPainterPath dome;
    // The path climbs the bubble side from the foot to the top in 2 px steps, then descends the
    // dew side, giving one unbroken curve.
    dome.moveTo(bubbleX(kDomeFootY), kDomeFootY);
    for (double y = kDomeFootY; y > kDomeTopY; y -= 2.0) dome.lineTo(bubbleX(y), y);
    for (double y = kDomeTopY; y <= kDomeFootY; y += 2.0) dome.lineTo(dewX(y), y);
    p.setPen(QPen(QColor(150, 150, 150), 1.5));
    p.drawPath(dome);

    const CyclePoints c = cyclePoints(view_);
    const QPen cycle(QColor(0, 0, 160), 2.0);
    const QPen magenta(Qt::magenta, 4.0);
    QPen dotted(QColor(110, 110, 110), 1.0, Qt::DotLine);

    // Dotted guides from the pressure levels to the pressure axis.
    p.setPen(dotted);
    // Guides stop at the leftmost of the expansion and liquid points, which differ only in the
    // economiser picture.
    p.drawLine(QPointF(kAxisX, c.highY), QPointF(std::min(c.expansion.x(), c.liquid.x()), c.highY));
    p.drawLine(QPointF(kAxisX, kEvapY), QPointF(c.expansion.x(), kEvapY));
    if (view_.picture == AdvDiagram::Economiser) p.drawLine(QPointF(kAxisX, kMidY), QPointF(c.lx.x(), kMidY));

    p.setPen(cycle);
    // Condensing (or gas-cooler) line, bent up at its end with a discharge line loss.
    p.drawLine(QPointF(std::min(c.expansion.x(), c.liquid.x()), c.highY), c.bendStart);
    // The selected line quantity is drawn with the thick magenta pen, and the cycle pen is
    // restored afterwards.
    p.setPen(view_.magentaLine == AdvQuantity::DischargeLine ? magenta : cycle);
    p.drawLine(c.bendStart, c.discharge);
    p.setPen(cycle);
    // Expansion to the evaporator.
    p.drawLine(c.expansion, QPointF(c.expansion.x(), kEvapY));
    // Evaporating line, ending in a downward slant with a suction line loss.
    p.drawLine(QPointF(c.expansion.x(), kEvapY), c.slantStart);
    p.setPen(view_.magentaLine == AdvQuantity::SuctionLine ? magenta : cycle);
    p.drawLine(c.slantStart, c.suction);
    p.setPen(cycle);
    // Compression, through the injection mixing point with an economiser.
    if (view_.picture == AdvDiagram::Economiser) {
        // With an economiser, compression is split at the mixing point. The green injection path
        // runs down from lx to mid pressure, across to vo, then dashed to the mix. Dots mark
        // liquid, lx, expansion and vo.
        p.drawLine(c.suction, c.mix);
        p.drawLine(c.mix, c.discharge);
        QPen injection(QColor(0, 130, 0), 2.0);
        p.setPen(injection);
        p.drawLine(c.lx, QPointF(c.lx.x(), kMidY));
        p.drawLine(QPointF(c.lx.x(), kMidY), c.vo);
        p.setPen(QPen(QColor(0, 130, 0), 2.0, Qt::DashLine));
        p.drawLine(c.vo, c.mix);
        for (const QPointF& point : {c.liquid, c.lx, c.expansion, c.vo}) {
            p.setPen(QPen(QColor(0, 130, 0), 1.0));
            p.setBrush(QColor(0, 130, 0));
            p.drawEllipse(point, 2.5, 2.5);
        }
        // The brush is cleared so the green fill of the dots does not carry into later drawing.
        p.setBrush(Qt::NoBrush);
    } else {
        p.drawLine(c.suction, c.discharge);
    }

    // The marker of the selected quantity.
    if (view_.marker) {
        // A marker is drawn only when the view names a quantity: a red dot with a white ring.
        const QPointF at = markerPoint(c, *view_.marker);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(QColor(230, 0, 0));
        p.drawEllipse(at, 5.5, 5.5);
    }
}

// ---- the window ------------------------------------------------------------------------------

TfrmAdvancedWin::TfrmAdvancedWin(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAdvancedWin");
    auto* layout = new QHBoxLayout(this);
    diagram_ = new AdvPhDiagram(this);
    layout->addWidget(diagram_, 0, Qt::AlignTop | Qt::AlignLeft);

    // Labels are children of diagram_, so placeLabels moves them in diagram coordinates. Their
    // translucent background lets the drawing show through.
    for (const char* name : {"numSuctLoss", "numDiscLoss", "numLiquid", "numSuperht", "numSGR", "numLiqTR", "numEvap", "numCond",
                             "numVO", "numLO", "numLX"}) {
        auto* label = new QLabel(diagram_);
        label->setObjectName(name);
        label->setAttribute(Qt::WA_TranslucentBackground);
        labels_[name] = label;
    }
    for (const char* name : {"imgSuctLoss", "imgDiscLoss", "imgLiquid", "imgSuperht", "imgSGR", "imgLiqTR", "imgEvap", "imgCond"}) {
        auto* pic = new QLabel(diagram_);
        pic->setObjectName(name);
        pic->setPixmap(pictureOf(name, 18));
        pic->setFixedSize(18, 18);
        pictures_[name] = pic;
    }
    // Only the six clickable quantities get the filter and the hand cursor. at() throws
    // std::out_of_range if AdvLabelName or AdvPictureName gives a name not created above.
    for (AdvQuantity q : kQuantities) {
        labels_.at(AdvLabelName(q))->installEventFilter(this);
        pictures_.at(AdvPictureName(q))->installEventFilter(this);
        labels_.at(AdvLabelName(q))->setCursor(Qt::PointingHandCursor);
        pictures_.at(AdvPictureName(q))->setCursor(Qt::PointingHandCursor);
    }
    lblPhDiagram_ = new QLabel("P-h Diagram", diagram_);
    lblPhDiagram_->setObjectName("lblPhDiagram");
    lblPhDiagram_->move(kWidth - 150, 6);
    lblVapourInj_ = new QLabel("with Vapour", diagram_);
    lblVapourInj_->setObjectName("lblVapourInj");
    lblVapourInj_->move(kWidth - 150, 24);

    auto* side = new QVBoxLayout;
    lblRefrig_ = new QLabel(this);
    lblRefrig_->setObjectName("lblRefrig");
    QFont bold = lblRefrig_->font();
    bold.setBold(true);
    lblRefrig_->setFont(bold);
    side->addWidget(lblRefrig_);
    mixCombo_ = new QComboBox(this);
    mixCombo_->setObjectName("mixCombo");
    mixCombo_->setMinimumWidth(230);
    side->addWidget(mixCombo_);
    auto* row = new QHBoxLayout;
    imgSelected_ = new QLabel(this);
    imgSelected_->setObjectName("imgSelected");
    imgSelected_->setFixedSize(26, 26);
    row->addWidget(imgSelected_);
    mixEdit_ = new QDoubleSpinBox(this);
    mixEdit_->setObjectName("mixEdit");
    // With keyboard tracking off, valueChanged fires on Enter or focus loss rather than on each
    // keystroke.
    mixEdit_->setKeyboardTracking(false);
    mixEdit_->setAutoFillBackground(true);
    row->addWidget(mixEdit_, 1);
    side->addLayout(row);
    lblPressDrop_ = new QLabel(this);
    lblPressDrop_->setObjectName("lblPressDrop");
    side->addWidget(lblPressDrop_);
    btnEviDiagram_ = new QPushButton(this);
    btnEviDiagram_->setObjectName("btnEviDiagram");
    btnEviDiagram_->setFocusPolicy(Qt::NoFocus);
    side->addWidget(btnEviDiagram_);
    side->addStretch(1);
    btnOK_ = new QPushButton("OK", this);
    btnOK_->setObjectName("btnOK");
    btnOK_->setDefault(true);
    btnOK_->setFocusPolicy(Qt::NoFocus);
    btnCancel_ = new QPushButton("Cancel", this);
    btnCancel_->setObjectName("btnCancel");
    btnCancel_->setFocusPolicy(Qt::NoFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    side->addLayout(buttons);
    layout->addLayout(side);

    // The applying_ guard keeps the clear, addItem and setCurrentIndex calls in applyState from
    // feeding back into the controller as a user choice.
    connect(mixCombo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (applying_) return;
        controller_.SelectItem(index);
        applyState();
    });
    // The controller receives the spin box's text without prefix or suffix, not its double value.
    connect(mixEdit_, &QDoubleSpinBox::valueChanged, this, [this] {
        if (applying_) return;
        controller_.OnEditText(mixEdit_->cleanText().toStdString());
        applyState();
    });
    connect(btnEviDiagram_, &QPushButton::clicked, this, [this] {
        controller_.ToggleHeatGain();
        applyState();
    });
    // interpretText commits text that was typed but not yet confirmed, because tracking is off, so
    // the last edit reaches the controller before Accept.
    connect(btnOK_, &QPushButton::clicked, this, [this] {
        mixEdit_->interpretText();
        controller_.Accept();
        accept();
    });
    connect(btnCancel_, &QPushButton::clicked, this, [this] {
        controller_.Cancel();
        reject();
    });
    FitWindow(this);
}

QLabel* TfrmAdvancedWin::numberLabel(const std::string& name) { return labels_.at(name); }
QLabel* TfrmAdvancedWin::picture(const std::string& name) { return pictures_.at(name); }

void TfrmAdvancedWin::openWithModel(TCModel& model, const TConditions& conditions, int unitSystem) {
    controller_.OpenWithModel(model, conditions, unitSystem);
    applyState();
}

void TfrmAdvancedWin::openWithRefrigerant(Trefrigerant& refrigerant, const TConditions& conditions, int unitSystem) {
    controller_.OpenWithRefrigerant(refrigerant, conditions, unitSystem);
    applyState();
}

void TfrmAdvancedWin::openInjectionView(TCModel& model, Trefrigerant* refrigerant, int unitSystem, const TConditions& conditions) {
    controller_.OpenInjectionView(model, refrigerant, unitSystem, conditions);
    applyState();
}

// Opens the dialog and runs it modally. Conditions come back only when it is accepted, and Cancel
// or closing the window gives nullopt.
std::optional<TConditions> TfrmAdvancedWin::runWithModel(TCModel& model, const TConditions& conditions, int unitSystem) {
    openWithModel(model, conditions, unitSystem);
    if (exec() != QDialog::Accepted) return std::nullopt;
    return controller_.ReturnedConditions();
}

std::optional<TConditions> TfrmAdvancedWin::runWithRefrigerant(Trefrigerant& refrigerant, const TConditions& conditions, int unitSystem) {
    openWithRefrigerant(refrigerant, conditions, unitSystem);
    if (exec() != QDialog::Accepted) return std::nullopt;
    return controller_.ReturnedConditions();
}

// The injection view is shown modally and its result is not used.
void TfrmAdvancedWin::showInjectionView(TCModel& model, Trefrigerant* refrigerant, int unitSystem, const TConditions& conditions) {
    openInjectionView(model, refrigerant, unitSystem, conditions);
    exec();
}

// The picture of "numX" is "imgX", because substr(3) drops "num": numSuperht pairs with
// imgSuperht. Labels with no picture (numVO, numLO, numLX) move alone. A picture sits 20 px left
// of its label and 1 px higher.
void TfrmAdvancedWin::placeLabels(AdvDiagram pictureKind) {
    for (const auto& [name, at] : labelPositions(pictureKind)) {
        QLabel* label = labels_.at(name);
        label->adjustSize();
        label->move(at);
        auto pic = pictures_.find("img" + name.substr(3));
        if (pic != pictures_.end()) pic->second->move(at.x() - 20, at.y() - 1);
    }
}

// Writes in this order: translation, title, control states, combo items, edit range and value,
// selected badge, then label positions and the diagram. Labels are placed last so adjustSize
// measures their final text.
void TfrmAdvancedWin::applyState() {
    applying_ = true;
    TranslateWindow(this);
    const std::string caption = Translate("frmAdvancedWin");
    // The title falls back from the window's own text to strOpConds, then to the English caption.
    setWindowTitle(QString::fromStdString(caption.empty() ? Translate("strOpConds") : caption));
    if (windowTitle().isEmpty()) setWindowTitle("Operating Conditions");

    const AdvancedViewState v = controller_.viewState();
    // Every Control field is optional, and an unset one leaves the widget as it is. Text is not
    // written to a label that shows a pixmap, so badges keep their picture.
    auto apply = [&](QWidget* w, const std::string& name) {
        const Control& c = v.control(name);
        if (c.visible) w->setVisible(*c.visible);
        if (c.enabled) w->setEnabled(*c.enabled);
        if (c.hint) w->setToolTip(QString::fromStdString(*c.hint));
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (c.text && label->pixmap().isNull()) label->setText(QString::fromStdString(*c.text));
            if (c.bold) {
                QFont f = label->font();
                f.setBold(*c.bold);
                label->setFont(f);
            }
        }
    };
    for (auto& [name, label] : labels_) apply(label, name);
    for (auto& [name, pic] : pictures_) apply(pic, name);
    for (QWidget* w : std::initializer_list<QWidget*>{lblPressDrop_, lblVapourInj_, lblRefrig_, btnCancel_, btnEviDiagram_, mixCombo_, mixEdit_})
        apply(w, w->objectName().toStdString());
    const Control& heat = v.control("btnEviDiagram");
    if (heat.text) btnEviDiagram_->setText(QString::fromStdString(*heat.text));

    const Control& combo = v.control("mixCombo");
    // The combo is rebuilt on every pass. A missing index becomes -1, which leaves no item
    // selected.
    mixCombo_->clear();
    if (combo.items)
        for (const std::string& item : *combo.items) mixCombo_->addItem(QString::fromStdString(item));
    mixCombo_->setCurrentIndex(combo.index.value_or(-1));

    const Control& edit = v.control("mixEdit");
    mixEdit_->setDecimals(edit.decimals.value_or(1));
    mixEdit_->setSingleStep(edit.step.value_or(0.1));
    // The range is set before the value so that setValue is not clamped to the previous range.
    mixEdit_->setRange(edit.minimum.value_or(0.0), edit.maximum.value_or(10000.0));
    if (edit.value) mixEdit_->setValue(*edit.value);
    QPalette palette = mixEdit_->palette();
    // The controller's red flag paints the edit's background red, and otherwise it is white.
    palette.setColor(QPalette::Base, edit.red.value_or(false) ? QColor(255, 80, 80) : QColor(Qt::white));
    mixEdit_->setPalette(palette);

    const Control& selected = v.control("imgSelected");
    imgSelected_->setVisible(selected.visible.value_or(false));
    // The selected control's text is a badge name, drawn at 26 px through pictureOf.
    if (selected.text) imgSelected_->setPixmap(pictureOf(*selected.text, 26));

    placeLabels(v.diagram.picture);
    diagram_->setView(v.diagram);
    applying_ = false;
}

// A press, not a release, on a clickable label or badge selects its quantity. interpretText first
// sends any pending edit to the controller for the quantity being left. Returning true swallows
// the press.
bool TfrmAdvancedWin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const std::string name = watched->objectName().toStdString();
        for (AdvQuantity q : kQuantities) {
            if (name == AdvLabelName(q) || name == AdvPictureName(q)) {
                mixEdit_->interpretText();
                controller_.SelectQuantity(q);
                applyState();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Tab and Shift+Tab step through the controller's items instead of moving focus, except in the
// injection view or when there are no items. Focus then returns to the edit with its text
// selected, so a new value types over it.
bool TfrmAdvancedWin::focusNextPrevChild(bool next) {
    if (controller_.injectionView() || controller_.itemCount() == 0) return QDialog::focusNextPrevChild(next);
    mixEdit_->interpretText();
    if (next) {
        controller_.TabNext();
    } else {
        const int n = controller_.itemCount();
        // Adding n keeps the left operand non-negative: with 4 items, index 0 steps back to (0 + 4
        // − 1) % 4 = 3.
        controller_.SelectItem((controller_.selectedIndex() + n - 1) % n);
    }
    applyState();
    mixEdit_->setFocus();
    mixEdit_->selectAll();
    return true;
}

}  // namespace tavrel::ui
