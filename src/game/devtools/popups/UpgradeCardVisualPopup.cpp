/*
 * Wires three buttons of a test popup to an upgrade card: one performs the upgrade, one shows the
 * hint about missing resources, one flips the blocker.
 */
#include "game/devtools/popups/UpgradeCardVisualPopup.h"

#include "engine/ui/controls/Button.h"
#include "game/economy/upgrades/UpgradeCardVisual.h"

namespace Vostrelin {

REGISTER_COMPONENT(UpgradeCardVisualPopup);
REGISTER_COMPONENT(UpgradeCardVisualPopupView);

void UpgradeCardVisualPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_card", _card);
    f("_upgradeButton", _upgradeButton);
    f("_hintButton", _hintButton);
    f("_blockerButton", _blockerButton);
}

void UpgradeCardVisualPopupView::OnCreate() {
    PopupView::OnCreate();
    _upgradeButton->clicked.Subscribe(this, [this] { _card->PerformUpgrade(); });
    _hintButton->clicked.Subscribe(this, [this] { _card->ShowNoResourcesHint(); });
    _blockerButton->clicked.Subscribe(this, &UpgradeCardVisualPopupView::ToggleBlocker);
}

void UpgradeCardVisualPopupView::ToggleBlocker() {
    // The view keeps this state itself, starting from false: the first tap activates the blocker,
    // the second releases it.
    _blocked = !_blocked;
    _card->SetBlockerActive(_blocked);
}

} // namespace Vostrelin
