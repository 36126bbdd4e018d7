#pragma once

#include "game/tutorial/steps/TutorialConfig.h"

namespace Engine {
class CanvasGroup;
}

namespace Vostrelin {

class TutorialScreen;

/// The scene's tutorial overlay, and the tutorials that can run on it.
class TutorialSetup final : public Component {
public:
    TutorialScreen& Screen() const;
    /// While on, only what is lifted above the overlay takes input.
    void SetBlocker(bool blocks) const;
    /// Null for an unknown id.
    const TutorialConfig* FindConfig(std::string_view tutorialId) const;
    void Describe(Fields& f) override;

private:
    Ref<TutorialScreen> _screen;
    Ref<CanvasGroup> _inputBlocker;
    std::vector<Asset<TutorialConfig>> _configs;
};

} // namespace Vostrelin
