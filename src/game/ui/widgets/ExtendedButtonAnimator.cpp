#include "game/ui/widgets/ExtendedButtonAnimator.h"

namespace Vostrelin {

REGISTER_COMPONENT(ExtendedButtonAnimator);

void ExtendedButtonAnimator::Describe(Fields& f) {
    f("_extendedButton", _extendedButton);
    f("_normal", _normal);
    f("_pressed", _pressed);
    f("_selected", _selected);
    f("_disabled", _disabled);
    f("_highlighted", _highlighted);
    f("_handler", _handler);
    f("_useOnClickWithPressed", _useOnClickWithPressed);
}

void ExtendedButtonAnimator::OnCreate() {
    using enum SelectionState;
    ExtendedButton& button = *_extendedButton;
    Bind(button.OnEntered(Normal), _normal);
    Bind(_useOnClickWithPressed ? button.clicked : button.OnEntered(Pressed), _pressed);
    Bind(button.OnEntered(Selected), _selected);
    Bind(button.OnEntered(Disabled), _disabled);
    Bind(button.OnEntered(Highlighted), _highlighted);
}

void ExtendedButtonAnimator::Bind(Event<>& trigger, const std::shared_ptr<IAnimation>& animation) {
    if (!animation) return;
    animation->Initialize(_extendedButton->GetNode());
    trigger.Subscribe(this, [this, animation] { _handler->Handle(animation, DestroyToken()).Forget(); });
}

} // namespace Vostrelin
