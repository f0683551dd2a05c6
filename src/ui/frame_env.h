// The envelope tab: the operating envelopes of the current compressor (or of the compressor of
// the current unit or heat pump) with the operating point, a legend panel, a header with the
// refrigerant name and a "Clip" button that copies chart and legend as a picture.
#pragma once

#include "core/conditions.h"
#include "engine/views/envelope_chart.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace tavrel {

class TCModel;

namespace ui {

class EnvelopePaintBox;

class TframeEnv : public QWidget {
    Q_OBJECT
public:
    explicit TframeEnv(QWidget* parent = nullptr);

    // Sets the chart up for a model (not owned; may be null) and a product mode.
    void ShowEnvelopes(TCModel* model, const TConditions& conditions, int productMode);
    // Moves the operating point; a modulated compressor is set up again (its data set may change).
    void MovePoint(const TConditions& conditions);
    // Takes the texts of the current language and sets the chart up again.
    void ReloadTexts();
    // Chart and legend as one picture onto the clipboard (only with envelopes).
    void CopyToClipboard();

    // The picture CopyToClipboard puts on the clipboard.
    QImage ClipboardPicture() const;
    // Where error messages go ("Error reading compressor data"); a message box by default.
    void setErrorReporter(std::function<void(const std::string&)> reporter) { reportError_ = std::move(reporter); }

    const EnvelopeChart& chart() const { return chart_; }
    TCModel* model() const { return model_; }
    QWidget* paintBox() const;

private:
    void updateLegend();

    TCModel* model_ = nullptr;
    TConditions conditions_;
    int productMode_ = 0;
    EnvelopeChart chart_;
    std::function<void(const std::string&)> reportError_;

    QLabel* refrigerantLabel_ = nullptr;
    QPushButton* clipButton_ = nullptr;
    EnvelopePaintBox* paintBox_ = nullptr;
    QWidget* legendPanel_ = nullptr;
    QLabel* compressorLabel_ = nullptr;
    QLabel* maxEvapLabel_ = nullptr;
    QLabel* powerLabel_ = nullptr;
    QLabel* extendedLabel_ = nullptr;
    QLabel* speedLabel_ = nullptr;
    QLabel* maxPressLabel_ = nullptr;
    QLabel* minEvapLabel_ = nullptr;
    std::array<QLabel*, 6> entryLabels_{};
    QLabel* pointLabel_ = nullptr;
    QLabel* messageLabel_ = nullptr;
};

}  // namespace ui
}  // namespace tavrel
