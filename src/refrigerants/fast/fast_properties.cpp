#include "refrigerants/fast/fast_properties.h"

#include "refrigerants/eos/eos_calls.h"
#include "refrigerants/eos/pure_fluid_model.h"
#include "refrigerants/fluid_factory.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace tavrel::props {

namespace {

constexpr double kKelvin = 273.15;
constexpr double kUniversalGas = 8.314462618;  // J/(mol K); only scales the tables

// Table layout. The saturation curves and the subcritical tables use u = sqrt(1 - T/Tc) of the
// saturation temperature as their coordinate: the saturated properties of an equation of state
// are smooth in u right up to the critical point, and equal steps in u crowd towards it.
constexpr double kSaturationTopGap = 0.1;      // K below the critical temperature
constexpr double kVapourTopGap = 2.0;          // K: the vapour and liquid tables end at this dew point
constexpr double kLowestTemperature = 173.15;  // K: no table reaches below -100 °C
// 121 nodes keep the saturation curves within a relative 2e-6 of the equations right up to the
// critical point (the cubic interpolation error falls with the fourth power of the spacing).
constexpr std::size_t kSaturationNodes = 121;
constexpr std::size_t kVapourRows = 81, kVapourColumns = 49;
constexpr std::size_t kVapourBandCells = 8, kVapourBandMargin = 4;
constexpr std::size_t kLiquidRows = 61, kLiquidColumns = 31;
constexpr std::size_t kDenseRows = 61, kDenseColumns = 101;
constexpr double kDensePressureScale = 5.0;   // bar
constexpr double kDenseRidgeWidth = 0.5;      // K
constexpr double kDenseRidgeWidening = 0.3;   // K per bar
// A table keeps a cell only where a local estimate of its interpolation error (from fourth
// differences) stays below these, relative; elsewhere the equations answer. The estimate is
// calibrated per table against the equations on dense random grids so that the tables stay within
// a relative 5e-6 of them.
constexpr double kVapourCellTolerance = 2e-5;
constexpr double kLiquidCellTolerance = 2e-6;
constexpr double kDenseCellTolerance = 3e-6;
// Sanity limits of every vapour call.
constexpr double kHighestTemperature = 300.0;  // °C
constexpr double kHighestPressure = 500.0;     // bar

// Uncovers the cells of a surface where the fourth differences of some property k predict an
// interpolation error above tolerance[k] anywhere in the nodes the cell's interpolant depends on
// (its finite-difference stencils reach two nodes beyond the cell). values as for HermiteSurface.
void uncoverRoughCells(fast::HermiteSurface& surface, double x0, double hx, std::size_t nx, double y0, double hy,
                       std::size_t ny, const std::vector<std::vector<double>>& values,
                       const std::vector<std::vector<double>>& tolerance) {
    if (nx < 5 || ny < 5) return;
    auto at = [ny](std::size_t i, std::size_t j) { return i * ny + j; };
    auto fourth = [](double a, double b, double c, double d, double e) { return std::abs(a - 4 * b + 6 * c - 4 * d + e); };
    // rough[node]: the node's predicted error over its tolerance, largest over the properties.
    std::vector<double> rough(nx * ny, 0.0);
    for (std::size_t k = 0; k < values.size(); ++k) {
        const std::vector<double>& f = values[k];
        for (std::size_t i = 0; i < nx; ++i)
            for (std::size_t j = 0; j < ny; ++j) {
                const std::size_t ic = std::clamp<std::size_t>(i, 2, nx - 3), jc = std::clamp<std::size_t>(j, 2, ny - 3);
                const double ex = fourth(f[at(ic - 2, j)], f[at(ic - 1, j)], f[at(ic, j)], f[at(ic + 1, j)], f[at(ic + 2, j)]);
                const double ey = fourth(f[at(i, jc - 2)], f[at(i, jc - 1)], f[at(i, jc)], f[at(i, jc + 1)], f[at(i, jc + 2)]);
                double ratio = (ex + ey) / 100.0 / tolerance[k][at(i, j)];
                if (!std::isfinite(ratio)) ratio = 1e300;
                rough[at(i, j)] = std::max(rough[at(i, j)], ratio);
            }
    }
    for (std::size_t i = 0; i + 1 < nx; ++i)
        for (std::size_t j = 0; j + 1 < ny; ++j) {
            const std::size_t ia = i >= 2 ? i - 2 : 0, ib = std::min(nx - 1, i + 3);
            const std::size_t ja = j >= 2 ? j - 2 : 0, jb = std::min(ny - 1, j + 3);
            bool smooth = true;
            for (std::size_t a = ia; a <= ib && smooth; ++a)
                for (std::size_t b = ja; b <= jb && smooth; ++b) smooth = rough[at(a, b)] <= 1.0;
            if (!smooth)
                surface.uncover(x0 + (static_cast<double>(i) + 0.5) * hx, y0 + (static_cast<double>(j) + 0.5) * hy);
        }
}

}  // namespace

// Saturation curves over u = sqrt(1 - T/Tc): ln p of the dew and bubble lines (bar) and the
// enthalpy of the saturated liquid at its bubble point.
struct FastProperties::SaturationTable {
    fast::HermiteCurve lnDew, lnBubble, liquidEnthalpy;
    double Tlow = 0.0, Ttop = 0.0;  // K
    bool usable() const { return !lnDew.empty(); }
};

// Vapour on (u of the dew point at p, eta) with T = T0 + (Tmax - T0) eta^2 and T0 the dew
// temperature less the metastable margin. Properties: h, s + R ln(p), Z = p v / (R T).
// The surface is built in bands of kVapourBandCells rows of cells, each when a call first needs
// it: a band computes the nodes its cells' finite-difference stencils and error estimates reach
// (kVapourBandMargin rows on either side) and so holds exactly the cells the whole surface would.
struct FastProperties::VapourTable {
    struct Band {
        std::once_flag once;
        fast::HermiteSurface surface;
    };
    double x0 = 0.0, hx = 0.0, hy = 0.0;
    std::size_t nx = 0, ny = 0;
    std::unique_ptr<Band[]> bands;
    std::size_t bandCount = 0;
    bool empty() const { return bandCount == 0; }
    double xMin() const { return x0; }
    double xMax() const { return x0 + hx * static_cast<double>(nx - 1); }
    std::size_t bandOf(double u) const {
        const double cell = (u - x0) / hx;
        const std::size_t b = cell <= 0.0 ? 0 : static_cast<std::size_t>(cell) / kVapourBandCells;
        return std::min(b, bandCount - 1);
    }
};

// Liquid below its bubble point on (u of the bubble point at p, eta) with
// T = Tb - (Tb - Tlow) eta. Property: h.
struct FastProperties::LiquidTable {
    fast::HermiteSurface surface;
};

// The dense single phase above the critical pressure: h, s + R ln(p), Z. The properties change
// fastest along the line where the density is the critical density (they peak there, the
// sharper the closer to the critical point), so the temperature coordinate follows that line:
// x = asinh((p - pc) / 5 bar) and y running from 0 to 1 through
//   asinh((t - tc(p)) / w(p)), tc(p) the temperature of the critical density at p, w(p) a width
// growing from 0.5 K at the critical pressure by 0.3 K per bar.
struct FastProperties::DenseTable {
    fast::HermiteSurface surface;
    fast::HermiteCurve ridge;  // tc(x), °C
    double pc = 0.0;           // bar
    double tLow = 0.0, tHigh = 0.0;  // °C
    double x(double pBar) const { return std::asinh((pBar - pc) / kDensePressureScale); }
    double p(double x) const { return pc + kDensePressureScale * std::sinh(x); }
    double width(double pBar) const { return kDenseRidgeWidth + kDenseRidgeWidening * (pBar - pc); }
    // y of t at pressure pBar (x its coordinate); and back.
    double y(double x, double pBar, double t) const {
        const double tc = ridge(x), w = width(pBar);
        const double a = std::asinh((tLow - tc) / w), b = std::asinh((tHigh - tc) / w);
        return (std::asinh((t - tc) / w) - a) / (b - a);
    }
    double t(double x, double pBar, double y) const {
        const double tc = ridge(x), w = width(pBar);
        const double a = std::asinh((tLow - tc) / w), b = std::asinh((tHigh - tc) / w);
        return tc + w * std::sinh(a + (b - a) * y);
    }
};

FastProperties::FastProperties(const FluidModel& model) : model_(model) {
    R_ = kUniversalGas / model.molarMass() / 1000.0;
}

void FastProperties::loadCritical() const {
    std::call_once(criticalOnce_, [this] {
        Tc_ = model_.criticalTemperature();
        pc_ = model_.criticalPressure();
    });
}

FastProperties::~FastProperties() = default;

double FastProperties::criticalTemperature() const {
    loadCritical();
    return Tc_ - kKelvin;
}
double FastProperties::criticalPressure() const {
    loadCritical();
    return pc_ / 1e5;
}

// 5 K far from the critical point, shrinking smoothly to 0.2 K per kelvin of distance near it
// (smooth, so that the vapour table, whose lower edge follows it, stays smooth too).
double FastProperties::metastableMargin(double td) const {
    loadCritical();
    const double distance = std::max(0.0, Tc_ - (td + kKelvin));
    return 5.0 * (1.0 - std::exp(-distance / 25.0));
}

// ---- building ---------------------------------------------------------------------------------

const FastProperties::SaturationTable& FastProperties::saturation() const {
    loadCritical();
    std::call_once(saturationOnce_, [this] {
        auto table = std::make_unique<SaturationTable>();
        const double Tlow = std::max(model_.minimumTemperature(), kLowestTemperature);
        const double uTop = std::sqrt(kSaturationTopGap / Tc_);
        const double uLow = Tlow < Tc_ ? std::sqrt(1.0 - Tlow / Tc_) : 0.0;
        const std::size_t n = kSaturationNodes;
        if (uLow > uTop) {
            const double h = (uLow - uTop) / static_cast<double>(n - 1);
            std::vector<double> lnDew(n), lnBubble(n), hl(n);
            const bool blend = model_.isBlend();
            // From the cold end towards the critical point, each node starting from its
            // neighbour's solution; the table runs from the cold end up to the first node that
            // fails.
            SaturationHint bubbleHint, dewHint;
            std::size_t first = n;
            while (first > 0) {
                const std::size_t i = first - 1;
                const double u = uTop + h * static_cast<double>(i);
                const double T = i + 1 == n ? Tlow : Tc_ * (1.0 - u * u);
                SaturationState bubble, dew;
                if (!model_.saturationNear(true, T, bubble, bubbleHint)) break;
                if (blend) {
                    if (!model_.saturationNear(false, T, dew, dewHint)) break;
                } else {
                    dew = bubble;
                }
                const double hL = model_.enthalpy(T, bubble.rhoLiquid) / 1000.0;
                if (!(bubble.p > 0.0) || !(dew.p > 0.0) || !std::isfinite(hL)) break;
                lnDew[i] = std::log(dew.p / 1e5);
                lnBubble[i] = std::log(bubble.p / 1e5);
                hl[i] = hL;
                first = i;
            }
            if (n - first >= 8) {
                auto tail = [first](const std::vector<double>& v) {
                    return std::vector<double>(v.begin() + static_cast<std::ptrdiff_t>(first), v.end());
                };
                const double u0 = uTop + h * static_cast<double>(first);
                table->lnDew = fast::HermiteCurve(u0, h, tail(lnDew));
                table->lnBubble = fast::HermiteCurve(u0, h, tail(lnBubble));
                table->liquidEnthalpy = fast::HermiteCurve(u0, h, tail(hl));
                table->Tlow = Tlow;
                table->Ttop = Tc_ * (1.0 - u0 * u0);
            }
        }
        saturation_ = std::move(table);
    });
    return *saturation_;
}

const FastProperties::VapourTable& FastProperties::vapour() const {
    const SaturationTable& sat = saturation();
    std::call_once(vapourOnce_, [this, &sat] {
        auto table = std::make_unique<VapourTable>();
        const double uTop = std::max(std::sqrt(kVapourTopGap / Tc_), sat.usable() ? sat.lnDew.xMin() : 0.0);
        if (sat.usable() && sat.lnDew.xMax() > uTop) {
            table->nx = kVapourRows;
            table->ny = kVapourColumns;
            table->x0 = uTop;
            table->hx = (sat.lnDew.xMax() - uTop) / static_cast<double>(kVapourRows - 1);
            table->hy = 1.0 / static_cast<double>(kVapourColumns - 1);
            table->bandCount = (kVapourRows - 1 + kVapourBandCells - 1) / kVapourBandCells;
            table->bands = std::make_unique<VapourTable::Band[]>(table->bandCount);
        }
        vapour_ = std::move(table);
    });
    return *vapour_;
}

const fast::HermiteSurface& FastProperties::vapourBand(std::size_t b) const {
    const VapourTable& table = *vapour_;
    VapourTable::Band& band = table.bands[b];
    std::call_once(band.once, [this, &table, &band, b] {
        const SaturationTable& sat = *saturation_;
        const std::size_t nx = table.nx, ny = table.ny;
        const std::size_t cellFirst = b * kVapourBandCells;
        const std::size_t cellEnd = std::min(cellFirst + kVapourBandCells, nx - 1);
        const std::size_t r0 = cellFirst >= kVapourBandMargin ? cellFirst - kVapourBandMargin : 0;
        const std::size_t r1 = std::min(nx - 1, cellEnd + kVapourBandMargin);
        const std::size_t rows = r1 - r0 + 1;
        const double hx = table.hx, hy = table.hy;
        const double x0 = table.x0 + hx * static_cast<double>(r0);
        const double Tmax = kVapourTmax + kKelvin;
        std::vector<std::vector<double>> values(3, std::vector<double>(rows * ny, 0.0));
        std::vector<std::vector<double>> tolerance(3, std::vector<double>(rows * ny, 0.0));
        std::vector<std::uint8_t> valid(rows * ny, 0);
        for (std::size_t i = 0; i < rows; ++i) {
            const double u = table.x0 + hx * static_cast<double>(r0 + i);
            const double lnp = sat.lnDew(u);
            const double pBar = std::exp(lnp);
            const double Td = Tc_ * (1.0 - u * u);
            const double T0 = Td - metastableMargin(Td - kKelvin);
            // Each node starts from its neighbours' densities, extrapolated linearly in T.
            double rho1 = 0.0, rho2 = 0.0, T1 = 0.0, T2 = 0.0;
            for (std::size_t j = 0; j < ny; ++j) {
                const double eta = hy * static_cast<double>(j);
                const double T = T0 + (Tmax - T0) * eta * eta;
                double hint = rho1;
                if (rho1 > 0.0 && rho2 > 0.0 && T1 > T2) {
                    const double extrapolated = rho1 + (rho1 - rho2) * (T - T1) / (T1 - T2);
                    if (extrapolated > 0.5 * rho1) hint = extrapolated;
                }
                double h = 0, s = 0, v = 0;
                if (!eos::vapourState(model_, pBar, T - kKelvin, h, s, v, &hint)) {
                    rho1 = rho2 = 0.0;
                    continue;
                }
                rho2 = rho1;
                T2 = T1;
                rho1 = hint;
                T1 = T;
                const std::size_t k = i * ny + j;
                values[0][k] = h;
                values[1][k] = s + R_ * lnp;
                values[2][k] = pBar * 100.0 * v / (R_ * T);
                tolerance[0][k] = kVapourCellTolerance * std::max(std::abs(h), 100.0);
                tolerance[1][k] = kVapourCellTolerance * std::max(std::abs(s), 1.0);
                tolerance[2][k] = kVapourCellTolerance * std::abs(values[2][k]);
                valid[k] = 1;
            }
        }
        band.surface = fast::HermiteSurface(x0, hx, rows, 0.0, hy, ny, values, valid);
        uncoverRoughCells(band.surface, x0, hx, rows, 0.0, hy, ny, values, tolerance);
    });
    return band.surface;
}

const FastProperties::LiquidTable& FastProperties::liquid() const {
    const SaturationTable& sat = saturation();
    std::call_once(liquidOnce_, [this, &sat] {
        auto table = std::make_unique<LiquidTable>();
        const double uTop = std::max(std::sqrt(kVapourTopGap / Tc_), sat.usable() ? sat.lnBubble.xMin() : 0.0);
        if (sat.usable() && sat.lnBubble.xMax() > uTop) {
            const std::size_t nx = kLiquidRows, ny = kLiquidColumns;
            const double x0 = uTop, hx = (sat.lnBubble.xMax() - uTop) / static_cast<double>(nx - 1);
            const double hy = 1.0 / static_cast<double>(ny - 1);
            std::vector<std::vector<double>> values(1, std::vector<double>(nx * ny, 0.0));
            std::vector<std::vector<double>> tolerance(1, std::vector<double>(nx * ny, 0.0));
            std::vector<std::uint8_t> valid(nx * ny, 0);
            for (std::size_t i = 0; i < nx; ++i) {
                const double u = x0 + hx * static_cast<double>(i);
                const double pBar = std::exp(sat.lnBubble(u));
                const double Tb = Tc_ * (1.0 - u * u);
                double hint = 0.0;
                for (std::size_t j = 0; j < ny; ++j) {
                    const double T = Tb - (Tb - sat.Tlow) * hy * static_cast<double>(j);
                    double h = 0;
                    if (!eos::liquidEnthalpyNear(model_, pBar, T - kKelvin, h, hint)) {
                        hint = 0.0;
                        continue;
                    }
                    const std::size_t k = i * ny + j;
                    values[0][k] = h;
                    tolerance[0][k] = kLiquidCellTolerance * std::max(std::abs(h), 100.0);
                    valid[k] = 1;
                }
            }
            table->surface = fast::HermiteSurface(x0, hx, nx, 0.0, hy, ny, values, valid);
            uncoverRoughCells(table->surface, x0, hx, nx, 0.0, hy, ny, values, tolerance);
        }
        liquid_ = std::move(table);
    });
    return *liquid_;
}

const FastProperties::DenseTable* FastProperties::dense() const {
    const SaturationTable& sat = saturation();
    std::call_once(denseOnce_, [this, &sat] {
        const double pMin = pc_ / 1e5;
        if (!(pMin < kDensePmax) || !sat.usable()) return;
        auto table = std::make_unique<DenseTable>();
        table->pc = pMin;
        table->tLow = sat.Tlow - kKelvin;
        table->tHigh = kVapourTmax;
        const std::size_t nx = kDenseRows, ny = kDenseColumns;
        const double x0 = 0.0, hx = table->x(kDensePmax) / static_cast<double>(nx - 1);
        const double hy = 1.0 / static_cast<double>(ny - 1);

        // The line of the critical density: at each row the temperature where p(T, rhoc) = p
        // (found by the secant method from the critical temperature).
        double rhoc = 0.0;
        bool haveRhoc = false;
        if (const auto* pure = dynamic_cast<const PureFluidModel*>(&model_)) {
            rhoc = pure->criticalDensity();
            haveRhoc = rhoc > 0.0;
        } else {
            haveRhoc = model_.density(Tc_ + 0.01, pc_, Phase::Vapour, rhoc);
        }
        std::vector<double> ridge(nx);
        for (std::size_t i = 0; i < nx; ++i) {
            const double P = table->p(x0 + hx * static_cast<double>(i)) * 1e5;
            double T = Tc_ + (P - pc_) / 4e5;  // about 0.25 K per bar
            if (haveRhoc) {
                double T0 = Tc_, f0 = model_.pressure(T0, rhoc) - P;
                for (int iter = 0; iter < 50; ++iter) {
                    const double f = model_.pressure(T, rhoc) - P;
                    if (!std::isfinite(f) || f == f0) break;
                    const double next = T - f * (T - T0) / (f - f0);
                    T0 = T;
                    f0 = f;
                    T = std::clamp(next, Tc_, Tc_ + 200.0);
                    if (std::abs(T - T0) < 1e-9) break;
                }
            }
            ridge[i] = T - kKelvin;
        }
        table->ridge = fast::HermiteCurve(x0, hx, ridge);

        std::vector<std::vector<double>> values(3, std::vector<double>(nx * ny, 0.0));
        std::vector<std::vector<double>> tolerance(3, std::vector<double>(nx * ny, 0.0));
        std::vector<std::uint8_t> valid(nx * ny, 0);
        for (std::size_t i = 0; i < nx; ++i) {
            const double x = x0 + hx * static_cast<double>(i);
            const double pBar = table->p(x);
            double hint = 0.0;
            for (std::size_t j = 0; j < ny; ++j) {
                const double t = table->t(x, pBar, hy * static_cast<double>(j));
                double h = 0, s = 0, v = 0;
                if (!eos::vapourState(model_, pBar, t, h, s, v, &hint)) {
                    hint = 0.0;
                    continue;
                }
                const std::size_t k = i * ny + j;
                values[0][k] = h;
                values[1][k] = s + R_ * std::log(pBar);
                values[2][k] = pBar * 100.0 * v / (R_ * (t + kKelvin));
                tolerance[0][k] = kDenseCellTolerance * std::max(std::abs(h), 100.0);
                tolerance[1][k] = kDenseCellTolerance * std::max(std::abs(s), 1.0);
                tolerance[2][k] = kDenseCellTolerance * std::abs(values[2][k]);
                valid[k] = 1;
            }
        }
        table->surface = fast::HermiteSurface(x0, hx, nx, 0.0, hy, ny, values, valid);
        uncoverRoughCells(table->surface, x0, hx, nx, 0.0, hy, ny, values, tolerance);
        dense_ = std::move(table);
    });
    return dense_.get();
}

void FastProperties::buildAll() const {
    saturation();
    const VapourTable& vap = vapour();
    for (std::size_t b = 0; b < vap.bandCount; ++b) vapourBand(b);
    liquid();
    dense();
}

FastProperties::Ranges FastProperties::ranges() const {
    Ranges r;
    const SaturationTable& sat = saturation();
    if (sat.usable()) {
        r.saturationTmin = sat.Tlow - kKelvin;
        r.saturationTmax = sat.Ttop - kKelvin;
    }
    const VapourTable& vap = vapour();
    if (!vap.empty()) {
        r.vapourPmin = std::exp(sat.lnDew(vap.xMax()));
        r.vapourPmax = std::exp(sat.lnDew(vap.xMin()));
        r.vapourTmax = kVapourTmax;
        // Each band's own cells, tested at their centres.
        double out[3];
        for (std::size_t i = 0; i + 1 < vap.nx; ++i) {
            const double u = vap.x0 + vap.hx * (static_cast<double>(i) + 0.5);
            const fast::HermiteSurface& band = vapourBand(vap.bandOf(u));
            for (std::size_t j = 0; j + 1 < vap.ny; ++j) {
                ++r.vapourCells;
                if (!band.evaluate(u, vap.hy * (static_cast<double>(j) + 0.5), out)) ++r.vapourCellsDirect;
            }
        }
    }
    const LiquidTable& liq = liquid();
    r.liquidCells = liq.surface.cells();
    r.liquidCellsDirect = liq.surface.cellsNotCovered();
    if (const DenseTable* d = dense()) {
        r.denseTmin = d->tLow;
        r.densePmax = d->p(d->surface.xMax());
        r.denseCells = d->surface.cells();
        r.denseCellsDirect = d->surface.cellsNotCovered();
    }
    return r;
}

// ---- saturation -------------------------------------------------------------------------------

bool FastProperties::saturationPressure(double t, bool dew, double& p) const {
    if (!std::isfinite(t)) return false;
    const SaturationTable& sat = saturation();
    const double T = t + kKelvin;
    if (sat.usable() && T >= sat.Tlow && T <= sat.Ttop) {
        const double u = std::sqrt(std::max(0.0, 1.0 - T / Tc_));
        const double value = std::exp(dew ? sat.lnDew(u) : sat.lnBubble(u));
        if (!std::isfinite(value)) return false;
        p = value;
        return true;
    }
    return dew ? eos::dewPressure(model_, t, p) : eos::bubblePressure(model_, t, p);
}

bool FastProperties::saturationTemperature(double p, bool dew, double& t) const {
    if (!std::isfinite(p) || !(p > 0.0)) return false;
    const SaturationTable& sat = saturation();
    if (sat.usable()) {
        double u;
        if ((dew ? sat.lnDew : sat.lnBubble).solve(std::log(p), u)) {
            t = Tc_ * (1.0 - u * u) - kKelvin;
            return true;
        }
    }
    return dew ? eos::dewTemperature(model_, p, t) : eos::bubbleTemperature(model_, p, t);
}

bool FastProperties::dewPressure(double t, double& p) const { return saturationPressure(t, true, p); }
bool FastProperties::bubblePressure(double t, double& p) const { return saturationPressure(t, false, p); }
bool FastProperties::dewTemperature(double p, double& t) const { return saturationTemperature(p, true, t); }
bool FastProperties::bubbleTemperature(double p, double& t) const { return saturationTemperature(p, false, t); }

bool FastProperties::liquidEnthalpy(double t, double& h) const {
    if (!std::isfinite(t)) return false;
    const SaturationTable& sat = saturation();
    const double T = t + kKelvin;
    if (sat.usable() && T >= sat.Tlow && T <= sat.Ttop) {
        const double value = sat.liquidEnthalpy(std::sqrt(std::max(0.0, 1.0 - T / Tc_)));
        if (!std::isfinite(value)) return false;
        h = value;
        return true;
    }
    return eos::liquidEnthalpy(model_, t, h);
}

bool FastProperties::liquidEnthalpyAt(double p, double t, double& h) const {
    if (!std::isfinite(p) || !std::isfinite(t) || !(p > 0.0) || p > kHighestPressure || t > kHighestTemperature)
        return false;
    loadCritical();
    const double P = p * 1e5;
    if (P >= pc_) {
        if (const DenseTable* d = dense()) {
            double value;
            const double x = d->x(p);
            if (t >= d->tLow && t <= d->tHigh && d->surface.evaluate(x, d->y(x, p, t), 0, value)) {
                h = value;
                return true;
            }
        }
        return eos::liquidEnthalpyAt(model_, p, t, h);
    }
    const SaturationTable& sat = saturation();
    const LiquidTable& liq = liquid();
    if (sat.usable() && !liq.surface.empty()) {
        double u;
        if (sat.lnBubble.solve(std::log(p), u) && u >= liq.surface.xMin() && u <= liq.surface.xMax()) {
            const double Tb = Tc_ * (1.0 - u * u), T = t + kKelvin;
            const double eta = (Tb - T) / (Tb - sat.Tlow);
            double value;
            if (eta >= 0.0 && eta <= 1.0 && liq.surface.evaluate(u, eta, 0, value)) {
                h = value;
                return true;
            }
            if (eta < 0.0) return false;  // above the bubble point: no liquid
        }
    }
    return eos::liquidEnthalpyAt(model_, p, t, h);
}

// ---- vapour -----------------------------------------------------------------------------------

bool FastProperties::vapourFromTables(double p, double t, double* out, bool& answered) const {
    answered = false;
    loadCritical();
    const double P = p * 1e5, T = t + kKelvin;
    if (P >= pc_) {
        const DenseTable* d = dense();
        if (!d || t < d->tLow || t > d->tHigh) return false;
        const double x = d->x(p);
        if (!d->surface.evaluate(x, d->y(x, p, t), out)) return false;
        answered = true;
        out[1] -= R_ * std::log(p);
        out[2] *= R_ * T / (p * 100.0);
        return true;
    }
    const SaturationTable& sat = saturation();
    const VapourTable& vap = vapour();
    if (!sat.usable() || vap.empty()) return false;
    const double lnp = std::log(p);
    double u;
    if (!sat.lnDew.solve(lnp, u) || u < vap.xMin() || u > vap.xMax()) return false;
    const double Td = Tc_ * (1.0 - u * u);
    const double T0 = Td - metastableMargin(Td - kKelvin);
    if (T < T0 - 1e-9) {
        answered = true;  // too far below the dew point: no vapour
        return false;
    }
    const double Tmax = kVapourTmax + kKelvin;
    if (T > Tmax) return false;
    const double eta = std::sqrt(std::max(0.0, (T - T0) / (Tmax - T0)));
    if (!vapourBand(vap.bandOf(u)).evaluate(u, eta, out)) return false;
    answered = true;
    out[1] -= R_ * lnp;
    out[2] *= R_ * T / (p * 100.0);
    return true;
}

bool FastProperties::vapourDirect(double p, double t, double& h, double& s, double& v) const {
    loadCritical();
    if (p * 1e5 < pc_) {
        double td;
        if (dewTemperature(p, td) && t < td - metastableMargin(td) - 1e-9) return false;
    }
    return eos::vapourState(model_, p, t, h, s, v);
}

bool FastProperties::vapourState(double p, double t, double& h, double& s, double& v) const {
    if (!std::isfinite(p) || !std::isfinite(t) || !(p > 0.0) || p > kHighestPressure || t > kHighestTemperature ||
        t + kKelvin <= 0.0)
        return false;
    double out[3];
    bool answered;
    if (vapourFromTables(p, t, out, answered)) {
        if (!std::isfinite(out[0]) || !std::isfinite(out[1]) || !(out[2] > 0.0)) return false;
        h = out[0];
        s = out[1];
        v = out[2];
        return true;
    }
    if (answered) return false;
    return vapourDirect(p, t, h, s, v);
}

bool FastProperties::vapourEnthalpy(double p, double t, double& h) const {
    double s, v;
    return vapourState(p, t, h, s, v);
}

bool FastProperties::vapourEntropy(double p, double t, double& s) const {
    double h, v;
    return vapourState(p, t, h, s, v);
}

bool FastProperties::vapourVolume(double p, double t, double& v) const {
    double h, s;
    return vapourState(p, t, h, s, v);
}

const FastProperties* sharedFastProperties(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<FastProperties>> cache;  // key: lower-case name
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(key);
    if (it == cache.end()) {
        const FluidModel* model = sharedFluidModel(name);
        it = cache.emplace(key, model ? std::make_unique<FastProperties>(*model) : nullptr).first;
    }
    return it->second.get();
}

}  // namespace tavrel::props
