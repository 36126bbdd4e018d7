/*
 * Shows the room a player waits in: its seats, a countdown or battle clock, and the buttons to
 * start or leave. Room events call Refresh, which chooses one of four looks and redraws
 * everything, while TickAsync redraws just the two clocks. _look decides which clock is live, and
 * the last text of each clock is remembered so that an unchanged one is not written again. Leaving
 * goes through the room service, and its OnLeftRoom event, not the button, closes the popup.
 */
#include "game/race/ui/RaceWaitingPopupController.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/race/MultiplayerService.h"
#include "game/race/match/RoundClock.h"
#include "game/race/network/IMultiplayerNetwork.h"
#include "game/race/rooms/MultiplayerRoomService.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/ui/widgets/TextDotsAnimation.h"

#include <cmath>

namespace Vostrelin {

REGISTER_COMPONENT(RaceSeatView);
REGISTER_COMPONENT(RaceWaitingPopupView);
REGISTER_COMPONENT(RaceWaitingPopupController);

// A seat

void RaceSeatView::Describe(Fields& f) {
    f("_portrait", _portrait);
    f("_photo", _photo);
    f("_nickname", _nickname);
    f("_trophies", _trophies);
    f("_stats", _stats);
    f("_emptyIcon", _emptyIcon);
    f.Optional("_youBadge", _youBadge);
}

void RaceSeatView::Bind(const Sprite& portrait, std::string_view nickname, int trophies) {
    SetEmpty(false);
    _portrait->SetSprite(portrait);
    _portrait->SetEnabled(static_cast<bool>(portrait));
    _nickname->SetText(MultiplayerPopupView::Literal(nickname));
    _trophies->SetText(fmt::format("{}", trophies));
}

// Replaces the nickname alone. The old portrait and trophies stay set on their elements until the
// next Bind overwrites them.
void RaceSeatView::BindEmpty() {
    SetEmpty(true);
    _nickname->SetText(EmptyNickname);
}

void RaceSeatView::SetEmpty(bool empty) {
    _photo->SetActive(!empty);
    _stats->SetActive(!empty);
    _emptyIcon->SetActive(empty);
}

void RaceSeatView::SetYou(bool you) {
    if (_youBadge) _youBadge->SetActive(you);
}

// The view

namespace {

/// How long the START button takes to dim or light up.
constexpr float FadeSeconds = 0.1f;

} // namespace

void RaceWaitingPopupView::Describe(Fields& f) {
    MultiplayerPopupView::Describe(f);
    f("_backButton", _backButton);
    f("_titleText", _titleText);
    f("_statusText", _statusText);
    f("_statusDots", _statusDots);
    f("_playersFoundText", _playersFoundText);
    f("_seats", _seats);
    f("_opponentsBlock", _opponentsBlock);
    f("_opponentsCountdownText", _opponentsCountdownText);
    f("_startBlock", _startBlock);
    f("_startButton", _startButton);
    f("_startGraphics", _startGraphics);
}

void RaceWaitingPopupView::OnCreate() {
    MultiplayerPopupView::OnCreate();
    _backButton->clicked.Subscribe(this, [this] { BackClicked.Raise(); });
    _startButton->clicked.Subscribe(this, [this] { StartClicked.Raise(); });
}

// The players label is only stored here and appears with the next SetPlayersFound, so the look
// must be set before the count.
void RaceWaitingPopupView::SetLook(std::string_view title, std::string_view playersLabel, bool opponents, bool start) {
    _titleText->SetText(std::string(title));
    _playersLabel = std::string(playersLabel);
    _opponentsBlock->SetActive(opponents);
    _startBlock->SetActive(start);
}

void RaceWaitingPopupView::ShowQuickRace() {
    SetLook("waiting for players", "players found", true, false);
    SetStatus("match starting", true);
}

void RaceWaitingPopupView::ShowFriendsRoom(bool isHost, std::string_view code) {
    SetLook("waiting for friends", "players in room", false, isHost);
    if (isHost)
        SetStatus("your host code : <color=#21FF00>" + std::string(code) + "</color>", false);
    else
        SetStatus("host can start anytime", false);
}

// Sets no status text. The controller's RefreshBattle supplies it, which is why ApplyLook forgets
// the last battle text when it switches to this look.
void RaceWaitingPopupView::ShowBattle() {
    SetLook("players in the battle", "players in room", false, false);
}

void RaceWaitingPopupView::HideSeat(int index) {
    _seats[static_cast<size_t>(index)]->GetNode().SetActive(false);
}

void RaceWaitingPopupView::ShowSeat(int index, const Sprite& portrait, std::string_view nickname, int trophies) {
    RaceSeatView& seat = *_seats[static_cast<size_t>(index)];
    seat.GetNode().SetActive(true);
    seat.Bind(portrait, nickname, trophies);
}

void RaceWaitingPopupView::ShowEmptySeat(int index) {
    RaceSeatView& seat = *_seats[static_cast<size_t>(index)];
    seat.GetNode().SetActive(true);
    seat.BindEmpty();
}

// An empty index equals no seat number, so it clears the badge everywhere. Otherwise one pass
// lights the given seat and clears the rest.
void RaceWaitingPopupView::SetYou(std::optional<int> index) {
    for (int i = 0; i < SeatCount(); ++i)
        _seats[static_cast<size_t>(i)]->SetYou(index == i);
}

void RaceWaitingPopupView::SetPlayersFound(int count, int capacity) {
    _playersFoundText->SetText(fmt::format("<color={}>{}/{}</color> {}", Green, count, capacity, _playersLabel));
}

void RaceWaitingPopupView::SetOpponentsCountdown(std::string_view seconds) {
    _opponentsCountdownText->SetText(std::string(seconds));
}

void RaceWaitingPopupView::SetBattleTimeLeft(std::string_view time) {
    SetStatus("battle ends in <color=#21FF00>" + std::string(time) + "</color>", false);
}

// The text goes either to the dots animation or to the plain label, never to both. The animation
// is switched first, so it is already off when a plain text is written.
void RaceWaitingPopupView::SetStatus(std::string_view text, bool dots) {
    _statusDots->SetEnabled(dots);
    if (dots)
        _statusDots->SetText(text);
    else
        _statusText->SetText(std::string(text));
}

void RaceWaitingPopupView::SetStartInteractable(bool interactable) {
    _startButton->SetInteractable(interactable);
    const float alpha = interactable ? 1.0f : 0.5f;
    for (const Ref<Graphic>& graphic : _startGraphics) {
        // Refresh can call this again before the last fade ends, so the old tween is stopped
        // first; otherwise two fades would pull the alpha to different values.
        Tweens::Kill(graphic->GetNode());
        Tweens::Fade(*graphic, alpha, FadeSeconds).SetUnscaled().Play();
    }
}

// The controller

Task<> RaceWaitingPopupController::OnShow(CancellationToken) {
    // The source must exist before TickAsync takes its token, and LeaveAsync treats a missing one
    // as a hidden popup.
    _cts.emplace();
    // Refresh never chooses None, so the first one after a show always counts as a change and
    // draws the look in full.
    _look = Look::None;
    _countdown.reset();
    // Hiding this popup does not leave the room. The way out is the back button, which does.
    View().SetCloseEnabled(false);
    View().StartClicked.Subscribe(this, &RaceWaitingPopupController::HandleStart);
    View().BackClicked.Subscribe(this, &RaceWaitingPopupController::HandleLeave);
    _room->OnRoomChanged.Subscribe(this, &RaceWaitingPopupController::Refresh);
    _room->OnHostChanged.Subscribe(this, &RaceWaitingPopupController::Refresh);
    _room->OnLeftRoom.Subscribe(this, &RaceWaitingPopupController::HandleLeftRoom);
    // Draws the current state at once, since the room may have changed before the subscriptions
    // and the first tick comes only after a delay.
    Refresh();
    TickAsync(_cts->Token()).Forget();
    return {};
}

Task<> RaceWaitingPopupController::OnHide(CancellationToken) {
    // Ends the tick loop and cancels a leave question that is still open, as both hold this
    // source's token.
    if (_cts) _cts->Cancel();
    _cts.reset();
    View().StartClicked.Unsubscribe(this);
    View().BackClicked.Unsubscribe(this);
    _room->OnRoomChanged.Unsubscribe(this);
    _room->OnHostChanged.Unsubscribe(this);
    _room->OnLeftRoom.Unsubscribe(this);
    return {};
}

Task<> RaceWaitingPopupController::TickAsync(CancellationToken ct) {
    // Settled turns the cancelled delay into a result to test, so hiding the popup ends the loop
    // normally and not by an exception.
    while (!(co_await DelayRealtime(TickSeconds, ct).Settled()).WasCancelled()) {
        RefreshCountdown();
        RefreshBattle();
    }
}

// Without a room the last drawing stays. The order matters: ApplyLook sets _look and the players
// label, which the steps after it use.
void RaceWaitingPopupController::Refresh() {
    if (!_room->Room) return;
    const RoomListing room = *_room->Room;
    ApplyLook(room);
    ShowSeats(room.Capacity);
    if (_look == Look::FriendsHost) View().SetStartInteractable(_room->CanGo());
    RefreshCountdown();
    RefreshBattle();
}

// Sitting out is tested before hosting, so a host who sits out sees the battle look without a
// start button. If hosting passes to this player, the look goes from guest to host and the button
// appears.
void RaceWaitingPopupController::ApplyLook(const RoomListing& room) {
    Look look = Look::Quick;
    if (!_room->IsQuickRace())
        look = _room->IsSittingOut() ? Look::FriendsBattle : _room->IsHost() ? Look::FriendsHost : Look::FriendsGuest;
    // An unchanged look is not drawn again, which keeps the status text that the battle clock
    // wrote.
    if (look == _look) return;
    _look = look;
    switch (look) {
    case Look::Quick:
        View().ShowQuickRace();
        // Forgetting the last text makes the next RefreshCountdown write even if the number is the
        // same.
        _countdown.reset();
        break;
    case Look::FriendsHost:
    case Look::FriendsGuest: View().ShowFriendsRoom(look == Look::FriendsHost, room.Name); break;
    case Look::FriendsBattle:
        View().ShowBattle();
        _battleStatus.reset();
        break;
    case Look::None: break;
    }
}

// Builds the list as members, then bots, and spreads it over the view's seats. With 5 view seats,
// a capacity of 4 and 2 entries, seats 0 and 1 are filled, 2 and 3 are empty, and 4 is hidden.
void RaceWaitingPopupController::ShowSeats(int capacity) {
    MultiplayerRoomService& room = *_room;
    MultiplayerService& profile = *_profile;
    _seats = room.Members();
    const std::optional<std::string> localId = room.LocalId();
    // If there is no local id, no entry matches: the player is still added at the front below, but
    // no seat gets the badge.
    const auto isLocal = [&](const RosterEntry& entry) { return entry.Id == localId; };
    // Before the roster arrives, the player still sees a seat of their own.
    if (std::ranges::none_of(_seats, isLocal))
        _seats.insert(_seats.begin(), RosterEntry{.Id = localId.value_or(""),
                                                  .Nickname = profile.Nickname(),
                                                  .IconIndex = profile.IconIndex(),
                                                  .Trophies = profile.RoomTrophies()});
    // A bot whose id is already listed is skipped. The test runs against the growing list, so a
    // bot repeated in Bots is added once.
    for (const BotSeat& bot : room.Bots())
        if (std::ranges::none_of(_seats, [&](const RosterEntry& entry) { return entry.Id == bot.Id; }))
            _seats.push_back(RosterEntry{
                .Id = bot.Id, .Nickname = bot.Nickname, .IconIndex = bot.IconIndex, .Trophies = bot.Trophies});

    RaceWaitingPopupView& view = View();
    for (int i = 0; i < view.SeatCount(); ++i) {
        if (i >= capacity) {
            view.HideSeat(i);
        } else if (i < std::ssize(_seats)) {
            const RosterEntry& seat = _seats[static_cast<size_t>(i)];
            view.ShowSeat(i, profile.Icon(seat.IconIndex), seat.Nickname, seat.Trophies);
        } else {
            view.ShowEmptySeat(i);
        }
    }
    // Searched only now, because the insertion at the front shifts the positions of the members
    // behind it.
    const auto you = std::ranges::find_if(_seats, isLocal);
    view.SetYou(you == _seats.end() ? std::nullopt : std::optional(static_cast<int>(you - _seats.begin())));
    // The count is capped, so 5 entries in a room for 4 read 4/4.
    view.SetPlayersFound(std::min(static_cast<int>(_seats.size()), capacity), capacity);
}

void RaceWaitingPopupController::RefreshCountdown() {
    if (_look != Look::Quick) return;
    double wait = 0;
    // A fill time of 1 or more is used as a server timestamp. Without one, an open room shows the
    // full configured wait, and a room that is not open shows 0.
    if (const int64_t fillAt = _room->QuickFillAtServerMs(); fillAt >= 1)
        wait = static_cast<double>(fillAt - _network->ServerNowMs()) / 1000;
    else if (_network->IsRoomOpen())
        wait = _profile->QuickRaceWaitSeconds();
    // Rounds up, so 2300 ms left shows 3 and the count reaches 0 only when the time is up. A
    // moment already past is held at 0.
    const std::string text = fmt::format("{}", static_cast<int64_t>(std::max(0.0, std::ceil(wait))));
    if (text == _countdown) return;
    _countdown = text;
    View().SetOpponentsCountdown(text);
}

void RaceWaitingPopupController::RefreshBattle() {
    if (_look != Look::FriendsBattle) return;
    const int64_t end = _room->RoundEndServerMs;
    // Both times are on the server's clock, so the device's own clock does not affect the result.
    const int64_t left = end - _network->ServerNowMs();
    // The missing end time is tested first, since an end of 0 would also make the time left
    // negative and read as ending. With 90000 ms left, the clock formats 90 seconds.
    const std::string text = end < 1    ? "battle starting"
                             : left < 1 ? "battle ending"
                                        : RoundClock::Format(static_cast<float>(left) / 1000);
    if (text == _battleStatus) return;
    _battleStatus = text;
    // The two waiting texts get the animated dots, while a running clock goes into the "battle
    // ends in" line without them.
    if (end < 1 || left < 1)
        View().SetStatus(text, true);
    else
        View().SetBattleTimeLeft(text);
}

void RaceWaitingPopupController::HandleStart() {
    // The room starts only for the host of a waiting friends room with company.
    _room->Go();
}

void RaceWaitingPopupController::HandleLeave() {
    LeaveAsync().Forget();
}

Task<> RaceWaitingPopupController::LeaveAsync() {
    // Ignores a second press while the question or the leaving is still pending, and a press that
    // arrives once the popup is hidden.
    if (_leaving || !_cts) co_return;
    _leaving = true;
    // Also runs when the player chooses to stay, so the back button works again afterwards.
    const ScopeExit done([this] { _leaving = false; });
    // A quick race is left at once; friends are asked.
    if (!_room->IsQuickRace() &&
        !co_await _ui->ConfirmAsync(MultiplayerPopups::LeaveQuestion, "LEAVE", "STAY", _cts->Token()))
        co_return;
    // Nothing is closed here; HandleLeftRoom does that when the room reports that it was left.
    co_await _room->LeaveAsync();
}

// Handles each OnLeftRoom event, whether or not the player asked to leave. The closing is started
// but not awaited, so the menu opens without waiting for it, and the reason is passed on last.
void RaceWaitingPopupController::HandleLeftRoom(const std::optional<std::string>& reason) {
    _ui->CloseRoomAsync().Forget();
    _ui->OpenRaceMenu();
    _ui->ShowOnlineProblem(reason);
}

} // namespace Vostrelin
