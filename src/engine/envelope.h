// Operating envelopes: regions of evaporating temperature over condensing value (temperature, or
// discharge pressure for transcritical compressors) in which a compressor may run. Each envelope
// is a lower and an upper boundary line, each ordered from its smallest to its largest condensing
// value. Variable-speed envelopes change with speed; digital envelopes are interpolated between the
// envelopes of two data sets.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tavrel {

// One point of an envelope boundary. It holds two coordinate pairs: (c, e) for refrigerants
// without glide and for the point's own basis, (c2, e2) for the other basis.
struct TenvPoint {
    std::uint16_t record = 0;  // performance record number
    std::uint8_t slot = 0;     // envelope slot 1..6
    bool lower = false;        // on the lower boundary (else the upper one)
    char basis = 'D';          // 'D' dew point or 'M' mid point
    float speed = 0.0f;        // Hz or rpm; 0 where the envelope does not depend on speed
    float c = 0.0f, e = 0.0f, c2 = 0.0f, e2 = 0.0f;

    // The coordinates asked with a refrigerant's basis character ('N' for no glide).
    double C(char asked) const { return (asked == 'N' || asked == basis) ? c : c2; }
    double E(char asked) const { return (asked == 'N' || asked == basis) ? e : e2; }
};

// Test codes of TestPoint.
enum EnvelopeTest {
    kEnvInside = 0,
    kEnvEmpty = -1,
    kEnvBelowLowCondensingEdge = 1,
    kEnvAboveHighCondensingEdge = 2,
    kEnvBelowLowerBoundary = 3,
    kEnvAboveUpperBoundary = 4,
    kEnvBelowMinimumSpeed = 5,
    kEnvAboveMaximumSpeed = 6,
};

// An envelope with its lower and upper boundaries.
class Tenvelope {
public:
    Tenvelope(std::int32_t id, std::int32_t type, float speed = 0.0f);
    virtual ~Tenvelope() = default;

    virtual void AddPoint(const TenvPoint& point);
    // Extent of the envelope: false when a boundary is empty. With `accumulate` the given values
    // are widened, else they start from this envelope's first points.
    virtual bool GetExtent(double& minCond, double& maxCond, char basis, bool accumulate, double& maxEvap,
                           double& minEvap);
    virtual int TestPoint(char basis, double evaporating, double condensing);
    // Evaporating temperature of the upper boundary at a condensing value; -999 outside.
    virtual double UpperAt(char basis, double condensing) const;
    virtual void SetPressureFlag(bool flag) { pressure_ = flag; }
    virtual void SetSpeedsInHz(bool flag) { speedsInHz_ = flag; }
    // The envelope that applies at a speed (this one for a fixed-speed envelope).
    virtual Tenvelope* EnvelopeForSpeed(double speed);
    virtual bool SpeedInBaseRange(double speed) const;

    // Smallest and largest condensing value of the envelope at an evaporating temperature.
    bool LeftEdgeAt(char basis, double evaporating, double& condensing) const;
    bool RightEdgeAt(char basis, double evaporating, double& condensing) const;

    std::int32_t id() const { return id_; }
    std::int32_t type() const { return type_; }
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    bool isVariableSpeed() const { return variableSpeed_; }
    bool hasPressureFlag() const { return pressure_; }
    bool speedsInHz() const { return speedsInHz_; }
    bool interpolates() const { return interpolate_; }
    void setInterpolate(bool flag) { interpolate_ = flag; }
    const std::vector<TenvPoint>& lowerPoints() const { return lower_; }
    const std::vector<TenvPoint>& upperPoints() const { return upper_; }
    std::vector<TenvPoint>& lowerPoints() { return lower_; }
    std::vector<TenvPoint>& upperPoints() { return upper_; }
    bool empty() const { return lower_.empty() || upper_.empty(); }

    // Replaces both boundaries with the pairwise interpolation of two envelopes' boundaries.
    void InterpolateFrom(const Tenvelope& a, const Tenvelope& b, double t);
    void CopyPointsFrom(const Tenvelope& other);

protected:
    std::int32_t id_;
    std::int32_t type_;
    float speed_;
    bool variableSpeed_ = false;
    bool pressure_ = false;
    bool speedsInHz_ = true;
    bool interpolate_ = true;
    std::vector<TenvPoint> lower_, upper_;
};

// The envelope of a digitally modulated compressor at one modulation percentage.
class TDigitalEnvelope : public Tenvelope {
public:
    using Tenvelope::Tenvelope;
    int percent = -1;  // the percentage it was built for; -1 before the first build
};

// A variable-speed envelope: the base boundaries (even slots) hold from the base speed up to the
// nominal speed; speed-specific envelopes (odd slots) hold outside that range.
class TVSenvelope : public Tenvelope {
public:
    TVSenvelope(std::int32_t id, std::int32_t type, float nominalSpeed);

    void AddPoint(const TenvPoint& point) override;
    void SetPressureFlag(bool flag) override;
    void SetSpeedsInHz(bool flag) override;
    Tenvelope* EnvelopeForSpeed(double speed) override;
    bool SpeedInBaseRange(double speed) const override;

    // Speeds at this interface are in Hz; the points hold rpm when the envelope is not in Hz.
    // The speed test: codes 5 and 6 outside the speed range, else TestPoint of the envelope that
    // applies at that speed (the base boundaries between base and nominal speed).
    int TestAtSpeed(char basis, double evaporating, double condensing, double speedHz);

    float baseSpeed() const { return baseSpeed_; }
    float nominalSpeed() const { return nominalSpeed_; }
    float minimumSpeed() const { return minSpeed_; }
    float maximumSpeed() const { return maxSpeed_; }
    const std::vector<std::unique_ptr<Tenvelope>>& speedEnvelopes() const { return speedEnvelopes_; }

private:
    // The speed in the unit of the points (rpm when the envelope is not in Hz).
    double inPointUnits(double speedHz) const { return speedsInHz_ ? speedHz : speedHz * 60.0; }
    bool inBaseRange(double s) const { return s >= baseSpeed_ && s <= nominalSpeed_; }
    void noteSpeed(float speed);

    float baseSpeed_ = 0.0f;
    float nominalSpeed_;
    float minSpeed_ = 0.0f, maxSpeed_ = 0.0f;
    bool anySpeed_ = false;
    std::vector<std::unique_ptr<Tenvelope>> speedEnvelopes_;
    Tenvelope working_;
    double workingSpeed_ = -1.0;
};

// Builds (or keeps) a digital envelope at `percent` interpolated with fraction t between the
// envelopes of the lower and upper data sets. A missing source empties the slot.
void BuildDigitalEnvelope(std::unique_ptr<TDigitalEnvelope>& slot, int percent, const Tenvelope* upper,
                          const Tenvelope* lower, double t);

// True when (e, c) lies inside the closed polygon of the points (given in any order).
bool InExtendedEnvelope(const std::vector<TenvPoint>& points, char basis, double evaporating, double condensing);

}  // namespace tavrel
