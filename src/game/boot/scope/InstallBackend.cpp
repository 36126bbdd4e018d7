/*
 * Registers the backend client, cloud save, promo codes and the update prompt. Only
 * ServerFullNotice, ContentCatalogLoader and PromoCodesService go through Service and so enter the
 * boot registry's list, in that order. CloudSaveService and SoftUpdateService, in spite of their
 * names, do not.
 */
#include "game/backend/BackendConfig.h"
#include "game/backend/PlayFabRestHttp.h"
#include "game/backend/ServerFullNotice.h"
#include "game/backend/cloud/CloudSaveService.h"
#include "game/backend/cloud/LevelsCloudSaveLevelInfo.h"
#include "game/backend/content/ContentCatalogLoader.h"
#include "game/backend/content/ContentHostRouter.h"
#include "game/backend/promo/PromoCodesService.h"
#include "game/boot/scope/GameLifetimeScope.h"
#include "game/device/update/SoftUpdateService.h"

namespace Vostrelin {

/// The backend's client, the cloud save, promo codes and the update prompt.
void GameLifetimeScope::InstallBackend() {
    // Backend and cloud save
    Config<BackendConfig>("config/backend");
    Singleton<PlayFabRestHttp>();
    Singleton<PlayFabSession>();
    Service<ServerFullNotice>();
    Singleton<PlayFabCloudSaveBackend>();
    Singleton<CloudSaveAnalytics>();
    Singleton<LevelsCloudSaveLevelInfo>().As<ICloudSaveLevelInfo>();
    Singleton<CloudSaveService>();
    // Code that asks for RemoteLoadReports receives this router, the same class that LoadingReport
    // asks for the active host.
    Singleton<ContentHostRouter>().As<RemoteLoadReports>();
    Service<ContentCatalogLoader>();

    // Promo codes and updates
    Service<PromoCodesService>();
    Config<StoreConfig>("config/store");
    Singleton<SoftUpdateService>();
}

} // namespace Vostrelin
