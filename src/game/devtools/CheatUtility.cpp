/*
 * Gives the developer tools one typed accessor per service, all of them thin calls to Find, which
 * asks the container for that type. Nothing is kept between calls, so each call looks again and a
 * service that was absent earlier can be found later. A null result means the container did not
 * supply the type, and the caller must test for it. The header only forward-declares the service
 * types; their full definitions come in through the includes here, where Find is instantiated for
 * each.
 */
#include "game/devtools/CheatUtility.h"

#include "game/ads/AdService.h"
#include "game/ads/pressure/AdPersonalizationService.h"
#include "game/analytics/attribution/FacebookEventsService.h"
#include "game/analytics/attribution/SkanConversionService.h"
#include "game/analytics/attribution/TikTokService.h"
#include "game/arena/LevelLeaderboardService.h"
#include "game/arena/leagues/ArenaLeagueService.h"
#include "game/arena/leagues/ArenaLeaguesFlowService.h"
#include "game/backend/PlayFabSession.h"
#include "game/backend/cloud/CloudSaveService.h"
#include "game/backend/promo/PromoCodesService.h"
#include "game/cameras/CameraController.h"
#include "game/chests/BuffService.h"
#include "game/device/review/RateUsService.h"
#include "game/device/time/TimeService.h"
#include "game/device/update/SoftUpdateService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/EconomyService.h"
#include "game/economy/rewards/RewardService.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/leagues/WeeklyLeaguesFlowService.h"
#include "game/leagues/WeeklyLeaguesService.h"
#include "game/levels/LevelController.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/levels/progress/OldCircleTeleportService.h"
#include "game/liveops/LiveOpsController.h"
#include "game/liveops/flight/FlightRewardsService.h"
#include "game/liveops/piggy/PiggyBankService.h"
#include "game/liveops/tasks/DailyTasksService.h"
#include "game/pet/TamagochiController.h"
#include "game/race/MultiplayerService.h"
#include "game/race/bots/RaceBots.h"
#include "game/race/match/MultiplayerMatchService.h"
#include "game/race/profile/RaceProfileService.h"
#include "game/race/rooms/MultiplayerRoomService.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/saving/SaveController.h"
#include "game/shop/BundleService.h"
#include "game/shop/FreeResourcesService.h"
#include "game/shop/daily/DailyShopService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/skins/SkinsService.h"
#include "game/tutorial/FeatureUnlockService.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/fragments/FragmentService.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/screens/ScreenService.h"
#include "game/ui/states/GameStateMachine.h"

namespace Vostrelin {

// Keeps a reference and looks nothing up yet, so the utility can be built before the services
// exist. The container must outlive it.
CheatUtility::CheatUtility(Container& services) : _services(services) {}

// Looks up the nine in this order and stops at the first that is missing, so one absent service
// makes the whole answer false. The answer holds for the moment of the call and covers these nine
// alone: a caller that needs another service, such as Upgrades or Time, tests that one as well.
bool CheatUtility::IsReady() const {
    return Level() && Camera() && Screen() && Currency() && Popups() && Save() && Skins() && Fragments() &&
           StateMachine();
}

// One of the nine behind IsReady, which is why SkipToCity may dereference the result right after
// that test without a check of its own.
LevelController* CheatUtility::Level() const {
    return Find<LevelController>();
}
CameraController* CheatUtility::Camera() const {
    return Find<CameraController>();
}
ScreenService* CheatUtility::Screen() const {
    return Find<ScreenService>();
}
// The currency cheats test this one service instead of IsReady, so they work even while others of
// the nine are absent.
CurrencyService* CheatUtility::Currency() const {
    return Find<CurrencyService>();
}
PopupService* CheatUtility::Popups() const {
    return Find<PopupService>();
}
// The controller that IsReady counts. CloudSave is a separate lookup outside the nine, so finding
// one says nothing of the other.
SaveController* CheatUtility::Save() const {
    return Find<SaveController>();
}
SkinsService* CheatUtility::Skins() const {
    return Find<SkinsService>();
}
// Not among the nine, although it is declared between two that are, so a true IsReady does not
// vouch for it.
PromoCodesService* CheatUtility::PromoCodes() const {
    return Find<PromoCodesService>();
}
FragmentService* CheatUtility::Fragments() const {
    return Find<FragmentService>();
}
// The arena league, not the weekly one. Each of the two has a service and a flow service, and the
// four are found independently.
ArenaLeagueService* CheatUtility::Leagues() const {
    return Find<ArenaLeagueService>();
}

ArenaLeaguesFlowService* CheatUtility::LeaguesFlow() const {
    return Find<ArenaLeaguesFlowService>();
}

WeeklyLeaguesService* CheatUtility::WeeklyLeagues() const {
    return Find<WeeklyLeaguesService>();
}

WeeklyLeaguesFlowService* CheatUtility::WeeklyLeaguesFlow() const {
    return Find<WeeklyLeaguesFlowService>();
}

PiggyBankService* CheatUtility::PiggyBank() const {
    return Find<PiggyBankService>();
}
DailyTasksService* CheatUtility::DailyTasks() const {
    return Find<DailyTasksService>();
}

FlightRewardsService* CheatUtility::FlightRewards() const {
    return Find<FlightRewardsService>();
}

DailyShopService* CheatUtility::DailyShop() const {
    return Find<DailyShopService>();
}

LiveOpsController* CheatUtility::LiveOps() const {
    return Find<LiveOpsController>();
}
// The method and the type are spelled differently, so a text search for one spelling misses the
// other.
TamagochiController* CheatUtility::Tamagotchi() const {
    return Find<TamagochiController>();
}
// Outside the nine: SkipTime tests this result alone and does not ask IsReady.
TimeService* CheatUtility::Time() const {
    return Find<TimeService>();
}
AdService* CheatUtility::Ads() const {
    return Find<AdService>();
}
// Outside the nine, so ApplyUpgradeLevel tests it in addition to IsReady before it dereferences
// the pointer.
UpgradeController* CheatUtility::Upgrades() const {
    return Find<UpgradeController>();
}
RewardService* CheatUtility::Rewards() const {
    return Find<RewardService>();
}
BuffService* CheatUtility::Buffs() const {
    return Find<BuffService>();
}
SwagBoxService* CheatUtility::Swag() const {
    return Find<SwagBoxService>();
}
// The pointer is not const, so a change made through it lands in the object the container handed
// out, not in a copy.
SwagBoxesConfig* CheatUtility::SwagConfig() const {
    return Find<SwagBoxesConfig>();
}
FreeResourcesService* CheatUtility::FreeResources() const {
    return Find<FreeResourcesService>();
}
// One of the nine. SkipToCity passes the result straight on to the level controller, relying on
// the IsReady test before it.
GameStateMachine* CheatUtility::StateMachine() const {
    return Find<GameStateMachine>();
}
TutorialService* CheatUtility::Tutorial() const {
    return Find<TutorialService>();
}
FacebookEventsService* CheatUtility::Facebook() const {
    return Find<FacebookEventsService>();
}
EconomyService* CheatUtility::Economy() const {
    return Find<EconomyService>();
}
LevelsDatabase* CheatUtility::LevelDatabase() const {
    return Find<LevelsDatabase>();
}
FeatureUnlockService* CheatUtility::FeatureUnlock() const {
    return Find<FeatureUnlockService>();
}
BundleService* CheatUtility::Bundles() const {
    return Find<BundleService>();
}
RateUsService* CheatUtility::RateUs() const {
    return Find<RateUsService>();
}
TikTokService* CheatUtility::TikTok() const {
    return Find<TikTokService>();
}
SkanConversionService* CheatUtility::Skan() const {
    return Find<SkanConversionService>();
}
SoftUpdateService* CheatUtility::SoftUpdate() const {
    return Find<SoftUpdateService>();
}
OldCircleTeleportService* CheatUtility::OldCircle() const {
    return Find<OldCircleTeleportService>();
}
CloudSaveService* CheatUtility::CloudSave() const {
    return Find<CloudSaveService>();
}
LevelLeaderboardService* CheatUtility::LevelLeaderboards() const {
    return Find<LevelLeaderboardService>();
}
// Finding this service does not prove that the room, popups, profile, match or bots are there;
// those are five lookups of their own, each with its own null.
MultiplayerService* CheatUtility::MultiplayerFeature() const {
    return Find<MultiplayerService>();
}
MultiplayerRoomService* CheatUtility::MultiplayerRoom() const {
    return Find<MultiplayerRoomService>();
}
MultiplayerPopups* CheatUtility::MultiplayerUi() const {
    return Find<MultiplayerPopups>();
}
RaceProfileService* CheatUtility::RaceProfile() const {
    return Find<RaceProfileService>();
}
MultiplayerMatchService* CheatUtility::MultiplayerMatch() const {
    return Find<MultiplayerMatchService>();
}
RaceBots* CheatUtility::Bots() const {
    return Find<RaceBots>();
}
PlayFabSession* CheatUtility::PlayFab() const {
    return Find<PlayFabSession>();
}
AdPersonalizationService* CheatUtility::AdPersonalization() const {
    return Find<AdPersonalizationService>();
}

} // namespace Vostrelin
