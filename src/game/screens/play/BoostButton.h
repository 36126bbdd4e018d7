#pragma once

#include "engine/ui/PointerHandler.h"
#include "game/common/Game.h"

namespace Engine {
class Animator;
}

namespace Vostrelin {

/// The nitro button. It fires at the press, not at the release; Space presses it too.
class BoostButton final : public Component, public PointerHandler {
public:
    bool Interactable = true;
    Event<> OnTapped;

    void Press();
    void Release();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void Describe(Fields& f) override;

private:
    void Update() override;

    Ref<Animator> _tapAnimator;
    std::string _tapBool = "Tap";
};

} // namespace Vostrelin
