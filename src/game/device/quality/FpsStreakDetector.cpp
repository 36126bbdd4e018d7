/*
 * Sorts samples into slow, good and unusable, and counts the slow ones in a row; Push classifies,
 * adds to the streak, and on a full one stores the average and starts over.
 */
#include "game/device/quality/FpsStreakDetector.h"

namespace Vostrelin {
namespace {

constexpr float OverrunFactor = 1.5f;

float FpsOf(const FpsSample& sample) {
    return static_cast<float>(sample.frames) / sample.elapsedSec;
}

} // namespace

FpsStreakDetector::SampleVerdict FpsStreakDetector::Classify(const FpsSample& sample) const {
    if (sample.frames < 1 || sample.elapsedSec <= 0) return SampleVerdict::Invalid;
    const bool hitched =
        sample.maxFrameDeltaSec > _maxFrameTimeSec || sample.elapsedSec > _nominalSampleSec * OverrunFactor;
    if (hitched || FpsOf(sample) < _minValidFps) return SampleVerdict::Invalid;
    // The rate is cut to a whole number first: with a threshold of 30, 30.9 becomes 30 and is Bad,
    // while 31 is Good.
    return static_cast<int>(FpsOf(sample)) > _threshold ? SampleVerdict::Good : SampleVerdict::Bad;
}

bool FpsStreakDetector::Push(const FpsSample& sample) {
    _lastVerdict = Classify(sample);
    if (_lastVerdict != SampleVerdict::Bad) {
        Reset();
        return false;
    }
    _streakFpsSum += FpsOf(sample);
    if (++_streak < _requiredBadSamples) return false;
    _lastTriggerAverageFps = _streakFpsSum / static_cast<float>(_streak);
    // Clears only the count and the sum; the verdict and the average stay readable after Push.
    Reset();
    return true;
}

void FpsStreakDetector::Reset() {
    _streak = 0;
    _streakFpsSum = 0;
}

} // namespace Vostrelin
