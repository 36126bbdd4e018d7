/*
 * Registers the pet, skins, props, swag, shop bundles and the flying currency display with the
 * scope, together with the food and pet settings. It only declares types: no feature is called or
 * given its values here.
 */
#include "game/boot/scope/GameLifetimeScope.h"
#include "game/economy/display/CurrencyAnimationService.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/levels/food/FoodController.h"
#include "game/pet/TamagochiController.h"
#include "game/pet/TamagochiFeatureGate.h"
#include "game/pet/TamagochiSkinUnlockGate.h"
#include "game/pet/battles/MogBattleService.h"
#include "game/pet/room/TamagochiRoomFactory.h"
#include "game/shop/BundleService.h"
#include "game/shop/daily/DailyShopService.h"
#include "game/swag/PropsService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/skins/SkinsService.h"

namespace Vostrelin {

/// What the player gathers: flying currency, the pet, skins, props and swag.
void GameLifetimeScope::InstallCollections() {
    // Flying currency
    Singleton<CurrencyAnimationService>();
    Singleton<CurrencyDisplayService>();

    // The pet, skins, props and swag
    Config<FoodConfig>("config/food");
    Singleton<FoodController>();
    Config<TamagotchiConfig>("config/pet");
    // Also offered as PetBonus, so code that needs just that type can ask for it without depending
    // on the whole controller.
    Singleton<TamagochiController>().As<PetBonus>();
    Service<TamagochiFeatureGate>();
    Singleton<SkinsService>();
    Service<TamagochiSkinUnlockGate>();
    Service<PropsService>();
    Service<BundleService>();
    Service<SwagBoxService>();
    Service<DailyShopService>();
    Service<MogBattleService>();
    Singleton<TamagochiRoomFactory>();
}

} // namespace Vostrelin
