/*
 * Drives the lobby's entry to the online races: it draws the lock, loads the race profile ahead of
 * time and opens the race menu on a click. Changes in the service's availability and in the
 * offline lock both lead to RefreshLock, which redraws the lock and then tries the prefetch.
 */
#include "game/race/ui/MultiplayerFragment.h"

#include "engine/ui/controls/Button.h"
#include "game/race/MultiplayerService.h"
#include "game/race/profile/RaceProfileService.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/tutorial/FeaturePreviewLock.h"
#include "game/ui/widgets/OfflineLock.h"

namespace Vostrelin {

REGISTER_COMPONENT(MultiplayerFragment);

void MultiplayerFragment::Describe(Fields& f) {
    f.Optional("_button", _button);
    f.Optional("_previewLock", _previewLock);
}

void MultiplayerFragment::Construct() {
    _service->OnAvailabilityChanged.Subscribe(this, &MultiplayerFragment::RefreshLock);
    RefreshLock();
}

void MultiplayerFragment::Start() {
    if (_button) _button->clicked.Subscribe(this, &MultiplayerFragment::HandleClick);
    OfflineLock& offline = OfflineLock::On(*this);
    offline.OwnerDrawsLook = true;
    offline.Changed.Subscribe(this, &MultiplayerFragment::RefreshLock);
    _offlineLock = Ref(offline);
    // Until _offlineLock is set above, IsOffline() answers false, so the lock is drawn again now
    // that the real state can be read.
    RefreshLock();
}

void MultiplayerFragment::OnEnable() {
    // The service is tested because the widget may be enabled before it is available.
    if (_service) Prefetch();
}

void MultiplayerFragment::OnDestroy() {
    if (_button) _button->clicked.Unsubscribe(this);
    if (_service) _service->OnAvailabilityChanged.Unsubscribe(this);
}

bool MultiplayerFragment::IsOffline() const {
    return _offlineLock && _offlineLock->IsLocked();
}

bool MultiplayerFragment::IsPreview() const {
    return _service && _service->WidgetState() == FeatureWidgetState::Preview;
}

void MultiplayerFragment::RefreshLock() {
    if (!_service) return;
    // Either reason locks the widget; the last argument tells a preview from being offline.
    if (_previewLock) _previewLock->SetLocked(IsPreview() || IsOffline(), _service->UnlockDisplayLevel(), IsPreview());
    Prefetch();
}

void MultiplayerFragment::Prefetch() {
    // The profile is loaded early only when the feature is open and online.
    if (!IsPreview() && !IsOffline() && _raceProfile) _raceProfile->Prefetch();
}

void MultiplayerFragment::HandleClick() {
    // In preview a click only shakes the lock and shows the unlock level; the menu stays closed.
    if (IsPreview()) {
        if (_previewLock) {
            _previewLock->Shake();
            _previewLock->ShowUnlockLevel();
        }
        return;
    }
    _ui->OpenFromLobby();
}

} // namespace Vostrelin
