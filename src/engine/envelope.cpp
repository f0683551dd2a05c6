#include "engine/envelope.h"

#include <algorithm>
#include <cmath>

namespace tavrel {

namespace {

constexpr double kTolerance = 0.005;

// Linear interpolation of e along the segment a-b at condensing value c.
double evapOnSegment(const TenvPoint& a, const TenvPoint& b, char basis, double c) {
    const double ac = a.C(basis), bc = b.C(basis);
    if (bc == ac) return b.E(basis);
    return a.E(basis) + (c - ac) * (b.E(basis) - a.E(basis)) / (bc - ac);
}

// Linear interpolation of c along the segment a-b at evaporating temperature e.
double condOnSegment(const TenvPoint& a, const TenvPoint& b, char basis, double e) {
    const double ae = a.E(basis), be = b.E(basis);
    if (be == ae) return b.C(basis);
    return a.C(basis) + (e - ae) * (b.C(basis) - a.C(basis)) / (be - ae);
}

// The condensing value of the edge between the end points L (lower) and U (upper) at e;
// `pick` chooses between them when they share an evaporating temperature.
double edgeAt(const TenvPoint& L, const TenvPoint& U, char basis, double e, bool smaller) {
    const double lc = L.C(basis), uc = U.C(basis), le = L.E(basis), ue = U.E(basis);
    if (le != ue) return lc - (e - le) * (lc - uc) / (ue - le);
    return smaller ? std::min(lc, uc) : std::max(lc, uc);
}

// The evaporating temperature of a boundary at condensing value c: walk from the second point to
// the first whose c is not less than the tested one; past the end, the last point's e.
double boundaryAt(const std::vector<TenvPoint>& points, char basis, double c) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (points[i].C(basis) >= c) {
            if (points[i].C(basis) == c) return points[i].E(basis);
            return evapOnSegment(points[i - 1], points[i], basis, c);
        }
    }
    return points.back().E(basis);
}

// Pairwise interpolation of two boundaries with fraction t.
void interpolateList(const std::vector<TenvPoint>& a, const std::vector<TenvPoint>& b, double t, bool lower,
                     std::vector<TenvPoint>& out) {
    out.clear();
    if (a.empty() || b.empty()) return;
    std::size_t i = 0, j = 0;
    while (true) {
        TenvPoint p = a[i];
        const TenvPoint& q = b[j];
        auto mix = [t](float x, float y) { return static_cast<float>(x + (y - x) * t); };
        p.c = mix(a[i].c, q.c);
        p.e = mix(a[i].e, q.e);
        p.c2 = mix(a[i].c2, q.c2);
        p.e2 = mix(a[i].e2, q.e2);
        p.speed = mix(a[i].speed, q.speed);
        p.lower = lower;
        out.push_back(p);
        const bool moreA = i + 1 < a.size(), moreB = j + 1 < b.size();
        if (!moreA && !moreB) break;
        if (moreA) ++i;
        if (moreB) ++j;
    }
}

}  // namespace

Tenvelope::Tenvelope(std::int32_t id, std::int32_t type, float speed) : id_(id), type_(type), speed_(speed) {}

void Tenvelope::AddPoint(const TenvPoint& point) { (point.lower ? lower_ : upper_).push_back(point); }

bool Tenvelope::GetExtent(double& minCond, double& maxCond, char basis, bool accumulate, double& maxEvap,
                          double& minEvap) {
    if (empty()) return false;
    if (!accumulate) {
        minCond = maxCond = lower_.front().C(basis);
        minEvap = maxEvap = lower_.front().E(basis);
    }
    for (const TenvPoint& p : lower_) minEvap = std::min(minEvap, p.E(basis));
    for (const TenvPoint& p : upper_) maxEvap = std::max(maxEvap, p.E(basis));
    minCond = std::min({minCond, lower_.front().C(basis), upper_.front().C(basis)});
    maxCond = std::max({maxCond, lower_.back().C(basis), upper_.back().C(basis)});
    return true;
}

int Tenvelope::TestPoint(char basis, double e, double c) {
    if (empty()) return kEnvEmpty;

    const TenvPoint& firstL = lower_.front();
    const TenvPoint& firstU = upper_.front();
    if (c + kTolerance < firstL.C(basis) && c + kTolerance < firstU.C(basis)) return kEnvBelowLowCondensingEdge;
    if (c + kTolerance < edgeAt(firstL, firstU, basis, e, true)) return kEnvBelowLowCondensingEdge;

    const TenvPoint& lastL = lower_.back();
    const TenvPoint& lastU = upper_.back();
    if (c - kTolerance > lastL.C(basis) && c - kTolerance > lastU.C(basis)) return kEnvAboveHighCondensingEdge;
    if (c - kTolerance > edgeAt(lastL, lastU, basis, e, false)) return kEnvAboveHighCondensingEdge;

    if (e + kTolerance < boundaryAt(lower_, basis, c)) return kEnvBelowLowerBoundary;
    if (e - kTolerance > boundaryAt(upper_, basis, c)) return kEnvAboveUpperBoundary;
    return kEnvInside;
}

double Tenvelope::UpperAt(char basis, double c) const {
    if (empty()) return -999.0;
    // Along the low-condensing edge from the first lower point to the first upper point, then
    // along the upper boundary.
    const TenvPoint& L = lower_.front();
    const TenvPoint& U = upper_.front();
    if (c < std::min(L.C(basis), U.C(basis)) - kTolerance || c > upper_.back().C(basis) + kTolerance) return -999.0;
    if (c <= U.C(basis)) {
        if (U.C(basis) == L.C(basis)) return U.E(basis);
        return evapOnSegment(L, U, basis, c);
    }
    return boundaryAt(upper_, basis, c);
}

Tenvelope* Tenvelope::EnvelopeForSpeed(double) { return this; }

bool Tenvelope::SpeedInBaseRange(double) const { return true; }

bool Tenvelope::LeftEdgeAt(char basis, double e, double& c) const {
    if (empty()) return true;
    const TenvPoint& L = lower_.front();
    const TenvPoint& U = upper_.front();
    if (L.E(basis) <= e && e <= U.E(basis)) {
        c = edgeAt(L, U, basis, e, true);
        return true;
    }
    if (e > U.E(basis)) {
        for (std::size_t i = 1; i < upper_.size(); ++i) {
            if (upper_[i].E(basis) >= e) {
                c = condOnSegment(upper_[i - 1], upper_[i], basis, e);
                return true;
            }
        }
        return false;
    }
    for (std::size_t i = 1; i < lower_.size(); ++i) {
        if (lower_[i].E(basis) <= e) {
            c = condOnSegment(lower_[i - 1], lower_[i], basis, e);
            return true;
        }
    }
    return false;
}

bool Tenvelope::RightEdgeAt(char basis, double e, double& c) const {
    if (empty()) return true;
    const TenvPoint& L = lower_.back();
    const TenvPoint& U = upper_.back();
    if (L.E(basis) <= e && e <= U.E(basis)) {
        c = edgeAt(L, U, basis, e, false);
        return true;
    }
    if (e > U.E(basis)) {
        for (std::size_t i = upper_.size() - 1; i-- > 0;) {
            if (upper_[i].E(basis) >= e) {
                c = condOnSegment(upper_[i + 1], upper_[i], basis, e);
                return true;
            }
        }
        return false;
    }
    for (std::size_t i = lower_.size() - 1; i-- > 0;) {
        if (lower_[i].E(basis) <= e) {
            c = condOnSegment(lower_[i + 1], lower_[i], basis, e);
            return true;
        }
    }
    return false;
}

void Tenvelope::InterpolateFrom(const Tenvelope& a, const Tenvelope& b, double t) {
    interpolateList(a.lower_, b.lower_, t, true, lower_);
    interpolateList(a.upper_, b.upper_, t, false, upper_);
}

void Tenvelope::CopyPointsFrom(const Tenvelope& other) {
    lower_ = other.lower_;
    upper_ = other.upper_;
}

TVSenvelope::TVSenvelope(std::int32_t id, std::int32_t type, float nominalSpeed)
    : Tenvelope(id, type), nominalSpeed_(nominalSpeed), working_(id, type) {
    variableSpeed_ = true;
}

void TVSenvelope::noteSpeed(float speed) {
    const float rounded = std::nearbyint(speed);
    if (!anySpeed_) {
        minSpeed_ = maxSpeed_ = rounded;
        anySpeed_ = true;
    } else {
        minSpeed_ = std::min(minSpeed_, rounded);
        maxSpeed_ = std::max(maxSpeed_, rounded);
    }
}

void TVSenvelope::AddPoint(const TenvPoint& point) {
    noteSpeed(point.speed);
    if (point.slot % 2 == 1) {
        auto it = std::find_if(speedEnvelopes_.begin(), speedEnvelopes_.end(),
                               [&](const std::unique_ptr<Tenvelope>& env) { return env->speed() >= point.speed; });
        if (it == speedEnvelopes_.end() || (*it)->speed() != point.speed) {
            auto env = std::make_unique<Tenvelope>(id_, type_, point.speed);
            env->SetPressureFlag(pressure_);
            env->SetSpeedsInHz(speedsInHz_);
            it = speedEnvelopes_.insert(it, std::move(env));
        }
        (*it)->AddPoint(point);
        workingSpeed_ = -1.0;
        return;
    }
    baseSpeed_ = point.speed;
    Tenvelope::AddPoint(point);
    workingSpeed_ = -1.0;
}

void TVSenvelope::SetPressureFlag(bool flag) {
    Tenvelope::SetPressureFlag(flag);
    for (auto& env : speedEnvelopes_) env->SetPressureFlag(flag);
    working_.SetPressureFlag(flag);
}

void TVSenvelope::SetSpeedsInHz(bool flag) {
    Tenvelope::SetSpeedsInHz(flag);
    for (auto& env : speedEnvelopes_) env->SetSpeedsInHz(flag);
    working_.SetSpeedsInHz(flag);
}

bool TVSenvelope::SpeedInBaseRange(double speedHz) const { return inBaseRange(inPointUnits(speedHz)); }

Tenvelope* TVSenvelope::EnvelopeForSpeed(double speedHz) {
    const double s = inPointUnits(speedHz);
    if (inBaseRange(s)) return this;
    if (s < minSpeed_ || s > maxSpeed_) return nullptr;
    if (workingSpeed_ == s) return &working_;

    if (!interpolate_) {
        const Tenvelope* chosen = nullptr;
        if (s > nominalSpeed_) {
            for (const auto& env : speedEnvelopes_)
                if (env->speed() > nominalSpeed_ && env->speed() >= s) {
                    chosen = env.get();
                    break;
                }
        } else {
            for (const auto& env : speedEnvelopes_)
                if (env->speed() < baseSpeed_ && env->speed() <= s) chosen = env.get();
        }
        if (chosen == nullptr) return nullptr;
        return const_cast<Tenvelope*>(chosen);
    }

    if (speedEnvelopes_.empty()) return nullptr;
    if (s == minSpeed_ || s == maxSpeed_) {
        working_.CopyPointsFrom(s == minSpeed_ ? *speedEnvelopes_.front() : *speedEnvelopes_.back());
    } else {
        const Tenvelope* lower = nullptr;
        const Tenvelope* upper = nullptr;
        for (const auto& env : speedEnvelopes_) {
            if (env->speed() < s) lower = env.get();
            if (upper == nullptr && env->speed() >= s) upper = env.get();
        }
        double lowerSpeed = lower ? lower->speed() : nominalSpeed_;
        double upperSpeed = upper ? upper->speed() : baseSpeed_;
        if (lower == nullptr) lower = this;
        if (upper == nullptr) upper = this;
        if (lower != this && upper != this && lowerSpeed < baseSpeed_ && upperSpeed > nominalSpeed_) {
            if (s >= baseSpeed_) {
                lower = this;
                lowerSpeed = nominalSpeed_;
            } else {
                upper = this;
                upperSpeed = baseSpeed_;
            }
        }
        const double span = upperSpeed - lowerSpeed;
        const double t = span != 0.0 ? (s - lowerSpeed) / span : 0.0;
        working_.InterpolateFrom(*lower, *upper, t);
    }
    working_.setSpeed(static_cast<float>(s));
    workingSpeed_ = s;
    return &working_;
}

int TVSenvelope::TestAtSpeed(char basis, double e, double c, double speedHz) {
    const double s = inPointUnits(speedHz);
    if (s < minSpeed_) return kEnvBelowMinimumSpeed;
    if (s > maxSpeed_) return kEnvAboveMaximumSpeed;
    if (inBaseRange(s)) return Tenvelope::TestPoint(basis, e, c);
    Tenvelope* env = EnvelopeForSpeed(speedHz);
    return env ? env->TestPoint(basis, e, c) : kEnvEmpty;
}

void BuildDigitalEnvelope(std::unique_ptr<TDigitalEnvelope>& slot, int percent, const Tenvelope* upper,
                          const Tenvelope* lower, double t) {
    if (upper == nullptr || lower == nullptr) {
        slot.reset();
        return;
    }
    if (slot && slot->percent == percent) return;
    if (!slot) slot = std::make_unique<TDigitalEnvelope>(lower->id(), lower->type());
    slot->percent = percent;
    if (t == 0.0)
        slot->CopyPointsFrom(*lower);
    else if (t == 1.0)
        slot->CopyPointsFrom(*upper);
    else
        slot->InterpolateFrom(*lower, *upper, t);
}

bool InExtendedEnvelope(const std::vector<TenvPoint>& points, char basis, double e, double c) {
    if (points.size() < 3) return false;
    const TenvPoint* R = &points[0];
    const TenvPoint* L = &points[0];
    double maxE = points[0].E(basis), minE = maxE;
    for (const TenvPoint& p : points) {
        if (p.C(basis) > R->C(basis)) R = &p;
        if (p.C(basis) < L->C(basis)) L = &p;
        maxE = std::max(maxE, p.E(basis));
        minE = std::min(minE, p.E(basis));
    }
    if (c < L->C(basis) || c > R->C(basis) || e < minE || e > maxE) return false;
    const double span = R->C(basis) - L->C(basis);
    if (span == 0.0) return false;
    const double v = L->E(basis) - (c - L->C(basis)) / span * (L->E(basis) - R->E(basis));
    if (e == v) return true;
    const bool below = e < v;

    const TenvPoint* above = nullptr;  // nearest point with a larger condensing value
    const TenvPoint* under = nullptr;  // nearest point with a smaller condensing value
    for (const TenvPoint& p : points) {
        const double pc = p.C(basis), pe = p.E(basis);
        const double chord = L->E(basis) - (pc - L->C(basis)) / span * (L->E(basis) - R->E(basis));
        const bool sameSide = below ? pe < chord : pe > chord;
        if (!sameSide) continue;
        if (pc == c) return below ? (e >= pe && e <= v) : (e <= pe && e >= v);
        if (pc > c && (above == nullptr || pc < above->C(basis))) above = &p;
        if (pc < c && (under == nullptr || pc > under->C(basis))) under = &p;
    }
    // The chord's end points close the polygon where no point on this side lies beyond c.
    if (above == nullptr && R->C(basis) > c) above = R;
    if (under == nullptr && L->C(basis) < c) under = L;
    if (above == nullptr || under == nullptr) return false;
    const double E = evapOnSegment(*under, *above, basis, c);
    return below ? e > E : e < E;
}

}  // namespace tavrel
