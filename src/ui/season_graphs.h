// The running-cost window's graphs, painted with QPainter: the bins of one period (day or night)
// as bars whose widths follow their hours, with the condensing temperature of each option as a
// stepped line over them; and the load of each bin.
#pragma once

#include <QColor>
#include <QWidget>

#include <vector>

namespace tavrel::ui {

struct BinBar {
    double temperature = 0;  // °C
    double hours = 0;
    double load = 0;                 // kW
    double condensingA = 0, condensingB = 0;  // °C; NaN: no line
};

// The colour of a bin by its rounded temperature: blue below −10, through violet to red.
QColor BinColour(int temperature);
// The temperature axis: bottom, top and tick step for the lowest and highest bin temperature.
void BinAxis(double lowest, double highest, int& bottom, int& top, int& step);

class BinGraph : public QWidget {
    Q_OBJECT
public:
    BinGraph(QColor background, QString caption, bool loads, QWidget* parent = nullptr);
    void setBins(std::vector<BinBar> bins, bool showA, bool showB);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor background_;
    QString caption_;
    bool loads_;
    std::vector<BinBar> bins_;
    bool showA_ = false, showB_ = false;
};

}  // namespace tavrel::ui
