#include "engine/check_envelopes.h"

#include "database/data_store.h"
#include "engine/comp.h"
#include "refrigerants/trefrigerant.h"

#include <algorithm>

namespace tavrel {

namespace {

constexpr int kPreliminaryClass = 10;
constexpr int kNoRatingClass = 17;
constexpr double kTolerance = 0.005;

// The status of a point outside every envelope, by the highest test code.
int outsideStatus(int code) {
    switch (code) {
        case kEnvBelowLowCondensingEdge: return -3;
        case kEnvAboveHighCondensingEdge: return -4;
        case kEnvBelowLowerBoundary: return -5;
        case kEnvAboveUpperBoundary: return -1;
        case kEnvBelowMinimumSpeed: return -22;
        case kEnvAboveMaximumSpeed: return -23;
        default: return -7;
    }
}

}  // namespace

bool IsFanEnvelopeClass(int envelopeClass) {
    switch (envelopeClass) {
        case 2: case 4: case 8: case 9: case 16: case 23: return true;
        default: return false;
    }
}

bool IsEngineeringEnvelopeClass(int envelopeClass) { return envelopeClass == 3 || envelopeClass == 4 || envelopeClass == 25; }

int CheckEnvelopes(TComp& compressor, const TCompData& data, double speed, double superheat,
                   double suctionGasTemperature, double dischargePressure, double condensing, double evaporating) {
    if (data.record().minSuperheat - kTolerance > superheat) return -6;

    const bool digital = compressor.CapacityControlKind() == 102;
    const char glide = compressor.refrigerant() ? compressor.refrigerant()->glideLetter() : 'N';

    int highest = 1;
    bool overLimit = false, anyInside = false;
    bool allNoRating = true, allFan = true, allEngineering = true, allPreliminary = true;
    for (int slot = 1; slot <= 6; ++slot) {
        Tenvelope* envelope = digital ? compressor.DigitalEnvelope(slot) : data.envelope(slot);
        const db::TenvObj* type = digital ? compressor.DigitalEnvelopeType(slot) : data.envelopeType(slot);
        if (envelope == nullptr || envelope->lowerPoints().size() <= 1) continue;

        const bool pressure = envelope->hasPressureFlag();
        const char basis = pressure ? 'N' : glide;
        const double c = pressure ? dischargePressure : condensing;
        const int code = envelope->isVariableSpeed()
                             ? static_cast<TVSenvelope*>(envelope)->TestAtSpeed(basis, evaporating, c, speed)
                             : envelope->TestPoint(basis, evaporating, c);
        if (code != kEnvInside) {
            highest = std::max(highest, code);
            continue;
        }
        const int cls = type ? type->envelopeClass : 0;
        if (type != nullptr) {
            // The limit of the type applies to the suction gas temperature when its flag is set,
            // else to the superheat; the round limits of 5 and 10 K admit 5.6 and 11.2 K.
            const bool onSuctionGas = type->flag != 0;
            double limit = type->limit;
            if (!onSuctionGas) {
                if (type->limit == 10.0f) limit = 11.2;
                else if (type->limit == 5.0f) limit = 5.6;
            }
            if (onSuctionGas ? suctionGasTemperature > limit : superheat > limit) {
                overLimit = true;
                continue;
            }
        }
        anyInside = true;
        allNoRating = allNoRating && cls == kNoRatingClass;
        allFan = allFan && IsFanEnvelopeClass(cls);
        allEngineering = allEngineering && IsEngineeringEnvelopeClass(cls);
        allPreliminary = allPreliminary && cls == kPreliminaryClass;
    }

    if (anyInside) {
        if (allNoRating) return -24;
        return (allFan ? 1 : 0) + (allEngineering ? 2 : 0) + (allPreliminary ? 4 : 0);
    }
    int status = overLimit ? -16 : outsideStatus(highest);
    const std::vector<TenvPoint>& extended = data.extendedPoints();
    if (!extended.empty()) {
        const bool pressure = data.extendedIsPressure();
        if (InExtendedEnvelope(extended, pressure ? 'N' : glide, evaporating, pressure ? dischargePressure : condensing))
            status = 8;
    }
    return status;
}

}  // namespace tavrel
