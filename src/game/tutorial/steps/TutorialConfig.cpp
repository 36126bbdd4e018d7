/*
 * Maps a tutorial and its steps to their config field names, and gathers the ids of the buttons
 * that the steps point at.
 */
#include "game/tutorial/steps/TutorialConfig.h"

namespace Vostrelin {

void TutorialStepConfig::Describe(Fields& f) {
    f("buttonId", buttonId);
    f("alternativeButtonIds", alternativeButtonIds);
    f("text", text);
    f("textPosition", textPosition);
    f("showHand", showHand);
    f("overrideHandPositionWithAlternatives", overrideHandPositionWithAlternatives);
    f("handPositionWithAlternatives", handPositionWithAlternatives);
    f("waitFramesOverride", waitFramesOverride);
    f("canSkip", canSkip);
    f("skipIfMissing", skipIfMissing);
    f("afterStep", afterStep);
}

// Keeps step order and any duplicates. For steps "a" with alternative "b", then an empty id with
// alternative "c", the result is a, b, c with alternatives and just a without.
std::vector<std::string> TutorialConfig::ButtonIds(bool includeAlternatives) const {
    std::vector<std::string> ids;
    for (const TutorialStepConfig& step : steps) {
        ids.push_back(step.buttonId);
        if (includeAlternatives) std::ranges::copy(step.alternativeButtonIds, std::back_inserter(ids));
    }
    // A step may have no button of its own, and its empty id must not pass for a real one.
    std::erase(ids, "");
    return ids;
}

void TutorialConfig::Describe(Fields& f) {
    f("tutorialId", tutorialId);
    f("requiredFlights", requiredFlights);
    f("TargetFeature", TargetFeature);
    f("skipIfButtonsUsed", skipIfButtonsUsed);
    f("steps", steps);
}

} // namespace Vostrelin
