/*
 * Opens the race popups from one place and passes their answers back to the caller. Room, nickname
 * and leaderboard popups are prepared first and their handle is stored before the opening; the
 * stored handle stops a second copy, and is cleared only if it is still the same one. Questions go
 * through one shared coroutine that ties the popup to a cancellation token. A friends room's
 * leave, its problem message and the ad break are linked by a timestamp that the leave sets and
 * the message's close consumes.
 */
#include "game/race/ui/MultiplayerPopups.h"

#include "game/cameras/intro/LevelIntroPlayer.h"
#include "game/device/connectivity/OfflineBlocker.h"
#include "game/leagues/ui/PlayerProfilePopup.h"
#include "game/race/MultiplayerService.h"
#include "game/race/RaceInterstitials.h"
#include "game/race/leaderboard/RaceLeaderboardMaintenance.h"
#include "game/race/rooms/MultiplayerRoomService.h"
#include "game/race/ui/EnterCodePopupController.h"
#include "game/race/ui/MultiplayerBrowserPopupController.h"
#include "game/race/ui/MultiplayerConfirmPopupController.h"
#include "game/race/ui/MultiplayerCreateRoomPopupController.h"
#include "game/race/ui/MultiplayerPasswordPopupController.h"
#include "game/race/ui/MultiplayerRoomPopupController.h"
#include "game/race/ui/OnlineProblemText.h"
#include "game/race/ui/OutOfTicketsPopupController.h"
#include "game/race/ui/PlayNewModeRacePopupController.h"
#include "game/race/ui/RaceLeaderboardPopupController.h"
#include "game/race/ui/RaceShopPopupController.h"
#include "game/race/ui/RaceWaitingPopupController.h"
#include "game/saving/SaveController.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/popups/ErrorPopupController.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/states/GameStateMachine.h"

namespace Vostrelin {

// Used here only as type arguments that name a state to compare, enter or allow.
class LobbyState;
class RaceMenuState;

MultiplayerPopups::MultiplayerPopups(PopupService& popups, MultiplayerRoomService& room,
                                     Lazy<GameStateMachine> stateMachine, Lazy<MultiplayerService> profile,
                                     SaveController& save, TutorialService& tutorials, RaceInterstitials& interstitials,
                                     OfflineBlocker& offlineBlocker, LevelIntroPlayer& intro,
                                     Lazy<RaceLeaderboardMaintenance> leaderboardMaintenance)
    : _popups(popups), _room(room), _stateMachine(stateMachine), _profile(profile), _save(save), _tutorials(tutorials),
      _interstitials(interstitials), _offlineBlocker(offlineBlocker), _intro(intro),
      _leaderboardMaintenance(leaderboardMaintenance) {
    _room.OnLeftRoom.Subscribe(this, &MultiplayerPopups::HandleLeftRoomForAd);
}

bool MultiplayerPopups::IsInRaceMenu() const {
    return StateMachine().CurrentStateType() == Type::Of<RaceMenuState>();
}

bool MultiplayerPopups::IsInLobby() const {
    return StateMachine().CurrentStateType() == Type::Of<LobbyState>();
}

// The way in

Task<> MultiplayerPopups::OpenRaceMenuAsync() {
    // Already in the race menu there is no state to change, so the call only brings back the popup
    // of a room the player is in.
    if (IsInRaceMenu()) {
        if (_room.IsInRoom()) ShowRoom();
        co_return;
    }
    if (StateMachine().IsTransitioning() || !IsInLobby()) co_return;
    const bool named = co_await PlayerProfilePopup::EnsureNicknameAsync(_popups, *_profile);
    // The nickname popup may have stayed open for long, so the state is checked again: the player
    // may have left the lobby or started another transition meanwhile.
    if (!named || StateMachine().IsTransitioning() || !IsInLobby()) co_return;
    co_await StateMachine().ChangeStateAsync<RaceMenuState>();
    // The state change may have ended elsewhere, and the room may have been entered from the
    // lobby's browser, so both are read after it.
    if (IsInRaceMenu() && _room.IsInRoom()) ShowRoom();
}

void MultiplayerPopups::ShowRoom() {
    if (_roomHandle || _room.State == RoomServiceState::InRound || !IsInRaceMenu()) return;
    ShowRoomAsync().Forget();
}

Task<> MultiplayerPopups::ShowRoomAsync() {
    // Quick races and friends rooms wait in seats; the browser's rooms show their roster.
    const bool waits = _room.IsQuickRace() || _room.IsFriendsRoom();
    PopupHandle handle;
    Ref<PopupController> popup;
    if (waits) {
        auto prepared = _popups.PrepareModal<RaceWaitingPopupController>();
        handle = prepared.handle;
        popup = prepared.controller;
    } else {
        auto prepared = _popups.PrepareModal<MultiplayerRoomPopupController>();
        handle = prepared.handle;
        popup = prepared.controller;
    }
    // Stored before the opening is awaited, so that ShowRoom already refuses a second popup and
    // CloseRoomAsync has a handle to close.
    _roomHandle = handle;
    _roomOpening = true;
    // Settled hands back a failure as an outcome instead of throwing it, so the next line clears
    // _roomOpening in either case. Left true, it would keep CloseRoomAsync waiting frame after
    // frame.
    const Outcome<> opened = co_await _popups.OpenPreparedModal(popup, {}, true).Settled();
    _roomOpening = false;
    if (!opened.Succeeded()) {
        if (opened.Failed()) Log::Exception(opened.Error());
        if (_roomHandle == handle) _roomHandle.reset();
        handle.Close();
        co_return;
    }
    co_await handle.Closed();
    // CloseRoomAsync may have taken the handle already, and a newer room popup may have stored its
    // own; the comparison keeps this older coroutine from clearing that one.
    if (_roomHandle == handle) _roomHandle.reset();
}

Task<> MultiplayerPopups::CloseRoomAsync() {
    // No handle can also mean that another call took it and is still closing the popup. Waiting
    // for that call lets every caller go on only once the popup is gone.
    if (!_roomHandle) {
        while (_roomClosing)
            co_await NextFrame();
        co_return;
    }
    // The handle is taken out before any wait, so IsRoomOpen is false at once and a second call
    // goes into the waiting branch above. _roomClosing is raised before the first wait for the
    // same reason.
    const PopupHandle handle = *std::exchange(_roomHandle, std::nullopt);
    _roomClosing = true;
    const ScopeExit closed([this] { _roomClosing = false; });
    // A close asked for during the opening takes effect after it.
    while (_roomOpening)
        co_await NextFrame();
    handle.Close();
    co_await handle.Closed();
}

void MultiplayerPopups::ShowBrowser() {
    // The browser belongs to the lobby; the race menu's rooms button opens it there as well. A room entered from the
    // lobby's browser opens its popup when the player next enters the race menu.
    _popups.ShowScheduled<MultiplayerBrowserPopupController>(
        PopupShowData().AddAllowedState<LobbyState>().AddAllowedState<RaceMenuState>());
}

void MultiplayerPopups::RequestQuickRace() {
    // Outside the race menu the request is dropped, not kept for later.
    if (IsInRaceMenu()) OnQuickRaceRequested.Raise();
}

void MultiplayerPopups::ShowNicknameEdit() {
    if (_nicknameHandle) return;
    auto [handle, popup] = _popups.PrepareModal<PlayerProfilePopup>();
    _nicknameHandle = handle;
    ShowNicknameEditAsync(handle, popup).Forget();
}

Task<> MultiplayerPopups::ShowNicknameEditAsync(PopupHandle handle, Ref<PopupController> popup) {
    // Runs on every way out, also when the opening throws; otherwise the stale handle would block
    // the nickname popup from then on.
    const ScopeExit closed([this, handle] {
        if (_nicknameHandle == handle) _nicknameHandle.reset();
    });
    co_await _popups.OpenPreparedModal(popup, {}, true);
    co_await handle.Closed();
}

void MultiplayerPopups::ShowLeaderboard() {
    if (_leaderboardHandle || _leaderboardMaintenance->IsOn()) return;
    auto [handle, popup] = _popups.PrepareModal<RaceLeaderboardPopupController>();
    _leaderboardHandle = handle;
    ShowLeaderboardAsync(handle, popup).Forget();
}

Task<> MultiplayerPopups::ShowLeaderboardAsync(PopupHandle handle, Ref<PopupController> popup) {
    // As with the nickname popup, a failed opening must not leave IsLeaderboardOpen true.
    const ScopeExit closed([this, handle] {
        if (_leaderboardHandle == handle) _leaderboardHandle.reset();
    });
    co_await _popups.OpenPreparedModal(popup, {}, true);
    co_await handle.Closed();
}

void MultiplayerPopups::ShowShop() {
    _popups.ShowModal<RaceShopPopupController>();
}

// The new mode's promo

void MultiplayerPopups::ShowNewModePromoWhenIdle() {
    // Covers the promo's whole life: already shown in this save, waiting for an idle lobby, or
    // scheduled and not yet closed.
    if (_save.GameData().raceNewModePromoShown || _promoWaiting || _promoHandle || _offlineBlocker.PlaysOffline())
        return;
    ShowNewModePromoWhenIdleAsync().Forget();
}

Task<> MultiplayerPopups::ShowNewModePromoWhenIdleAsync() {
    _promoWaiting = true;
    // Leaving the lobby ends the wait early; clearing the flag here lets a later call start a new
    // one.
    const ScopeExit idle([this] { _promoWaiting = false; });
    std::optional<std::string> lastReason;
    co_await NextFrame();
    while (const std::optional<std::string> reason = LobbyBusyReason()) {
        // The lobby is polled each frame, but a reason is logged only when it changes: 200 frames
        // of "tutorial" followed by "level intro" make two log lines.
        if (reason != lastReason) Log::Info("[RacePromo] waiting: {}", *reason);
        lastReason = reason;
        if (!IsInLobby()) co_return;
        co_await NextFrame();
    }
    // Many frames may have passed since the first check, so the save is read again.
    if (_save.GameData().raceNewModePromoShown) co_return;
    Log::Info("[RacePromo] lobby idle, scheduling MP_PlayNewModeRace");
    const auto handle =
        _popups.ShowScheduled<PlayNewModeRacePopupController>(PopupShowData().AddAllowedState<LobbyState>());
    // Stored while _promoWaiting is still true, so there is no gap between the two guards in which
    // a second promo could start.
    _promoHandle = handle;
    OpenRaceMenuOnPlayAsync(handle).Forget();
}

Task<> MultiplayerPopups::OpenRaceMenuOnPlayAsync(ResultPopupHandle<bool> handle) {
    const bool play = co_await handle.Result();
    // The answer comes before the popup is gone. Waiting for the close as well keeps the race menu
    // from opening while the promo is still on screen.
    co_await handle.Closed();
    if (_promoHandle == handle) _promoHandle.reset();
    if (play) OpenRaceMenuAsync().Forget();
}

// Gives the first reason that applies, with the state checked first: outside the lobby the answer
// names the current state, whatever else is busy. ShowNewModePromoWhenIdleAsync waits until there
// is none.
std::optional<std::string> MultiplayerPopups::LobbyBusyReason() const {
    if (!IsInLobby()) {
        const std::optional<Type> state = StateMachine().CurrentStateType();
        return fmt::format("not in the lobby ({})", state ? state->Name() : std::string("none"));
    }
    if (StateMachine().IsTransitioning()) return "state transition";
    if (_intro.IsPlaying()) return "level intro";
    if (_tutorials.IsBusy()) return "tutorial";
    if (_popups.IsBusy()) return fmt::format("popups ({})", _popups.DescribeBusy());
    return std::nullopt;
}

// Questions

template <class TResult>
Task<TResult> MultiplayerPopups::AskAsync(ResultPopupHandle<TResult> handle, Ref<PopupController> popup,
                                          CancellationToken ct) {
    // Shared by the coroutine and the cancel callback, to tell whether the popup has finished
    // opening. A cancel during the opening is left alone by the callback and handled by the check
    // after it; a later cancel closes the popup straight from the callback. Either way the close
    // lets the wait for the result end.
    const auto opened = std::make_shared<bool>(false);
    const CancellationRegistration registration = ct.Register([handle, opened] {
        if (*opened) handle.Close();
    });
    co_await _popups.OpenPreparedModal(popup, {}, true);
    *opened = true;
    // Catches a token cancelled while the popup was still opening, when the callback above did
    // nothing.
    if (ct.IsCancelled()) handle.Close();
    co_return co_await handle.Result();
}

Task<bool> MultiplayerPopups::ConfirmAsync(std::string message, std::string confirm, std::string cancel,
                                           CancellationToken ct) {
    // An already cancelled token answers at once, before a popup is prepared; the other questions
    // begin the same way with their own default.
    if (ct.IsCancelled()) co_return false;
    auto [handle, popup] = _popups.PrepareModal<MultiplayerConfirmPopupController>();
    popup->Setup(std::move(message), std::move(confirm), std::move(cancel), {});
    // Closing without an answer counts as a refusal.
    co_return (co_await AskAsync(handle, popup, ct)).value_or(false);
}

Task<std::optional<int>> MultiplayerPopups::AskChoiceAsync(std::string title, std::string message, std::string first,
                                                           std::string second, CancellationToken ct) {
    if (ct.IsCancelled()) co_return std::nullopt;
    auto [handle, popup] = _popups.PrepareModal<MultiplayerConfirmPopupController>();
    popup->Setup(std::move(message), std::move(first), std::move(second), std::move(title));
    const std::optional<bool> answer = co_await AskAsync(handle, popup, ct);
    // Kept apart from the second answer: the confirm button gives 0, the cancel button gives 1,
    // and a close without a choice gives none.
    if (!answer) co_return std::nullopt;
    co_return *answer ? 0 : 1;
}

Task<OutOfTicketsChoice> MultiplayerPopups::AskOutOfTicketsAsync(int rvAmount, int rubiesAmount, int price,
                                                                 std::function<void()> earnRv, CancellationToken ct) {
    if (ct.IsCancelled()) co_return OutOfTicketsChoice::None;
    auto [handle, popup] = _popups.PrepareModal<OutOfTicketsPopupController>();
    popup->Setup(rvAmount, rubiesAmount, price, std::move(earnRv));
    co_return co_await AskAsync(handle, popup, ct);
}

Task<std::optional<std::string>> MultiplayerPopups::AskPasswordAsync(RoomListing room, CancellationToken ct) {
    if (ct.IsCancelled()) co_return std::nullopt;
    auto [handle, popup] = _popups.PrepareModal<MultiplayerPasswordPopupController>();
    popup->Setup(std::move(room));
    co_return co_await AskAsync(handle, popup, ct);
}

Task<FriendsRoomChoice> MultiplayerPopups::AskFriendsChoiceAsync(CancellationToken ct) {
    if (ct.IsCancelled()) co_return FriendsRoomChoice::None;
    auto [handle, popup] = _popups.PrepareModal<PlayWithFriendsPopupController>();
    co_return co_await AskAsync(handle, popup, ct);
}

Task<std::optional<std::string>> MultiplayerPopups::AskRoomCodeAsync(CancellationToken ct) {
    if (ct.IsCancelled()) co_return std::nullopt;
    auto [handle, popup] = _popups.PrepareModal<EnterCodePopupController>();
    co_return co_await AskAsync(handle, popup, ct);
}

Task<std::optional<CreateRoomRequest>> MultiplayerPopups::AskCreateRoomAsync(std::string nickname,
                                                                             CancellationToken ct) {
    if (ct.IsCancelled()) co_return std::nullopt;
    auto [handle, popup] = _popups.PrepareModal<MultiplayerCreateRoomPopupController>();
    popup->Setup(std::move(nickname));
    co_return co_await AskAsync(handle, popup, ct);
}

// Messages

void MultiplayerPopups::ShowMessage(std::string header, std::string message) {
    if (!_offlineBlocker.IsOffline()) OpenMessage(std::move(header), std::move(message));
}

PopupHandle MultiplayerPopups::OpenMessage(std::string header, std::string message) {
    auto [handle, popup] = _popups.PrepareModal<ErrorPopupController>();
    popup->Configure(std::move(header), std::move(message), "OK");
    // The opening is not awaited, so the caller has the handle at once and can wait for the close,
    // as ShowOnlineProblem does.
    _popups.OpenPreparedModal(popup, {}, true).Forget();
    return handle;
}

void MultiplayerPopups::ShowOnlineProblem(const std::optional<std::string>& reason) {
    const std::optional<std::string> text = OnlineProblemText::ForPlayer(reason);
    if (!text) return;
    if (_offlineBlocker.IsOffline()) {
        // A message held back until the connection returns is opened without the ad step, so the
        // pending break is dropped here.
        _roomExitAdPendingSince = -1;
        // The exchange stores the new text and gives back the old one. Problem A finds none and
        // starts the waiter; problem B, reported before the connection returns, only replaces the
        // text, so one message appears, with B.
        if (!std::exchange(_problemWhenOnline, text)) ShowProblemWhenOnlineAsync().Forget();
        return;
    }
    ShowRoomExitAdAfterAsync(OpenMessage(OnlineHeader, *text)).Forget();
}

Task<> MultiplayerPopups::ShowProblemWhenOnlineAsync() {
    co_await _offlineBlocker.WaitUntilOnlineAsync();
    // Taking the text out empties the field, so the next problem while offline starts a waiter of
    // its own.
    if (const std::optional<std::string> text = std::exchange(_problemWhenOnline, std::nullopt))
        OpenMessage(OnlineHeader, *text);
}

void MultiplayerPopups::HandleLeftRoomForAd(const std::optional<std::string>& reason) {
    if (_room.LastLeftRoomMode != "f") return;
    // A leave with nothing to tell the player goes straight to the break.
    if (!OnlineProblemText::ForPlayer(reason)) {
        _interstitials.ShowOnFriendsRoomExitAsync().Forget();
        return;
    }
    // The break waits until the player has read why the room was lost.
    _roomExitAdPendingSince = Time::RealtimeSinceStartup();
}

Task<> MultiplayerPopups::ShowRoomExitAdAfterAsync(PopupHandle message) {
    co_await message.Closed();
    // Negative when no break is pending, or when another message's close has already taken it.
    if (_roomExitAdPendingSince < 0) co_return;
    // Counted from the leave, not from the message's opening. A leave at 100 with the message
    // closed at 180 gives 80 seconds and shows the break; a close at 230 gives 130, over the limit
    // of 120, and the break is skipped. The exchange clears the mark in both cases, so one leave
    // leads to one break at most.
    const double since = Time::RealtimeSinceStartup() - std::exchange(_roomExitAdPendingSince, -1);
    if (since <= RoomExitAdPendingSeconds) co_await _interstitials.ShowOnFriendsRoomExitAsync();
}

} // namespace Vostrelin
