#pragma once

#include "game/config/FeaturesUnlockRemoteConfig.h"
#include "game/tutorial/steps/IAfterStepBehaviour.h"

namespace Vostrelin {

enum class TextPosition { Top, Bottom };

/// One step: a bubble, and a hand on one real button.
struct TutorialStepConfig {
    /// Empty: only skipping, or an alternative, ends the step.
    std::string buttonId{};
    /// These end the step too, where the remote settings allow them.
    std::vector<std::string> alternativeButtonIds{};
    std::string text{};
    TextPosition textPosition = TextPosition::Bottom;
    bool showHand = true;
    bool overrideHandPositionWithAlternatives = false;
    Vector2 handPositionWithAlternatives{0};
    int waitFramesOverride = -1;
    bool canSkip = true;
    /// Without a usable button, the tutorial goes on instead of being aborted.
    bool skipIfMissing = false;
    std::shared_ptr<IAfterStepBehaviour> afterStep{};

    void Describe(Fields& f);
};

/// A tutorial that runs through the queue.
struct TutorialConfig {
    static constexpr int WhenFeatureUnlocks = -1;

    std::string tutorialId;
    int requiredFlights = 0;
    Feature TargetFeature = Feature::PiggyBank;
    /// A player who has found one of its buttons alone is not shown it.
    bool skipIfButtonsUsed = true;
    std::vector<TutorialStepConfig> steps;

    std::vector<std::string> ButtonIds(bool includeAlternatives) const;
    void Describe(Fields& f);
};

} // namespace Vostrelin
