/*
 * Registers the pieces that already exist as content: components placed in the main scene, and
 * configuration assets named by path. A few singletons stand among them, such as the support log,
 * the cheat utility and the screen and popup registries. A component removed from the scene, or an
 * asset that is moved, has to be matched by a change here.
 */
#include "engine/animation/cameras/ImpulseSource.h"
#include "game/boot/scope/GameLifetimeScope.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/PostProcessingOnDemand.h"
#include "game/common/scene/VfxShaderWarmup.h"
#include "game/device/logs/LogUploadCanvas.h"
#include "game/device/logs/LogUploader.h"
#include "game/devtools/CheatUtility.h"
#include "game/devtools/probes/FlightFpsProfiler.h"
#include "game/economy/display/CurrencyDisplayConfig.h"
#include "game/flight/presets/FlightPresetsDatabase.h"
#include "game/levels/LevelActors.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/swag/PropsDatabase.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/skins/SkinsDatabase.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/fragments/FragmentsConfig.h"
#include "game/ui/icons/IconsConfig.h"
#include "game/ui/popups/PopupRegistry.h"
#include "game/ui/screens/ScreenRegistry.h"
#include "game/ui/widgets/MobileJoystick.h"

namespace Vostrelin {

/// The main scene's components and the configuration assets.
void GameLifetimeScope::InstallScene() {
    // Components
    FromScene<LevelsParent>();
    // FromScene takes a component that the scene already holds, so these types are placed by
    // whoever edits the scene and not made by the scope.
    FromScene<LevelActors>();
    FromScene<UILayerProvider>();
    FromScene<MobileJoystick>();
    FromScene<ImpulseSource>();
    Config<CameraControllerConfig>("config/camera");
    Singleton<PostProcessingOnDemand>();

    // The support log
    Singleton<SessionLog>();
    Singleton<LogUploader>();
    FromScene<LogUploadCanvas>();
    Singleton<CheatUtility>();
    Singleton<FlightFpsProfiler>();
    // Assets
    Config<LevelsDatabase>("config/levels");
    Config<VfxWarmupConfig>("config/vfx_warmup");
    Config<IconsConfig>("config/icons");
    Config<CurrencyDisplayConfig>("config/currency_display");
    Config<FlightPresetsDatabase>("config/flight_presets");
    // The two registries take no asset path, unlike the databases and configs around them, so they
    // are registered as singletons.
    Singleton<ScreenRegistry>();
    Singleton<PopupRegistry>();
    Config<SkinsDatabase>("config/skins");
    Config<PropsDatabase>("config/props");
    Config<SwagBoxesConfig>("config/swag");
    Config<FragmentsConfig>("config/fragments");
}

} // namespace Vostrelin
