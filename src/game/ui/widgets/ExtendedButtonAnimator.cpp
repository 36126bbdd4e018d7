/*
 * Follows a button's visual states and starts an animation for each. On creation the base finds
 * the button and calls the virtual Bind, which subscribes the state operations to its events. Each
 * event then passes its animation through Handle to a handler, along with a token from one shared
 * cancellation source. On destruction that source is cancelled before the subscriptions are
 * dropped.
 */
#include "game/ui/widgets/ExtendedButtonAnimator.h"

#include "game/ui/widgets/ExtendedButton.h"

namespace Vostrelin {

REGISTER_COMPONENT(ExtendedButtonAnimator);

void BaseExtendedAnimator::Describe(Fields& f) {
    f.Optional("_extendedButton", _extendedButton);
}

void BaseExtendedAnimator::OnCreate() {
    if (!_extendedButton) _extendedButton = GetNode().Get<ExtendedButton>();
    // Without a button Bind never runs, so the animator stays idle, and OnDestroy skips Unbind for
    // the same reason.
    if (!_extendedButton)
        return Log::Error("[{}] {} has no extended button to follow", TypeName(typeid(*this)), GetNode().Name());
    Bind();
}

void BaseExtendedAnimator::OnDestroy() {
    if (_extendedButton) Unbind();
}

void BaseExtendedAnimator::Bind() {
    ExtendedButton& button = *_extendedButton;
    button.OnEntered(SelectionState::Pressed).Subscribe(this, [this] { OnPressed(); });
    button.OnEntered(SelectionState::Selected).Subscribe(this, [this] { OnSelected(); });
    button.OnEntered(SelectionState::Disabled).Subscribe(this, [this] { OnDisabled(); });
    button.OnEntered(SelectionState::Highlighted).Subscribe(this, [this] { OnHighlighted(); });
    button.OnEntered(SelectionState::Normal).Subscribe(this, [this] { OnNormal(); });
}

void BaseExtendedAnimator::Unbind() {
    for (const SelectionState state : {SelectionState::Normal, SelectionState::Highlighted, SelectionState::Pressed,
                                       SelectionState::Selected, SelectionState::Disabled})
        _extendedButton->OnEntered(state).Unsubscribe(this);
    // The base Bind never subscribes to clicks, but an override may, so this one Unbind covers
    // both ways of binding.
    _extendedButton->clicked.Unsubscribe(this);
}

void BaseExtendedButtonAnimator::Describe(Fields& f) {
    BaseExtendedAnimator::Describe(f);
    f.Optional("_normal", _normal);
    f.Optional("_pressed", _pressed);
    f.Optional("_selected", _selected);
    f.Optional("_disabled", _disabled);
    f.Optional("_highlighted", _highlighted);
    f("_useOnClickWithPressed", _useOnClickWithPressed);
}

// Replaces the base Bind instead of calling it: the base would also subscribe OnPressed to the
// Pressed state, and a click would then play it twice.
void BaseExtendedButtonAnimator::Bind() {
    ExtendedButton& button = *_extendedButton;
    if (_useOnClickWithPressed)
        button.clicked.Subscribe(this, [this] { OnPressed(); });
    else
        button.OnEntered(SelectionState::Pressed).Subscribe(this, [this] { OnPressed(); });
    button.OnEntered(SelectionState::Selected).Subscribe(this, [this] { OnSelected(); });
    button.OnEntered(SelectionState::Disabled).Subscribe(this, [this] { OnDisabled(); });
    button.OnEntered(SelectionState::Highlighted).Subscribe(this, [this] { OnHighlighted(); });
    button.OnEntered(SelectionState::Normal).Subscribe(this, [this] { OnNormal(); });
    _cancellation = CancellationSource();
    // The animations are set up on the button's node, which can differ from the animator's own
    // when the template names another button.
    for (const std::shared_ptr<IAnimation>* animation : {&_normal, &_pressed, &_selected, &_disabled, &_highlighted})
        if (*animation) (*animation)->Initialize(button.GetNode());
}

void BaseExtendedButtonAnimator::OnDestroy() {
    _cancellation.Cancel();
    BaseExtendedAnimator::OnDestroy();
}

void ExtendedButtonAnimator::Describe(Fields& f) {
    BaseExtendedButtonAnimator::Describe(f);
    f.Optional("_handler", _handler);
}

Task<> ExtendedButtonAnimator::Handle(std::shared_ptr<IAnimation> animation) {
    // One fallback shared by all animators; being static, it outlives the tasks started through
    // it.
    static const OnlyForward Forward;
    const AnimationHandler& handler = _handler ? *_handler : static_cast<const AnimationHandler&>(Forward);
    return handler.Handle(animation, _cancellation.Token());
}

} // namespace Vostrelin
