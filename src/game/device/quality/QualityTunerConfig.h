/*
 * Holds the switches, thresholds and intervals that the quality tuner works by. The values given
 * here apply when the document is empty or cannot be read, and Describe pairs each field with its
 * name in the document.
 */
#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The remote document "quality_tuner".
struct QualityTunerConfig {
    bool IsEnabled = true;
    bool IsEnabledShadowAdoption = true;
    bool IsShadowsEnabled = true;
    bool IsFogEnabled = true;
    bool IsEnabledFpsCapAdoption = true;
    int LowFpsCap = 30; ///< Carried in the document; the tuner does not read it.
    // The tuner takes the smaller of this and `LowestFPSThresholdForTune`, so a larger value here
    // never makes it stricter.
    int LowestFPSThresholdForTuneAfterCap = 22;
    float ShadowRenderScaleMax = 0.8f; ///< Carried in the document; the tuner does not read it.
    bool IsEnabledRenderScaleAdoption = true;
    float RenderScaleMin = 0.7f;
    float RenderScaleMax = 1;
    // With these defaults a scale of 1 goes to about 0.9, then 0.8, then stops at 0.7: three slow
    // streaks in all.
    float RenderScaleStep = 0.1f;
    int BadFpsDurationSeconds = 5;
    // The pause before each check, the first one included; the samples of a check follow each
    // other without it.
    int IntervalBetweenChecksSec = 5;
    int LowestFPSThresholdForTune = 30;
    int LowestFPSThresholdForBadFpsEvent = 20;
    int CheckFPSDelay = 1; ///< The length of a sample, in seconds.
    int BelowThresholdEventCdSec = 60;
    int RequiredBadSamples = 0; ///< 0 or less: as many as fill `BadFpsDurationSeconds`.
    // A sample below this is thrown away as a stall, and so ends a streak instead of adding to it.
    float MinValidSampleFps = 5;
    float MaxValidFrameTimeSec = 0.25f;
    float AdGraceSec = 2;

    void Describe(Fields& f) {
        f("IsEnabled", IsEnabled);
        f("IsEnabledShadowAdoption", IsEnabledShadowAdoption);
        f("IsShadowsEnabled", IsShadowsEnabled);
        f("IsFogEnabled", IsFogEnabled);
        f("IsEnabledFpsCapAdoption", IsEnabledFpsCapAdoption);
        f("LowFpsCap", LowFpsCap);
        f("LowestFPSThresholdForTuneAfterCap", LowestFPSThresholdForTuneAfterCap);
        f("ShadowRenderScaleMax", ShadowRenderScaleMax);
        f("IsEnabledRenderScaleAdoption", IsEnabledRenderScaleAdoption);
        f("RenderScaleMin", RenderScaleMin);
        f("RenderScaleMax", RenderScaleMax);
        f("RenderScaleStep", RenderScaleStep);
        f("BadFpsDurationSeconds", BadFpsDurationSeconds);
        f("IntervalBetweenChecksSec", IntervalBetweenChecksSec);
        f("LowestFPSThresholdForTune", LowestFPSThresholdForTune);
        f("LowestFPSThresholdForBadFpsEvent", LowestFPSThresholdForBadFpsEvent);
        f("CheckFPSDelay", CheckFPSDelay);
        f("BelowThresholdEventCdSec", BelowThresholdEventCdSec);
        f("RequiredBadSamples", RequiredBadSamples);
        f("MinValidSampleFps", MinValidSampleFps);
        f("MaxValidFrameTimeSec", MaxValidFrameTimeSec);
        f("AdGraceSec", AdGraceSec);
    }
};

} // namespace Vostrelin
