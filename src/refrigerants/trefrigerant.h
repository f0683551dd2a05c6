// Trefrigerant: the catalogue entry of one refrigerant and the only door to its properties.
// Units at this interface: °C, K (differences), bar absolute, kJ/kg, kJ/(kg K), m3/kg.
// Every property call sets lastFailed(); a failure also sets the sticky anyFailed().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tavrel {

namespace props {
class FastProperties;
}

class Trefrigerant {
public:
    // name and number as in the header file; glide letter "N" (no glide), "D" (blend rated at
    // dew point; the file's "G" is stored as "D") or another letter (blend with glide).
    // Binds the property engine for `name` (the critical point is taken from it when first asked
    // for); a name the engine does not know leaves the refrigerant unusable (every call fails).
    Trefrigerant(std::string name, std::int16_t number, char glideLetter, float isentropicExponent);
    ~Trefrigerant();
    Trefrigerant(const Trefrigerant&) = delete;
    Trefrigerant& operator=(const Trefrigerant&) = delete;

    const std::string& name() const { return name_; }
    std::int16_t number() const { return number_; }
    char glideLetter() const { return glideLetter_; }
    float isentropicExponent() const { return isentropicExponent_; }
    bool isCarbonDioxide() const { return number_ == 10; }
    bool isNumber23() const { return number_ == 23; }
    bool hasUpperLimit() const { return hasUpperLimit_; }
    double upperLimit() const { return upperLimit_; }
    double criticalPressure() const;     // bar
    double criticalTemperature() const;  // °C
    double criticalValue2() const;
    // True when the property engine knows this refrigerant.
    bool bound() const { return props_ != nullptr; }

    // Failure state.
    std::int32_t errorCode() const { return errorCode_; }  // 0, -1 (vapour call failed), -6 (no convergence)
    void setErrorCode(std::int32_t code) { errorCode_ = code; }
    bool lastFailed() const { return lastFailed_; }
    bool anyFailed() const { return anyFailed_; }
    void clearAnyFailed() { anyFailed_ = false; }
    void clearFailures() { anyFailed_ = lastFailed_ = false; errorCode_ = 0; }

    // Saturation.
    double DewPressure(double t);
    double BubblePressure(double t);
    double DewTemperature(double p);
    double BubbleTemperature(double p);
    double MeanPressure(double t);
    double MeanTemperature(double p);
    // Liquid enthalpy at temperature t (saturated liquid at t; carbon dioxide: at p and t).
    double LiquidEnthalpy(double p, double t);
    // Vapour (or supercritical) state at p and t.
    double VapourEnthalpy(double p, double t);
    double VapourVolume(double p, double t);
    double VapourEntropy(double p, double t);

    // Mid-point rating of blends. Each returns the first result and writes the second.
    double MidPointEvapPressure(double subcool, double tCond, double tEvap, double& pCondMean);
    double MidPointEvapTemperature(double subcool, double pCond, double pEvap, double& tCondMean);

    // Secant searches.
    double IsentropicDischargeTemperature(double pDis, double pSuc, double tStart, double tSuc, double* entropy = nullptr);
    double VapourTemperatureAtEnthalpy(double h, double tStart, double p);
    double LiquidTemperatureAtEnthalpy(double h, double p);
    double IsentropicPowerTerm(double factor, double pDis, double pSuc, double tStart, double tSuc);

    // Names. choice is the rating choice of the conditions record: 'M' (mid point) or 'D' (dew point).
    std::string DisplayName(char choice) const;
    bool NameIs(std::string_view text) const;
    bool AboveUpperLimit(double t) const;

    // The mid-point and dew-point suffixes, replaced after each language load.
    static void setSuffixes(std::string midPoint, std::string dewPoint);

private:
    // Records a call's outcome in the flags; returns value, or 0 after a failure.
    double finish(bool ok, double value, bool vapourSide);
    void loadCritical() const;
    bool vapour(double p, double t, double& h, double& s, double& v) const;
    template <typename F>
    double secant(F&& f, double target, double x0, double x1, double* fAtResult);

    std::string name_;
    std::int16_t number_;
    char glideLetter_;
    float isentropicExponent_;
    std::int32_t errorCode_ = 0;
    bool lastFailed_ = false;
    bool anyFailed_ = false;
    bool hasUpperLimit_ = false;
    double upperLimit_ = 0.0;
    mutable bool criticalLoaded_ = false;
    mutable double criticalPressure_ = 0.0;
    mutable double criticalTemperature_ = 0.0;
    mutable double criticalValue2_ = 0.0;
    const props::FastProperties* props_ = nullptr;  // shared per refrigerant name, owned by the engine
};

}  // namespace tavrel
