/*
 * Times pointer presses and answers two in quick succession with a node that pops up, spins and
 * shrinks away. Start hides the node at zero scale; Update calls Activate, which arms the
 * countdown that Update then runs down. Growing and shrinking are tweens on that same node, so
 * whichever starts next first kills the other.
 */
#include "engine/animation/Tweens.h"
#include "engine/platform/Input.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// A double tap shows a spinning effect for a while.
class UltController final : public Component {
public:
    void Describe(Fields& f) override;

private:
    void Start() override {
        ultVisuals->SetActive(false);
        ultVisuals->SetLocalScale(VectorZero);
    }

    void Update() override {
        // The exchange comes before the `_isActive` test, so presses during a spin are recorded
        // too. With the threshold at 0.3, presses 0.2 seconds apart pass and 0.4 apart do not.
        if (Input::PointerPressed() &&
            Time::Now() - std::exchange(_lastClickTime, Time::Now()) <= doubleClickThreshold && !_isActive)
            Activate();
        if (!_isActive) return;
        ultVisuals->Rotate(Axis::Forward * (rotationSpeed * Time::DeltaTime()));
        if ((_timer -= Time::DeltaTime()) > 0) return;
        _isActive = false;
        Tweens::Kill(*ultVisuals);
        Tweens::Scale(*ultVisuals, 0.0f, animDuration).SetEase(disappearEase).OnComplete([node = ultVisuals] {
            node->SetActive(false);
        });
    }

    void Activate() {
        _isActive = true;
        _timer = activeDuration;
        ultVisuals->SetActive(true);
        // A shrink from the last showing may still be running, and its completion would hide the
        // node again.
        Tweens::Kill(*ultVisuals);
        Tweens::Scale(*ultVisuals, 1.0f, animDuration).From(0.0f).SetEase(appearEase);
    }

    Ref<Node> ultVisuals;
    float rotationSpeed = 600;
    float activeDuration = 7;
    float doubleClickThreshold = 0.3f;
    float animDuration = 0.4f;
    Ease appearEase = Ease::OutBack;
    Ease disappearEase = Ease::InBack;
    bool _isActive = false;
    float _timer = 0;         ///< seconds left
    float _lastClickTime = 0; ///< so a single tap in the runtime's first moments counts as a double one
};

REGISTER_COMPONENT(UltController);

void UltController::Describe(Fields& f) {
    f("ultVisuals", ultVisuals);
    f("rotationSpeed", rotationSpeed);
    f("activeDuration", activeDuration);
    f("doubleClickThreshold", doubleClickThreshold);
    f("animDuration", animDuration);
    f("appearEase", appearEase);
    f("disappearEase", disappearEase);
}

} // namespace Vostrelin
