#pragma once

#include "game/ui/fragments/Fragment.h"

namespace Engine {
class Button;
}

namespace Vostrelin {

class FeaturePreviewLock;
class MogBattleService;
class PopupService;

/// The lobby's way into the looks battles, greyed with the level it opens at until the pet gets there.
class MogBattleFragment final : public Fragment {
public:
    bool IsPreview() const;

    void Describe(Fields& f) override;

private:
    void Construct() override;
    void Start() override;
    void RefreshLock();
    void OnClicked();

    Ref<Button> _openButton;
    Ref<FeaturePreviewLock> _previewLock;
    Injected<PopupService> _popups{*this};
    Injected<MogBattleService> _battles{*this};
};

} // namespace Vostrelin
