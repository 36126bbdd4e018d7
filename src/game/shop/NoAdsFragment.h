#pragma once

#include "game/ui/fragments/Fragment.h"

namespace Engine {
class Button;
}

namespace Vostrelin {

class PopupService;

/// The lobby's button that opens the no-ads offer again, once it has been shown.
class NoAdsFragment final : public Fragment {
public:
    void Describe(Fields& f) override;

private:
    void Start() override;
    void OnDestroy() override;
    void OnOpenClicked();

    Ref<Button> _openButton;
    Injected<PopupService> _popups{*this};
};

} // namespace Vostrelin
