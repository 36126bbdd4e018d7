#include "game/backend/content/ContentHostRouter.h"
#include "game/boot/scope/GameLifetimeScope.h"
#include "game/device/update/SoftUpdateService.h"

namespace Vostrelin {

/// The backend's client, the cloud save, promo codes and the update prompt.
void GameLifetimeScope::InstallBackend() {
    // Backend and cloud save
    Singleton<ContentHostRouter>();

    // Promo codes and updates
    Config<StoreConfig>("config/store");
    Singleton<SoftUpdateService>();
}

} // namespace Vostrelin
