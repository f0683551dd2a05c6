#include "ui/frame_env.h"

#include "core/translation.h"
#include "engine/comp.h"

#include <QClipboard>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrel::ui {

// The paint box: the chart without its legend (the legend panel holds the labels).
class EnvelopePaintBox : public QWidget {
public:
    EnvelopePaintBox(const EnvelopeChart& chart, QWidget* parent) : QWidget(parent), chart_(chart) {
        setObjectName("pbEnvelope");
        setMinimumSize(220, 160);  // with the legend, the chart fits a window 790 pixels wide
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintEnvelopeChart(painter, rect(), chart_, EnvelopeChartStyle::Screen, false);
    }

private:
    const EnvelopeChart& chart_;
};

namespace {

QLabel* legendLabel(QWidget* parent, const char* name, bool wrap = false) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(wrap);
    label->hide();
    return label;
}

void showLabel(QLabel* label, const std::string& text, bool visible = true) {
    label->setText(QString::fromStdString(text));
    label->setVisible(visible && !text.empty());
}

const QColor kHeaderGrey(240, 240, 240);

}  // namespace

TframeEnv::TframeEnv(QWidget* parent) : QWidget(parent) {
    setObjectName("frameEnv");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName("pnlEnvHeader");
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, kHeaderGrey);
    header->setPalette(palette);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(8, 4, 8, 4);
    refrigerantLabel_ = new QLabel(header);
    refrigerantLabel_->setObjectName("lblEnvRefrigerant");
    clipButton_ = new QPushButton(header);
    clipButton_->setObjectName("btnClip");
    clipButton_->setText("Clip");
    clipButton_->setEnabled(false);
    connect(clipButton_, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
    headerLayout->addWidget(refrigerantLabel_, 1);
    headerLayout->addWidget(clipButton_);
    outer->addWidget(header);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    paintBox_ = new EnvelopePaintBox(chart_, this);
    body->addWidget(paintBox_, 1);

    legendPanel_ = new QWidget(this);
    legendPanel_->setObjectName("pnlLegend");
    legendPanel_->setFixedWidth(kEnvelopeLegendWidth);
    legendPanel_->setAutoFillBackground(true);
    legendPanel_->setPalette(palette);
    auto* legend = new QVBoxLayout(legendPanel_);
    legend->setContentsMargins(6, 6, 6, 6);
    legend->setSpacing(2);
    compressorLabel_ = legendLabel(legendPanel_, "lblCompressor");
    QFont bold = compressorLabel_->font();
    bold.setBold(true);
    compressorLabel_->setFont(bold);
    maxEvapLabel_ = legendLabel(legendPanel_, "lblMaxET", true);
    powerLabel_ = legendLabel(legendPanel_, "lblPowerLine", true);
    extendedLabel_ = legendLabel(legendPanel_, "lblExtended", true);
    speedLabel_ = legendLabel(legendPanel_, "lblSpeedEnvelope", true);
    maxPressLabel_ = legendLabel(legendPanel_, "lblMaxPress", true);
    minEvapLabel_ = legendLabel(legendPanel_, "lblMinET", true);
    for (QLabel* l : {compressorLabel_, maxEvapLabel_, powerLabel_, extendedLabel_, speedLabel_, maxPressLabel_,
                      minEvapLabel_})
        legend->addWidget(l);
    static const char* entryNames[6] = {"lblEnv1", "lblEnv2", "lblEnv3", "lblEnv4", "lblEnv5", "lblEnv6"};
    for (int i = 0; i < 6; ++i) {
        entryLabels_[static_cast<std::size_t>(i)] = legendLabel(legendPanel_, entryNames[i], true);
        legend->addWidget(entryLabels_[static_cast<std::size_t>(i)]);
    }
    pointLabel_ = legendLabel(legendPanel_, "lblPoint");
    messageLabel_ = legendLabel(legendPanel_, "lblNoEnvelope", true);
    legend->addWidget(pointLabel_);
    legend->addWidget(messageLabel_);
    legend->addStretch(1);
    body->addWidget(legendPanel_);
    outer->addLayout(body, 1);

    reportError_ = [this](const std::string& text) {
        QMessageBox::critical(this, QString::fromStdString(Translate("strError")), QString::fromStdString(text));
    };
    ReloadTexts();
}

QWidget* TframeEnv::paintBox() const { return paintBox_; }

void TframeEnv::ShowEnvelopes(TCModel* model, const TConditions& conditions, int productMode) {
    model_ = model;
    conditions_ = conditions;
    productMode_ = productMode;
    bool errorReading = false;
    chart_ = BuildEnvelopeChart(model, conditions_, productMode, &errorReading);
    if (errorReading && reportError_) reportError_(Translate("strErrorReading"));
    updateLegend();
    paintBox_->update();
}

void TframeEnv::MovePoint(const TConditions& conditions) {
    conditions_ = conditions;
    TComp* comp = EnvelopeCompressor(model_, productMode_);
    if (comp != nullptr && comp->IsModulated()) {
        ShowEnvelopes(model_, conditions, productMode_);
        return;
    }
    MoveEnvelopePoint(chart_, model_, conditions_);
    updateLegend();
    paintBox_->update();
}

void TframeEnv::ReloadTexts() {
    clipButton_->setText("Clip");
    if (const auto text = LookupLoaded("btnClip")) clipButton_->setText(QString::fromStdString(*text));
    ShowEnvelopes(model_, conditions_, productMode_);
}

void TframeEnv::updateLegend() {
    const EnvelopeChart& c = chart_;
    refrigerantLabel_->setText(c.refrigerantName.empty()
                                   ? QString()
                                   : QString::fromStdString(Translate("strRefrig") + " " + c.refrigerantName));
    clipButton_->setEnabled(!c.noEnvelope);
    showLabel(compressorLabel_, c.compressorName, !c.noEnvelope);
    showLabel(maxEvapLabel_, c.maxEvapCaption, !c.noEnvelope);
    showLabel(minEvapLabel_, c.minEvapCaption, !c.noEnvelope);
    showLabel(powerLabel_, c.powerLineCaption, c.hasPowerLine);
    showLabel(extendedLabel_, c.extendedCaption);
    showLabel(speedLabel_, c.speedCaption, c.speedCaptionVisible);
    showLabel(maxPressLabel_, c.maxPressureCaption);
    const QFontMetrics fm(font());
    for (std::size_t i = 0; i < entryLabels_.size(); ++i) {
        QLabel* label = entryLabels_[i];
        if (i >= c.entries.size()) {
            label->hide();
            continue;
        }
        const EnvelopeLegendEntry& e = c.entries[i];
        label->setText(QString::fromStdString(e.caption));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(EnvelopeEntryColour(e.number).name()));
        label->setWordWrap(!c.singleLineLegend);
        label->setFixedHeight(c.singleLineLegend ? std::max(13, fm.height()) : std::max(26, 2 * fm.height()));
        label->show();
    }
    showLabel(pointLabel_, c.pointCaption, c.hasPoint);
    showLabel(messageLabel_, c.message, c.noEnvelope);
}

QImage TframeEnv::ClipboardPicture() const {
    const int boxWidth = paintBox_->width();
    const int boxHeight = paintBox_->height();
    QImage image(std::max(1, width()), boxHeight + 50, QImage::Format_ARGB32);
    image.fill(kHeaderGrey);
    QPainter p(&image);
    QFont big = font();
    big.setPointSize(14);
    p.setFont(big);
    const QFontMetrics fm(big);
    const int inset = (50 - fm.height()) / 2;
    p.setPen(Qt::black);
    p.drawText(QRect(inset, inset, image.width() - 2 * inset, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(chart_.modelName));
    p.drawText(QRect(inset, inset, image.width() - 2 * inset, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromStdString(Translate("strRefrig") + " " + chart_.refrigerantName));
    p.setFont(font());
    PaintEnvelopeChart(p, QRect(0, 50, boxWidth, boxHeight), chart_, EnvelopeChartStyle::Screen, false);
    PaintEnvelopeLegend(p, QRect(boxWidth, 50, image.width() - boxWidth, boxHeight), chart_);
    return image;
}

void TframeEnv::CopyToClipboard() {
    if (chart_.noEnvelope) return;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(ClipboardPicture());
}

}  // namespace tavrel::ui
