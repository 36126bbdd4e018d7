#pragma once

#include <algorithm>

namespace Vostrelin {

struct FpsSample {
    int frames = 0;
    float elapsedSec = 0;
    float maxFrameDeltaSec = 0;
};

/// Tells a device that is too slow from one that has merely hitched: fires after several slow samples in a row.
class FpsStreakDetector {
public:
    enum class SampleVerdict { Invalid, Good, Bad };

    FpsStreakDetector(int requiredBadSamples, int tuneThresholdFps, float minValidFps, float maxFrameTimeSec,
                      float nominalSampleSec)
        : _requiredBadSamples(std::max(1, requiredBadSamples)), _threshold(tuneThresholdFps), _minValidFps(minValidFps),
          _maxFrameTimeSec(maxFrameTimeSec), _nominalSampleSec(nominalSampleSec) {}

    SampleVerdict Classify(const FpsSample& sample) const;
    /// True when the sample completes a streak.
    bool Push(const FpsSample& sample);
    void Reset();
    void SetThreshold(int fps) { _threshold = fps; }

    /// The verdict on the last sample pushed.
    SampleVerdict LastVerdict() const { return _lastVerdict; }
    int Streak() const { return _streak; }
    float LastTriggerAverageFps() const { return _lastTriggerAverageFps; }

private:
    int _requiredBadSamples;
    int _threshold;
    float _minValidFps, _maxFrameTimeSec, _nominalSampleSec;
    SampleVerdict _lastVerdict = SampleVerdict::Invalid;
    int _streak = 0;
    float _streakFpsSum = 0;
    float _lastTriggerAverageFps = 0;
};

} // namespace Vostrelin
