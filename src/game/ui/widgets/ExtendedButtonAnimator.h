#pragma once

#include "game/common/Game.h"
#include "game/ui/animations/AnimationHandler.h"

namespace Vostrelin {

class ExtendedButton;

/// Plays something of its own on each visual state of an extended button: its node, or the one the template names.
class BaseExtendedAnimator : public Component {
public:
    void Describe(Fields& f) override;

protected:
    virtual Task<> Handle(std::shared_ptr<IAnimation> animation) = 0;
    virtual void OnNormal() = 0;
    virtual void OnHighlighted() = 0;
    virtual void OnDisabled() = 0;
    virtual void OnSelected() = 0;
    virtual void OnPressed() = 0;

    /// Subscribes the five state operations to the button's events of the same states.
    virtual void Bind();
    void Unbind();

    void OnCreate() override;
    void OnDestroy() override;

    Ref<ExtendedButton> _extendedButton;
};

/// One optional animation per state, each started and left to run: a later state does not stop an earlier one's.
/// By default the pressed one plays on a click, so a press dragged off the button plays nothing.
class BaseExtendedButtonAnimator : public BaseExtendedAnimator {
public:
    void Describe(Fields& f) override;

protected:
    void OnNormal() override { Play(_normal); }
    void OnHighlighted() override { Play(_highlighted); }
    void OnDisabled() override { Play(_disabled); }
    void OnSelected() override { Play(_selected); }
    void OnPressed() override { Play(_pressed); }

    void Bind() override;
    void OnDestroy() override;

    /// Cancels every state's play when the animator goes.
    CancellationSource _cancellation;

private:
    void Play(const std::shared_ptr<IAnimation>& animation) { Handle(animation).Forget(); }

    std::shared_ptr<IAnimation> _normal;
    std::shared_ptr<IAnimation> _pressed;
    std::shared_ptr<IAnimation> _selected;
    std::shared_ptr<IAnimation> _disabled;
    std::shared_ptr<IAnimation> _highlighted;
    bool _useOnClickWithPressed = true;
};

/// Plays each state's animation through a handler that the template chooses, forward only unless it says otherwise.
class ExtendedButtonAnimator final : public BaseExtendedButtonAnimator {
public:
    void Describe(Fields& f) override;

private:
    Task<> Handle(std::shared_ptr<IAnimation> animation) override;

    std::shared_ptr<AnimationHandler> _handler; ///< none: forward only
};

} // namespace Vostrelin
