/*
 * Holds the scene's tutorial overlay, input blocker and tutorial configs for TutorialService.
 */
#include "game/tutorial/TutorialSetup.h"

#include "engine/ui/CanvasGroup.h"
#include "game/tutorial/TutorialScreen.h"

namespace Vostrelin {

REGISTER_COMPONENT(TutorialSetup);

void TutorialSetup::Describe(Fields& f) {
    f("_screen", _screen);
    f("_inputBlocker", _inputBlocker);
    f("_configs", _configs);
}

TutorialScreen& TutorialSetup::Screen() const {
    return *_screen;
}

void TutorialSetup::SetBlocker(bool blocks) const {
    // A scene without a blocker is allowed; the call then does nothing.
    if (!_inputBlocker) return;
    _inputBlocker->SetBlocksRaycasts(blocks);
    _inputBlocker->SetInteractable(blocks);
}

// The first match wins. TutorialService keeps these pointers in its queues and compares them to
// spot duplicates.
const TutorialConfig* TutorialSetup::FindConfig(std::string_view tutorialId) const {
    const auto found = std::ranges::find(_configs, tutorialId, [](const auto& each) { return each->tutorialId; });
    return found == _configs.end() ? nullptr : &**found;
}

} // namespace Vostrelin
