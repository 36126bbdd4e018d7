/*
 * Shows the room the local player sits in and passes button presses on to the room service. The
 * controller keeps almost no state of its own: room events, and a timer while a countdown runs,
 * lead to a Refresh that redraws the view from MultiplayerRoomService. The view owns the member
 * rows and the click events, which the controller subscribes to in OnShow and drops in OnHide.
 * Leaving is only asked for here; the closing follows from the service's left-room event.
 */
#include "game/race/ui/MultiplayerRoomPopupController.h"

#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/race/match/RoundClock.h"
#include "game/race/network/IMultiplayerNetwork.h"
#include "game/race/rooms/MultiplayerRoomService.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/rules/MultiplayerSettings.h"

#include <cmath>

namespace Vostrelin {

REGISTER_COMPONENT(MultiplayerMemberRowView);
REGISTER_COMPONENT(MultiplayerRoomPopupView);
REGISTER_COMPONENT(MultiplayerRoomPopupController);

// A member

void MultiplayerMemberRowView::Describe(Fields& f) {
    f("_name", _name);
    f("_status", _status);
    f.Optional("_highlight", _highlight);
}

void MultiplayerMemberRowView::Bind(const RosterEntry& member, bool isHost, bool isLocal) {
    _name->SetText(MultiplayerPopupView::Literal(member.Nickname));
    _status->SetText(isHost ? "HOST" : "IN ROOM");
    _status->SetColor(isHost ? HostColor : ReadyColor);
    // Rows are reused for other members, so the highlight is set both ways and not just switched
    // on.
    if (_highlight) _highlight->SetActive(isLocal);
}

// The view

void MultiplayerRoomPopupView::Describe(Fields& f) {
    MultiplayerPopupView::Describe(f);
    f("_titleText", _titleText);
    f("_detailsText", _detailsText);
    f("_rowTemplate", _rowTemplate);
    f("_rowsContent", _rowsContent);
    f("_readyButton", _readyButton);
    f("_readyLabel", _readyLabel);
    f("_goButton", _goButton);
    f("_hintText", _hintText);
    f("_statusText", _statusText);
    f("_leaveButton", _leaveButton);
}

void MultiplayerRoomPopupView::OnCreate() {
    MultiplayerPopupView::OnCreate();
    _readyButton->clicked.Subscribe(this, [this] { ReadyClicked.Raise(); });
    _goButton->clicked.Subscribe(this, [this] { GoClicked.Raise(); });
    _leaveButton->clicked.Subscribe(this, [this] { LeaveClicked.Raise(); });
}

void MultiplayerRoomPopupView::SetHeader(std::string_view title, std::string_view details) {
    _titleText->SetText(Literal(title));
    _detailsText->SetText(std::string(details));
}

// The pool grows to the longest list seen so far. When four members become two, rows 0 and 1 are
// bound again and rows 2 and 3 are hidden.
void MultiplayerRoomPopupView::ShowMembers(const std::vector<RosterEntry>& members,
                                           const std::optional<std::string>& hostId,
                                           const std::optional<std::string>& localId) {
    for (size_t i = 0; i < members.size(); ++i) {
        if (i == _rows.size())
            _rows.push_back(Services()->Instantiate<MultiplayerMemberRowView>(_rowTemplate, _rowsContent));
        _rows[i]->GetNode().SetActive(true);
        // An empty optional never equals a value, so while the host or local id is unknown no row
        // is marked for it.
        _rows[i]->Bind(members[i], members[i].Id == hostId, members[i].Id == localId);
    }
    for (size_t i = members.size(); i < _rows.size(); ++i)
        _rows[i]->GetNode().SetActive(false);
}

void MultiplayerRoomPopupView::SetReadyButton(bool visible, bool ready) {
    _readyButton->GetNode().SetActive(visible);
    _readyLabel->SetText(ready ? "CANCEL" : "READY");
}

void MultiplayerRoomPopupView::SetGoButton(bool visible, bool interactable) {
    _goButton->GetNode().SetActive(visible);
    _goButton->SetInteractable(interactable);
}

void MultiplayerRoomPopupView::SetHint(std::string_view hint) {
    _hintText->SetText(std::string(hint));
}

void MultiplayerRoomPopupView::SetStatus(std::string_view status) {
    _statusText->SetText(std::string(status));
}

// The controller

Task<> MultiplayerRoomPopupController::OnShow(CancellationToken) {
    // OnHide cancels and drops the source, so each showing needs a new one.
    _cts.emplace();
    // The way out is LEAVE, which asks first, so the popup's own closing is switched off.
    View().SetCloseEnabled(false);
    View().ReadyClicked.Subscribe(this, &MultiplayerRoomPopupController::HandleReady);
    View().GoClicked.Subscribe(this, &MultiplayerRoomPopupController::HandleGo);
    View().LeaveClicked.Subscribe(this, &MultiplayerRoomPopupController::HandleLeave);
    _room->OnRoomChanged.Subscribe(this, &MultiplayerRoomPopupController::Refresh);
    _room->OnLeftRoom.Subscribe(this, &MultiplayerRoomPopupController::HandleLeftRoom);
    // The events only tell of later changes; the room as it is now has to be drawn once by hand.
    Refresh();
    TickAsync(_cts->Token()).Forget();
    return {};
}

Task<> MultiplayerRoomPopupController::OnHide(CancellationToken) {
    // Ends the tick loop and withdraws a leave question still on screen, as both were given this
    // source's token.
    if (_cts) _cts->Cancel();
    _cts.reset();
    View().ReadyClicked.Unsubscribe(this);
    View().GoClicked.Unsubscribe(this);
    View().LeaveClicked.Unsubscribe(this);
    _room->OnRoomChanged.Unsubscribe(this);
    _room->OnLeftRoom.Unsubscribe(this);
    return {};
}

Task<> MultiplayerRoomPopupController::TickAsync(CancellationToken ct) {
    // Between the room's events only the round's clock and the quick race's countdown move.
    while (!(co_await DelayRealtime(TickSeconds, ct).Settled()).WasCancelled())
        if (_room->Phase == RoomPhase::Playing || _room->IsQuickRace()) Refresh();
}

void MultiplayerRoomPopupController::Refresh() {
    MultiplayerRoomService& room = *_room;
    // With no room there is nothing to draw, and the view keeps what it last showed.
    if (!room.Room) return;
    const RoomListing& listing = *room.Room;
    const int members = static_cast<int>(room.Members().size());
    if (room.IsQuickRace()) {
        View().SetHeader("QUICK RACE", fmt::format("{}/{}", members, listing.Capacity));
    } else if (room.IsFriendsRoom()) {
        View().SetHeader("CODE " + listing.Name, fmt::format("{}/{}", members, listing.Capacity));
    } else {
        std::string details =
            fmt::format("{}   {}/{}", MultiplayerSettings::LocationName(listing.City), members, listing.Capacity);
        if (listing.IsPrivate()) details += "   PRIVATE";
        View().SetHeader(listing.Name, details);
    }
    View().ShowMembers(room.Members(), room.HostId(), room.LocalId());
    // Being in the room is not enough: once the phase moves on from Waiting, GO and the host's
    // hints disappear.
    const bool waiting = room.State == RoomServiceState::InRoom && room.Phase == RoomPhase::Waiting;
    View().SetReadyButton(false, false);
    // Visibility and use are separate: the host of a waiting room sees GO even while CanGo still
    // refuses it, and Hint may say why.
    View().SetGoButton(waiting && room.HostId() && room.IsHost(), room.CanGo());
    View().SetHint(Hint(waiting));
    View().SetStatus(Status());
}

std::string MultiplayerRoomPopupController::Hint(bool waiting) const {
    const MultiplayerRoomService& room = *_room;
    if (!room.IsHost() || !waiting) return {};
    // Comes before the member count because a quick race can start with bots, so a host who is
    // alone is not told to find a second player.
    if (room.IsQuickRace()) return room.CanGo() ? "GO STARTS NOW, WITH BOTS" : "";
    if (room.Members().size() < 2) return "NEED AT LEAST 2 PLAYERS";
    return room.CanGo() ? "READY TO RACE!" : "";
}

std::string MultiplayerRoomPopupController::Status() const {
    const MultiplayerRoomService& room = *_room;
    const int64_t now = _network->ServerNowMs();
    // Comes first because the texts below depend on a known host.
    if (!room.HostId()) return "CONNECTING...";
    if (room.Phase == RoomPhase::Playing) {
        const int64_t left = room.RoundEndServerMs - now;
        // At or past the round's end the clock is left out, so it never shows a negative time.
        if (left < 1) return "RACE IN PROGRESS";
        // The clock takes seconds: 83500 ms left is passed on as 83.5.
        return "RACE IN PROGRESS - " + RoundClock::Format(static_cast<float>(left) / 1000) + " LEFT";
    }
    if (room.IsQuickRace()) {
        const int64_t fillAt = room.QuickFillAtServerMs();
        if (fillAt <= now) return "STARTING...";
        // Dividing by 1000.0 keeps the fraction for ceil, so 4200 ms reads 5s and the last 300 ms
        // read 1s, never 0s.
        return fmt::format("LOOKING FOR PLAYERS - {}s", static_cast<int64_t>(std::ceil((fillAt - now) / 1000.0)));
    }
    return room.IsHost() ? "YOU ARE THE HOST" : "";
}

void MultiplayerRoomPopupController::HandleReady() {
    _room->SetReady(!_room->IsLocalReady());
}

void MultiplayerRoomPopupController::HandleGo() {
    _room->Go();
}

void MultiplayerRoomPopupController::HandleLeave() {
    LeaveAsync().Forget();
}

Task<> MultiplayerRoomPopupController::LeaveAsync() {
    // A second press while the question is open is ignored, and without a source the popup is
    // hidden and has no token to give the question.
    if (_leaving || !_cts) co_return;
    _leaving = true;
    // Clears the flag however the coroutine ends, so after STAY the player can press LEAVE again.
    const ScopeExit done([this] { _leaving = false; });
    if (!co_await _ui->ConfirmAsync(MultiplayerPopups::LeaveQuestion, "LEAVE", "STAY", _cts->Token())) co_return;
    // Nothing is closed here: HandleLeftRoom does that when the service raises OnLeftRoom.
    co_await _room->LeaveAsync();
}

// The popup changes are started without being awaited, since an event handler cannot wait. The
// reason is passed on even when there is none.
void MultiplayerRoomPopupController::HandleLeftRoom(const std::optional<std::string>& reason) {
    _ui->CloseRoomAsync().Forget();
    _ui->OpenRaceMenuAsync().Forget();
    _ui->ShowOnlineProblem(reason);
}

} // namespace Vostrelin
