// The data of the multi-fluid mixture model: the blends (components and nominal mass
// fractions), the binary interaction parameters of every pair that occurs in them, and the
// departure functions. Each pair names the publication its parameters come from.
#pragma once

#include <string_view>
#include <vector>

namespace tavrel::props::mixture {

// One term of a departure function alpha_ij(tau, delta). Every term has the factor
// n * delta^d * tau^t, times
//   Exponential:  exp(-delta^l), or 1 where l == 0
//   GergGaussian: exp(-eta*(delta - epsilon)^2 - beta*(delta - gamma))   (GERG-2008 form)
//   Gaussian:     exp(-eta*(delta - epsilon)^2 - beta*(tau - gamma)^2)
struct DepartureTerm {
    enum class Kind { Exponential, GergGaussian, Gaussian };
    Kind kind = Kind::Exponential;
    double n = 0.0, d = 0.0, t = 0.0, l = 0.0;
    double eta = 0.0, epsilon = 0.0, beta = 0.0, gamma = 0.0;
};

struct DepartureFunction {
    std::string_view name;
    std::string_view source;
    std::vector<DepartureTerm> terms;
};

// The interaction parameters of one pair (first, second), as published for that order.
// The reducing functions are those of GERG-2008:
//   Y_r = sum x_i^2 Y_i + sum_{i<j} 2 x_i x_j beta_ij gamma_ij Y_ij (x_i + x_j) / (beta_ij^2 x_i + x_j)
// Pairs published in Lemmon's form (T_r = sum x_i T_i + sum x_i x_j xi_ij,
// v_r = sum x_i v_i + sum x_i x_j zeta_ij) carry xi and zeta instead; the model converts them
// exactly to beta = 1 and the equivalent gamma with the components' reducing parameters.
struct BinaryPair {
    std::string_view first, second;  // pure-fluid names as in the fluid registry
    double betaT = 1.0, gammaT = 1.0, betaV = 1.0, gammaV = 1.0;
    bool lemmonForm = false;
    double xi = 0.0;    // K
    double zeta = 0.0;  // m3/mol
    double F = 0.0;
    const DepartureFunction* departure = nullptr;  // used when F != 0
    std::string_view source;
    // True when the pair's model is not complete here. Blends with such a pair are not offered
    // to the program (makeBlendModel gives null), since their properties would be off by up to
    // several percent.
    bool incomplete = false;
};

struct BlendComponent {
    std::string_view fluid;
    double massPercent;
};

struct BlendDefinition {
    std::string_view name;
    std::vector<BlendComponent> components;
};

// The blends Tavrel carries, in a fixed order.
const std::vector<BlendDefinition>& blendDefinitions();
// The blend of that name, without regard to case; null when unknown.
const BlendDefinition* findBlend(std::string_view name);
// Every binary pair, with its published parameters.
const std::vector<BinaryPair>& binaryPairs();
// The pair (a, b) oriented as asked: when the data holds (b, a), betaT and betaV are inverted
// and xi, zeta, gamma and F carry over unchanged. False when the pair is unknown.
bool findBinaryPair(std::string_view a, std::string_view b, BinaryPair& out);

}  // namespace tavrel::props::mixture
