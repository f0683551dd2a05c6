// The two TD charts of the heat-pump editor without Qt: the axes, the TD line limited to its band,
// and the four drag handles (`Tblob`) of each chart, worked out for a chart of a given size;
// pixel positions become TD values and back.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace tavrel::ui {

// A drag handle on a chart: kind 0 a circle of diameter s centred on the point (the TDs at the
// reference temperatures), kind 1 a triangle with its apex on the point and its base s above it
// (the minimum line), kind 2 the same with its base below (the maximum line).
struct Tblob {
    double x = 0, y = 0;
    double s = 6;
    int kind = 0;
    bool visible = true;
    bool Hit(double px, double py) const;
};

enum class TdChartKind { Evaporator, Condenser };

// What a chart shows: the source (or water) range across, the TD range upwards, and the four
// values as the editor's fields hold them (a field that is not a number hides its handle).
struct TdChartInput {
    TdChartKind kind = TdChartKind::Evaporator;
    bool ground = false;
    double low = 0, high = 0;          // TDs at the lower and the upper reference temperature
    double minimum = 0, maximum = 0;   // the band
    bool lowValid = true, highValid = true, minimumValid = true, maximumValid = true;
};

// The handles in their fixed order.
enum TdHandle { kHandleLow = 0, kHandleHigh = 1, kHandleMinimum = 2, kHandleMaximum = 3 };

struct TdChartPicture {
    int width = 0, height = 0;
    double left = 0, top = 0, right = 0, bottom = 0;  // the plot area in pixels
    std::vector<std::pair<double, std::string>> xLabels, yLabels;  // pixel and text
    double referenceLowX = 0, referenceHighX = 0;
    std::vector<std::pair<double, double>> line;  // the TD line, limited to its band (blue)
    std::array<Tblob, 4> blobs{};
    std::string xCaption, yCaption;
};

class TdChartGeometry {
public:
    TdChartGeometry(TdChartKind kind, bool ground, int width, int height);

    double xMin() const { return xMin_; }
    double xMax() const { return xMax_; }
    double tdMax() const { return tdMax_; }
    double referenceLow() const;   // −5/−7 °C (evaporator), 35 °C (condenser)
    double referenceHigh() const;  // 0/+7 °C, 60 °C
    // The largest TD a handle may be dragged to: 15 K (air evaporator), 10 K otherwise.
    double dragLimit() const;

    double PixelX(double temperature) const;
    double PixelY(double td) const;
    double TdAt(double pixelY) const;

    TdChartPicture Picture(const TdChartInput& input) const;

private:
    TdChartKind kind_;
    bool ground_;
    int width_, height_;
    double xMin_, xMax_, tdMax_, tdStep_;
    double left_, top_, right_, bottom_;
};

}  // namespace tavrel::ui
