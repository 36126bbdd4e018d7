/*
 * Lists the rooms a player can join and lets them set a nickname, search, create a room or join
 * one. A timed loop and the refresh button both fetch into _rooms, and ShowFiltered derives the
 * visible rows from _rooms and _query, so a search needs no new request. Creating and joining
 * share the _busy flag, so only one of them runs at a time, and both finish through EnterRoom. The
 * tasks hold tokens of _cts, which exists from OnShow to OnHide; after an await they check for
 * cancellation before touching the view.
 */
#include "game/race/ui/MultiplayerBrowserPopupController.h"

#include "engine/core/Strings.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"
#include "game/race/MultiplayerInputFilter.h"
#include "game/race/MultiplayerService.h"
#include "game/race/match/RoundClock.h"
#include "game/race/network/IMultiplayerNetwork.h"
#include "game/race/network/ServerTime.h"
#include "game/race/rooms/MultiplayerRoomService.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/race/ui/OnlineProblemText.h"
#include "game/rules/MultiplayerSettings.h"

namespace Vostrelin {

REGISTER_COMPONENT(MultiplayerRoomRowView);
REGISTER_COMPONENT(MultiplayerBrowserPopupView);
REGISTER_COMPONENT(MultiplayerBrowserPopupController);

namespace {

constexpr std::string_view Separator = "   ";

} // namespace

// A row

void MultiplayerRoomRowView::Describe(Fields& f) {
    f("_name", _name);
    f("_details", _details);
    f("_joinLabel", _joinLabel);
    f("_joinButton", _joinButton);
}

// Subscribed once for the row's life. The handler reads _listing at click time, so a reused row
// reports the room it was last bound to, and a row not yet bound reports nothing.
void MultiplayerRoomRowView::OnCreate() {
    _joinButton->clicked.Subscribe(this, [this] {
        if (_listing) JoinClicked.Raise(*_listing);
    });
}

void MultiplayerRoomRowView::Bind(RoomListing listing, int64_t serverNowSeconds) {
    _name->SetText(MultiplayerPopupView::Literal(listing.Name));
    // Argument 0 is the separator, used between the parts: a waiting room with 2 of 4 players
    // reads as the city, "2/4" and "WAITING", three blanks apart.
    std::string details = fmt::format("{1}{0}{2}/{3}{0}{4}", Separator, MultiplayerSettings::LocationName(listing.City),
                                      listing.Players, listing.Capacity, Status(listing, serverNowSeconds));
    if (listing.IsPrivate()) details += fmt::format("{}PRIVATE", Separator);
    _details->SetText(std::move(details));
    _joinLabel->SetText("JOIN");
    _joinButton->SetInteractable(listing.CanJoin());
    // Moved last, because the lines above still read the listing.
    _listing = std::move(listing);
}

// The phase is tested first, so a full room whose round is running reads "IN GAME" and not "FULL".
std::string MultiplayerRoomRowView::Status(const RoomListing& listing, int64_t serverNowSeconds) {
    if (listing.Phase != RoomPhase::Playing) return listing.IsFull() ? "FULL" : "WAITING";
    // From the round's end on there is no time left to show, so the label stands alone. With an
    // end at 1000 and a server time of 940, the line below formats 60 seconds.
    if (serverNowSeconds >= listing.RoundEndSeconds) return "IN GAME";
    return "IN GAME " + RoundClock::Format(static_cast<float>(listing.RoundEndSeconds - serverNowSeconds));
}

// The view

void MultiplayerBrowserPopupView::Describe(Fields& f) {
    MultiplayerPopupView::Describe(f);
    f("_nicknameInput", _nicknameInput);
    f("_searchInput", _searchInput);
    f("_searchButton", _searchButton);
    f("_refreshButton", _refreshButton);
    f("_createButton", _createButton);
    f("_rowTemplate", _rowTemplate);
    f("_rowsContent", _rowsContent);
    f("_emptyText", _emptyText);
    f("_statusText", _statusText);
}

void MultiplayerBrowserPopupView::OnCreate() {
    MultiplayerPopupView::OnCreate();
    _nicknameInput->characterLimit = MultiplayerSettings::NicknameMaxLength;
    _nicknameInput->acceptsCharacter = MultiplayerInputFilter::AcceptOnlyDrawable;
    _searchInput->characterLimit = MultiplayerSettings::RoomNameMaxLength;
    _searchInput->acceptsCharacter = MultiplayerInputFilter::AcceptOnlyDrawable;
    // The nickname is reported when editing ends, not at each keystroke. A search can start from
    // the input's submit or from the button, and both raise the same event with the input's text.
    _nicknameInput->editingEnded.Subscribe(this, [this](const std::string& text) { NicknameChanged.Raise(text); });
    _searchInput->submitted.Subscribe(this, [this](const std::string& text) { SearchRequested.Raise(text); });
    _searchButton->clicked.Subscribe(this, [this] { SearchRequested.Raise(_searchInput->GetText()); });
    _refreshButton->clicked.Subscribe(this, [this] { RefreshClicked.Raise(); });
    _createButton->clicked.Subscribe(this, [this] { CreateClicked.Raise(); });
}

// Sets the text without a notification, so a nickname written back by the controller does not
// count as another edit.
void MultiplayerBrowserPopupView::SetNickname(std::string_view nickname) {
    _nicknameInput->SetTextWithoutNotify(std::string(nickname));
}

void MultiplayerBrowserPopupView::SetStatus(std::string_view status) {
    _statusText->SetText(std::string(status));
}

// Rows form a pool that only grows. After 5 rooms, a list of 3 rebinds rows 0 to 2 and hides rows
// 3 and 4; a later list of 6 makes just one new row.
void MultiplayerBrowserPopupView::ShowRooms(const std::vector<RoomListing>& rooms, std::string_view emptyMessage,
                                            int64_t serverNowSeconds) {
    for (size_t i = 0; i < rooms.size(); ++i) {
        // Rows are added one at a time in step with i, so i can reach the pool's size but not pass
        // it.
        if (i == _rows.size()) {
            const Ref<MultiplayerRoomRowView> row =
                Services()->Instantiate<MultiplayerRoomRowView>(_rowTemplate, _rowsContent);
            // Subscribed when the row is made and not when it is bound; otherwise each refresh
            // would add another subscription and one click would be raised several times.
            row->JoinClicked.Subscribe(this, [this](const RoomListing& listing) { JoinClicked.Raise(listing); });
            _rows.push_back(row);
        }
        // A reused row may have been hidden by an earlier, shorter list.
        _rows[i]->GetNode().SetActive(true);
        _rows[i]->Bind(rooms[i], serverNowSeconds);
    }
    for (size_t i = rooms.size(); i < _rows.size(); ++i)
        _rows[i]->GetNode().SetActive(false);
    SetShownText(*_emptyText, emptyMessage);
}

// The controller

Task<> MultiplayerBrowserPopupController::OnShow(CancellationToken) {
    // Must come before the loop starts and before the handlers can run, since they take their
    // tokens from this source.
    _cts.emplace();
    MultiplayerBrowserPopupView& view = View();
    view.SetNickname(_service->Nickname());
    view.SetStatus({});
    // The time of 0 has no effect here, because an empty list binds no rows.
    view.ShowRooms({}, "LOOKING FOR ROOMS...", 0);
    view.NicknameChanged.Subscribe(this, &MultiplayerBrowserPopupController::HandleNicknameChanged);
    view.SearchRequested.Subscribe(this, &MultiplayerBrowserPopupController::HandleSearch);
    view.RefreshClicked.Subscribe(this, &MultiplayerBrowserPopupController::HandleRefresh);
    view.CreateClicked.Subscribe(this, &MultiplayerBrowserPopupController::HandleCreate);
    view.JoinClicked.Subscribe(this, &MultiplayerBrowserPopupController::HandleJoin);
    // Not awaited: the loop runs until the popup hides, so waiting for it would keep OnShow from
    // finishing.
    RefreshLoopAsync(_cts->Token()).Forget();
    return {};
}

Task<> MultiplayerBrowserPopupController::OnHide(CancellationToken) {
    // Cancelled before it is dropped, so tasks that still hold a token learn that the popup is
    // gone. The empty _cts then stops the handlers from starting new work.
    if (_cts) _cts->Cancel();
    _cts.reset();
    MultiplayerBrowserPopupView& view = View();
    view.NicknameChanged.Unsubscribe(this);
    view.SearchRequested.Unsubscribe(this);
    view.RefreshClicked.Unsubscribe(this);
    view.CreateClicked.Unsubscribe(this);
    view.JoinClicked.Unsubscribe(this);
    return {};
}

// The delay starts once a refresh has finished, so a slow answer pushes the next request back and
// the loop never overlaps its own requests. Settled turns a cancelled delay into a value, which
// ends the loop without an exception.
Task<> MultiplayerBrowserPopupController::RefreshLoopAsync(CancellationToken ct) {
    while (!ct.IsCancelled()) {
        co_await RefreshAsync(ct);
        if ((co_await DelayRealtime(MultiplayerSettings::RoomListRefreshSeconds, ct).Settled()).WasCancelled())
            co_return;
    }
}

Task<> MultiplayerBrowserPopupController::RefreshAsync(CancellationToken ct) {
    const Outcome<std::vector<RoomListing>> listed = co_await _room->FindRoomsAsync(ct).Settled();
    // Cancelled means the popup is hiding, so the view and the stored rooms are left as they are.
    if (listed.WasCancelled()) co_return;
    if (listed.Failed()) {
        Log::Warning("{} Listing rooms failed: {}", LogTag, ExceptionMessage(listed.Error()));
        // Without this, a search after the failure would bring back rooms from the previous
        // answer. The timed loop goes on and tries again after its delay.
        _rooms.clear();
        View().ShowRooms({}, "NO CONNECTION", 0);
        co_return;
    }
    _rooms = listed.Value();
    ShowFiltered();
}

void MultiplayerBrowserPopupController::ShowFiltered() {
    std::vector<RoomListing> kept;
    for (const RoomListing& room : _rooms)
        if (room.MatchesSearch(_query)) kept.push_back(room);
    // An empty list has two reasons: nothing was listed at all, or rooms were listed but none
    // matches the query. With 3 rooms listed and none kept, the player reads "NOTHING FOUND".
    const std::string_view empty = !kept.empty()    ? std::string_view()
                                   : _rooms.empty() ? "NO ROOMS YET - CREATE ONE!"
                                                    : "NOTHING FOUND";
    // Round ends are given in seconds, so the server's milliseconds are converted before the rows
    // subtract one from the other.
    View().ShowRooms(kept, empty, ServerTime::MillisecondsToSeconds(_network->ServerNowMs()));
}

void MultiplayerBrowserPopupController::HandleSearch(const std::string& query) {
    // Blanks around the query are dropped, so they do not affect the match. The query is kept, and
    // later refreshes are filtered by it too.
    _query = Strings::Trim(query);
    ShowFiltered();
}

void MultiplayerBrowserPopupController::HandleRefresh() {
    // Runs beside the timed loop and does not shift its delay.
    if (_cts) RefreshAsync(_cts->Token()).Forget();
}

void MultiplayerBrowserPopupController::HandleNicknameChanged(const std::string& nickname) {
    _service->SetNickname(nickname);
    // Read back from the service, so the input shows the nickname the service holds after the
    // change.
    View().SetNickname(_service->Nickname());
}

void MultiplayerBrowserPopupController::HandleCreate() {
    CreateAsync().Forget();
}

void MultiplayerBrowserPopupController::HandleJoin(const RoomListing& listing) {
    JoinAsync(listing).Forget();
}

// Wraps CreateRoomAsync, whose exceptions end here as a logged warning and a status text. Does
// nothing while another create or join is running or when the popup is hidden.
Task<> MultiplayerBrowserPopupController::CreateAsync() {
    if (_busy || !_cts) co_return;
    _busy = true;
    // Clears the flag on each way out, early returns included; a flag left set would block
    // creating and joining from then on.
    const ScopeExit idle([this] { _busy = false; });
    // Copied, because OnHide may reset _cts while this coroutine is waiting.
    const CancellationToken ct = _cts->Token();
    const Outcome<> created = co_await CreateRoomAsync(ct).Settled();
    if (created.Failed() && !ct.IsCancelled()) {
        Log::Warning("{} Creating a room failed: {}", LogTag, DescribeException(created.Error()));
        View().SetStatus("COULD NOT CREATE THE ROOM");
    }
}

Task<> MultiplayerBrowserPopupController::CreateRoomAsync(CancellationToken ct) {
    const std::optional<CreateRoomRequest> request = co_await _ui->AskCreateRoomAsync(_service->Nickname(), ct);
    // No request means the player closed the settings popup, which is not a failure and changes no
    // status. The token is checked as well, since the browser may have been hidden while the
    // player was choosing.
    if (!request || ct.IsCancelled()) co_return;
    View().SetStatus("CREATING THE ROOM...");
    co_await _room->CreateRoomAsync(request->Name, request->Capacity, request->City, request->Password, ct);
    // Reached only when the room was created, because a failure leaves the line above as an
    // exception.
    EnterRoom();
}

// Takes the listing by value: a refresh may rebind the row while the player types a password, and
// a reference into the row would then mean another room.
Task<> MultiplayerBrowserPopupController::JoinAsync(RoomListing listing) {
    if (_busy || !_cts || !listing.CanJoin()) co_return;
    _busy = true;
    const ScopeExit idle([this] { _busy = false; });
    const CancellationToken ct = _cts->Token();
    std::optional<std::string> password;
    if (listing.IsPrivate()) {
        // Stays empty for an open room. For a private one, a closed password popup ends the join
        // quietly.
        password = co_await _ui->AskPasswordAsync(listing, ct);
        if (!password || ct.IsCancelled()) co_return;
    }
    View().SetStatus("JOINING...");
    const Outcome<> joined = co_await _room->JoinRoomAsync(listing, password, ct).Settled();
    if (joined.Succeeded()) co_return EnterRoom();
    // An outcome that neither succeeded nor failed was cancelled, and there is nothing to tell the
    // player.
    if (!joined.Failed() || ct.IsCancelled()) co_return;
    try {
        // Thrown again so that the catch clauses can sort the error by type. They are tried in
        // order, so the two specific types must stay before std::exception.
        std::rethrow_exception(joined.Error());
    } catch (const AppVersionMismatchException& mismatch) {
        // The player is told which version the host plays, and whether to update.
        View().SetStatus(Strings::ToUpper(mismatch.what()));
    } catch (const MultiplayerRoomException& refused) {
        // A refusal without a text for the player clears the status, so "JOINING..." does not stay
        // on screen.
        View().SetStatus(Strings::ToUpper(OnlineProblemText::ForPlayer(refused.what()).value_or("")));
    } catch (const std::exception& error) {
        Log::Warning("{} Joining '{}' failed: {}", LogTag, listing.Name, error.what());
        View().SetStatus("COULD NOT JOIN THE ROOM");
    }
    // The list is fetched at once after a failed join, so the player need not wait for the timed
    // loop to see the rooms' current state.
    if (_cts) RefreshAsync(_cts->Token()).Forget();
}

// The common last step of creating and joining, called only once the room layer has succeeded.
void MultiplayerBrowserPopupController::EnterRoom() {
    _ui->ShowRoom();
    Close();
}

} // namespace Vostrelin
