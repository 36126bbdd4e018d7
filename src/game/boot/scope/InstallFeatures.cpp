/*
 * Registers the reward system, the store and shop, nitro and buffs, and the leagues, tournament
 * and races. Several types are registered under an interface as well, which lets one consumer work
 * with a whole family, such as the reward handlers, or lets an implementation be changed in this
 * one place. Settings come in two ways: Config lines name an asset path, while the
 * RemoteConfigHolder types are singletons without one. The method only declares what the scope
 * holds and calls no feature itself.
 */
#include "game/arena/ArenaLeagueSettings.h"
#include "game/arena/LevelLeaderboardService.h"
#include "game/arena/leagues/ArenaLeagueService.h"
#include "game/arena/leagues/ArenaLeaguesFlowService.h"
#include "game/arena/tournament/TournamentGhostService.h"
#include "game/arena/tournament/TournamentService.h"
#include "game/boot/scope/GameLifetimeScope.h"
#include "game/chests/BuffService.h"
#include "game/chests/dice/DiceRollService.h"
#include "game/economy/rewards/RewardGrant.h"
#include "game/economy/rewards/RewardResolver.h"
#include "game/economy/rewards/RewardService.h"
#include "game/economy/rewards/handlers/CurrencyRewardHandler.h"
#include "game/economy/rewards/handlers/NoAdsRewardHandler.h"
#include "game/economy/rewards/universal/UniversalRewardsService.h"
#include "game/flight/nitro/NitroConfig.h"
#include "game/flight/nitro/NitroService.h"
#include "game/leagues/WeeklyLeagueToastService.h"
#include "game/leagues/WeeklyLeaguesFlowService.h"
#include "game/leagues/WeeklyLeaguesService.h"
#include "game/levels/MultiplayerMode.h"
#include "game/levels/map/ChaptersRemoteConfig.h"
#include "game/levels/ui/CityVisitLockedMessage.h"
#include "game/liveops/BonusPromoService.h"
#include "game/liveops/UserActivityTrackService.h"
#include "game/liveops/flight/FlightRewardsService.h"
#include "game/liveops/tasks/DailyTaskToastService.h"
#include "game/liveops/tasks/DailyTasksProgressTracker.h"
#include "game/liveops/tasks/DailyTasksService.h"
#include "game/pet/food/TamagochiRubiesFoodFeatureGate.h"
#include "game/race/MultiplayerFeatureGate.h"
#include "game/race/MultiplayerService.h"
#include "game/race/RaceAnalytics.h"
#include "game/race/RaceInterstitials.h"
#include "game/race/bots/AiRaceBotPilot.h"
#include "game/race/bots/RaceBots.h"
#include "game/race/leaderboard/LeaderboardPositionTracker.h"
#include "game/race/leaderboard/RaceLeaderboardClient.h"
#include "game/race/leaderboard/RaceLeaderboardMaintenance.h"
#include "game/race/leaderboard/SeasonRewardFlowService.h"
#include "game/race/leaderboard/SeasonRewardKeeper.h"
#include "game/race/leaderboard/SeasonRewardTest.h"
#include "game/race/match/MultiplayerMatchService.h"
#include "game/race/network/PhotonMultiplayerNetwork.h"
#include "game/race/profile/RaceProfileService.h"
#include "game/race/rooms/MultiplayerRoomService.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/shop/FreeResourceTypeHandlers.h"
#include "game/shop/NewShopConfig.h"
#include "game/shop/PurchaseService.h"
#include "game/swag/rewards/PropRewardHandler.h"
#include "game/swag/rewards/SkinRewardHandler.h"
#include "game/swag/rewards/SwagBoxRewardHandler.h"
#include "game/swag/rewards/SwagItemRewardHandler.h"
#include "game/ui/ToastTurns.h"
#include "sdk/store/LocalStore.h"

namespace Vostrelin {

/// Rewards, and the features around the flight.
void GameLifetimeScope::InstallFeatures() {
    // Rewards
    Singleton<RewardResolver>();
    Service<RewardService>();
    Singleton<RewardGrant>();
    // Six handlers share IRewardAcquisitionHandler, from here down to SwagItemRewardHandler. A new
    // handler needs its own line with the same As, or it cannot be found through the interface.
    Singleton<CurrencyRewardHandler>().As<IRewardAcquisitionHandler>();
    Singleton<NoAdsRewardHandler>().As<IRewardAcquisitionHandler>();
    Singleton<SwagBoxRewardHandler>().As<IRewardAcquisitionHandler>();
    Singleton<SkinRewardHandler>().As<IRewardAcquisitionHandler>();
    Singleton<PropRewardHandler>().As<IRewardAcquisitionHandler>();
    Singleton<SwagItemRewardHandler>().As<IRewardAcquisitionHandler>();
    Singleton<UniversalRewardsService>();
    Singleton<ChaptersRemoteConfigHolder>();
    Singleton<FlightRewardsRemoteConfigHolder>();
    Service<FlightRewardsService>();
    Singleton<DailyTasksRemoteConfigHolder>();
    Config<DailyTaskVisualsConfig>("config/daily_task_visuals");
    Service<DailyTasksService>();
    Service<DailyTasksProgressTracker>();
    Singleton<ToastTurns>();
    // Registered as an IPopupBlocker too, a role WeeklyLeagueToastService takes further down, so
    // code that deals with blockers can reach both without naming either.
    Service<DailyTaskToastService>().As<IPopupBlocker>();

    // The store, and what is sold for money
    Config<Sdk::LocalStoreSettings>("config/store_sdk");
    // The store is bound to its interface here, so moving to another store changes this line and
    // its settings while users of Sdk::IStore stay as they are.
    Singleton<Sdk::LocalStore>().As<Sdk::IStore>();
    Service<PurchaseService>();

    // The shop, activity and free resources
    Singleton<NewShopRemoteConfigHolder>();
    Config<NewShopLocalConfig>("config/new_shop_local");
    Service<UserActivityTrackService>();
    Singleton<CityVisitLockedMessage>();
    Singleton<BonusPromoConfigHolder>();
    Service<BonusPromoService>();
    Service<FreeResourcesService>();
    // The shop's handler and the pet food's handler share an interface; another free resource type
    // joins by adding a line like these two.
    Singleton<ShopFreeResourceTypeHandler>().As<IFreeResourceTypeHandler>();
    Singleton<TamagochiFoodFreeResourceTypeHandler>().As<IFreeResourceTypeHandler>();
    Service<TamagochiRubiesFoodFeatureGate>();

    // Nitro, boosters and reward popups
    Singleton<NitroConfig>();
    // Reachable under two types, so code that asks for NitroCharges depends on this line as much
    // as code that asks for the service.
    Service<NitroService>().As<NitroCharges>();
    Singleton<DiceRemoteConfigHolder>();
    Singleton<DiceRollService>();
    Config<BuffConfig>("config/buffs");
    Service<BuffService>();

    // Competitions: the leagues, the tournament, then the races
    Singleton<LevelLeaderboardClient>();
    // FinishTimes is served by the leaderboard service itself, so there is no separate object to
    // keep in step with it.
    Singleton<LevelLeaderboardService>().As<FinishTimes>();
    Config<ArenaLeagueSettings>("config/ArenaLeagueSettings");
    Config<BotStrategyCurves>("config/arena_bot_curves");
    Service<ArenaLeagueService>();
    Service<ArenaLeaguesFlowService>();
    Service<ArenaLeaguesFeatureGate>();
    Service<WeeklyLeaguesService>();
    Service<WeeklyLeaguesFlowService>();
    Service<WeeklyLeaguesFeatureGate>();
    Service<WeeklyLeagueToastService>().As<IPopupBlocker>();
    Config<TournamentConfig>("config/tournament");
    // Code that asks for TournamentMode is given this service, and can do so without including the
    // tournament's own header.
    Service<TournamentService>().As<TournamentMode>();
    Service<TournamentGhostService>();
    Service<TournamentRivalMarker>();
    Singleton<MultiplayerMode>();
    // The one line in this method that ties the races to Photon: other code can depend on
    // IMultiplayerNetwork, and a different transport would be registered in this place.
    Singleton<PhotonMultiplayerNetwork>().As<IMultiplayerNetwork>();
    Service<MultiplayerService>().As<IMultiplayerProfile>();
    Service<MultiplayerRoomService>();
    Singleton<MultiplayerPopups>();
    Singleton<RaceInterstitials>();
    Service<MultiplayerFeatureGate>();
    // The scope holds a factory here, not a pilot, because a single pilot registered as a
    // singleton would be shared by all the bots.
    Singleton<AiRaceBotPilotFactory>().As<IRaceBotPilotFactory>();
    Singleton<RaceBots>();
    Service<MultiplayerMatchService>();
    Service<RaceProfileService>();
    Singleton<RaceLeaderboardMaintenance>();
    Singleton<RaceLeaderboardClient>();
    Service<SeasonRewardKeeper>();
    Service<LeaderboardPositionTracker>();
    Service<SeasonRewardFlowService>();
    Singleton<SeasonRewardTest>();
    Singleton<RaceAnalytics>();
}

} // namespace Vostrelin
