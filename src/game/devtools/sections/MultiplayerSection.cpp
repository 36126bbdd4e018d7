/*
 * Builds the multiplayer page of the debug menu: a status text and the controls that act on the
 * race profile, the room, the match and the bots. Controls that need a service look for it when
 * pressed, so the page can be built before the game is ready. Room and profile calls that report
 * back go through RoomCall or ProfileCall, which start the work, return without waiting and later
 * write the outcome into the shared MultiplayerDevNotes. StatusText reads that note, which is how
 * the answer to a press reaches the screen. The timer selectors write straight into RaceDevState
 * instead.
 */
#include "game/devtools/ServerButtons.h"
#include "game/devtools/sections/Sections.h"
#include "game/race/MultiplayerService.h"
#include "game/race/bots/RaceBots.h"
#include "game/race/bots/RaceDevState.h"
#include "game/race/leaderboard/RaceLeaderboardClient.h"
#include "game/race/match/MultiplayerMatchService.h"
#include "game/race/profile/RaceProfileService.h"
#include "game/race/rooms/MultiplayerRoomService.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/race/ui/RaceMenuScreen.h"
#include "game/rules/MultiplayerSettings.h"
#include "game/saving/SaveController.h"

namespace Vostrelin {
namespace {

/// What the section keeps across rebuilds of the panel, for this game only.
struct MultiplayerDevNotes final : System {
    /// The outcome of the last action.
    std::string note;
    // The friends code last typed in. The input reads it back from here, so it survives a rebuild
    // of the panel and a failed join.
    std::string joinCode;
};

// The single place the notes are reached from. The coroutines below call it again when they finish
// instead of holding a reference across a wait.
MultiplayerDevNotes& Notes() {
    return GetSystem<MultiplayerDevNotes>();
}

// One line for each roster entry, for example "  Ann icon 3 40 tr (me)". The two marks are tested
// separately, and an empty roster gives an empty string, so StatusText can append the result as it
// is.
std::string SeatLines(MultiplayerRoomService& rooms) {
    std::string lines;
    for (const RosterEntry& entry : rooms.Members()) {
        lines += fmt::format("  {} icon {} {} tr", entry.Nickname, entry.IconIndex, entry.Trophies);
        if (entry.Id == rooms.LocalId()) lines += " (me)";
        if (rooms.IsBot(entry.Id)) lines += " (bot)";
        lines += "\n";
    }
    return lines;
}

std::string ProfileLine(RaceProfileService& profile) {
    if (!profile.IsEnabled()) return "Race profile: off (remote config or no network)";
    // Stays a question mark until a profile has been loaded, so an unknown count is not mistaken
    // for zero tickets.
    std::string tickets = "?";
    if (profile.Profile()) {
        const int now = profile.TicketsNow().value_or(0);
        tickets = fmt::format("{}/{}", now, profile.Profile()->Cap);
        // The wait is shown only below the cap: with a cap of 5, 3 tickets read "3/5, +1 in ..."
        // and 5 read just "5/5".
        if (now < profile.Profile()->Cap)
            tickets += ", +1 in " + RaceMenuScreen::FormatWait(profile.SecondsToNextTicket());
    }
    std::string waiting;
    if (profile.PendingClaims() >= 1) waiting += fmt::format(", {} prize(s) waiting", profile.PendingClaims());
    if (profile.PendingPurchases() >= 1) waiting += fmt::format(", {} ticket(s) waiting", profile.PendingPurchases());
    // The last error goes at the end in brackets and does not replace the numbers, so what is
    // already known stays readable after a failed call.
    const std::string error = profile.LastError().empty() ? "" : "  [" + profile.LastError() + "]";
    return fmt::format("Race profile: tickets {}, trophies {}, dollars {}{}{}", tickets, profile.Trophies(),
                       profile.Dollars(), waiting, error);
}

std::string StatusText(CheatUtility* cheats) {
    // Without a room service the whole text is this one line, and the note is not shown either.
    // The profile, match and bots below are optional, and each adds its line only when present.
    if (!Ready(cheats) || !cheats->MultiplayerRoom()) return "Multiplayer: not ready";
    MultiplayerRoomService& rooms = *cheats->MultiplayerRoom();
    std::string text = cheats->RaceProfile() ? ProfileLine(*cheats->RaceProfile()) + "\n" : std::string{};
    text += rooms.Status() + "\n" + SeatLines(rooms);
    if (cheats->MultiplayerMatch()) text += cheats->MultiplayerMatch()->Status() + "\n";
    if (cheats->Bots()) text += cheats->Bots()->Status() + "\n";
    text += RaceDevState::Line() + "\n";
    if (!Notes().note.empty()) text += Notes().note;
    return text;
}

/// Runs a room operation without waiting; its failure is the note.
void RoomCall(CheatUtility* cheats, std::function<Task<>(CheatUtility&)> call) {
    if (!Ready(cheats) || !cheats->MultiplayerRoom()) return;
    // The lambda captures nothing and takes the task by value, so the task lives in the
    // coroutine's own frame. RoomCall returns while the operation may still be running, and
    // anything captured or passed by reference to a local here would be gone by then.
    const auto run = [](Task<> task) -> Task<> {
        // Only a failure is written. On success the note is left alone, which lets an operation
        // such as CreateFriendsRoomAsync set its own message without having it overwritten here.
        if (const Outcome<> outcome = co_await task.Settled(); outcome.Failed())
            Notes().note = DescribeException(outcome.Error());
    };
    // Covers a call that throws before it has handed back a task. Once there is a task, its
    // failure arrives through the Outcome above instead.
    try {
        run(call(*cheats)).Forget();
    } catch (const std::exception& error) {
        Notes().note = error.what();
    }
}

/// Crashes or finishes one of this host's flying bots; the outcome is the note.
void BotCall(CheatUtility* cheats, bool (RaceBots::*call)(), std::string_view done) {
    if (!Ready(cheats) || !cheats->Bots()) {
        Notes().note.clear();
        return;
    }
    // The member function's bool decides the note: true means that it found a bot to act on. The
    // message in done is copied, as the note outlives the view.
    Notes().note = (cheats->Bots()->*call)() ? std::string(done) : "No bot of this host is in the air.";
}

/// Runs a call of the race profile without waiting; its answer is the note.
void ProfileCall(CheatUtility* cheats, std::function<Task<RaceFunctionResult>(RaceProfileService&)> call) {
    if (!Ready(cheats) || !cheats->RaceProfile()) return;
    const auto run = [](Task<RaceFunctionResult> task) -> Task<> {
        const Outcome<RaceFunctionResult> outcome = co_await task.Settled();
        // Two kinds of failure are told apart. A failed Outcome means that the call ended in an
        // exception, and there is no result to read; a result whose Ok is false came back normally
        // and carries its own error text.
        if (outcome.Failed()) {
            Notes().note = DescribeException(outcome.Error());
            co_return;
        }
        const RaceFunctionResult& result = outcome.Value();
        Notes().note = result.Ok ? "Race profile updated." : "Race profile: " + result.Error;
    };
    run(call(*cheats->RaceProfile())).Forget();
}

// Adds the trophies, then refreshes the board if there is one; a null board still lets the win go
// through. It is a function with by-value parameters, not a coroutine lambda, because the
// std::function that starts it is destroyed when ProfileCall returns, while the copied pointer and
// number stay in this coroutine's frame. The profile is held by reference and has to outlive the
// call.
Task<RaceFunctionResult> WinAsync(RaceProfileService& profile, RaceLeaderboardClient* board, int trophies) {
    RaceFunctionResult result = co_await profile.DevWinAsync(trophies, {});
    // The season board shows the new trophies at once.
    if (result.Ok && board) {
        // The held board is dropped before the new request starts. That request is not awaited, so
        // the result of the win comes back without waiting for the board, and a failure to load it
        // does not turn the win into an error.
        board->Invalidate();
        board->GetAsync().Forget();
    }
    co_return result;
}

// Writes its own note, since RoomCall reports failures only. An empty code counts as a room that
// was not created, though nothing was thrown.
Task<> CreateFriendsRoomAsync(CheatUtility& cheats) {
    const std::string code = co_await cheats.MultiplayerRoom()->CreateFriendsRoomAsync({});
    Notes().note = code.empty() ? "Friends room was not created." : "Friends code: " + code;
}

// Labels and seconds are matched by position, so both lists of a pair must keep the same order and
// length. In the seconds, 0 is the entry behind "Remote config".
const std::vector<std::string> TimerChoices{"Remote config", "15 s", "30 s", "60 s"};
constexpr std::array TimerSeconds{0, 15, 30, 60};
const std::vector<std::string> WaitChoices{"Remote config", "5 s", "10 s", "30 s"};
constexpr std::array WaitSeconds{0, 5, 10, 30};

/// A choice of seconds for one of the race's timers; a value that is not among them shows as the first.
void AddTimerSelector(DebugPage& section, std::string label, const std::vector<std::string>& choices,
                      const std::array<int, 4>& seconds, int& value) {
    section.AddSelector(
        std::move(label), choices,
        [&seconds, &value] {
            // Turns the stored seconds into a position: with TimerSeconds, 30 gives 2, while 45 is
            // not listed and gives 0. That fallback changes only what is shown; the stored value
            // stays 45 until a choice is made. Both lambdas refer to the caller's array and value,
            // so these must live as long as the section, which the constants above and the
            // RaceDevState variables do.
            const auto found = std::ranges::find(seconds, value);
            return found == seconds.end() ? 0 : static_cast<int>(found - seconds.begin());
        },
        [&seconds, &value](int index) { value = seconds[static_cast<size_t>(std::clamp(index, 0, 3))]; });
}

void Start(CheatUtility* cheats) {
    if (!Ready(cheats) || !cheats->MultiplayerRoom()) return;
    MultiplayerRoomService& rooms = *cheats->MultiplayerRoom();
    // The match service has the last word on whether a race is still running. The room's state is
    // consulted only when there is no match service. This test comes before CanGo so that the note
    // names the real reason for the refusal.
    if (cheats->MultiplayerMatch() ? cheats->MultiplayerMatch()->IsActive() : rooms.State == RoomServiceState::InRound)
        Notes().note = "Start: the previous race is not over yet.";
    else if (rooms.CanGo())
        rooms.Go();
    else
        Notes().note = "Start: only the host of a waiting room can start (a friends room needs 2 players).";
}

void ResetPromo(CheatUtility* cheats) {
    if (!Ready(cheats) || !cheats->MultiplayerFeature()) return;
    // The flag is cleared and saved before availability is looked at, so the promo is armed even
    // when the branch below returns early.
    cheats->Save()->GameData().raceNewModePromoShown = false;
    cheats->Save()->SaveGame();
    if (!cheats->MultiplayerFeature()->IsAvailable()) {
        Notes().note = "New mode promo will show in the lobby once multiplayer is available.";
        return;
    }
    Notes().note = "New mode promo will show in the lobby once no tutorial or popup is left.";
    // The debug menu is closed first, as the promo belongs to the lobby underneath it.
    GetSystem<DebugMenu>().Hide();
    cheats->MultiplayerUi()->ShowNewModePromoWhenIdle();
}

} // namespace

DebugSection& MultiplayerDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Multiplayer");
    // Wraps an action on the feature service into a button handler with the readiness test built
    // in. The action is moved into the returned lambda because the button keeps that lambda long
    // after Build has returned.
    const auto feature = [cheats](std::function<void(MultiplayerService&)> action) {
        return [cheats, action = std::move(action)] {
            if (Ready(cheats) && cheats->MultiplayerFeature()) action(*cheats->MultiplayerFeature());
        };
    };
    section.AddDynamicInfo([cheats] { return StatusText(cheats); });
    section.AddButton("Race screen", [cheats] {
        if (!Ready(cheats) || !cheats->MultiplayerUi()) return;
        GetSystem<DebugMenu>().Hide();
        cheats->MultiplayerUi()->OpenRaceMenu();
    });
    section.AddButton("Unlock the feature", feature([](MultiplayerService& service) { service.ForceUnlock(); }));
    section.AddButton("Reset new mode promo", [cheats] { ResetPromo(cheats); });
    section.AddTextSelector(
        "Nickname",
        [cheats] {
            return Ready(cheats) && cheats->MultiplayerFeature() ? cheats->MultiplayerFeature()->Nickname()
                                                                 : std::string();
        },
        [cheats](std::string nickname) {
            if (Ready(cheats) && cheats->MultiplayerFeature()) cheats->MultiplayerFeature()->SetNickname(nickname);
        });
    section.AddButton("Next look", feature([](MultiplayerService& service) { service.RerollLook(); }));
    section.AddNumber(
        "My icon (0-15)", 1,
        [cheats] {
            return Ready(cheats) && cheats->MultiplayerFeature() ? cheats->MultiplayerFeature()->IconIndex() : 0;
        },
        [cheats](int index) {
            if (Ready(cheats) && cheats->MultiplayerFeature()) cheats->MultiplayerFeature()->SetIconIndex(index);
        });
    ServerButtons::AddInfo(section);
    section.AddNumber(
        ServerButtons::Label("My trophies"), 10,
        [cheats] {
            // Trophies have two homes. With the race profile enabled its count is shown, otherwise
            // the local one of the feature service, and 0 when neither is there. The setter below
            // picks its target by the same test, so what is edited is what was shown.
            if (!Ready(cheats)) return 0;
            if (cheats->RaceProfile() && cheats->RaceProfile()->IsEnabled()) return cheats->RaceProfile()->Trophies();
            return cheats->MultiplayerFeature() ? cheats->MultiplayerFeature()->Trophies() : 0;
        },
        [cheats](int trophies) {
            if (!Ready(cheats)) return;
            if (!cheats->RaceProfile() || !cheats->RaceProfile()->IsEnabled()) {
                if (cheats->MultiplayerFeature()) cheats->MultiplayerFeature()->SetTrophies(trophies);
                return;
            }
            // Only the change to the race profile asks for confirmation; the local one above is
            // applied directly.
            if (!ServerButtons::Confirmed(fmt::format("My trophies = {}", trophies))) return;
            ProfileCall(cheats, [trophies](RaceProfileService& profile) {
                // The arguments are tickets, trophies, dollars and the reset flag. An empty
                // optional marks a value that this call does not set, so only the trophies are
                // sent. Negative input is raised to 0: -5 becomes 0.
                return profile.DevSetAsync(std::nullopt, std::max(0, trophies), std::nullopt, false, {});
            });
        });
    // Makes three buttons. The amount is captured by value because the loop variable is gone by
    // the time one of them is pressed.
    for (const int trophies : {3, 5, 10})
        ServerButtons::Add(section, fmt::format("Leaderboard trophies +{} (server race)", trophies), [=] {
            ProfileCall(cheats, [trophies, cheats](RaceProfileService& profile) {
                // The board client is looked up on press. If it cannot be resolved, WinAsync gets
                // null and skips the refresh.
                return WinAsync(profile, cheats->Services().TryResolve<RaceLeaderboardClient>(), trophies);
            });
        });
    section.AddNumber(
        ServerButtons::Label("My pig dollars (server)"), 10,
        [cheats] { return Ready(cheats) && cheats->RaceProfile() ? cheats->RaceProfile()->Dollars() : 0; },
        [cheats](int dollars) {
            if (!ServerButtons::Confirmed(fmt::format("My pig dollars = {}", dollars))) return;
            ProfileCall(cheats, [dollars](RaceProfileService& profile) {
                return profile.DevSetAsync(std::nullopt, std::nullopt, std::max(0, dollars), false, {});
            });
        });
    ServerButtons::Add(section, "Race ticket +1 (server)", [cheats] {
        ProfileCall(cheats, [](RaceProfileService& profile) { return profile.DevAddTicketsAsync(1, {}); });
    });
    ServerButtons::Add(section, "Race tickets = 0 (server)", [cheats] {
        ProfileCall(cheats, [](RaceProfileService& profile) {
            return profile.DevSetAsync(0, std::nullopt, std::nullopt, false, {});
        });
    });
    ServerButtons::Add(section, "Reset race profile (server)", [cheats] {
        ProfileCall(cheats, [](RaceProfileService& profile) {
            return profile.DevSetAsync(std::nullopt, std::nullopt, std::nullopt, true, {});
        });
    });
    section.AddButton("Refresh race profile", [cheats] {
        ProfileCall(cheats, [](RaceProfileService& profile) { return profile.RefreshAsync({}); });
    });
    section.AddTextSelector(
        "Photon region (eu, us, asia...)", [] { return MultiplayerSettings::Region(); },
        [](std::string region) { MultiplayerSettings::SetRegion(region); });
    section.AddButton("Quick race", [cheats] {
        RoomCall(cheats, [](CheatUtility& utility) { return utility.MultiplayerRoom()->QuickMatchAsync({}); });
    });
    section.AddButton("Create friends room", [cheats] { RoomCall(cheats, &CreateFriendsRoomAsync); });
    section.AddInput(
        "Join friends code", [] { return Notes().joinCode; },
        [cheats](std::string code) {
            // Remembered before the join starts, so the code is still in the field if the join
            // fails and can be tried again.
            Notes().joinCode = code;
            RoomCall(cheats, [code](CheatUtility& utility) {
                return utility.MultiplayerRoom()->JoinFriendsRoomAsync(code, {});
            });
        });
    section.AddButton("Start", [cheats] { Start(cheats); });
    section.AddButton("End race now", [cheats] {
        if (Ready(cheats) && cheats->MultiplayerMatch()) cheats->MultiplayerMatch()->EndRaceNow();
    });
    // Started without RoomCall, so the outcome of leaving is not written to the note.
    section.AddButton("Leave the room", [cheats] {
        if (Ready(cheats) && cheats->MultiplayerRoom()) cheats->MultiplayerRoom()->LeaveAsync().Forget();
    });
    // The selector works on the RaceDevState variable itself, so a choice takes effect there
    // without a separate apply step.
    AddTimerSelector(section, "Seconds after first finish", TimerChoices, TimerSeconds,
                     RaceDevState::AfterFirstFinishSeconds);
    AddTimerSelector(section, "Race cap", TimerChoices, TimerSeconds, RaceDevState::RaceCapSeconds);
    AddTimerSelector(section, "Quick race wait for players", WaitChoices, WaitSeconds, RaceDevState::QuickWaitSeconds);
    section.AddButton("Add bot", [cheats] {
        RoomCall(cheats, [](CheatUtility& utility) { return utility.MultiplayerRoom()->AddBotAsync({}); });
    });
    section.AddToggle(
        "Show bot bodies (host)", [] { return RaceDevState::ShowBotBodies; },
        [](bool on) { RaceDevState::ShowBotBodies = on; });
    section.AddButton("Crash a flying bot", [cheats] { BotCall(cheats, &RaceBots::CrashOne, "Crashed a bot."); });
    section.AddButton("Finish a flying bot",
                      [cheats] { BotCall(cheats, &RaceBots::FinishOne, "A bot crossed the finish."); });
    return section;
}

} // namespace Vostrelin
