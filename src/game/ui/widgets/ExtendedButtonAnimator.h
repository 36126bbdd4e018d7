#pragma once

#include "game/ui/animations/AnimationHandler.h"
#include "game/ui/widgets/ExtendedButton.h"

namespace Vostrelin {

/// Plays an animation for each state that a button enters.
class ExtendedButtonAnimator : public Component {
public:
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void Bind(Event<>& trigger, const std::shared_ptr<IAnimation>& animation);

    Ref<ExtendedButton> _extendedButton;
    std::shared_ptr<IAnimation> _normal, _pressed, _selected, _disabled, _highlighted;
    std::shared_ptr<AnimationHandler> _handler = std::make_shared<OnlyForward>();
    /// The pressed animation plays at the click, not when the finger goes down.
    bool _useOnClickWithPressed = true;
};

} // namespace Vostrelin
