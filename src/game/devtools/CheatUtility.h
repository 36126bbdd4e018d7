/*
 * Declares a single point of access to the game's services for developer tools, so that they need
 * only this header and the headers of the services they use. Callers ask for a service, test the
 * pointer for null and then act on it; IsReady does that test for a group at once. The object
 * holds only a reference to the container, and the pointers it returns are lent, not handed over
 * for deletion.
 */
#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

// Forward declarations are enough here because the accessors only return pointers. A new service
// needs its declaration here, an accessor below, and an include with the definition in the source
// file.
class AdPersonalizationService;
class AdService;
class ArenaLeagueService;
class ArenaLeaguesFlowService;
class BuffService;
class BundleService;
class CameraController;
class CloudSaveService;
class CurrencyService;
class DailyTasksService;
class DailyShopService;
class EconomyService;
class FacebookEventsService;
class FeatureUnlockService;
class FlightRewardsService;
class FragmentService;
class FreeResourcesService;
class GameStateMachine;
class LevelController;
class LevelLeaderboardService;
class LevelsDatabase;
class LiveOpsController;
class MultiplayerPopups;
class MultiplayerMatchService;
class MultiplayerRoomService;
class RaceBots;
class RaceProfileService;
class MultiplayerService;
class OldCircleTeleportService;
class PiggyBankService;
class WeeklyLeaguesFlowService;
class WeeklyLeaguesService;
class PlayFabSession;
class PopupService;
class PromoCodesService;
class RateUsService;
class RewardService;
class SaveController;
class ScreenService;
class SkinsService;
class SoftUpdateService;
class SwagBoxService;
class SwagBoxesConfig;
class TamagochiController;
class SkanConversionService;
class TikTokService;
class TimeService;
class TutorialService;
class UpgradeController;

/// How the developer panel and console reach the game's services. Each is looked up when first asked for, and may
/// be absent: a section whose feature is not in the game finds nothing and does nothing.
class CheatUtility {
public:
    // Explicit, so a container is not silently converted into a utility where one is expected.
    explicit CheatUtility(Container& services);

    /// The nine that most rows need.
    bool IsReady() const;

    LevelController* Level() const;
    CameraController* Camera() const;
    ScreenService* Screen() const;
    CurrencyService* Currency() const;
    PopupService* Popups() const;
    SaveController* Save() const;
    SkinsService* Skins() const;
    PromoCodesService* PromoCodes() const;
    FragmentService* Fragments() const;
    PiggyBankService* PiggyBank() const;
    TamagochiController* Tamagotchi() const;
    TimeService* Time() const;
    AdService* Ads() const;
    UpgradeController* Upgrades() const;
    RewardService* Rewards() const;
    BuffService* Buffs() const;
    SwagBoxService* Swag() const;
    SwagBoxesConfig* SwagConfig() const;
    FreeResourcesService* FreeResources() const;
    DailyTasksService* DailyTasks() const;
    FlightRewardsService* FlightRewards() const;
    DailyShopService* DailyShop() const;
    GameStateMachine* StateMachine() const;
    TutorialService* Tutorial() const;
    FacebookEventsService* Facebook() const;
    EconomyService* Economy() const;
    LevelsDatabase* LevelDatabase() const;
    FeatureUnlockService* FeatureUnlock() const;
    LiveOpsController* LiveOps() const;
    BundleService* Bundles() const;
    RateUsService* RateUs() const;
    TikTokService* TikTok() const;
    SkanConversionService* Skan() const;
    ArenaLeagueService* Leagues() const;
    ArenaLeaguesFlowService* LeaguesFlow() const;
    WeeklyLeaguesService* WeeklyLeagues() const;
    WeeklyLeaguesFlowService* WeeklyLeaguesFlow() const;
    MultiplayerService* MultiplayerFeature() const;
    MultiplayerRoomService* MultiplayerRoom() const;
    MultiplayerPopups* MultiplayerUi() const;
    RaceProfileService* RaceProfile() const;
    MultiplayerMatchService* MultiplayerMatch() const;
    RaceBots* Bots() const;
    SoftUpdateService* SoftUpdate() const;
    OldCircleTeleportService* OldCircle() const;
    CloudSaveService* CloudSave() const;
    LevelLeaderboardService* LevelLeaderboards() const;
    PlayFabSession* PlayFab() const;
    AdPersonalizationService* AdPersonalization() const;

    // The way to a service that has no accessor above: the content host rows resolve their router
    // through it.
    Container& Services() const { return _services; }

private:
    // Every accessor goes through here, so the rule that absence means null is kept in one place.
    // The accessors are const yet return mutable services, since the reference to the container
    // does not pass on constness.
    template <class T>
    T* Find() const {
        return _services.TryResolve<T>();
    }

    // Not owned. It cannot be pointed at another container after construction, so a new container
    // needs a new utility.
    Container& _services;
};

} // namespace Vostrelin
