#pragma once

#include "game/ui/popups/PopupView.h"

namespace Engine {
class Animator;
}

namespace Vostrelin {

/// A popup's frame that its animator opens with the trigger "Open" into the state "Open", and closes with "Close"
/// into "Closed"; it stands still between openings. Without an animator it shows and hides at once.
class AnimatedPopupView : public PopupView {
public:
    Task<> ShowAsync(CancellationToken ct) override;
    Task<> HideAsync(CancellationToken ct) override;
    void Describe(Fields& f) override;

protected:
    void OnCreate() override;
    /// Until the animator has played the state through.
    virtual Task<> WaitForStateAsync(std::string stateName, CancellationToken ct);

    Ref<Animator> _animator;
};

} // namespace Vostrelin
