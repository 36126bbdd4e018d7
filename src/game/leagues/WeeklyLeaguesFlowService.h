#pragma once

#include "game/common/IService.h"
#include "game/leagues/WeeklyLeaguesService.h"

namespace Vostrelin {

class FeatureUnlockService;
class FragmentService;
class GameStateMachine;
class LevelController;
class PopupRegistry;
class PopupService;
class PopupShowData;
class TutorialService;
class WeeklyLeagueToastService;

/// Keeps the weekly league's lobby widget registered while the feature shows.
class WeeklyLeaguesFeatureGate final : public IService, public IDisposable {
public:
    WeeklyLeaguesFeatureGate(WeeklyLeaguesService& leagues, FragmentService& fragments,
                             Lazy<FeatureUnlockService> features)
        : _leagues(leagues), _fragments(fragments), _features(features) {}

    Task<> PostInitialize(CancellationToken ct) override;
    void Dispose() override;
    void Refresh();

private:
    WeeklyLeaguesService& _leagues;
    FragmentService& _fragments;
    Lazy<FeatureUnlockService> _features;
};

/// Decides when the weekly league's popup opens by itself, and runs the popups that one opening needs: the nickname,
/// the intro, joining, the week's result, the search for a group and the standings.
class WeeklyLeaguesFlowService final : public IService, public IDisposable {
public:
    static constexpr float LobbyFreeSettleSeconds = 0.5f;

    WeeklyLeaguesFlowService(WeeklyLeaguesService& leagues, PopupService& popups, PopupRegistry& registry,
                             Lazy<LevelController> levels, Container& resolver)
        : _leagues(leagues), _popups(popups), _registry(registry), _levels(levels), _resolver(resolver) {}

    Task<> PostInitialize(CancellationToken ct) override;
    void Dispose() override;

    /// Each time the lobby has become ready.
    void OnLobbyReady();
    /// From the lobby widget.
    void Open();
    void DevShowIntro();
    void DevToast(int kind);
    WeeklyLeagueOpenReason OpenReason() const { return _openReason; }

private:
    bool IsInLobby();
    /// Each popup of the chain: in the lobby, and not while a passed city is visited.
    PopupShowData LobbyOnly() const;
    void HandleLeagueEvent();
    Task<> RunWhenLobbyFreeAsync();
    std::optional<WeeklyLeagueOpenReason> GetAutoOpenReason() const;
    void TryAutoOpen();
    bool ShowPopup(WeeklyLeagueOpenReason reason);
    Task<> ShowAsync(bool intro);
    Task<> ShowChainAsync(bool intro);
    Task<> ShowStandingsAsync();
    void SendIntroStep(std::string step);
    WeeklyLeagueToastService* Toasts();

    WeeklyLeaguesService& _leagues;
    PopupService& _popups;
    PopupRegistry& _registry;
    Lazy<LevelController> _levels;
    Container& _resolver;
    bool _appStartCounted = false;
    bool _lobbyCheckQueued = false;
    bool _popupScheduledOrOpened = false;
    WeeklyLeagueOpenReason _openReason = WeeklyLeagueOpenReason::LobbyButton;
};

} // namespace Vostrelin
