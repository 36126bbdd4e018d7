/*
 * Shows the results of a race and turns the player's button press into one awaited choice. Setup
 * stores the standings and opens a new choice, entering the state shows the screen, and the screen
 * calls Fill, which binds the buttons and writes out the stored standings. Setup therefore has to
 * come before entry, and ChoiceAsync after Setup, or the caller waits on the previous choice.
 */
#include "game/states/RaceResultState.h"

#include "game/race/MultiplayerService.h"
#include "game/race/profile/RaceProfileService.h"
#include "game/race/ui/RaceResultScreen.h"
#include "game/ui/screens/ScreenService.h"

namespace Vostrelin {

RaceResultState::RaceResultState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents,
                                 MultiplayerService& multiplayer, RaceProfileService& raceProfile)
    : GameStateBase(screens, camera, gameEvents), _multiplayer(multiplayer), _raceProfile(raceProfile) {}

void RaceResultState::Setup(std::vector<Standing> standings, std::string localId, bool quickRace, float trackMetres) {
    // A match that still waits on older results is told that the player left them, before the new results replace
    // them: a waiter that resumes at once and leaves this state ends only its own choice, never the new one.
    _choice.TrySetResult(RaceResultChoice::Exit);
    // A completion source takes one result, so each set of results needs its own.
    _choice = {};
    _standings = std::move(standings);
    _localId = std::move(localId);
    _quickRace = quickRace;
    _trackMetres = trackMetres;
}

Task<> RaceResultState::OnEnterAsync(CancellationToken ct) {
    co_await _screens.ShowForStateAsync<RaceResultState>(ct);
}

Task<> RaceResultState::OnExitAsync(CancellationToken) {
    Unbind();
    // Has no effect if a button has already answered, so a PlayAgain choice survives the exit that
    // follows it.
    _choice.TrySetResult(RaceResultChoice::Exit);
    return {};
}

void RaceResultState::Unbind() {
    // Stands before the screen check because this subscription is on the profile service, not on
    // the screen.
    _raceProfile.OnChanged.Unsubscribe(this);
    if (!_screen) return;
    _screen->PlayAgainClicked.Unsubscribe(this);
    _screen->ExitClicked.Unsubscribe(this);
    _screen = nullptr;
}

void RaceResultState::Fill(RaceResultScreen& screen) {
    // Drops the bindings to an earlier screen, so a second Fill does not leave handlers subscribed
    // twice.
    Unbind();
    _screen = Ref<RaceResultScreen>(screen);
    screen.PlayAgainClicked.Subscribe(this, &RaceResultState::HandlePlayAgain);
    screen.ExitClicked.Subscribe(this, &RaceResultState::HandleExit);
    _raceProfile.OnChanged.Subscribe(this, &RaceResultState::ShowTickets);

    const auto mine = std::ranges::find(_standings, _localId, &Standing::Id);
    const int index = mine == _standings.end() ? -1 : static_cast<int>(mine - _standings.begin());
    // With 4 standings, a player missing from them is titled 4; one at index 2 is titled by Place,
    // or 3 if Place is 0. The max below turns an empty list's 0 into 1.
    const int titlePlace = index < 0 ? static_cast<int>(_standings.size()) : mine->Place >= 1 ? mine->Place : index + 1;
    screen.SetPlace(std::max(1, titlePlace));

    for (int slot = 1; slot <= screen.SlotCount(); ++slot) {
        // Slots count from 1 and standings from 0. With 3 standings, slot 3 reads index 2 and slot
        // 4 is hidden.
        if (static_cast<int>(_standings.size()) < slot) {
            screen.HideSlot(slot);
            continue;
        }
        const Standing& standing = _standings[static_cast<size_t>(slot - 1)];
        const Sprite avatar = _multiplayer.Icon(standing.IconIndex);
        const std::optional<float> time = standing.Finished ? std::optional(standing.FinishSeconds) : std::nullopt;
        const float metres = standing.Progress * _trackMetres;
        screen.SetLeft(slot, standing.Left);
        // Racers who share a place both stand on its number, as the title says it; one who left keeps the slot's.
        screen.SetSlotPlace(slot, standing.Place >= 1 ? standing.Place : slot);
        if (slot > RaceResultScreen::PodiumPlaces) {
            screen.ShowRow(slot, avatar, standing.Nickname, time, metres);
            continue;
        }
        const std::optional<RacePrize> prize = Prize(standing);
        if (prize)
            screen.ShowPodium(slot, avatar, standing.Nickname, prize->Dollars, time, metres);
        else
            screen.ShowPodiumTime(slot, avatar, standing.Nickname, time, metres);
        screen.SetTrophies(slot, prize ? prize->Trophies : 0);
    }
    // A player missing from the standings has index -1, so the screen gets 0, which is no slot's
    // number.
    screen.SetYou(index + 1);
    ShowTickets();
}

std::optional<RacePrize> RaceResultState::Prize(const Standing& standing) const {
    // Without a prize, Fill gives the podium its time-only form and 0 trophies.
    if (!_quickRace) return std::nullopt;
    // Follows the racer's place, which ties share, not the slot.
    return RacePrizeTable::For(_multiplayer.Config().RacePrizes, static_cast<int>(_standings.size()), standing.Place);
}

void RaceResultState::ShowTickets() {
    if (!_screen) return;
    std::optional<std::string> text;
    // The text stays empty outside quick races, with the profile off or not loaded. With 2 tickets
    // and a cap of 5 it reads "2/5"; an unknown count reads as 0.
    if (_quickRace && _raceProfile.IsEnabled())
        if (const std::optional<RaceProfile>& profile = _raceProfile.Profile())
            text = fmt::format("{}/{}", _raceProfile.TicketsNow().value_or(0), profile->Cap);
    _screen->SetTickets(text);
}

} // namespace Vostrelin
