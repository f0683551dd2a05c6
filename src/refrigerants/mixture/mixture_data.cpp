// Blend compositions and binary interaction parameters of the multi-fluid mixture model.
//
// Compositions: the nominal compositions (mass %) of ASHRAE Standard 34 (R452B: R32/R125/R1234yf
// 67/7/26; R515B: R1234ze(E)/R227ea 91.1/8.9).
//
// Binary parameters, by publication (the multi-fluid model of Kunz and Wagner with the
// departure functions alpha_ij = sum n delta^d tau^t exp(-delta^l), l = 0: no exponential; the
// numbers transcribed from the publications as collected in the mixture files of CoolProp 8.0,
// MIT licence):
//  - Lemmon, E. W., Jacobsen, R. T., "Equations of State for Mixtures of R-32, R-125, R-134a,
//    R-143a, and R-152a", J. Phys. Chem. Ref. Data 33 (2004) 593-620: the HFC pairs, in the
//    xi/zeta form of that paper, with their departure functions (the R-32/125 and R-32/134a
//    functions and the generalized HFC function).
//  - Bell, I. H., "Mixture Models for Refrigerants R-1234yf/134a, R-1234yf/1234ze(E), and
//    R-134a/1234ze(E) and Interim Models for R-125/1234yf, R-1234ze(E)/227ea, and R-1234yf/152a",
//    J. Phys. Chem. Ref. Data 51 (2022) 013103: R-1234yf/134a, R-1234yf/1234ze(E) and
//    R-134a/1234ze(E), with their departure functions.
//  - Bell, I. H., "Mixture Model for Refrigerant Pairs R-32/1234yf, R-32/1234ze(E),
//    R-1234ze(E)/227ea, R-1234yf/152a, and R-125/1234yf", J. Phys. Chem. Ref. Data 52 (2023)
//    013101: R-32/1234yf, R-32/1234ze(E), R-125/1234yf and R-1234ze(E)/227ea, with their
//    departure functions (R-1234ze(E)/227ea reproduces the paper's check value, Table 13, to
//    1e-11).
//  - Bell, I. H., "Modeling Mixtures Containing Refrigerants: Updated Interaction Parameters",
//    J. Chem. Eng. Data (2025), doi:10.1021/acs.jced.4c00699: R-125/1234ze(E) and R-744/1234yf,
//    reducing parameters only (F = 0, no departure function).
//  - Bell, I. H., Lemmon, E. W., "Automatic Fitting of Binary Interaction Parameters for
//    Multi-fluid Helmholtz-Energy-Explicit Mixture Models", J. Chem. Eng. Data 61 (2016),
//    doi:10.1021/acs.jced.6b00257 (its table of parameters, pair CO2/R32): R-744/32, betaT and
//    gammaT only (betaV = gammaV = 1, F = 0), the only published parameters of that pair.
#include "refrigerants/mixture/mixture_data.h"

#include <algorithm>
#include <cctype>

namespace tavrel::props::mixture {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

DepartureFunction exponential(std::string_view name, std::string_view source, std::vector<double> n,
                              std::vector<double> t, std::vector<double> d, std::vector<double> l) {
    DepartureFunction f{name, source, {}};
    for (std::size_t k = 0; k < n.size(); ++k) {
        DepartureTerm term;
        term.kind = DepartureTerm::Kind::Exponential;
        term.n = n[k];
        term.t = t[k];
        term.d = d[k];
        term.l = l[k];
        f.terms.push_back(term);
    }
    return f;
}

constexpr std::string_view kLemmon2004 =
    "E. W. Lemmon, R. T. Jacobsen, J. Phys. Chem. Ref. Data 33 (2004) 593-620";
constexpr std::string_view kBell2022 = "I. H. Bell, J. Phys. Chem. Ref. Data 51 (2022) 013103";
constexpr std::string_view kBell2023 = "I. H. Bell, J. Phys. Chem. Ref. Data 52 (2023) 013101";
constexpr std::string_view kBell2025 = "I. H. Bell, J. Chem. Eng. Data (2025), doi:10.1021/acs.jced.4c00699";
constexpr std::string_view kBellLemmon2016 =
    "I. H. Bell, E. W. Lemmon, J. Chem. Eng. Data 61 (2016), doi:10.1021/acs.jced.6b00257";

const DepartureFunction& departureR32R125() {
    static const DepartureFunction f = exponential(
        "R32-R125", kLemmon2004,
        {-0.0072955, 0.078035, 0.61007, 0.64246, 0.014965, -0.34049, 0.085658, -0.064429},
        {4.5, 0.57, 1.9, 1.2, 0.5, 2.6, 11.4, 4.5}, {2, 5, 1, 3, 9, 2, 3, 6}, {1, 1, 2, 2, 2, 3, 3, 3});
    return f;
}

const DepartureFunction& departureR32R134a() {
    static const DepartureFunction f = exponential("R32-R134a", kLemmon2004, {0.22909, 0.094074, 0.00039876, 0.021113},
                                                   {1.9, 0.25, 0.07, 2.0}, {1, 3, 8, 1}, {1, 1, 1, 2});
    return f;
}

// The generalized function for the other HFC pairs, in the term order of the paper (the
// density exponents l of the last two terms are 2 and 3).
const DepartureFunction& departureGeneralizedHFC() {
    static const DepartureFunction f =
        exponential("GeneralizedHFC", kLemmon2004, {-0.013073, 0.018259, 0.0000081299, 0.0078496},
                    {7.4, 0.35, 10.0, 5.3}, {1, 3, 11, 2}, {1, 1, 2, 3});
    return f;
}

// The departure functions of the 2022 paper (two terms each, n * delta^d * tau^t * exp(-delta^l)).
const DepartureFunction& departureR1234yfR134a() {
    static const DepartureFunction f =
        exponential("R1234yf-R134a", kBell2022, {0.0519, -0.011472}, {2.477314, 0.070541}, {1, 2}, {1, 2});
    return f;
}

const DepartureFunction& departureR1234yfR1234zeE() {
    static const DepartureFunction f =
        exponential("R1234yf-R1234ze(E)", kBell2022, {0.07264, -0.024746}, {0.012645, 3.992829}, {1, 2}, {1, 2});
    return f;
}

const DepartureFunction& departureR134aR1234zeE() {
    static const DepartureFunction f =
        exponential("R134a-R1234ze(E)", kBell2022, {0.068889, -0.004831}, {3.184446, 2.034344}, {1, 2}, {1, 2});
    return f;
}

// The departure functions of the 2023 paper, n * delta^d * tau^t * exp(-delta^l).
const DepartureFunction& departureR32R1234yf() {
    static const DepartureFunction f =
        exponential("R32-R1234yf", kBell2023, {0.449487, -0.099708, 0.098897}, {2.538296, 3.208604, 0.456509},
                    {1, 2, 3}, {1, 1, 1});
    return f;
}

const DepartureFunction& departureR32R1234zeE() {
    static const DepartureFunction f =
        exponential("R32-R1234ze(E)", kBell2023, {0.295192, -0.737904, 0.542962, -0.201951},
                    {0.500457, 3.104735, 3.20172, 2.567118}, {1, 2, 3, 4}, {1, 1, 1, 1});
    return f;
}

const DepartureFunction& departureR1234zeER227ea() {
    static const DepartureFunction f =
        exponential("R1234ze(E)-R227ea", kBell2023, {-0.057178, 0.031318, -0.027496}, {1.290298, 0.038796, 2.640532},
                    {1, 2, 3}, {1, 1, 1});
    return f;
}

const DepartureFunction& departureR125R1234yf() {
    static const DepartureFunction f =
        exponential("R125-R1234yf", kBell2023, {-0.032013}, {0.00803}, {1}, {1});
    return f;
}

BinaryPair lemmonPair(std::string_view a, std::string_view b, double xi, double zeta, double F,
                      const DepartureFunction& departure) {
    BinaryPair p;
    p.first = a;
    p.second = b;
    p.lemmonForm = true;
    p.xi = xi;
    p.zeta = zeta;
    p.F = F;
    p.departure = &departure;
    p.source = kLemmon2004;
    return p;
}

BinaryPair gergPair(std::string_view a, std::string_view b, double betaT, double gammaT, double betaV, double gammaV,
                    double F, std::string_view source, const DepartureFunction* departure = nullptr) {
    BinaryPair p;
    p.first = a;
    p.second = b;
    p.betaT = betaT;
    p.gammaT = gammaT;
    p.betaV = betaV;
    p.gammaV = gammaV;
    p.F = F;
    p.departure = departure;
    p.source = source;
    return p;
}

}  // namespace

const std::vector<BlendDefinition>& blendDefinitions() {
    static const std::vector<BlendDefinition> blends = {
        {"R404A", {{"R125", 44.0}, {"R134a", 4.0}, {"R143a", 52.0}}},
        {"R407A", {{"R32", 20.0}, {"R125", 40.0}, {"R134a", 40.0}}},
        {"R407C", {{"R32", 23.0}, {"R125", 25.0}, {"R134a", 52.0}}},
        {"R407F", {{"R32", 30.0}, {"R125", 30.0}, {"R134a", 40.0}}},
        {"R410A", {{"R32", 50.0}, {"R125", 50.0}}},
        {"R448A", {{"R32", 26.0}, {"R125", 26.0}, {"R1234yf", 20.0}, {"R134a", 21.0}, {"R1234ze(E)", 7.0}}},
        {"R449A", {{"R32", 24.3}, {"R125", 24.7}, {"R1234yf", 25.3}, {"R134a", 25.7}}},
        {"R450A", {{"R134a", 42.0}, {"R1234ze(E)", 58.0}}},
        {"R452A", {{"R32", 11.0}, {"R125", 59.0}, {"R1234yf", 30.0}}},
        {"R452B", {{"R32", 67.0}, {"R125", 7.0}, {"R1234yf", 26.0}}},
        {"R454A", {{"R32", 35.0}, {"R1234yf", 65.0}}},
        {"R454B", {{"R32", 68.9}, {"R1234yf", 31.1}}},
        {"R454C", {{"R32", 21.5}, {"R1234yf", 78.5}}},
        {"R455A", {{"R744", 3.0}, {"R32", 21.5}, {"R1234yf", 75.5}}},
        {"R507A", {{"R125", 50.0}, {"R143a", 50.0}}},
        {"R513A", {{"R1234yf", 56.0}, {"R134a", 44.0}}},
        {"R515B", {{"R1234ze(E)", 91.1}, {"R227ea", 8.9}}},
    };
    return blends;
}

const BlendDefinition* findBlend(std::string_view name) {
    for (const BlendDefinition& blend : blendDefinitions())
        if (sameName(blend.name, name)) return &blend;
    return nullptr;
}

const std::vector<BinaryPair>& binaryPairs() {
    static const std::vector<BinaryPair> pairs = [] {
        std::vector<BinaryPair> all;
        // HFC pairs: xi in K, zeta in m3/mol.
        all.push_back(lemmonPair("R32", "R125", 28.95, -6.008e-6, 1.0, departureR32R125()));
        all.push_back(lemmonPair("R32", "R134a", 7.909, -2.039e-6, 1.0, departureR32R134a()));
        all.push_back(lemmonPair("R125", "R134a", -0.4326, -3.453e-7, 1.0, departureGeneralizedHFC()));
        all.push_back(lemmonPair("R125", "R143a", 5.551, -4.452e-7, 1.1697, departureGeneralizedHFC()));
        all.push_back(lemmonPair("R134a", "R143a", 2.324, 6.182e-7, 0.5557, departureGeneralizedHFC()));
        // HFO pairs of the 2023 paper, with their departure functions.
        all.push_back(gergPair("R32", "R1234yf", 1.011011, 0.966965, 1.007852, 1.037663, 1.0, kBell2023,
                               &departureR32R1234yf()));
        all.push_back(gergPair("R32", "R1234ze(E)", 1.005148, 0.946105, 0.999032, 1.029821, 1.0, kBell2023,
                               &departureR32R1234zeE()));
        all.push_back(gergPair("R125", "R1234yf", 0.999969, 0.998028, 0.998226, 1.006068, 1.0, kBell2023,
                               &departureR125R1234yf()));
        all.push_back(gergPair("R1234ze(E)", "R227ea", 1.001247, 0.989180, 0.999290, 1.001581, 1.0, kBell2023,
                               &departureR1234zeER227ea()));
        // HFO pairs of the 2022 paper, with their departure functions.
        all.push_back(gergPair("R1234yf", "R134a", 1.000026, 0.987057, 1.000272, 1.003747, 1.0, kBell2022,
                               &departureR1234yfR134a()));
        all.push_back(gergPair("R1234yf", "R1234ze(E)", 0.998886, 0.999309, 0.999302, 0.99859, 1.0, kBell2022,
                               &departureR1234yfR1234zeE()));
        all.push_back(gergPair("R134a", "R1234ze(E)", 0.998593, 0.992009, 0.998995, 0.998621, 1.0, kBell2022,
                               &departureR134aR1234zeE()));
        // Pairs of the 2025 paper: reducing parameters only.
        all.push_back(gergPair("R125", "R1234ze(E)", 0.994388, 1.00124, 1.028287, 0.999334, 0.0, kBell2025));
        all.push_back(gergPair("R744", "R1234yf", 1.025281, 0.972965, 1.051991, 1.029336, 0.0, kBell2025));
        // R744/R32: the temperature parameters of the 2016 paper, fitted there to the pair's
        // vapour-liquid equilibrium data, with the volume parameters at 1.
        all.push_back(gergPair("R744", "R32", 1.00312, 0.99971, 1.0, 1.0, 0.0, kBellLemmon2016));
        return all;
    }();
    return pairs;
}

bool findBinaryPair(std::string_view a, std::string_view b, BinaryPair& out) {
    for (const BinaryPair& pair : binaryPairs()) {
        if (sameName(pair.first, a) && sameName(pair.second, b)) {
            out = pair;
            return true;
        }
        if (sameName(pair.first, b) && sameName(pair.second, a)) {
            out = pair;
            out.first = pair.second;
            out.second = pair.first;
            out.betaT = 1.0 / pair.betaT;
            out.betaV = 1.0 / pair.betaV;
            return true;
        }
    }
    return false;
}

}  // namespace tavrel::props::mixture
