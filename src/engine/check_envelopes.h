// The envelope check of one compressor rating point.
#pragma once

namespace tavrel {

class TComp;
class TCompData;

// Envelope classes that need fan cooling (2, 4, 8, 9, 16, 23) and those that need engineering
// approval (3, 4, 25).
bool IsFanEnvelopeClass(int envelopeClass);
bool IsEngineeringEnvelopeClass(int envelopeClass);

// Tests a rating point against the envelopes of a performance data set (the compressor's
// digital envelopes for a compressor modulated between data sets) and their envelope types.
// `condensing` and `evaporating` are the temperatures of the rating basis; envelopes of
// transcritical compressors are asked with the discharge pressure. `speed` is in Hz.
// Returns 0 inside a standard envelope, 1 inside fan-cooling envelopes only, plus 2 when all
// containing envelopes need engineering approval and 4 when all hold preliminary data, 8 inside
// only the extended (limited-superheat) envelope, or a negative status: -6 superheat below the
// data's minimum, -16 superheat or suction gas above the envelope type's limit, -24 inside only
// envelopes that allow no rating, -3, -4, -5, -1 outside by the low-condensing edge, the
// high-condensing edge, the lower and the upper boundary, -22, -23 below the minimum or above
// the maximum speed, -7 otherwise.
int CheckEnvelopes(TComp& compressor, const TCompData& data, double speed, double superheat,
                   double suctionGasTemperature, double dischargePressure, double condensing, double evaporating);

}  // namespace tavrel
