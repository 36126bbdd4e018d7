/*
 * Builds the "Leaderboard" section, which shows where the race board's data comes from and lets a
 * tester try season rewards. Most of the work is passed to services that Find looks up at the
 * moment of use, so a control does nothing, or shows a default, while they are absent. The reward
 * test has its own object, SeasonRewardTest, which takes a place, offers a reward, counts down to
 * a season end or is cleared. Only the season-end button runs over time, as a coroutine that
 * nobody awaits.
 */
#include "game/devtools/ServerButtons.h"
#include "game/devtools/sections/Sections.h"
#include "game/economy/rewards/Rewards.h"
#include "game/race/MultiplayerService.h"
#include "game/race/leaderboard/RaceLeaderboard.h"
#include "game/race/leaderboard/RaceLeaderboardClient.h"
#include "game/race/leaderboard/RaceLeaderboardMaintenance.h"
#include "game/race/leaderboard/SeasonRewardTest.h"

namespace Vostrelin {
namespace {

// The selector uses the numeric value of RaceLeaderboardSource as an index into this list, so the
// order here has to follow that enum.
const std::vector<std::string> SourceChoices = {"Dev Data", "Prod Data", "Fake Data"};

// Folds "not ready" and "no such service" into one null result, so callers have a single pointer
// to test.
template <class T>
T* Find(CheatUtility* cheats) {
    return Ready(cheats) ? cheats->Services().TryResolve<T>() : nullptr;
}

// Two rows that meet without a gap: places 1 to 3 get 500 coins and a box, places 4 to 100 get 200
// coins. Place 101 is in neither row.
std::vector<SeasonRewardRow> SampleSeasonRewards() {
    auto box = std::make_shared<SwagBoxReward>();
    box->BoxType = SwagBoxType::Swag;
    return {{.PlaceMin = 1, .PlaceMax = 3, .Rewards = {MakeReward(Currency::Coins, 500), box}},
            {.PlaceMin = 4, .PlaceMax = 100, .Rewards = {MakeReward(Currency::Coins, 200)}}};
}

std::string RewardsLine(CheatUtility* cheats) {
    const MultiplayerService* profile = Ready(cheats) ? cheats->MultiplayerFeature() : nullptr;
    // A missing profile counts as 0 rows, so it reads the same as a config without season rewards.
    const size_t rows = profile ? profile->Config().SeasonRewards.size() : 0;
    return rows > 0 ? fmt::format("\nseason_rewards: {} rows", rows) : "\nseason_rewards: none in RC";
}

/// The season ends after ten seconds through the test hook; on the developers' data the panel itself waits the ten
/// seconds of real time and asks the board's function to end it, which a server started with `--dev` obeys.
Task<> EndSeasonSoonAsync(CheatUtility* cheats) {
    SeasonRewardTest* test = Find<SeasonRewardTest>(cheats);
    if (test) test->EndIn(10);
    // For any other source the test hook is all there is, and no server is asked.
    if (RaceLeaderboardEnvironment::Source != RaceLeaderboardSource::Dev) co_return;
    co_await DelayRealtime(10);
    // Ten seconds have passed, so readiness is asked again and the services are looked up again;
    // the pointer found before the wait is not reused. The CheatUtility itself has to outlive the
    // wait.
    if (!Ready(cheats)) co_return;
    // The local test is dropped before the server is asked, so the pretended season end is out of
    // the way when the real one is requested.
    if ((test = Find<SeasonRewardTest>(cheats))) test->Clear();
    if (RaceLeaderboardClient* client = Find<RaceLeaderboardClient>(cheats)) co_await client->DevEndSeasonAsync({});
}

} // namespace

DebugSection& LeaderboardDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Leaderboard");
    section.AddDynamicInfo([] {
        return fmt::format("Data: {}, function {}", RaceLeaderboardEnvironment::SourceName(),
                           RaceLeaderboardEnvironment::FunctionName);
    });
    section.AddSelector(
        "Data", SourceChoices, [] { return static_cast<int>(RaceLeaderboardEnvironment::Source); },
        [](int) {}); // one source: the choice reads back unchanged
    section.AddDynamicInfo([cheats] {
        const RaceLeaderboardMaintenance* maintenance = Find<RaceLeaderboardMaintenance>(cheats);
        // The two parts come from different places: IsOn needs the service and reads "off" without
        // it, while Forced is static and is shown either way.
        return fmt::format("Maintenance: {} (Title Data {}{})", maintenance && maintenance->IsOn() ? "ON" : "off",
                           RaceLeaderboardMaintenance::TitleDataKey,
                           RaceLeaderboardMaintenance::Forced ? ", forced on this device" : "");
    });
    section.AddToggle("Maintenance (this device only)", [] { return RaceLeaderboardMaintenance::Forced; }, [](bool) {});
    section.AddButton("Maintenance: re-read Title Data on the next race screen", [cheats] {
        if (RaceLeaderboardMaintenance* maintenance = Find<RaceLeaderboardMaintenance>(cheats))
            maintenance->ForgetLastRead();
    });
    section.AddDynamicInfo([cheats] { return RewardsLine(cheats); });
    section.AddNumber(
        "Test reward place (0 = mine)", 1,
        [cheats] {
            const SeasonRewardTest* test = Find<SeasonRewardTest>(cheats);
            return test ? test->Rank() : 0;
        },
        [cheats](int place) {
            // A negative place is stored as 0, which the label gives to the player's own place.
            // The getter also falls back to 0 when there is no test object.
            if (SeasonRewardTest* test = Find<SeasonRewardTest>(cheats)) test->SetRank(std::max(0, place));
        });
    section.AddButton("Season reward: claim now (test)", [cheats] {
        if (SeasonRewardTest* test = Find<SeasonRewardTest>(cheats)) test->OfferNow();
    });
    ServerButtons::AddInfo(section);
    // The coroutine is started and left to run, so the button returns at once and the ten seconds
    // pass in the background.
    ServerButtons::Add(section, "Season ends in 10 s (Dev Data: on the server)",
                       [cheats] { EndSeasonSoonAsync(cheats).Forget(); });
    section.AddButton("Season reward test off", [cheats] {
        if (SeasonRewardTest* test = Find<SeasonRewardTest>(cheats)) test->Clear();
    });
    section.AddButton("Sample season rewards (test, until restart)", [cheats] {
        if (MultiplayerService* profile = Ready(cheats) ? cheats->MultiplayerFeature() : nullptr)
            profile->DevSetSeasonRewards(SampleSeasonRewards());
    });
    return section;
}

} // namespace Vostrelin
