#pragma once

#include "game/states/GameStateBase.h"

namespace Vostrelin {

class LevelController;
class MultiplayerPopups;
class MultiplayerRoomService;
class MultiplayerService;
class PopupService;
class RaceAnalytics;
class RaceMenuScreen;
class RaceProfileService;
class SaveFailureNotice;
class UiInteractionLock;

/// The online races' menu over the current city, from the lobby's camera point. It runs the menu's actions: back to
/// the lobby, a new look, a quick race, friends rooms by code and the room browser. A room entered from here shows its
/// popup, from which the race starts.
class RaceMenuState final : public GameStateBase {
public:
    static constexpr char LogTag[] = "[RaceMenu]";
    static constexpr char MessageHeader[] = "ONLINE";

    RaceMenuState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents, LevelController& level,
                  PopupService& popups, MultiplayerService& profile, MultiplayerRoomService& room,
                  MultiplayerPopups& ui, UiInteractionLock& uiLock, RaceProfileService& raceProfile,
                  RaceAnalytics& analytics, SaveFailureNotice& saveFailures);

    Task<> EnterAsync(CancellationToken ct) override;

    /// What the player reads of a failed action.
    static std::string UserMessage(const std::exception_ptr& error);

private:
    using Action = Task<> (RaceMenuState::*)(CancellationToken);

    void SwitchCamera() override;
    Task<> OnEnterAsync(CancellationToken ct) override;
    Task<> OnExitAsync(CancellationToken ct) override;
    bool CanAct() const;
    void BindScreen(bool bind);

    void HandleBack();
    void HandleReroll();
    void HandleRooms();
    void HandleShop();
    void HandleQuickRace();
    void HandleFriends();
    void HandleQuickRaceRequested();
    Task<> RunAsync(Action action);
    Task<> QuickRaceAsync(CancellationToken ct);
    Task<> FriendsAsync(CancellationToken ct);
    Task<> QuickRaceWhenIdleAsync();
    Task<bool> EnsureTicketAsync(CancellationToken ct);
    /// The out-of-tickets offer: true when a ticket came.
    Task<bool> OfferTicketAsync(CancellationToken ct);

    LevelController& _level;
    PopupService& _popups;
    MultiplayerService& _profile;
    MultiplayerRoomService& _room;
    MultiplayerPopups& _ui;
    UiInteractionLock& _uiLock;
    RaceProfileService& _raceProfile;
    RaceAnalytics& _analytics;
    SaveFailureNotice& _saveFailures;

    Ref<RaceMenuScreen> _screen;
    std::optional<CancellationSource> _cts;
    /// Tells one visit from the next.
    int _visit = 0;
    bool _busy = false;
};

} // namespace Vostrelin
