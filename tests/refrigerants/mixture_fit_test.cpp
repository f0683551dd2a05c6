// The reducing parameters of the pairs whose published model could not be transcribed, fitted
// (Levenberg-Marquardt, numerical Jacobian) to the reference values of the blends that contain
// them: bubble and dew pressures and temperatures, and enthalpies; and a report of every blend's
// largest deviations from its whole reference set. Both are disabled tests, run by hand after a
// change of the mixture data (a few seconds):
//
//   tavrel_refrigerants_tests --gtest_also_run_disabled_tests --gtest_filter='MixtureFit.*'
//
// DISABLED_FitReducingParameters prints the parameters that mixture_data.cpp carries;
// DISABLED_ReportDeviations prints, per blend, the largest deviation of each quantity.
#include "refrigerants/mixture/blend.h"
#include "refrigerants/fluids/fluid_registry.h"
#include "refrigerants/mixture/mixture_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tavrel::props {
namespace {

using mixture::BinaryPair;

// One line of the reference file (tests/data/refprop-points.tsv): °C, bar, kJ/kg, kJ/(kg K), m3/kg.
struct Point {
    std::string operation;
    std::vector<double> args, expected;
};

std::vector<double> numbers(const std::string& text) {
    std::vector<double> values;
    std::istringstream in(text);
    double x;
    while (in >> x) values.push_back(x);
    return values;
}

std::vector<Point> referencePoints(const std::string& name) {
    std::vector<Point> points;
    std::ifstream in(std::string(TAVREL_TEST_DATA_DIR) + "/refprop-points.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
        if (fields.size() == 4 && fields[0] == name) points.push_back({fields[1], numbers(fields[2]), numbers(fields[3])});
    }
    return points;
}

// ---------------------------------------------------------------------------------------------
// Deviations of a blend model from every reference value of the blend.

struct Largest {
    double value = 0.0;
    std::string where;
    void take(double deviation, const std::string& at) {
        if (!(std::abs(deviation) <= std::abs(value))) {
            value = deviation;
            where = at;
        }
    }
};

struct Deviations {
    Largest pressure, temperature, liquidEnthalpy, vapourEnthalpy, entropy, volume, criticalT, criticalP;
    int failures = 0;
};

// The model's value(s) of one reference point, in the units of the file; false when the call
// fails.
bool evaluate(const BlendModel& m, const Point& p, std::vector<double>& values) {
    const auto& a = p.args;
    SaturationState s;
    values.clear();
    if (p.operation == "critical") {
        values = {m.criticalTemperature() - 273.15, m.criticalPressure() / 1e5};
        return true;
    }
    if (p.operation == "dew-pressure" || p.operation == "bubble-pressure") {
        const bool ok = p.operation == "dew-pressure" ? m.dewAtTemperature(a[0] + 273.15, s)
                                                      : m.bubbleAtTemperature(a[0] + 273.15, s);
        values = {s.p / 1e5};
        return ok;
    }
    if (p.operation == "dew-temperature" || p.operation == "bubble-temperature") {
        const bool ok = p.operation == "dew-temperature" ? m.dewAtPressure(a[0] * 1e5, s)
                                                         : m.bubbleAtPressure(a[0] * 1e5, s);
        values = {s.T - 273.15};
        return ok;
    }
    if (p.operation == "liquid-enthalpy") {
        const bool ok = m.bubbleAtTemperature(a[0] + 273.15, s);
        values = {m.enthalpy(s.T, s.rhoLiquid) / 1e3};
        return ok;
    }
    double rho = 0.0;
    const double T = a[1] + 273.15;
    if (!m.density(T, a[0] * 1e5, Phase::Vapour, rho)) return false;
    if (p.operation == "vapour-enthalpy") values = {m.enthalpy(T, rho) / 1e3};
    else if (p.operation == "vapour-entropy") values = {m.entropy(T, rho) / 1e3};
    else if (p.operation == "vapour-volume") values = {1.0 / rho};
    return !values.empty();
}

// The deviation of value k of a point: relative for pressures and volumes, absolute otherwise.
double deviation(const Point& p, std::size_t k, double value) {
    const bool relative = p.operation == "dew-pressure" || p.operation == "bubble-pressure" ||
                          p.operation == "vapour-volume" || (p.operation == "critical" && k == 1);
    return relative ? value / p.expected[k] - 1.0 : value - p.expected[k];
}

// The tolerance of value k of a point (those suggested with the reference values for blends).
double tolerance(const Point& p, std::size_t k) {
    const std::string& op = p.operation;
    if (op == "dew-pressure" || op == "bubble-pressure") return 1e-3;
    if (op == "dew-temperature" || op == "bubble-temperature") return 0.1;
    if (op == "liquid-enthalpy" || op == "vapour-enthalpy") return 0.2;
    if (op == "vapour-entropy") return 1e-3;
    if (op == "vapour-volume") return 2e-3;
    return k == 0 ? 0.1 : 1e-3;  // critical temperature and pressure
}

Deviations deviationsOf(const BlendModel& m, const std::vector<Point>& points) {
    Deviations d;
    for (const Point& p : points) {
        std::ostringstream at;
        at << p.operation;
        for (double a : p.args) at << " " << a;
        std::vector<double> v;
        if (!evaluate(m, p, v)) {
            ++d.failures;
            continue;
        }
        const std::string& op = p.operation;
        if (op == "critical") {
            d.criticalT.take(deviation(p, 0, v[0]), at.str());
            d.criticalP.take(deviation(p, 1, v[1]), at.str());
            continue;
        }
        const double dev = deviation(p, 0, v[0]);
        if (op == "dew-pressure" || op == "bubble-pressure") d.pressure.take(dev, at.str());
        else if (op == "dew-temperature" || op == "bubble-temperature") d.temperature.take(dev, at.str());
        else if (op == "liquid-enthalpy") d.liquidEnthalpy.take(dev, at.str());
        else if (op == "vapour-enthalpy") d.vapourEnthalpy.take(dev, at.str());
        else if (op == "vapour-entropy") d.entropy.take(dev, at.str());
        else if (op == "vapour-volume") d.volume.take(dev, at.str());
    }
    return d;
}

void print(const std::string& name, const Deviations& d) {
    std::printf("%-6s p %+8.4f %% (%s) | T %+7.4f K (%s) | h' %+7.3f (%s) | h'' %+7.3f (%s) | s %+8.5f | v %+7.3f %% |"
                " Tc %+7.3f K | pc %+7.3f %% | failed %d\n",
                name.c_str(), 100 * d.pressure.value, d.pressure.where.c_str(), d.temperature.value,
                d.temperature.where.c_str(), d.liquidEnthalpy.value, d.liquidEnthalpy.where.c_str(),
                d.vapourEnthalpy.value, d.vapourEnthalpy.where.c_str(), d.entropy.value, 100 * d.volume.value,
                d.criticalT.value, 100 * d.criticalP.value, d.failures);
}

TEST(MixtureFit, DISABLED_ReportDeviations) {
    for (const mixture::BlendDefinition& b : mixture::blendDefinitions()) {
        const auto model = BlendModel::create(b, true);
        if (!model) {
            std::printf("%-6s no model\n", std::string(b.name).c_str());
            continue;
        }
        print(std::string(b.name), deviationsOf(*model, referencePoints(std::string(b.name))));
    }
}

// ---------------------------------------------------------------------------------------------
// The fit. Every reference value of the blends is one residual: its deviation over its tolerance
// (0.1 % in pressure, 0.1 K in temperature, 0.2 kJ/kg in enthalpy, 0.001 kJ/(kg K) in entropy,
// 0.2 % in vapour volume, 0.1 K and 0.1 % at the critical point).

using Vector = std::vector<double>;

double squaredNorm(const Vector& v) {
    double s = 0.0;
    for (double x : v) s += x * x;
    return s;
}

// Solves A x = b (n x n) by Gaussian elimination with partial pivoting.
bool solve(std::vector<Vector> A, Vector b, Vector& x) {
    const std::size_t n = b.size();
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::abs(A[r][c]) > std::abs(A[pivot][c])) pivot = r;
        if (!(std::abs(A[pivot][c]) > 0.0)) return false;
        std::swap(A[pivot], A[c]);
        std::swap(b[pivot], b[c]);
        for (std::size_t r = c + 1; r < n; ++r) {
            const double f = A[r][c] / A[c][c];
            for (std::size_t k = c; k < n; ++k) A[r][k] -= f * A[c][k];
            b[r] -= f * b[c];
        }
    }
    x.assign(n, 0.0);
    for (std::size_t i = n; i-- > 0;) {
        double s = b[i];
        for (std::size_t k = i + 1; k < n; ++k) s -= A[i][k] * x[k];
        x[i] = s / A[i][i];
    }
    return true;
}

enum Which { BetaT, GammaT, BetaV, GammaV };

double& field(BinaryPair& p, Which w) {
    switch (w) {
    case BetaT: return p.betaT;
    case GammaT: return p.gammaT;
    case BetaV: return p.betaV;
    case GammaV: return p.gammaV;
    }
    return p.gammaT;
}

struct Parameter {
    std::size_t pair;  // index into the pairs being fitted
    Which which;
};

// The pair (a, b) as the data holds it now, oriented (a, b).
BinaryPair pairOf(const std::string& a, const std::string& b) {
    BinaryPair p;
    EXPECT_TRUE(mixture::findBinaryPair(a, b, p)) << a << "/" << b;
    return p;
}

// The pairs of earlier steps, then those of this step (which replace any of the same fluids).
std::vector<BinaryPair> merged(std::vector<BinaryPair> earlier, const std::vector<BinaryPair>& current) {
    for (const BinaryPair& p : current) {
        earlier.erase(std::remove_if(earlier.begin(), earlier.end(),
                                     [&](const BinaryPair& q) { return q.first == p.first && q.second == p.second; }),
                      earlier.end());
        earlier.push_back(p);
    }
    return earlier;
}

// How much each kind of reference value counts in the fit: its residual is divided by the
// tolerance and multiplied by this weight (0 leaves the kind out).
struct Weights {
    double pressure = 1.0, temperature = 1.0, enthalpy = 1.0, entropy = 1.0, volume = 1.0, critical = 1.0;
    double of(const Point& p) const {
        const std::string& op = p.operation;
        if (op == "dew-pressure" || op == "bubble-pressure") return pressure;
        if (op == "dew-temperature" || op == "bubble-temperature") return temperature;
        if (op == "liquid-enthalpy" || op == "vapour-enthalpy") return enthalpy;
        if (op == "vapour-entropy") return entropy;
        if (op == "vapour-volume") return volume;
        return critical;
    }
};

// What a step minimizes: the weighted residuals, entering as sign(r) |r|^power (1 is least
// squares; larger powers come close to the smallest largest deviation).
struct Objective {
    Weights weights;
    int power = 1;
};

struct Fit {
    Weights weights;
    int power = 1;
    std::vector<std::string> blends;
    std::vector<BinaryPair> earlier;  // pairs fitted in earlier steps
    std::vector<BinaryPair> pairs;    // the pairs of this step: F = 0, no departure function
    std::vector<Parameter> parameters;

    Vector get() {
        Vector q(parameters.size());
        for (std::size_t k = 0; k < parameters.size(); ++k) q[k] = field(pairs[parameters[k].pair], parameters[k].which);
        return q;
    }

    Vector residuals(const Vector& q, int* failures = nullptr) {
        for (std::size_t k = 0; k < parameters.size(); ++k) field(pairs[parameters[k].pair], parameters[k].which) = q[k];
        const std::vector<BinaryPair> all = merged(earlier, pairs);
        Vector r;
        int failed = 0;
        for (const std::string& name : blends) {
            const std::vector<Point> points = referencePoints(name);
            const auto model = BlendModel::create(*mixture::findBlend(name), true, all);
            for (const Point& p : points) {
                const double w = weights.of(p);
                if (w == 0.0) continue;
                std::vector<double> v;
                const bool ok = model && evaluate(*model, p, v);
                if (!ok) ++failed;
                for (std::size_t k = 0; k < p.expected.size(); ++k)
                    r.push_back(w * (ok ? deviation(p, k, v[k]) / tolerance(p, k) : 10.0));
            }
        }
        if (failures) *failures = failed;
        if (power > 1)
            for (double& x : r) x = std::copysign(std::pow(std::abs(x), power), x);
        return r;
    }

    // Levenberg-Marquardt with a forward-difference Jacobian.
    void run() {
        Vector q = get();
        Vector r = residuals(q);
        double cost = squaredNorm(r);
        double lambda = 1e-3;
        const std::size_t m = q.size();
        for (int iteration = 0; iteration < 40 && m > 0; ++iteration) {
            std::vector<Vector> J(m);  // columns
            for (std::size_t k = 0; k < m; ++k) {
                Vector qk = q;
                const double h = 1e-6 * std::max(1.0, std::abs(q[k]));
                qk[k] += h;
                const Vector rk = residuals(qk);
                J[k].resize(r.size());
                for (std::size_t i = 0; i < r.size(); ++i) J[k][i] = (rk[i] - r[i]) / h;
            }
            std::vector<Vector> A(m, Vector(m, 0.0));
            Vector g(m, 0.0);
            for (std::size_t a = 0; a < m; ++a) {
                for (std::size_t b = 0; b < m; ++b)
                    for (std::size_t i = 0; i < r.size(); ++i) A[a][b] += J[a][i] * J[b][i];
                for (std::size_t i = 0; i < r.size(); ++i) g[a] -= J[a][i] * r[i];
            }
            bool improved = false, converged = false;
            for (int tries = 0; tries < 12 && !improved; ++tries) {
                std::vector<Vector> M = A;
                for (std::size_t k = 0; k < m; ++k) M[k][k] += lambda * std::max(A[k][k], 1e-12);
                Vector step;
                if (!solve(M, g, step)) {
                    lambda *= 4.0;
                    continue;
                }
                Vector qn = q;
                for (std::size_t k = 0; k < m; ++k) qn[k] += step[k];
                const Vector rn = residuals(qn);
                const double cn = squaredNorm(rn);
                if (cn < cost) {
                    converged = cost - cn < 1e-8 * cost;
                    q = qn;
                    r = rn;
                    cost = cn;
                    lambda = std::max(lambda / 3.0, 1e-9);
                    improved = true;
                } else {
                    lambda *= 4.0;
                }
            }
            if (!improved || converged) break;
        }
        int failures = 0;
        const int fitPower = power;
        power = 1;  // report the deviations themselves
        r = residuals(q, &failures);
        power = fitPower;
        double largest = 0.0;
        for (double x : r) largest = std::max(largest, std::abs(x));
        std::printf("  rms %.3f, largest %.3f (in tolerances), %d failed calls\n",
                    std::sqrt(squaredNorm(r) / double(r.size())), largest, failures);
    }
};

// A pair of a fit step: its fluids and whether it starts from the linear rule rather than from
// its current data.
struct PairStart {
    std::string first, second;
    bool linear = false;
};

// Fits the named parameters of the pairs, starting from their current values with F = 0 and no
// departure function, to every reference value of the blends; the fitted pairs join `fitted` for
// the later steps.
void fitStep(const char* title, const std::vector<std::string>& blendNames,
             const std::vector<PairStart>& pairNames, const std::vector<Parameter>& parameters,
             const Objective& objective, std::vector<BinaryPair>& fitted) {
    std::printf("%s\n", title);
    Fit fit;
    fit.weights = objective.weights;
    fit.power = objective.power;
    fit.blends = blendNames;
    fit.earlier = fitted;
    for (const auto& [a, b, linear] : pairNames) {
        BinaryPair p = pairOf(a, b);
        if (linear || p.estimated || p.lemmonForm) {
            // Start from the linear rule's values, written out.
            const PureFluidData* fa = pureFluidByName(a);
            const PureFluidData* fb = pureFluidByName(b);
            const double Ta = fa->Tr, Tb = fb->Tr, va = 1.0 / fa->rhor, vb = 1.0 / fb->rhor;
            const double cube = std::cbrt(va) + std::cbrt(vb);
            p.betaT = p.betaV = 1.0;
            p.gammaT = (Ta + Tb) / (2.0 * std::sqrt(Ta * Tb));
            p.gammaV = (va + vb) / (2.0 * cube * cube * cube / 8.0);
        }
        p.F = 0.0;
        p.departure = nullptr;
        p.lemmonForm = p.estimated = false;
        fit.pairs.push_back(p);
    }
    fit.parameters = parameters;
    fit.run();
    for (const BinaryPair& p : fit.pairs)
        std::printf("  %s/%s: betaT %.6f, gammaT %.6f, betaV %.6f, gammaV %.6f\n", std::string(p.first).c_str(),
                    std::string(p.second).c_str(), p.betaT, p.gammaT, p.betaV, p.gammaV);
    fitted = merged(fitted, fit.pairs);
    for (const std::string& name : blendNames) {
        const auto model = BlendModel::create(*mixture::findBlend(name), true, fitted);
        if (model) print(name, deviationsOf(*model, referencePoints(name)));
        else std::printf("%s: no model\n", name.c_str());
    }
}

// The steps in their order; each uses the pairs fitted before it.
TEST(MixtureFit, DISABLED_FitReducingParameters) {
    // Bubble and dew pressures (0.1 %) and temperatures (0.1 K) and the enthalpies (0.3 kJ/kg),
    // the largest deviation nearly minimized: without the departure function, the reducing
    // functions that fit the phase equilibrium best put the enthalpy of the dense vapour
    // 0.5-0.75 kJ/kg off; this balance keeps both within bounds.
    const Objective equilibriumAndEnthalpy{{1.0, 1.0, 2.0 / 3.0, 0.0, 0.0, 0.0}, 4};
    // Every reference value by least squares, for a pair whose reference model has reducing
    // parameters only (the fit can recover them).
    const Objective everything{{1.0, 1.0, 1.0, 1.0, 1.0, 1.0}, 1};
    auto four = [](std::size_t pair) {
        return std::vector<Parameter>{{pair, BetaT}, {pair, GammaT}, {pair, BetaV}, {pair, GammaV}};
    };
    std::vector<BinaryPair> fitted;
    fitStep("R1234yf/R134a from R513A", {"R513A"}, {{"R1234yf", "R134a"}}, four(0), equilibriumAndEnthalpy, fitted);
    fitStep("R134a/R1234ze(E) from R450A", {"R450A"}, {{"R134a", "R1234ze(E)"}}, four(0), equilibriumAndEnthalpy,
            fitted);
    fitStep("Check with R449A", {"R449A"}, {}, {}, equilibriumAndEnthalpy, fitted);
    // R1234ze(E) is 7 % of R448A by mass: the blend determines one parameter of each of its two
    // remaining pairs. The first fit started from the published reducing parameters of
    // R1234yf/R1234ze(E) and from the linear rule for R125/R1234ze(E).
    fitStep("R1234yf/R1234ze(E) and R125/R1234ze(E), gammaT, from R448A", {"R448A"},
            {{"R1234yf", "R1234ze(E)"}, {"R125", "R1234ze(E)"}}, {{0, GammaT}, {1, GammaT}}, equilibriumAndEnthalpy,
            fitted);
    // R744/R32 keeps the linear rule (as the reference does); R744/R1234yf gets four parameters.
    fitStep("R744/R1234yf from R455A", {"R455A"}, {{"R744", "R32", true}, {"R744", "R1234yf"}}, four(1), everything,
            fitted);
}

}  // namespace
}  // namespace tavrel::props
