/*
 * Builds two cheat sections, one for the arena leagues and one for the weekly leagues. Both split
 * their buttons between a service that holds the league's state and a flow service that opens
 * popups and toasts. The With template turns a getter of CheatUtility and an action into a button
 * callback, and each Build wraps it in two short helpers, leagues and flow, so that a button names
 * only its action. In the weekly section the actions that change things on the server are added
 * through ServerButtons.
 */
#include "game/arena/leagues/ArenaLeagueService.h"
#include "game/arena/leagues/ArenaLeaguesFlowService.h"
#include "game/devtools/ServerButtons.h"
#include "game/devtools/sections/Sections.h"
#include "game/leagues/WeeklyLeaguesFlowService.h"
#include "game/leagues/WeeklyLeaguesService.h"

namespace Vostrelin {
namespace {

// The selector's index counts from 0 while the names count from 1, so index 2 is "3 Chill Pig".
// DevSetLeague is given the index, not the printed number.
const std::vector<std::string> LeagueChoices{"1 Piglet",   "2 Bro Hog",  "3 Chill Pig", "4 Turbo Pig",
                                             "5 Hogzilla", "6 Giga Hog", "7 Sigma Pig", "8 Dominator"};

/// Runs with the service, and does nothing while the game is not ready or has none.
template <class Service>
std::function<void()> With(CheatUtility* cheats, Service* (CheatUtility::*find)() const,
                           std::function<void(Service&)> action) {
    return [cheats, find, action = std::move(action)] {
        if (!Ready(cheats)) return;
        if (Service* service = (cheats->*find)()) action(*service);
    };
}

} // namespace

DebugSection& LeaguesDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    using Leagues = ArenaLeagueService;
    using Flow = ArenaLeaguesFlowService;
    DebugSection& section = menu.AddSection("Leagues");
    // Describes the state in the service's own words, asked for anew on each read, so the effect
    // of the buttons below can be seen here.
    section.AddDynamicInfo([cheats] {
        return Ready(cheats) && cheats->Leagues() ? cheats->Leagues()->DevDescribe()
                                                  : std::string("Leagues: not ready");
    });
    // Binds the getter once. The action type is spelled out as a std::function, which lets the
    // buttons below pass plain lambdas; the template could not deduce Service from a lambda.
    const auto leagues = [cheats](std::function<void(Leagues&)> action) {
        return With<Leagues>(cheats, &CheatUtility::Leagues, std::move(action));
    };
    const auto flow = [cheats](std::function<void(Flow&)> action) {
        return With<Flow>(cheats, &CheatUtility::LeaguesFlow, std::move(action));
    };
    section.AddButton("Unlock Leagues", leagues([](Leagues& service) { service.DevForceUnlock(); }));
    section.AddButton("Open Leagues Popup", flow([](Flow& service) { service.ForceOpen(); }));
    // One button is made for each amount. The amount is captured by value, since the loop variable
    // is gone by the time a button is pressed.
    for (const uint64_t points : {1000u, 10000u, 100000u})
        section.AddButton(fmt::format("+{} League Points", points),
                          leagues([points](Leagues& service) { service.DevAddPoints(points); }));
    section.AddButton("Check Leagues Now (after-flight flow)", flow([](Flow& service) { service.TryAutoOpen(); }));
    // The two skips differ only in their hours, and each is passed on as one call, so 48 hours is
    // not made of four skips of 12 here.
    section.AddButton("Skip 12h (bots progress)", leagues([](Leagues& service) { service.DevSkipHours(12); }));
    section.AddButton("Skip 48h (bots progress)", leagues([](Leagues& service) { service.DevSkipHours(48); }));
    section.AddButton("Finish Season Now", leagues([](Leagues& service) { service.DevFinishSeasonNow(); }));
    section.AddButton("Reset Leagues (restart the app)", leagues([](Leagues& service) { service.DevReset(); }));
    return section;
}

DebugSection& WeeklyLeaguesDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    using Leagues = WeeklyLeaguesService;
    using Flow = WeeklyLeaguesFlowService;
    DebugSection& section = menu.AddSection("Weekly Leagues");
    section.AddDynamicInfo([cheats] {
        return Ready(cheats) && cheats->WeeklyLeagues() ? cheats->WeeklyLeagues()->DevDescribe()
                                                        : std::string("Weekly leagues: not ready");
    });
    // Added before the buttons, so the note on the server actions stands above them.
    ServerButtons::AddInfo(section);
    // The same pair of helpers as in the arena section, bound to the weekly getters; the local
    // names Leagues and Flow stand for other classes here.
    const auto leagues = [cheats](std::function<void(Leagues&)> action) {
        return With<Leagues>(cheats, &CheatUtility::WeeklyLeagues, std::move(action));
    };
    const auto flow = [cheats](std::function<void(Flow&)> action) {
        return With<Flow>(cheats, &CheatUtility::WeeklyLeaguesFlow, std::move(action));
    };
    // Added as a plain button: it asks for a refresh and changes nothing by itself, so it doesn't
    // go through ServerButtons as the buttons that move metres, days or groups do.
    section.AddButton("Sync with server", leagues([](Leagues& service) { service.RequestRefresh(); }));
    section.AddButton("Unlock", leagues([](Leagues& service) { service.DevUnlock(); }));
    section.AddButton("Open popup", flow([](Flow& service) { service.Open(); }));
    section.AddButton("Show intro (unlocked + search)", flow([](Flow& service) { service.DevShowIntro(); }));
    ServerButtons::Add(section, "+1000 m", leagues([](Leagues& service) { service.DevAddMeters(1000); }));
    ServerButtons::Add(section, "+10000 m", leagues([](Leagues& service) { service.DevAddMeters(10000); }));
    ServerButtons::Add(section, "End recruiting now", leagues([](Leagues& service) { service.DevEndRecruit(); }));
    ServerButtons::Add(section, "Restart my group (all players, search again)",
                       leagues([](Leagues& service) { service.DevRestartGroup(); }));
    ServerButtons::Add(section, "Skip 1 day (bots fly it)", leagues([](Leagues& service) { service.DevSkipDay(); }));
    ServerButtons::Add(section, "Go #1 (metres to the top)", leagues([](Leagues& service) { service.DevGoTop(); }));
    // The selector keeps showing the current league until the server has moved the player, so picking the same league
    // twice within the window confirms it.
    section.AddSelector(
        ServerButtons::Label("Set league (new group)"), LeagueChoices,
        [cheats] { return Ready(cheats) && cheats->WeeklyLeagues() ? cheats->WeeklyLeagues()->LeagueIndex() : 0; },
        [cheats](int index) {
            // The range is checked first because the next line uses the index to read a name from
            // the list.
            if (index < 0 || index >= std::ssize(LeagueChoices)) return;
            // The text includes the league's name, so a confirmation belongs to one league:
            // picking "3 Chill Pig" and then "4 Turbo Pig" is two first picks and not a confirmed
            // one.
            if (!ServerButtons::Confirmed("Set league " + LeagueChoices[static_cast<size_t>(index)])) return;
            // The service is fetched only now, after the confirmation, as it may have changed
            // since the first pick.
            if (Ready(cheats) && cheats->WeeklyLeagues()) cheats->WeeklyLeagues()->DevSetLeague(index);
        });
    // The three toasts share one method, and the number alone selects which is shown, so these
    // numbers have to keep step with DevToast.
    section.AddButton("Toast: progress to zone", flow([](Flow& service) { service.DevToast(0); }));
    section.AddButton("Toast: league ends soon", flow([](Flow& service) { service.DevToast(1); }));
    section.AddButton("Toast: overtaken", flow([](Flow& service) { service.DevToast(2); }));
    section.AddButton("Lobby ready (auto-open + toasts)", flow([](Flow& service) { service.OnLobbyReady(); }));
    section.AddButton("Reset intro (shows again)", leagues([](Leagues& service) { service.DevResetIntro(); }));
    // Confirmed through ServerButtons, unlike the intro reset above it, which is a plain button.
    ServerButtons::Add(section, "Reset", leagues([](Leagues& service) { service.DevReset(); }));
    return section;
}

} // namespace Vostrelin
