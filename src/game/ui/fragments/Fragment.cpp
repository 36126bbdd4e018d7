#include "game/ui/fragments/Fragment.h"

#include "engine/ui/CanvasGroup.h"
#include "game/ui/UiInteractionLock.h"

namespace Vostrelin {

REGISTER_COMPONENT(Fragment);

void Fragment::InjectInteractionLock(UiInteractionLock& uiLock) {
    ApplyLockState(uiLock.IsLocked());
    uiLock.OnLockChanged.Subscribe(this, &Fragment::ApplyLockState);
}

void Fragment::ApplyLockState(bool locked) {
    auto& group = GetNode().GetOrAdd<CanvasGroup>();
    group.SetInteractable(!locked);
    group.SetBlocksRaycasts(!locked);
}

} // namespace Vostrelin
