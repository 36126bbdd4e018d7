#pragma once

#include "game/ui/popups/PopupController.h"
#include "game/ui/popups/PopupView.h"

namespace Vostrelin {

class UpgradeCardVisual;

/// For trying out the stand-alone upgrade card: its three operations, each on a button of its own.
class UpgradeCardVisualPopupView final : public PopupView {
public:
    void Describe(Fields& f) override;

    UpgradeCardVisual& Card() const { return *_card; }

private:
    void OnCreate() override;
    void ToggleBlocker();

    Ref<UpgradeCardVisual> _card;
    Ref<Button> _upgradeButton;
    Ref<Button> _hintButton;
    Ref<Button> _blockerButton;
    bool _blocked = false;
};

class UpgradeCardVisualPopup final : public PopupController {};

} // namespace Vostrelin
