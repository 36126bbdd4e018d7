#pragma once

#include "game/ui/popups/PopupView.h"

namespace Engine {
class Animator;
}

namespace Vostrelin {

/// The shop's frame. Its animator, when it has one, opens it with the trigger "Open" into the state "Open", and closes
/// it with "Close" into "Closed"; it stands still between openings.
class NewShopPopupView final : public PopupView {
public:
    Task<> ShowAsync(CancellationToken ct) override;
    Task<> HideAsync(CancellationToken ct) override;
    void Describe(Fields& f) override;

private:
    void OnCreate() override;

    Ref<Animator> _animator;
};

} // namespace Vostrelin
