/*
 * Opens the battle popup from a lobby button, or answers the click with a shake and a message
 * while the service reports the feature as a preview. The lock's look follows the service's unlock
 * event, whereas the click asks for the state anew.
 */
#include "game/pet/battles/MogBattleFragment.h"

#include "engine/platform/Haptics.h"
#include "engine/ui/controls/Button.h"
#include "game/pet/battles/MogBattlePopupController.h"
#include "game/pet/battles/MogBattleService.h"
#include "game/tutorial/FeaturePreviewLock.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/widgets/FeatureLockedMessageView.h"

namespace Vostrelin {

REGISTER_COMPONENT(MogBattleFragment);

void MogBattleFragment::Describe(Fields& f) {
    f("_openButton", _openButton);
    f.Optional("_previewLock", _previewLock);
}

void MogBattleFragment::Construct() {
    _battles->OnUnlockChanged.Subscribe(this, &MogBattleFragment::RefreshLock);
    // The event tells of later changes, so the present state has to be shown once here.
    RefreshLock();
}

void MogBattleFragment::Start() {
    _openButton->clicked.Subscribe(this, &MogBattleFragment::OnClicked);
}

bool MogBattleFragment::IsPreview() const {
    // Without the service this is false, which is why RefreshLock and OnClicked may read its
    // config after a true answer.
    return _battles && _battles->WidgetState() == FeatureWidgetState::Preview;
}

void MogBattleFragment::RefreshLock() {
    if (_previewLock) _previewLock->SetLocked(IsPreview(), _battles->Config().UnlockTamagochiLevel, false);
}

void MogBattleFragment::OnClicked() {
    Haptics::Play(HapticPreset::LightImpact);
    if (IsPreview()) {
        if (_previewLock) {
            _previewLock->Shake();
            _previewLock->ShowMessage(_battles->Config().LockedMessage());
        }
        return;
    }
    _popups->ShowModal<MogBattlePopupController>();
}

} // namespace Vostrelin
