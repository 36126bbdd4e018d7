/*
 * Runs the online race menu as a game state, from showing its screen to releasing it on exit.
 * Entering makes a cancellation source for the visit, binds the buttons and loads the level;
 * leaving cancels the source and unbinds. Instant actions check CanAct and run directly, while a
 * quick race or a friends room goes through RunAsync, which lets one such flow run at a time and
 * turns its failure into a message. A quick race first passes EnsureTicketAsync, which may lead to
 * the ticket offer, and then joins a room and shows its popup.
 */
#include "game/states/RaceMenuState.h"

#include "game/cameras/CameraController.h"
#include "game/common/GameEvents.h"
#include "game/levels/LevelController.h"
#include "game/race/MultiplayerService.h"
#include "game/race/RaceAnalytics.h"
#include "game/race/network/IMultiplayerNetwork.h"
#include "game/race/profile/RaceProfileService.h"
#include "game/race/rooms/MultiplayerRoomService.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/race/ui/OnlineProblemText.h"
#include "game/race/ui/OutOfTicketsPopupController.h"
#include "game/race/ui/RaceMenuScreen.h"
#include "game/shop/NewShopPopup.h"
#include "game/states/LobbyState.h"
#include "game/ui/UiInteractionLock.h"
#include "game/ui/popups/LoadingPopupController.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/popups/SaveFailureNotice.h"
#include "game/ui/screens/ScreenService.h"

namespace Vostrelin {

RaceMenuState::RaceMenuState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents,
                             LevelController& level, PopupService& popups, MultiplayerService& profile,
                             MultiplayerRoomService& room, MultiplayerPopups& ui, UiInteractionLock& uiLock,
                             RaceProfileService& raceProfile, RaceAnalytics& analytics, SaveFailureNotice& saveFailures)
    : GameStateBase(screens, camera, gameEvents), _level(level), _popups(popups), _profile(profile), _room(room),
      _ui(ui), _uiLock(uiLock), _raceProfile(raceProfile), _analytics(analytics), _saveFailures(saveFailures) {}

// The loading popup closes last, after the screen is bound, the level is loaded and the camera
// blend is over, so the player does not see the menu half built.
Task<> RaceMenuState::EnterAsync(CancellationToken ct) {
    SwitchCamera();
    co_await OnEnterAsync(ct);
    co_await _camera.WaitForBlendAsync(ct);
    co_await _popups.TryCloseModal<LoadingPopupController>(ct);
}

void RaceMenuState::SwitchCamera() {
    _camera.SwitchToState<LobbyState>();
}

Task<> RaceMenuState::OnEnterAsync(CancellationToken ct) {
    _cts.emplace();
    // A new number for the visit lets RunAsync recognise a flow left over from an earlier one.
    // With a flow started in visit 3 and the menu entered again as 4, the old flow no longer
    // touches _busy.
    ++_visit;
    _busy = false;
    _screen = co_await _screens.ShowAndGetAsync<RaceMenuScreen>(ct);
    BindScreen(true);
    _ui.OnQuickRaceRequested.Subscribe(this, &RaceMenuState::HandleQuickRaceRequested);
    _analytics.ScreenOpened();
    // Not awaited, so a slow profile server does not hold up the menu. EnsureTicketAsync asks
    // again if the ticket count is still unknown when a race is wanted.
    if (_raceProfile.IsEnabled()) _raceProfile.RefreshAsync(_cts->Token()).Forget();
    co_await _level.LoadLevel();
}

Task<> RaceMenuState::OnExitAsync(CancellationToken) {
    // Cancel comes before the reset, because running flows hold tokens from this source and learn
    // from them that the visit is over.
    if (_cts) _cts->Cancel();
    _cts.reset();
    _ui.OnQuickRaceRequested.Unsubscribe(this);
    // Needs _screen, so the reference is dropped after it; with a null _screen the handlers would
    // stay subscribed.
    BindScreen(false);
    _screen = nullptr;
    return {};
}

void RaceMenuState::BindScreen(bool bind) {
    if (!_screen) return;
    RaceMenuScreen& screen = *_screen;
    if (!bind) {
        // This list has to match the subscriptions below. A button added there but not here would
        // keep calling the state after exit.
        for (Event<>* event : {&screen.BackClicked, &screen.RerollClicked, &screen.QuickRaceClicked,
                               &screen.FriendsClicked, &screen.RoomsClicked, &screen.ShopClicked})
            event->Unsubscribe(this);
        return;
    }
    screen.BackClicked.Subscribe(this, &RaceMenuState::HandleBack);
    screen.RerollClicked.Subscribe(this, &RaceMenuState::HandleReroll);
    screen.QuickRaceClicked.Subscribe(this, &RaceMenuState::HandleQuickRace);
    screen.FriendsClicked.Subscribe(this, &RaceMenuState::HandleFriends);
    screen.RoomsClicked.Subscribe(this, &RaceMenuState::HandleRooms);
    screen.ShopClicked.Subscribe(this, &RaceMenuState::HandleShop);
}

// Gate for the player's actions: no flow running, no interaction lock held and no round in
// progress. HandleQuickRace and HandleFriends leave the check to RunAsync.
bool RaceMenuState::CanAct() const {
    return !_busy && !_uiLock.IsLocked() && _room.State != RoomServiceState::InRound;
}

void RaceMenuState::HandleBack() {
    if (!CanAct()) return;
    // Set before the request, so that a listener which handles the return at once already finds
    // the flag.
    _gameEvents.SkipLobbyDelay = true;
    _gameEvents.RequestReturnToLobby();
}

void RaceMenuState::HandleReroll() {
    if (CanAct()) _profile.RerollLook();
}

void RaceMenuState::HandleRooms() {
    if (CanAct()) _ui.ShowBrowser();
}

void RaceMenuState::HandleShop() {
    if (CanAct()) _ui.ShowShop();
}

void RaceMenuState::HandleQuickRace() {
    RunAsync(&RaceMenuState::QuickRaceAsync).Forget();
}

void RaceMenuState::HandleFriends() {
    RunAsync(&RaceMenuState::FriendsAsync).Forget();
}

// Wraps a long action: marks the menu busy, awaits the action and reports a failure. A call made
// while CanAct is false, or outside a visit, is dropped silently and not queued.
Task<> RaceMenuState::RunAsync(Action action) {
    if (!CanAct() || !_cts) co_return;
    // A local copy, since OnExitAsync may reset _cts while the action is awaited and the
    // cancellation check after it still needs a source to ask.
    const CancellationSource cts = *_cts;
    const int visit = _visit;
    _busy = true;
    if (_screen) _screen->SetBusy(true, std::nullopt);
    const int refusals = _saveFailures.Refusals();
    // Settled hands a failure back as a value instead of throwing it, so the code below that
    // clears the busy mark runs after a failed action too.
    const Outcome<> outcome = co_await (this->*action)(cts.Token()).Settled();
    if (outcome.Failed()) {
        // The log gets the failure in any case; the player gets a message only if the visit goes
        // on and the save notice has not spoken. If Refusals was 2 before the action and is 3 now,
        // the notice has already told the player.
        Log::Warning("{} {}", LogTag, DescribeException(outcome.Error()));
        // A save that the disk refused has its own message already.
        const bool told = _saveFailures.Refusals() != refusals;
        if (!cts.IsCancelled() && !told) _ui.ShowMessage(MessageHeader, UserMessage(outcome.Error()));
    }
    // A flow of a visit that has ended leaves the busy mark to the next enter.
    if (_visit == visit) {
        _busy = false;
        if (_screen) _screen->SetBusy(false, std::nullopt);
    }
}

std::string RaceMenuState::UserMessage(const std::exception_ptr& error) {
    // std::rethrow_exception must not be given a null pointer, so a missing error gets the general
    // connection text here.
    if (!error) return OnlineProblemText::ConnectionError;
    try {
        std::rethrow_exception(error);
    } catch (const AppVersionMismatchException& mismatch) {
        return mismatch.what();
    } catch (const MultiplayerRoomException& refused) {
        // The exception's text goes through ForPlayer, and one that it has no wording for becomes
        // the general connection text. A version mismatch above is shown word for word.
        return OnlineProblemText::ForPlayer(refused.what()).value_or(OnlineProblemText::ConnectionError);
    } catch (const MultiplayerNetworkException& failed) {
        return OnlineProblemText::ForPlayer(failed.what()).value_or(OnlineProblemText::ConnectionError);
    } catch (...) {
        return OnlineProblemText::ConnectionError;
    }
}

Task<> RaceMenuState::QuickRaceAsync(CancellationToken ct) {
    if (!co_await EnsureTicketAsync(ct)) co_return;
    // Replaces the plain busy mark from RunAsync with a caption once a ticket is sure. The screen
    // is checked again because the visit may have ended during the wait.
    if (_screen) _screen->SetBusy(true, "CONNECTING...");
    co_await _analytics.TrackJoinAsync(RaceAnalytics::ActionQuick, _room.QuickMatchAsync(ct));
    // Reached only when the join succeeded: a failed one throws past this line to RunAsync, and no
    // room popup opens.
    _ui.ShowRoom();
}

Task<> RaceMenuState::FriendsAsync(CancellationToken ct) {
    // Friends rooms need no ticket.
    switch (co_await _ui.AskFriendsChoiceAsync(ct)) {
    case FriendsRoomChoice::Create:
        co_await _analytics.TrackJoinAsync(RaceAnalytics::ActionCreate, _room.CreateFriendsRoomAsync(ct));
        _ui.ShowRoom();
        break;
    case FriendsRoomChoice::Join: {
        const std::optional<std::string> code = co_await _ui.AskRoomCodeAsync(ct);
        // No code means the player backed out, which is not an error, so the flow ends without a
        // message.
        if (!code) co_return;
        co_await _analytics.TrackJoinAsync(RaceAnalytics::ActionJoin, _room.JoinFriendsRoomAsync(*code, ct));
        _ui.ShowRoom();
        break;
    }
    case FriendsRoomChoice::None: break;
    }
}

void RaceMenuState::HandleQuickRaceRequested() {
    QuickRaceWhenIdleAsync().Forget();
}

// Unlike a button press, a request from the popups waits frame by frame until the menu is free.
// Leaving the menu cancels the wait. CanAct is still asked at the end, so a round in progress
// drops the request.
Task<> RaceMenuState::QuickRaceWhenIdleAsync() {
    if (!_cts) co_return;
    const CancellationToken ct = _cts->Token();
    while (_busy || _uiLock.IsLocked())
        if ((co_await NextFrame(ct).Settled()).WasCancelled()) co_return;
    HandleQuickRace();
}

Task<bool> RaceMenuState::EnsureTicketAsync(CancellationToken ct) {
    // Races are free while the race profile is off.
    if (!_raceProfile.IsEnabled()) co_return true;
    // An empty count means not known yet, which differs from 0. Only the unknown count triggers a
    // refresh; a known 0 goes straight to the offer.
    if (!_raceProfile.TicketsNow()) co_await _raceProfile.RefreshAsync(ct);
    if (!_raceProfile.TicketsNow()) {
        _ui.ShowMessage(MessageHeader, "Could not load your race tickets. Try again.");
        co_return false;
    }
    if (*_raceProfile.TicketsNow() >= 1) co_return true;
    co_return co_await OfferTicketAsync(ct);
}

Task<bool> RaceMenuState::OfferTicketAsync(CancellationToken ct) {
    const RaceTicketsConfig& rules = _raceProfile.Tickets();
    // Raises a configured price or amount of 0 or less to 1, so the offer is never free and never
    // gives nothing.
    const int price = std::max(1, rules.PriceRubies);
    const int rvAmount = std::max(1, rules.RvAmount);
    const int rubiesAmount = std::max(1, rules.RubiesAmount);
    const double wait = _raceProfile.SecondsToNextTicket();
    if (!_raceProfile.CanBuyTicket()) {
        _ui.ShowMessage("OUT OF TICKETS", "The next race ticket comes in " + RaceMenuScreen::FormatWait(wait) +
                                              ".\nNo more extra tickets today.");
        _analytics.TicketOffer(RaceAnalytics::OfferLimit, RaceAnalytics::SourceNone, price, wait);
        co_return false;
    }
    std::optional<RaceFunctionResult> bought;
    // A video's tickets are queued in the write of its end, a Skipit's included, and go out at once.
    const auto rvPurchase = std::make_shared<std::optional<Task<RaceFunctionResult>>>();
    const auto earnRv = [profile = &_raceProfile, rvAmount, rvPurchase] {
        *rvPurchase = profile->EarnRvTicketAsync(rvAmount);
    };
    const OutOfTicketsChoice choice = co_await _ui.AskOutOfTicketsAsync(rvAmount, rubiesAmount, price, earnRv, ct);
    switch (choice) {
    case OutOfTicketsChoice::None:
        _analytics.TicketOffer(RaceAnalytics::OfferClosed, RaceAnalytics::SourceNone, price, wait);
        co_return false;
    case OutOfTicketsChoice::Refilled: co_return true;
    case OutOfTicketsChoice::RewardedVideo:
        // Empty when the callback never ran, so no tickets were earned and there is no result to
        // wait for.
        if (!*rvPurchase) co_return false;
        bought = co_await **rvPurchase;
        break;
    case OutOfTicketsChoice::Rubies:
        bought = co_await _raceProfile.BuyTicketForRubiesAsync(price, rubiesAmount);
        // An empty result, unlike a failed one, is reported as a lack of rubies and brings up the
        // shop.
        if (!bought) {
            _analytics.TicketOffer(RaceAnalytics::OfferNoRubies, RaceProfileService::SourceRubies, price, wait);
            _popups.ShowScheduled<NewShopPopup>(PopupShowData().AddAllowedState<RaceMenuState>());
            co_return false;
        }
        break;
    }
    // None and Refilled have returned above, so bought holds a result from here on.
    const bool paidRubies = choice == OutOfTicketsChoice::Rubies;
    const char* source = paidRubies ? RaceProfileService::SourceRubies : RaceProfileService::SourceRewardedVideo;
    // Ok is tested first, then IsTransient, then the error itself: a failed result that is
    // transient counts as pending, even if it also carries an error text.
    _analytics.TicketOffer(bought->Ok            ? RaceAnalytics::OfferOk
                           : bought->IsTransient ? RaceAnalytics::OfferPending
                                                 : bought->Error,
                           source, price, wait);
    if (bought->Ok) co_return true;
    _ui.ShowMessage(MessageHeader, bought->IsTransient
                                       ? "No connection. The ticket will arrive once you are back online."
                                   : bought->Error == RaceFunctionResult::DailyLimit
                                       ? "No more extra tickets today. Come back tomorrow!"
                                   : bought->Error == RaceFunctionResult::NotEnoughRubies
                                       ? "The server has not seen enough rubies for this ticket yet, so they came "
                                         "back to you. Try again once your game has saved."
                                       : "Could not get the ticket.");
    co_return false;
}

} // namespace Vostrelin
