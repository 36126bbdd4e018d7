/*
 * Ties a fragment's node to the interface lock through a helper component, added on demand. The
 * helper copies the lock state to a canvas group, once when bound and then at each change.
 */
#include "game/ui/fragments/Fragment.h"

#include "engine/ui/CanvasGroup.h"
#include "game/ui/UiInteractionLock.h"

namespace Vostrelin {

REGISTER_COMPONENT(Fragment);
REGISTER_COMPONENT(FragmentInteractionLockBinder);

void Fragment::InjectInteractionLock(UiInteractionLock& uiLock) {
    if (!GateByUiInteractionLock()) return;
    GetNode().GetOrAdd<FragmentInteractionLockBinder>().Bind(uiLock);
}

void FragmentInteractionLockBinder::Bind(UiInteractionLock& uiLock) {
    // Binding the same lock again does nothing, which avoids a second subscription.
    if (_uiLock == &uiLock) return;
    if (_uiLock) _uiLock->OnLockChanged.Unsubscribe(this);
    _uiLock = &uiLock;
    if (!_uiGroup) _uiGroup = GetNode().GetOrAdd<CanvasGroup>();
    // The current state is applied by hand because the event only reports later changes.
    ApplyLockState(uiLock.IsLocked());
    uiLock.OnLockChanged.Subscribe(this, &FragmentInteractionLockBinder::ApplyLockState);
}

void FragmentInteractionLockBinder::OnDestroy() {
    if (_uiLock) _uiLock->OnLockChanged.Unsubscribe(this);
}

void FragmentInteractionLockBinder::ApplyLockState(bool locked) {
    if (!_uiGroup) return;
    _uiGroup->SetInteractable(!locked);
    _uiGroup->SetBlocksRaycasts(!locked);
}

} // namespace Vostrelin
