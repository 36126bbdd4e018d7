#pragma once

#include "game/states/GameStateBase.h"
#include "game/ui/popups/PopupHandle.h"

namespace Vostrelin {

class BundleService;
class ChaptersRemoteConfigHolder;
class LevelController;
class LevelIntroPlayer;
class LevelLeaderboardService;
class LevelsDatabase;
class LobbyScreen;
class OfflinePlay;
class PopupRegistry;
class PreloaderService;
class RewardGrant;
class SaveController;
struct SkinConfig;
class SkinsService;
class SwagBoxService;
struct SwagBoxRollResult;
class TutorialService;
class UiInteractionLock;

/// The hub between flights: loads the current city, plays its intro when one is due, and parts the clouds.
class LobbyState final : public GameStateBase {
public:
    LobbyState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents, LevelController& levels,
               PopupService& popups, UiInteractionLock& uiLock, PreloaderService& preloader, LevelIntroPlayer& intro,
               BundleService& bundles, TutorialService& tutorial, SkinsService& skins,
               LevelLeaderboardService& leaderboards, OfflinePlay& offlinePlay, SwagBoxService& swagBoxes,
               PopupRegistry& popupRegistry, RewardGrant& grant, SaveController& save,
               ChaptersRemoteConfigHolder& chapters, LevelsDatabase& database);

    /// Unlike other states, the lobby waits for its camera.
    Task<> EnterAsync(CancellationToken ct) override;

private:
    Task<> SwitchCameraAsync(CancellationToken ct) override;
    void SwitchCamera() override;
    Task<> OnEnterAsync(CancellationToken ct) override;
    Task<> OnExitAsync(CancellationToken ct) override;

    Task<> TryPlayLevelIntroAsync(CancellationToken ct);
    Task<> CloseLoadingCloudsAsync(CancellationToken ct);
    /// Once per run, a few seconds after the first arrival in the lobby.
    void ScheduleLeaderboardFlush();
    Task<> FlushLeaderboardAsync();
    void TryShowWelcomeNewCityPopup();
    Task<> GuaranteeCityStartGrantAsync(PopupHandle welcome);
    /// A city's box that a kill left unopened, the player's already, shows once the popups are done.
    Task<> ShowCityBoxWhenPopupsIdleAsync(SwagBoxRollResult rolled, CancellationToken ct);
    /// What a kill left unpaid of a chapter's reward, paid in one write with the note that all of it is the player's.
    void PayChapterRewardLeftInGrant();
    Task<> ForceShowcaseWhenPopupsIdleAsync(CancellationToken ct);
    void TryForceShowcase();

    void GoToLaunch();
    void GoToTamagochi();
    Task<> GoToTamagochiAsync();
    void PlayPurchaseConfetti();
    /// The level reads the selection itself.
    void OnSelectedSkinChanged(const SkinConfig&);

    LevelController& _levels;
    PopupService& _popups;
    UiInteractionLock& _uiLock;
    PreloaderService& _preloader;
    LevelIntroPlayer& _intro;
    BundleService& _bundles;
    TutorialService& _tutorial;
    SkinsService& _skins;
    LevelLeaderboardService& _leaderboards;
    OfflinePlay& _offlinePlay;
    SwagBoxService& _swagBoxes;
    PopupRegistry& _popupRegistry;
    RewardGrant& _grant;
    SaveController& _save;
    ChaptersRemoteConfigHolder& _chapters;
    LevelsDatabase& _database;

    Ref<LobbyScreen> _lobbyScreen;
    /// The screen's show, which ends only after the city has loaded.
    Task<> _lobbyIntro;
    bool _leaderboardFlushScheduled = false;
};

} // namespace Vostrelin
