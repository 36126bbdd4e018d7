/*
 * Drives the booted game through its developer panel and checks that a tap on a row really changes
 * the service, setting or log behind it. A typical test fills the options, boots, opens the panel
 * by a tap in the screen's corner, opens a section by its title, taps rows by their labels and
 * then reads the services, preferences, shown texts or log lines. Options have to be set before
 * the boot, and a section's title works as a switch: a second tap closes it, and an open section
 * stays open when the panel is hidden and shown again. Other tests build one section by hand on a
 * menu, or call the helpers behind the rows directly with tables of inputs.
 */
#include "engine/animation/cameras/CameraRig.h"
#include "engine/animation/cameras/VirtualCamera.h"
#include "engine/core/Build.h"
#include "engine/core/Enum.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/effects/LineRenderer.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/render/effects/TrailRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/debug/DebugMenu.h"
#include "game/ads/AdService.h"
#include "game/ads/banner/BannerAd.h"
#include "game/backend/PlayFabSession.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/intro/LevelIntroPlayer.h"
#include "game/cameras/points/PlayCameraPoint.h"
#include "game/cameras/points/PlayCameraPointOld.h"
#include "game/chests/BuffService.h"
#include "game/common/ads/AppKiller.h"
#include "game/common/text/MeasurementUnits.h"
#include "game/config/BundlesConfig.h"
#include "game/device/time/TimeCheatStateController.h"
#include "game/device/time/TimeService.h"
#include "game/devtools/DevConsoleOptions.h"
#include "game/devtools/ServerButtons.h"
#include "game/devtools/flight/FlightRecorder.h"
#include "game/devtools/popups/TestPopups.h"
#include "game/devtools/popups/TestShopPopup.h"
#include "game/devtools/probes/FlightDebugHUD.h"
#include "game/devtools/probes/FlightFpsProfiler.h"
#include "game/devtools/probes/FpsMeter.h"
#include "game/devtools/sections/Sections.h"
#include "game/devtools/showcase/AnimationCompareBoard.h"
#include "game/devtools/showcase/SkinMountPointsBoard.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/EconomyService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/economy/upgrades/UpgradeCardVisual.h"
#include "game/flight/PigController.h"
#include "game/hazards/destruction/DestroyableCameraPoint.h"
#include "game/hazards/destruction/DestroyableObject.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/city/AutoInstancer.h"
#include "game/levels/city/Scenery.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/liveops/flight/FlightRewardsService.h"
#include "game/pet/TamagochiController.h"
#include "game/race/profile/RaceProfileService.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/SwagItemRevealPopupController.h"
#include "game/ui/states/GameStateMachine.h"
#include "sdk/ads/HouseAdCard.h"
#include "server/Backend.h"
#include "tests/support/GameTest.h"

#include <gmock/gmock.h>

#include <regex>

namespace Vostrelin {
namespace {

// The fixture keeps no state of its own, so what a test sees comes from the game it has booted and
// from the options it set before that.
class DevPanelTest : public GameTest {
protected:
    // Asks the runtime for the menu at each call instead of keeping a reference, so a test that
    // restarts the game in the middle does not hold a menu from before the restart.
    DebugMenu& Menu() { return Game().GetRuntime().Get<DebugMenu>(); }

    // Copies the titles out as strings. A list taken before the panel builds its sections anew
    // therefore stays valid and can be compared with the list taken afterwards.
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const auto& section : Menu().Sections())
            titles.push_back(section->Title());
        return titles;
    }
};

TEST_F(DevPanelTest, ACornerTapOpensEverySectionOnceInOrder) {
    options.development = true;
    BootToLobby();
    // The panel's corner is shared with a button of the game. This makes sure the button is
    // reachable before the tap, so that the next step shows the panel opening in a place where the
    // game has something of its own.
    EXPECT_TRUE(Game().CanTap("Top/SettingsButton")) << "the corner keeps the game's own buttons there";
    Game().TapAt({0.97f, 0.11f});
    ASSERT_TRUE(Menu().IsShown());
    // Kept for the comparison at the end of the test, where the sections have been built a second
    // time.
    const std::vector<std::string> first = Titles();
    // The whole list is compared as one vector, so a missing, additional or moved section fails
    // the test. Whoever adds a section to the panel has to enter its title here at the place where
    // it is shown.
    const std::vector<std::string> expected{"UI",
                                            "Camera",
                                            "Save",
                                            "Money",
                                            "Skins",
                                            "Bundles",
                                            "Promo Codes",
                                            "Popups",
                                            "Progress",
                                            "Flight RV",
                                            "Daily Tasks",
                                            "Piggy",
                                            "Tamagotchi",
                                            "Ads",
                                            "Offline play",
                                            "Ad Personalization",
                                            "Facebook",
                                            "TikTok",
                                            "Time",
                                            "Upgrades",
                                            "Flight Presets & Economy (test RC keys)",
                                            "Buffs",
                                            "Tutorials",
                                            "Swag Boxes",
                                            "GigaMog Boxes",
                                            "Sigma Boxes",
                                            "Shop",
                                            "Crash",
                                            "Multiplier Bar",
                                            "Rendering",
                                            "Rate Us",
                                            "Cloud Save",
                                            "Soft Update",
                                            "Units",
                                            "Leagues",
                                            "Weekly Leagues",
                                            "Multiplayer",
                                            "Leaderboard",
                                            "Bot Flights",
                                            "SKAN",
                                            "Yards"};
    EXPECT_EQ(first, expected);

    Game().TapAt({0.97f, 0.11f});
    // Had the sections been appended to the old ones, the list would be twice as long and start
    // with the same titles, so comparing the full vector catches what a look at the first titles
    // would miss.
    EXPECT_EQ(Titles(), first) << "a second opening builds the sections again, not beside the old ones";
}

// Each section begins with its own rows, in their order and under their labels; whatever reaches other tools from the
// panel comes after them. A dynamic row has no label.
TEST_F(DevPanelTest, EverySectionBeginsWithItsRowsInOrder) {
    options.development = true;
    BootToLobby();
    Game().TapAt({0.97f, 0.11f});
    ASSERT_TRUE(Menu().IsShown());
    // Rows that change the server are listed under the text that ServerButtons::Label makes of
    // their plain name. The expected lists go through the same function, so they need not repeat
    // its markup and follow it when it changes.
    const auto red = [](const char* label) { return ServerButtons::Label(label); };
    // The fixed rows of the bundles section; the loop below appends two rows for each bundle of
    // the current configuration. With three bundles the expected list would hold 6 + 3 * 2 = 12
    // labels.
    std::vector<std::string> bundles{"",
                                     "Force-enable bundles (session)",
                                     "Force-show after the next flight (session)",
                                     "Force-show DISCOUNT after the next flight (session)",
                                     "Reset force-show history",
                                     "Open showcase (BuyState)"};
    // Takes the ids from the live configuration in its own order, so adding or reordering bundles
    // there needs no change here. What is pinned is that the buy row of a bundle comes directly
    // before its reset row.
    for (const BundleEntry& bundle : BundlesConfig::Current().Bundles) {
        bundles.push_back("Buy '" + bundle.Id + "'");
        bundles.push_back("Reset purchase '" + bundle.Id + "'");
    }
    // Maps a section's title to the labels it has to begin with. The order of the pairs does not
    // matter, because each section is looked up by title; the order within a list does. An empty
    // string stands for a row that draws its text itself.
    const std::vector<std::pair<std::string, std::vector<std::string>>> sections{
        {"UI",
         {"Register Test Fragment 1", "Register Test Fragment 2", "Unregister Test Fragment 1",
          "Unregister Test Fragment 2"}},
        {"Save", {"Delete Save", "Reset Time Cheats", "Has Save?"}},
        {"Money",
         {"Clear Coins",
          "Clear Rubies",
          "Clear Food",
          "Clear Skipits",
          "Clear MpDollar",
          "Add Coins (custom)",
          "Add Money 1000",
          "Add Money 10000",
          "Add Money 100000",
          "Add Money 1000000000",
          "Add Rubies 1",
          "Add Rubies 10",
          "Add Rubies 100",
          "Add Rubies 1000",
          "Add Rubies 10000",
          "Ruby price: old / city price in this city",
          "",
          "Add Food 2",
          "Add Food 20",
          "Add Food 200",
          "Add Skipits 1",
          "Add Skipits 10",
          "Remove Skipits 1",
          "Add Pig dollars 100",
          "Add Pig dollars 1000",
          "Add Pig dollars 10000",
          "Remove Pig dollars 100",
          "Remove Pig dollars 1000",
          "Add Race tickets 1 (server)",
          "Add Race tickets 10 (server)",
          "Remove Race tickets 1 (server)",
          "Clear Race tickets (server)"}},
        {"Bundles", bundles},
        {"Popups",
         {"Schedule Test1", "Open Test1 Modal", "Schedule Test2", "Open Test2 Modal", "Schedule Test3 (Ok/Cancel)",
          "Open Test3 Modal (Ok/Cancel)", "Schedule Shop"}},
        {"Tamagotchi",
         {"Skip Grow Timer", "Level", "Set Level", "Reset Free Food Timer", "Fill Fullness", "Time +10 min",
          "Time +1 hour", "Time +8 hours", "Time +10 hours", "Time +1 day", "Time +10 days"}},
        {"Daily Tasks",
         {"", "Reset All", "Complete All", "Force Day Active", "Force Unlock Feature", "Prev Step", "Next Step",
          "Reroll Tasks", "Tasks of the day"}},
        {"Facebook", {"", "FB: Send Dev Test Event"}},
        {"TikTok", {"", "TikTok: Send Test Event"}},
        {"Upgrades",
         {"Reset All Upgrades (Level 0)", "Set All Upgrades to 5", "Set All Upgrades to 10", "Set All Upgrades to 20",
          "Set All Upgrades to 50", "Set All Upgrades to 100", "Set All Upgrades to 200"}},
        {"Flight Presets & Economy (test RC keys)",
         {"Presets: use 'presets_test' (kept until switched off)",
          "Economy: use 'economy_test' (kept until switched off)",
          "Off = 'flight_presets' / 'economy'. A missing test key: presets as built, the main economy."}},
        {"Buffs",
         {"Activate BetterFly", "Activate StrongerSlingshot", "Activate MoreMoney", "Activate NitroPower",
          "Activate NitroCapacity", "Clear All Buffs", "Reset Chest Timer"}},
        {"Swag Boxes",
         {"", "Reset SwagBox RV Counter (Free)", "Open Swag Box (popup)", "Open Swag Box (silent)", "",
          "Check Slot Rules", "Own All Items", "Reset All Items (wipe inventory)"}},
        {"GigaMog Boxes",
         {"", "Reset GigaMogBox RV Counter (Free)", "Open GigaMog Box (popup)", "Open GigaMog Box (silent)"}},
        {"Sigma Boxes", {"", "Reset SigmaBox RV Counter (Free)", "Open Sigma Box (popup)", "Open Sigma Box (silent)"}},
        {"Shop",
         {"Refresh Daily Shop", "Reveal Common Item (preview)", "Reveal Rare Item (preview)",
          "Reveal Legendary Item (preview)"}},
        {"Crash", {"", "Force Native Crash (SIGSEGV)"}},
        {"Cloud Save",
         {"", "Next start: RC mode", "Next start: playfab", "Next start: local", "Next start: disabled", "Push now",
          "Pull now (no apply)", "Operator: level +3 (restart)", "Operator: coins 5000 (restart)",
          "Wipe server mirror"}},
        {"Units", {"", "Auto (English system language = ft, mph)", "Metric (m, km/h)", "Imperial (ft, mph)"}},
        {"Leagues",
         {"", "Unlock Leagues", "Open Leagues Popup", "+1000 League Points", "+10000 League Points",
          "+100000 League Points", "Check Leagues Now (after-flight flow)", "Skip 12h (bots progress)",
          "Skip 48h (bots progress)", "Finish Season Now", "Reset Leagues (restart the app)"}},
        {"Weekly Leagues",
         {"", "", "Sync with server", "Unlock", "Open popup", "Show intro (unlocked + search)", red("+1000 m"),
          red("+10000 m"), red("End recruiting now"), red("Restart my group (all players, search again)"),
          red("Skip 1 day (bots fly it)"), red("Go #1 (metres to the top)"), red("Set league (new group)"),
          "Toast: progress to zone", "Toast: league ends soon", "Toast: overtaken", "Lobby ready (auto-open + toasts)",
          "Reset intro (shows again)", red("Reset")}},
        {"Leaderboard",
         {"", "Data", "", "Maintenance (this device only)", "Maintenance: re-read Title Data on the next race screen",
          "", "Test reward place (0 = mine)", "Season reward: claim now (test)", "",
          red("Season ends in 10 s (Dev Data: on the server)"), "Season reward test off",
          "Sample season rewards (test, until restart)"}},
    };
    // Finds a section by its title and returns a copy of its labels. An unknown title records a
    // failure without ending the test and gives an empty list, so the remaining sections are still
    // checked.
    const auto labelsOf = [&](std::string_view title) {
        for (const auto& section : Menu().Sections())
            if (section->Title() == title) return section->Labels();
        ADD_FAILURE() << "no section " << title;
        return std::vector<std::string>{};
    };
    for (const auto& [title, expected] : sections) {
        std::vector<std::string> shown = labelsOf(title);
        // Cuts the shown labels to the length of the expected ones, so that rows after the listed
        // ones do not matter: 9 shown against 7 expected leaves 7. The minimum keeps a list that
        // is too short as it is. Growing it to the expected length would add empty strings, which
        // look just like the labels of dynamic rows.
        shown.resize(std::min(shown.size(), expected.size()));
        EXPECT_EQ(shown, expected) << title;
    }

    // The progress section has a row for each city between its first row and its inputs.
    const std::vector<std::string> progress = labelsOf("Progress");
    // The number of cities comes from the game's own database, as the section's layout depends on
    // it: row 0 is the first button, rows 1 to cities are the cities, and the inputs follow.
    const int cities = Get<LevelsDatabase>().LevelCount();
    // Guards the indexing below. With ten cities the test reads rows 0 to 15, which takes 16 rows,
    // that is cities + 6.
    ASSERT_GE(std::ssize(progress), cities + 6);
    EXPECT_EQ(progress[0], "Next Level");
    // The whole label has to match: the index counted from zero, a name of a single word, and the
    // price as bare digits. City 0 stands in row 1, hence the offset by one. A price with a
    // decimal point or a minus sign would not match.
    for (int city = 0; city < cities; ++city)
        EXPECT_TRUE(std::regex_match(progress[static_cast<size_t>(city) + 1],
                                     std::regex(fmt::format(R"({}\. \w+ \| \d+)", city))))
            << progress[static_cast<size_t>(city) + 1];
    // The five rows directly after the cities. The end of the range is exclusive: with ten cities
    // it takes the rows 11 to 15.
    const std::vector<std::string> rest(progress.begin() + cities + 1, progress.begin() + cities + 6);
    EXPECT_EQ(rest, (std::vector<std::string>{"Go To Level (id)", "Switch To City (index)",
                                              "Old circle: this city on a 2nd circle of 700303.9", "", ""}));
}

// The city rows and the cost table show a price as a whole number, halves rounded away from zero as everywhere else.
TEST_F(DevPanelTest, TheProgressRowsRoundAHalfCoinUp) {
    options.development = true;
    // Both prices lie exactly halfway between two whole numbers and are chosen to tell the
    // roundings apart. Halves away from zero give 3 and 1, whereas halves to the nearest even
    // number would give 2 and 0.
    options.remoteConfig["economy"] = ParseJson(R"({"levels": [{"hardparams": [2.5]}, {"hardparams": [0.5]}]})");
    BootToLobby();
    Game().TapAt({0.97f, 0.11f});
    std::vector<std::string> progress;
    for (const auto& section : Menu().Sections())
        if (section->Title() == "Progress") progress = section->Labels();
    // Rows 1 and 2 are read next, the first two cities after the section's opening button, so at
    // least three rows must be there.
    ASSERT_GE(progress.size(), 3u);
    // Only the end of the label is compared, so the test depends on the price of 2.5 shown as 3
    // and not on the city's name.
    EXPECT_THAT(progress[1], testing::EndsWith(" | 3"));
    EXPECT_THAT(progress[2], testing::EndsWith(" | 1"));
    Game().TapPanelRow("Progress");
    // The text looked for runs over a line break: the end of the first line of the table, with its
    // price of 3, and the beginning of the line for city 1. That ties the rounded price to the
    // right line.
    EXPECT_TRUE(Game().PanelShows(" | 3\n      1 | ")) << "the cost table's first line";
    // The multiplier as a player reads it: twice the income multiplier and one more.
    const float income = Get<EconomyService>().CurrentIncomeMultiplier();
    // The expected text is worked out from the live multiplier rather than written down. A
    // multiplier of 1.50, for example, would have to be shown as read as x4.00, since 2 * 1.5 + 1
    // = 4.
    EXPECT_TRUE(Game().PanelShows(fmt::format("Income multiplier: {:.2f}, read as x{:.2f}", income, 2 * income + 1)));
}

// Built before the services are there, the sections that list the game's items have no rows; the others say that
// the services are not ready, and their buttons send nothing.
TEST_F(DevPanelTest, SectionsBuiltBeforeTheServicesHaveNoItemRowsAndSendNothing) {
    options.development = true;
    BootToLobby();
    // The builders get a null pointer in the place where the other tests hand over the cheat
    // utility, and that stands for services that are not there yet, even though the game itself
    // has booted. Each of them must still return a section, only without rows.
    for (const auto& builder : std::initializer_list<std::shared_ptr<IDevPanelBuilder>>{
             std::make_shared<SkinsDevPanelBuilder>(), std::make_shared<SwagDevPanelBuilder>(),
             std::make_shared<GigaMogDevPanelBuilder>(), std::make_shared<SigmaBoxDevPanelBuilder>()}) {
        const DebugSection& section = builder->Build(Menu(), nullptr);
        EXPECT_TRUE(section.Rows().empty()) << section.Title();
    }
    // Built by hand into the live menu, again without the cheat utility. These two keep their
    // rows, unlike the four above, and have to cope with the missing services when they are drawn
    // and tapped.
    FacebookDevPanelBuilder().Build(Menu(), nullptr);
    TikTokDevPanelBuilder().Build(Menu(), nullptr);
    // Shown directly and not by a tap in the corner: that tap builds the panel's sections itself,
    // and the ones built here without services are those to be tested.
    Menu().Show();
    Game().TapPanelRow("Facebook");
    Game().TapPanelRow("TikTok");
    // Lets some frames pass, so that the status rows of the sections just opened have been drawn
    // before their texts are looked up.
    Game().Wait(0.1);
    EXPECT_TRUE(Game().PanelShows("FacebookEventsService: not ready"));
    EXPECT_TRUE(Game().PanelShows("TikTok: not ready"));
    Game().TapPanelRow("FB: Send Dev Test Event");
    Game().TapPanelRow("TikTok: Send Test Event");
    // The refusal is counted rather than merely looked for, so one tap has to give exactly one
    // line.
    EXPECT_EQ(GameLog().Count("[FacebookDevPanel] FacebookEventsService not ready."), 1);
    // A count cannot be negative, so a sum of zero shows that neither of the two possible messages
    // was logged: the event was neither sent nor skipped by the service, because the tap did not
    // get that far.
    EXPECT_EQ(GameLog().Count("[FB] Dev test") + GameLog().Count("snoutly_dev_test"), 0);
    EXPECT_EQ(GameLog().Count("[TikTok] Test "), 0);
}

// With the services there, each tap asks its service for one test event, which says what it did with it.
TEST_F(DevPanelTest, TheSocialAndVideoSectionsAskTheirServicesForOneTestEventATap) {
    options.development = true;
    BootToLobby();
    Game().TapAt({0.97f, 0.11f});
    // One case per section: its title, its test button, the beginning of its status line, and the
    // answers its service may log. Which answer comes depends on the service's own state, so
    // either of the two is accepted.
    const struct {
        const char* section;
        const char* button;
        const char* status;
        std::vector<const char*> answers;
    } sections[] = {
        {"Facebook",
         "FB: Send Dev Test Event",
         "Meta milestones: ",
         {"[FB] Dev test skipped", "[FB] Event sent: snoutly_dev_test"}},
        {"TikTok",
         "TikTok: Send Test Event",
         "TikTok SDK: ",
         {"[TikTok] Test event not sent", "[TikTok] Test AchieveLevel sent"}},
    };
    for (const auto& test : sections) {
        SCOPED_TRACE(test.section);
        Game().TapPanelRow(test.section);
        // Two taps, with the total checked after each: one answer after the first and two after
        // the second. A button that worked once only, or that logged both answers for one tap,
        // would break the count.
        for (int tap = 1; tap <= 2; ++tap) {
            Game().TapPanelRow(test.button);
            int answered = 0;
            // Adds up the possible answers, so the check holds whether the service sent the event
            // or declined to.
            for (const char* answer : test.answers)
                answered += GameLog().Count(answer);
            EXPECT_EQ(answered, tap);
        }
        EXPECT_TRUE(Game().PanelShows(test.status));
        // Closes the section again before the next case opens its own.
        Game().TapPanelRow(test.section);
    }
    // This prefix belongs to the panel's own message that the service is not ready, which must not
    // appear once the services are there.
    EXPECT_EQ(GameLog().Count("[FacebookDevPanel]"), 0);
}

// The race tickets live on the server, and only a server started in developer mode lets the panel change them.
TEST_F(DevPanelTest, TheMoneySectionsTicketRowsChangeTheServersTicketsOnlyInDeveloperMode) {
    options.development = true;
    // The game's own server is in developer mode with the game; the other is a server for players.
    std::optional<Server::Backend> server;
    // The developers' server comes first, since it is the one the game uses when no address is
    // set. The second round puts the address of another server into the options, and that has to
    // happen before the boot. The server is declared outside the loop, so it lives on while the
    // game talks to it.
    for (const bool developerServer : {true, false}) {
        SCOPED_TRACE(developerServer ? "a server in developer mode" : "a server for players");
        if (!developerServer)
            options.serverUrl =
                server.emplace(Server::BackendOptions{.contentDir = Build::SourceDir() / "content"}).Url();
        // Boots anew in each round, so that the second game starts with the address of the second
        // server.
        Boot();
        RaceProfileService& profile = Get<RaceProfileService>();
        // Awaited because the number of tickets comes from the server. The next line takes the
        // value out of its optional, which needs a refresh that has succeeded.
        ASSERT_TRUE(Await(profile.RefreshAsync({})).Ok);
        const int before = *profile.TicketsNow();
        // Lives until the end of the round, longer than the taps on the section that is built with
        // its address.
        CheatUtility cheats(Game().Services());
        ASSERT_TRUE(cheats.IsReady());
        MoneyDevPanelBuilder().Build(Menu(), &cheats);
        Menu().Show();
        Game().TapPanelRow("Money");
        Game().TapPanelRow("Add Race tickets 10 (server)");
        // Against a developers' server each row has to change the count by its own amount:
        // starting from 4 tickets the steps would be 14, 13 and 0. Every change is waited for, as
        // it comes back from the server and not at the tap.
        if (developerServer) {
            Game().WaitUntil([&] { return profile.TicketsNow() == before + 10; }, "ten tickets more");
            Game().TapPanelRow("Remove Race tickets 1 (server)");
            Game().WaitUntil([&] { return profile.TicketsNow() == before + 9; }, "one ticket less");
            Game().TapPanelRow("Clear Race tickets (server)");
            Game().WaitUntil([&] { return profile.TicketsNow() == 0; }, "no tickets");
            // The wait for the refusal further down looks for this same prefix, so no line with it
            // may appear as long as the server accepts the changes.
            EXPECT_EQ(GameLog().Count("[Cheats] Race tickets: "), 0);
        } else {
            // The refusal is waited for first. Reading the tickets straight after the tap could
            // pass simply because the answer had not come yet.
            Game().WaitUntil([&] { return GameLog().Has("[Cheats] Race tickets: dev_tools_off"); }, "the refusal");
            // Asks the server again, so the comparison is made with the count the server holds and
            // not with a number the game may have kept from before.
            ASSERT_TRUE(Await(profile.RefreshAsync({})).Ok);
            EXPECT_EQ(profile.TicketsNow(), before);
        }
    }
}

TEST_F(DevPanelTest, TheBarsSectionMovesTheBarAndTheTestShopSellsItsPacksByTab) {
    options.development = true;
    // Unlocks the reward bar from level 0 and without any flights, so the section's rows have a
    // working bar to act on in a fresh game.
    options.remoteConfig["feature_unlock"] =
        ParseJson(R"({"features": [{"feature": "FlightRewards", "unlock_level": 0, "unlock_after_flights": 0}]})");
    BootToLobby();
    Game().TapAt({0.97f, 0.11f});
    const std::vector<std::string> titles = Titles();
    // Gives the position of a title. A title that is not there gives the size of the list, one
    // past the last position, so the neighbour checks below fail for it instead of reading outside
    // the list.
    const auto at = [&](std::string_view title) { return std::ranges::find(titles, title) - titles.begin(); };
    // States the neighbours as relations between positions. They stay true when sections are added
    // elsewhere in the panel, whereas the full order is pinned by the first test.
    EXPECT_EQ(at("Flight RV"), at("Progress") + 1);
    EXPECT_EQ(at("Daily Tasks"), at("Flight RV") + 1);
    EXPECT_EQ(at("Piggy"), at("Daily Tasks") + 1);
    EXPECT_EQ(at("Shop"), at("Crash") - 1);
    EXPECT_EQ(at("Multiplier Bar"), at("Crash") + 1);

    FlightRewardsService& bar = Get<FlightRewardsService>();
    Game().TapPanelRow("Flight RV");
    // Fills the bar first, so that the jump to another step has some progress to clear. Without
    // the 90 the later check for 0 would prove nothing.
    Game().TapPanelRow("Fill Progress 90%");
    EXPECT_EQ(bar.Progress(), 90);
    // The row's label names the rewards of the step as well, so the tap finds its row only if the
    // step is shown with these rewards.
    Game().TapPanelRow(fmt::format("Go to loop step 2: {}", "Rubies x5 | rv Rubies x15"));
    EXPECT_EQ(bar.Data().StepIndex, 2);
    EXPECT_EQ(bar.Progress(), 0);
    // A jump to a step of the loop also has to take the bar out of its introductory steps; the
    // step index alone would not tell the two sequences apart.
    EXPECT_FALSE(bar.IsInFirstSteps());

    Game().TapPanelRow("Flight RV");
    Game().TapPanelRow("Popups");
    Game().TapPanelRow("Schedule Shop");
    // The popup was only scheduled. The panel is put away and the popup is then given up to ten
    // seconds to appear.
    Menu().Hide();
    Game().WaitFor("\"TEST SHOP\"", 10);
    // Inner quotes look for a text on the screen, while a bare name or path looks for a node. The
    // five amounts are those of both tabs, which shows that coins and rubies are filled in
    // together.
    for (const char* pack : {"\"x250\"", "\"x1.000\"", "\"x5.000\"", "\"x10\"", "\"x60\""})
        EXPECT_TRUE(Game().IsVisible(pack)) << pack << ": amounts in groups of three digits, apart by a full stop";

    // The shop grows in and shrinks away through its animator.
    const Ref<Node> frame(*Game().Find("\"TEST SHOP\"").at(0)->GetInParent<ShopPopupView>()->GetNode().Find("Frame"));
    Game().WaitUntil([&] { return std::abs(frame->LocalScale().x - 1) < 0.01f; }, "the open animation's end");
    Game().WaitUntil([&] { return Game().CanTap("CloseButton"); }, "the shop to open");
    Game().Tap("CloseButton");
    // Starts at full size. A shop that vanished without shrinking would leave the value at 1 and
    // fail the check for less than 0.5.
    float closing = 1;
    Game().WaitUntil(
        [&] {
            // Records the smallest scale seen over the frames. The node may be destroyed between
            // two of them, so it is tested before it is read, and its absence ends the wait.
            if (frame) closing = std::min(closing, frame->LocalScale().x);
            return !frame;
        },
        "the shop to go");
    EXPECT_LT(closing, 0.5f);
}

// In its tab each pack stands by its order rather than where the list gives it, and a tap on its button credits the
// pack at once, past the coin multiplier, as bought in the shop.
TEST_F(DevPanelTest, TheTestShopOrdersItsPacksWithinATabAndABuyCreditsThePackAtOnce) {
    options.development = true;
    BootToLobby();
    CurrencyService& wallet = Get<CurrencyService>();
    // Triples what is normally earned, so a purchase that went through the multiplier would credit
    // 750 instead of 250 and could not be mistaken for the right amount.
    wallet.MultiplyBaseMultiplier(3);
    std::vector<std::string> heard;
    // Writes each transaction down as currency, signed amount and source. Comparing the whole list
    // later shows not just the sum but also that there was a single transaction and where it came
    // from.
    wallet.OnCurrencyTransaction.Subscribe(this, [&](const CurrencyTransaction& t) {
        heard.push_back(fmt::format("{} {}{} {}", EnumName(t.Currency), t.IsEarned ? '+' : '-', t.Amount, t.Source));
    });
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Popups");
    Game().TapPanelRow("Schedule Shop");
    Menu().Hide();
    Game().WaitFor("\"TEST SHOP\"", 10);
    Game().WaitUntil([&] { return Game().CanTap("CloseButton"); }, "the shop to open");

    // Reads the packs of a tab in the order of its child nodes, which is the order under test.
    // Children without the pack's view are passed over, so headings or other decoration in the tab
    // do not disturb the list.
    const auto amounts = [&](std::string_view tab) {
        std::vector<std::string> shown;
        for (const Ref<Node>& child : Game().Find(tab).at(0)->Children())
            if (child->Get<ShopPopupItemView>()) shown.push_back(child->Find("Amount")->Require<Text>().GetText());
        return shown;
    };
    // Listed with the orders 1, 3, 2.
    EXPECT_EQ(amounts("Content/Coins"), (std::vector<std::string>{"x250", "x1.000", "x5.000"}));
    EXPECT_EQ(amounts("Content/Rubies"), (std::vector<std::string>{"x10", "x60"}));

    // Taken after the panel work and right before the purchase, so that the difference belongs to
    // the purchase alone.
    const double coins = wallet.GetBalance(Currency::Coins);
    Game().Tap("Pack/Buy");
    // Checked without any wait between the tap and the reading: a reward that reached the wallet
    // only after an animation would fail here.
    EXPECT_EQ(wallet.GetBalance(Currency::Coins), coins + 250);
    EXPECT_EQ(heard, (std::vector<std::string>{"Coins +250 shop"}));
}

// The swag section ends with a toggle per owned item: after a wipe only the base skins are left. Every item owned,
// the next opening lists a toggle for each; the slot check wears each fitting one in turn without breaking a rule,
// and a toggle keeps the label of its opening while it takes the item off and puts it on again.
TEST_F(DevPanelTest, TheSwagRowsOwnEveryItemCheckTheSlotsAndToggleAnItemUnderItsFirstLabel) {
    options.development = true;
    BootToLobby();
    SwagBoxService& swag = Get<SwagBoxService>();
    // Reads the labels anew from the menu at each call, because reopening the panel builds the
    // section again. A missing section gives an empty list, which makes the comparisons fail.
    const auto labels = [&] {
        for (const auto& section : Menu().Sections())
            if (section->Title() == "Swag Boxes") return section->Labels();
        return std::vector<std::string>{};
    };
    // The section closed before the panel is, so that its title opens it again in the next one.
    const auto reopen = [&] {
        // Closing by the title, hiding and reopening go together, since an open section would
        // still be open in the new panel, and the next tap on its title would then close it.
        Game().TapPanelRow("Swag Boxes");
        Menu().Hide();
        Game().TapAt({0.97f, 0.11f});
    };
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Swag Boxes");
    // Empties the inventory first, so the number of items owned at this point is the starting
    // point for the count that the row for owning everything reports.
    Game().TapPanelRow("Reset All Items (wipe inventory)");
    // The toggles, after the wipe's row.
    const auto toggles = [&] {
        const std::vector<std::string> rows = labels();
        const auto wipe = std::ranges::find(rows, "Reset All Items (wipe inventory)");
        // Takes what follows the wipe's row to the end of the section. If that row is missing the
        // result is empty, instead of an iterator moved past the end.
        return wipe == rows.end() ? std::vector<std::string>{} : std::vector<std::string>(wipe + 1, rows.end());
    };
    // Builds the labels the toggles should have at this moment, from the service itself: the owned
    // ids in their order, with the verb for what a tap would do to an item as it is now.
    const auto labelsOfOwned = [&] {
        std::vector<std::string> expected;
        for (const std::string& id : swag.OwnedIds())
            expected.push_back((swag.IsEquipped(id) ? "Unequip " : "Equip ") + id);
        return expected;
    };
    // Read from the service after the wipe and before the panel is rebuilt. The toggles still on
    // show belong to the opening before the wipe, so the comparison needs the reopened panel.
    const std::vector<std::string> afterWipe = labelsOfOwned();
    reopen();
    EXPECT_EQ(toggles(), afterWipe);
    Game().TapPanelRow("Swag Boxes");
    // The status line has to agree with the service on the number of occupied slots, out of five.
    EXPECT_TRUE(Game().PanelShows(fmt::format("Slots {}/5", swag.EquippedSlotCount())));

    Game().TapPanelRow("Own All Items");
    const int items = std::ssize(Get<SwagBoxesConfig>().Items());
    // The logged number is what was added, not what is owned. With 40 items in the configuration
    // and 3 left after the wipe it would read +37.
    EXPECT_TRUE(GameLog().Has(fmt::format("[DEV] Own All Items: +{}. Owned now: ", items - std::ssize(afterWipe))));
    // A second press finds nothing left to add. It must report +0, which shows that items already
    // owned are not counted again.
    Game().TapPanelRow("Own All Items");
    EXPECT_TRUE(GameLog().Has("[DEV] Own All Items: +0. Owned now: "));

    Game().TapPanelRow("Check Slot Rules");
    EXPECT_TRUE(GameLog().Has("[DEV] Check Slot Rules: OK. Equipped: "));
    // The summary line could say OK while single violations were logged on the way, so those lines
    // are counted separately.
    EXPECT_EQ(GameLog().Count("[DEV] Slot rule broken: "), 0);
    ASSERT_FALSE(swag.EquippedIds().empty());
    // Copies the id of a worn item, because the equipment changes under the toggles below. The
    // assertion before it makes sure there is a first one.
    const std::string worn = swag.EquippedIds().front();

    // The rows for the items gained since the last opening appear only in a panel built again.
    reopen();
    EXPECT_EQ(std::ssize(toggles()), items);
    EXPECT_EQ(toggles(), labelsOfOwned());
    Game().TapPanelRow("Swag Boxes");
    // The first tap takes the item off, the second puts it on again. Both go through the same
    // label, although after the first one the row's action is the opposite of what it says: labels
    // are made when the panel opens and do not follow the state.
    Game().TapPanelRow("Unequip " + worn);
    EXPECT_FALSE(swag.IsEquipped(worn));
    EXPECT_TRUE(GameLog().Has(fmt::format("[DEV] Toggle '{}': True. Equipped now: ", worn)));
    Game().TapPanelRow("Unequip " + worn);
    EXPECT_TRUE(swag.IsEquipped(worn));
}

// "Fill Fullness" feeds one cheeseburger for each food the level costs: without food every feed is refused as
// such and the pet stays as it was; with food it has eaten the cost and may grow.
TEST_F(DevPanelTest, FillFullnessFeedsTheLevelsCostOrIsRefusedFeedByFeedWithoutFood) {
    options.development = true;
    BootToLobby();
    TamagochiController& pet = Get<TamagochiController>();
    // The cost is also the number of single feeds that one press attempts, so it serves below as
    // the expected number of refusals. It must be above zero, or both halves of the test would
    // pass without a feed.
    const auto cost = static_cast<int>(pet.GetUpgradeCost());
    ASSERT_GT(cost, 0);
    CurrencyService& wallet = Get<CurrencyService>();
    wallet.SetBalance(Currency::Food, 0);
    std::vector<UpgradeFailReason> refusals;
    // Collects the reason of every refused feed. A cost of 8 must give eight entries, each of them
    // for the missing food; one entry for the whole press would not be enough.
    pet.OnUpgradeFailed.Subscribe(this, [&](UpgradeFailReason reason) { refusals.push_back(reason); });
    const uint64_t before = pet.FoodProgress();
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Tamagotchi");
    Game().TapPanelRow("Fill Fullness");
    EXPECT_EQ(refusals, std::vector<UpgradeFailReason>(static_cast<size_t>(cost), UpgradeFailReason::NotEnoughFood));
    EXPECT_EQ(pet.FoodProgress(), before);

    // Leaves five more than the press may use. A balance of exactly 5 afterwards shows that the
    // feeding stops at the level's cost and does not eat what is left: with a cost of 8, 13 - 8 =
    // 5.
    wallet.SetBalance(Currency::Food, cost + 5);
    Game().TapPanelRow("Fill Fullness");
    // The first press was refused as a whole, so the progress is counted from the same starting
    // value and grows by the cost exactly once.
    EXPECT_EQ(pet.FoodProgress(), before + static_cast<uint64_t>(cost));
    EXPECT_EQ(wallet.GetBalance(Currency::Food), 5);
    EXPECT_TRUE(pet.CanUpgrade());
}

// The promo rows: the status shows the pending count and that no one is logged in after a re-login, and the input
// opens on the code entered last, also in a panel built again.
TEST_F(DevPanelTest, ThePromoRowsShowTheSessionAndReopenOnTheCodeEnteredLast) {
    options.development = true;
    BootToLobby();
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Promo Codes");
    EXPECT_TRUE(Game().PanelShows("Pending rewards: 0"));
    Game().TapPanelRow("Re-login PlayFab");
    // Short on purpose: long enough for the row to be drawn again, and the text is read while the
    // session is still without its login.
    Game().Wait(0.1);
    EXPECT_TRUE(Game().PanelShows("not logged in"));

    Game().TapPanelRow("Redeem code");
    // The input page needs a moment to open before it takes characters.
    Game().Wait(0.3);
    Game().Type("NOSUCHCODE");
    Game().TapPanelRow("OK");
    // The outcome depends on an answer that comes later, so the log line is waited for. It names
    // the code, which shows that the typed text arrived unchanged.
    Game().WaitUntil([&] { return GameLog().Has("[DEV] Redeem 'NOSUCHCODE' -> "); }, "the outcome");
    EXPECT_TRUE(GameLog().Has("enqueued False"));
    // Closes the section before the panel is hidden, so that the tap on its title in the rebuilt
    // panel opens it.
    Game().TapPanelRow("Promo Codes");
    Menu().Hide();
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Promo Codes");
    Game().TapPanelRow("Redeem code");
    Game().Wait(0.3);
    // Nothing is typed this time. The code can reach the second log line only if the input opened
    // with it already filled in, which the count of two below confirms.
    Game().TapPanelRow("OK");
    Game().WaitUntil([&] { return GameLog().Count("[DEV] Redeem 'NOSUCHCODE' -> ") == 2; }, "the code entered last");
}

// The universal rewards view, which only a league's end opens, is shown from the popups section as a league pays out.
TEST_F(DevPanelTest, ThePopupsSectionOpensTheUniversalRewardsInTheGridForThree) {
    options.development = true;
    BootToLobby();
    CurrencyService& wallet = Get<CurrencyService>();
    // Remembered before the popup opens, so that the claim can be measured as a difference from
    // whatever a fresh game starts with.
    const double coins = wallet.GetBalance(Currency::Coins);
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Popups");
    Game().TapPanelRow("Open Universal Rewards");
    Menu().Hide();
    Game().WaitFor("ClaimButton", 10);
    // Gives the popup time to finish its entrance before its texts and its grid are read.
    Game().Wait(1.5);
    EXPECT_TRUE(Game().IsVisible("\"GOLD LEAGUE\""));
    EXPECT_TRUE(Game().IsVisible("\"Finished at 2 position\""));
    // The view holds grids for different numbers of rewards. This one being active is the proof
    // that the layout was chosen by the count of three.
    const Node& grid = *Game().Find("Grid3").at(0);
    ASSERT_TRUE(grid.IsActive()) << "the grid made for three";
    std::string amounts;
    // Joins the texts of the slots in the order of the nodes, with a blank after each. The
    // thousand is itself set apart by a blank, so the expected string holds three amounts, 1 500,
    // 30 and 5, and not four.
    for (const auto& slot : grid.Find("Slots")->ChildList())
        amounts += slot->GetInChildren<Text>()->GetText() + " ";
    EXPECT_EQ(amounts, "1 500 30 5 ") << "coins lead, then rubies, then the rest as given";
    Game().Tap("ClaimButton");
    // The reward is waited for and not read at once, since the wallet may be credited after the
    // popup has played its part.
    Game().WaitUntil([&] { return wallet.GetBalance(Currency::Coins) == coins + 1500; }, "the coins");
}

// The second test popup has the default view: as its message says, the cross and a tap beside it both close it.
TEST_F(DevPanelTest, TheSecondTestPopupClosesByItsCrossOrATapBesideIt) {
    options.development = true;
    BootToLobby();
    // Remembers across the rounds that the popups section has been opened. It stays open when the
    // panel is hidden, so a tap on the title in the second round would close it and hide the row.
    bool sectionOpen = false;
    for (const std::string_view way : {"TestPopup2/Backdrop", "TestPopup2/Frame/CloseButton"}) {
        SCOPED_TRACE(way);
        Game().TapAt({0.97f, 0.11f});
        // The exchange returns the old value and sets the new one in one step: false in the first
        // round, which opens the section, and true in the second, which skips the tap.
        if (!std::exchange(sectionOpen, true)) Game().TapPanelRow("Popups");
        Game().TapPanelRow("Open Test2 Modal");
        Menu().Hide();
        Game().WaitFor(R"("TEST 2")", 10);
        Game().Wait(0.5);
        // Checks the view's type as well as the name of the node, as the point of this popup is
        // that it is shown with its own view.
        ASSERT_TRUE(Game().Find("TestPopup2").at(0)->Get<TestPopup2View>());
        EXPECT_TRUE(Game().IsVisible(R"("Close it with the cross or a tap beside it.")"));
        Game().Tap(way);
        Game().WaitUntil([&] { return !Game().IsVisible(R"("TEST 2")"); }, "the popup's close", 5);
        Game().Wait(0.5);
        // Being out of sight is not enough: the node must have left the scene, so that the next
        // round finds only the popup it opened itself.
        EXPECT_TRUE(Game().Find("TestPopup2").empty()) << "destroyed once closed";
    }
    // The totals over both rounds: a popup that closed twice for one tap, or opened again, would
    // show here even though each round looked right.
    EXPECT_EQ(GameLog().Count("[TestPopup2] Opened"), 2);
    EXPECT_EQ(GameLog().Count("[TestPopup2] Closed"), 2);
}

// The question's own buttons answer it: OK is true and Cancel false, whichever way it was asked.
TEST_F(DevPanelTest, TheQuestionsOkAndCancelButtonsGiveTheirAnswers) {
    options.development = true;
    BootToLobby();
    // Each case holds the row that asks, the button that answers and the log line expected. The
    // scheduled and the modal question report with different words, so a reply that went to the
    // wrong flow would not match.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Schedule Test3 (Ok/Cancel)", "TestPopup3/Frame/OkButton", "[PopupTest] Scheduled TestPopup3 result: OK"},
        {"Open Test3 Modal (Ok/Cancel)", "TestPopup3/Frame/OkButton", "[PopupTest] Modal TestPopup3 result: OK"},
        {"Open Test3 Modal (Ok/Cancel)", "TestPopup3/Frame/CancelButton",
         "[PopupTest] Modal TestPopup3 result: Cancel"},
    };
    for (const auto& [row, button, answer] : cases) {
        Game().TapAt({0.97f, 0.11f});
        // Opens the section only when its row is not on show. After the first round the section is
        // still open, and tapping its title again would close it.
        if (!Game().PanelShows(row)) Game().TapPanelRow("Popups");
        Game().TapPanelRow(row);
        Menu().Hide();
        Game().WaitUntil([&] { return Game().CanTap(button); }, "the question", 10);
        Game().Tap(button);
        Game().WaitUntil([&] { return GameLog().Has(answer); }, answer);
        // Waits until the old question has left the scene, so the path to the button in the next
        // round cannot lead to the popup that is just going away.
        Game().WaitUntil([&] { return Game().Find("TestPopup3").empty(); }, "the question to go");
    }
    // Three questions, three results: no question answered twice, and none reported by both flows.
    EXPECT_EQ(GameLog().Count("[PopupTest] "), 3);
}

// Scheduled test popups open one after another; a modal opens over the scheduled one. The question's answer is
// false when it closes by its cross, and each flow reports its own popup's answer.
TEST_F(DevPanelTest, ScheduledTestPopupsQueueAndAQuestionClosedByItsCrossAnswersCancel) {
    options.development = true;
    BootToLobby();
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Popups");
    // The same popup is scheduled twice in a row, so that the second one has to wait in the queue.
    Game().TapPanelRow("Schedule Test1");
    Game().TapPanelRow("Schedule Test1");
    Menu().Hide();
    Game().WaitFor("\"TEST 1\"", 10);
    Game().Wait(1);
    // Counted after a further second, enough for a second popup to show up if the queue did not
    // hold it back.
    EXPECT_EQ(Game().Find("TestPopup1").size(), 1u) << "the second waits behind the first";

    Game().TapAt({0.97f, 0.11f});
    // Opens a question over the scheduled popup, which stays where it is: its own two closings are
    // counted only later in the test.
    Game().TapPanelRow("Open Test3 Modal (Ok/Cancel)");
    Menu().Hide();
    Game().WaitFor("OkButton", 10);
    Game().Wait(1);
    // The cross and not the Cancel button: closing without an answer has to give the same result
    // as a refusal.
    Game().Tap("TestPopup3/Frame/CloseButton");
    Game().WaitUntil([&] { return GameLog().Has("[PopupTest] Modal TestPopup3 result: Cancel"); }, "the answer");
    EXPECT_EQ(GameLog().Count("[TestPopup3] Opened — waiting for Ok or Cancel"), 1);
    EXPECT_EQ(GameLog().Count("[TestPopup3] Closed"), 1);

    // First the popup that lay under the question, then the one that waited in the queue. Each
    // close is confirmed in the log before the next button is looked for, so the second tap cannot
    // fall on the popup that is still leaving.
    for (int closed = 1; closed <= 2; ++closed) {
        Game().WaitUntil([&] { return Game().CanTap("TestPopup1/Frame/CloseButton"); }, "a scheduled popup");
        Game().Tap("TestPopup1/Frame/CloseButton");
        Game().WaitUntil([&] { return GameLog().Count("[TestPopup1] Closed") == closed; }, "its close");
    }
    EXPECT_EQ(GameLog().Count("[TestPopup1] Opened"), 2);
}

// The first test popup plays itself with its animator: open from its first pose each time, and closed to nothing.
TEST_F(DevPanelTest, TheFirstTestPopupOpensAndClosesThroughItsAnimatorFromTheStartEachTime) {
    options.development = true;
    BootToLobby();
    for (int opening = 0; opening < 2; ++opening) {
        Game().TapAt({0.97f, 0.11f});
        // Only the first round opens the section, since it stays open while the panel is hidden.
        if (opening == 0) Game().TapPanelRow("Popups");
        Game().TapPanelRow("Open Test1 Modal");
        Menu().Hide();
        Game().WaitFor("\"TEST 1\"", 10);
        // Goes from the visible title up to its popup and down to the frame that the animator
        // scales. The Ref lets the end of the round wait for the node's destruction.
        const Ref<Node> frame(*Game().Find("\"TEST 1\"").at(0)->GetInParent<TestPopup1View>()->GetNode().Find("Frame"));
        // Starts with the scale at this moment, which is already part of the animation. The loop
        // then keeps the smallest value until the frame is within 0.01 of its full size.
        float smallest = frame->LocalScale().x;
        Game().WaitUntil(
            [&] {
                smallest = std::min(smallest, frame->LocalScale().x);
                return std::abs(frame->LocalScale().x - 1) < 0.01f;
            },
            "the open animation's end");
        // In the second round this fails if the animator went on from its last pose, because the
        // frame would then stand at full size from the beginning.
        EXPECT_LT(smallest, 0.9f) << "opening " << opening << " grows from its first pose";
        EXPECT_EQ(GameLog().Count("[TestPopup1] Opened"), opening + 1);
        Game().WaitUntil([&] { return Game().CanTap("CloseButton"); }, "the popup to open");
        Game().Tap("CloseButton");
        // Two things are waited for in their order: the closing reported by the popup and then the
        // node's removal. Going on after the first alone could let the next round find the old
        // popup.
        Game().WaitUntil([&] { return GameLog().Count("[TestPopup1] Closed") == opening + 1; }, "the popup's hide");
        Game().WaitUntil([&] { return !frame; }, "the popup to go");
    }
}

// The stand-alone upgrade card, which no flow of the game shows, is tried out from the upgrades section.
TEST_F(DevPanelTest, TheUpgradesSectionPreviewsTheStandAloneCardDotByDotAndLevelByLevel) {
    options.development = true;
    BootToLobby();
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Upgrades");
    Game().TapPanelRow("Preview Upgrade Card Visual");
    Menu().Hide();
    Game().WaitFor("UpgradeButton", 10);
    Game().Wait(0.5);
    // The node is the anchor for everything below: dots, label, effect, hint and blocker are found
    // by their paths under it, so other nodes of the same names in the scene do not interfere.
    const Node& root = *Game().Find("Body/Card").at(0);
    const UpgradeCardVisual& card = *root.Get<UpgradeCardVisual>();
    // Looks the dot up again at each call. Dots are numbered from 1 to 4 in the names of their
    // nodes.
    const auto dot = [&](int i) { return root.Find(fmt::format("Face/Dots/Dot{}", i))->Get<Image>(); };
    const auto level = [&] { return root.Find("Face/Level/Label")->Get<Text>()->GetText(); };
    EXPECT_EQ(level(), "1");
    // An empty dot is told by its faint picture, an alpha of 0.1 against 1 once it is filled.
    EXPECT_NEAR(dot(1)->GetColor().a, 0.1f, 1e-4f);

    // Each tap fills one dot. The scale is read twice: directly after the tap, where the dot must
    // be off its normal size, and 0.4 seconds later, where it must have returned to it.
    for (int filled = 1; filled <= 4; ++filled) {
        Game().Tap("UpgradeButton");
        EXPECT_EQ(card.FilledDots(), filled);
        EXPECT_NE(dot(filled)->GetNode().LocalScale().x, 1) << "the dot pops as it fills";
        Game().Wait(0.4);
        EXPECT_EQ(dot(filled)->GetSprite(), Sprite("check"));
        EXPECT_NEAR(dot(filled)->GetColor().a, 1, 1e-4f);
        EXPECT_NEAR(dot(filled)->GetNode().LocalScale().x, 1, 1e-4f) << "and comes to rest at its size";
    }
    // Four taps fill the row and leave the level alone. The effect has to be off as well, so that
    // its appearance after the next tap means something.
    EXPECT_EQ(level(), "1");
    EXPECT_FALSE(root.Find("Face/Effect")->IsActiveSelf());
    // The tap after a full row turns over to the next level: filled dots go from 4 to 0, the label
    // from 1 to 2, and the effect comes on. A level therefore takes five taps.
    Game().Tap("UpgradeButton");
    EXPECT_EQ(card.FilledDots(), 0) << "the fifth empties the full row";
    EXPECT_EQ(dot(4)->GetSprite(), Sprite("style:dot_empty"));
    EXPECT_NEAR(dot(4)->GetColor().a, 0.1f, 1e-4f);
    EXPECT_EQ(level(), "2");
    EXPECT_TRUE(root.Find("Face/Effect")->IsActiveSelf());
    EXPECT_TRUE(GameLog().Has("Time for Upgrade visual"));

    const Node& hint = *root.Find("Hint");
    // The hint's timing is checked in steps from this tap: small at once, at full size after 0.5
    // seconds, still there at 2.0 and gone at 2.5.
    Game().Tap("HintButton");
    EXPECT_TRUE(hint.IsActiveSelf());
    EXPECT_LT(hint.LocalScale().x, 0.5f) << "it pops up from nothing";
    Game().Wait(0.5);
    EXPECT_NEAR(hint.LocalScale().x, 1, 1e-3f);
    Game().Wait(1.5);
    EXPECT_TRUE(hint.IsActiveSelf());
    Game().Wait(0.5);
    EXPECT_FALSE(hint.IsActiveSelf()) << "gone two seconds after it stood";

    // The button works as a switch, so two taps must show the blocker and take it away again.
    Game().Tap("BlockerButton");
    EXPECT_TRUE(root.Find("Blocker")->IsActiveSelf());
    Game().Tap("BlockerButton");
    EXPECT_FALSE(root.Find("Blocker")->IsActiveSelf());
}

TEST_F(DevPanelTest, TheUpgradesSectionPlaysAPartUpgradesParticlesOnTheLobbyPigsHeadLegsAndBody) {
    options.development = true;
    BootToLobby();
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Upgrades");
    Game().TapPanelRow("Play Part Upgrade Particles on the Pig");
    Node& pig = Get<LevelController>().CurrentPig()->GetNode();
    // Collects the names of the nodes that carry a playing system of the given name. The name is
    // compared first, so the component is asked for only on nodes that should have one.
    const auto mounts = [&](std::string_view name) {
        std::vector<std::string> found;
        pig.Walk([&](Node& node) {
            if (node.Name() == name && node.Get<ParticleSystem>()->IsPlaying()) found.push_back(node.Parent()->Name());
        });
        return found;
    };
    EXPECT_EQ(mounts("PartUpgradeHead"), std::vector<std::string>{"head"});
    EXPECT_EQ(mounts("PartUpgradeBody"), std::vector<std::string>{"hips"});
    auto legs = mounts("PartUpgradeLeg");
    // The order in which the walk meets the legs depends on how the skeleton is built, so the
    // names are sorted before they are compared.
    std::ranges::sort(legs);
    EXPECT_EQ(legs, (std::vector<std::string>{"leftBackShin", "leftFrontShin", "rightBackShin", "rightFrontShin"}));

    // Three seconds cover the whole effect. Afterwards no playing system may be left on the pig
    // for any of the three parts.
    Game().Wait(3);
    EXPECT_TRUE(mounts("PartUpgradeHead").empty() && mounts("PartUpgradeLeg").empty() &&
                mounts("PartUpgradeBody").empty())
        << "each system leaves once it is done";
}

// The rendering section's camera probes: one keeps the depth texture on while it lives, the other rides the camera.
TEST_F(DevPanelTest, TheCameraProbesComeAndGoWithTheirRows) {
    options.development = true;
    BootToLobby();
    Game().TapAt({0.97f, 0.11f});
    // The first entry is the section's title and opens it; the two after it switch the probes on.
    for (const char* row : {"Rendering", "Depth Texture User", "Camera Follower"})
        Game().TapPanelRow(row);
    Game().Wait(0.1);
    EXPECT_TRUE(Camera::Main()->requiresDepthTexture);
    // The Ref is asserted before it is read, and the scene is searched by name again at the end,
    // when the probe must be gone.
    const Ref<Node> follower = Scene::Current().Find("CameraFollower");
    ASSERT_TRUE(follower);
    // The probe has to stand where the main camera stands, with a small tolerance for the
    // arithmetic of the positions.
    EXPECT_LT(Distance(follower->Position(), Camera::Main()->GetNode().Position()), 1e-3f);
    // The same two rows, without the title this time: a second tap takes the probes away, whereas
    // a tap on the title would close the section.
    for (const char* row : {"Depth Texture User", "Camera Follower"})
        Game().TapPanelRow(row);
    Game().Wait(0.1);
    // Since the first probe asked for the depth texture, its leaving has to withdraw the request.
    // A flag that stayed on would fail here.
    EXPECT_FALSE(Camera::Main()->requiresDepthTexture);
    EXPECT_FALSE(Scene::Current().Find("CameraFollower"));
}

TEST_F(DevPanelTest, TheFlightCameraLocksItsRollFromItsRowAndFreesItAgain) {
    options.development = true;
    BootToLobby();
    // The search includes inactive nodes, because in the lobby the camera point of the flight need
    // not be active.
    const auto* flight = Scene::Current().FindFirst<PlayCameraPoint>(Search::IncludeInactive);
    ASSERT_TRUE(flight);
    // Bound by reference to the camera's own body, so the checks after each tap read the live
    // setting and not a copy from before.
    const auto& body = flight->GetVirtualCamera().offsetBody;
    ASSERT_TRUE(body);
    // The starting point has to be known, or the switch to the other binding could not be told
    // from a camera that had it all along.
    EXPECT_EQ(body->binding, OffsetBody::Binding::WorldSpace);
    Game().TapAt({0.97f, 0.11f});
    for (const char* row : {"Rendering", "Flight Camera Locks Roll"})
        Game().TapPanelRow(row);
    EXPECT_EQ(body->binding, OffsetBody::Binding::TargetWithoutRoll);
    Game().TapPanelRow("Flight Camera Locks Roll");
    EXPECT_EQ(body->binding, OffsetBody::Binding::WorldSpace);
}

TEST_F(DevPanelTest, TheCameraRowsAddTheFlightOffsetAtEachPressZeroItAndPlaceTheLobbyCamera) {
    options.development = true;
    BootToLobby();
    const CameraController& camera = Get<CameraController>();
    // Camera points are found by the type of the game state they belong to, here the flight's. The
    // reference stays in use for both offset checks below.
    VirtualCamera& flight = camera.TryGetPoint(Type::Of<PlayState>())->GetVirtualCamera();
    ASSERT_TRUE(flight.offsetBody);
    // Gives the camera the pig to follow if it has nothing to follow in the lobby; a target that
    // is already set is kept.
    if (!flight.follow) flight.follow = Scene::Current().FindFirst<PigController>()->GetNode();
    const Vector3 before = flight.offsetBody->followOffset;
    Game().TapAt({0.97f, 0.11f});
    // The title opens the section, and the offset is then applied twice. The offset has to add up:
    // 4 along x after two presses means 2 for each, whereas a press that set the offset would not
    // depend on how often it came.
    for (const char* row : {"Camera", "Apply Offset", "Apply Offset"})
        Game().TapPanelRow(row);
    EXPECT_TRUE(Game().PanelShows("Play Camera (OffsetBody)"));
    EXPECT_EQ(flight.offsetBody->followOffset, before + Vector3(4, 0, 0));
    Game().TapPanelRow("Reset Offset");
    // The reset goes to zero and not back to the offset the camera had before the presses.
    EXPECT_EQ(flight.offsetBody->followOffset, Vector3(0));

    Node& lobby = camera.TryGetPoint(Type::Of<LobbyState>())->GetVirtualCamera().GetNode();
    Game().TapPanelRow("Apply Lobby Pose");
    EXPECT_LT(Distance(lobby.Position(), Vector3(17.28f, 16.24f, -27.27f)), 1e-3f);
    // Compares two rotations by the dot product of their quaternions. A quaternion and its
    // negative describe the same turn, so the sign is dropped, and a value next to 1 means that
    // the directions agree.
    EXPECT_GT(std::abs(glm::dot(lobby.Rotation(), Euler(25.5f, -42.19f, 0))), 0.99999f);
}

TEST_F(DevPanelTest, TheHouseCameraRowShowsTheNearestHouseForItsHoldAndOnlyOneShotAtATime) {
    options.development = true;
    BootToLobby();
    const Node& pig = Get<LevelController>().CurrentPig()->GetNode();
    const std::vector<DestroyableObject*> houses =
        Get<LevelController>().CurrentLevel()->GetNode().GetAllInChildren<DestroyableObject>();
    // Finds the nearest house independently of the code under test. The pig itself serves as the
    // mark for no house yet, so the first house always replaces it and the later ones have to be
    // nearer.
    const Node* nearest = &pig;
    for (const DestroyableObject* house : houses)
        if (nearest == &pig ||
            Distance(house->GetNode().Position(), pig.Position()) < Distance(nearest->Position(), pig.Position()))
            nearest = &house->GetNode();
    Game().TapAt({0.97f, 0.11f});
    // Two presses directly after one another: the second has to replace the first shot. One camera
    // point in the scene afterwards shows that they did not pile up.
    for (const char* row : {"Camera", "House Camera Impact", "House Camera Impact"})
        Game().TapPanelRow(row);
    Game().Wait(0.1);
    const std::vector<DestroyableCameraPoint*> shots = Scene::Current().FindAll<DestroyableCameraPoint>();
    ASSERT_EQ(shots.size(), 1u) << "a press replaces the last shot";
    const VirtualCamera& camera = *shots.front()->GetVirtualCamera();
    EXPECT_EQ(camera.lookAt.Get(), nearest) << houses.size() << " houses in the city";
    // The shot wins over the other cameras by its priority. That the rig has really gone over to
    // it is checked separately on the live camera.
    EXPECT_EQ(camera.priority, DestroyableCameraPoint::ImpactPriority);
    EXPECT_EQ(CameraRig::Current().Brain()->LiveCamera().Get(), &camera);
    // Together with the wait before, 2.2 seconds have passed since the presses, which is past the
    // hold. The priority must have dropped back, and the picture must belong to another camera
    // again.
    Game().Wait(2.1);
    EXPECT_EQ(camera.priority, DestroyableCameraPoint::InactivePriority);
    EXPECT_NE(CameraRig::Current().Brain()->LiveCamera().Get(), &camera);
}

TEST_F(DevPanelTest, TheOldFlightCameraTakesTheFlightsFromItsRowAndGivesThemBack) {
    options.development = true;
    BootToLobby();
    const CameraController& camera = Get<CameraController>();
    // The camera point in use before the switch is kept by address, so the test can later tell
    // that the very same one has come back.
    const CameraPoint* flight = camera.TryGetPoint(Type::Of<PlayState>());
    ASSERT_TRUE(dynamic_cast<const PlayCameraPoint*>(flight));
    Game().TapAt({0.97f, 0.11f});
    for (const char* row : {"Rendering", "Old Flight Camera"})
        Game().TapPanelRow(row);
    // The state still finds a point under the same key, but of the other type: the switch
    // exchanges the entry instead of adding a second one.
    const auto* old = dynamic_cast<const PlayCameraPointOld*>(camera.TryGetPoint(Type::Of<PlayState>()));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->GetVirtualCamera().lookAt, old->LookTarget()) << "it looks ahead of the pig, not at it";
    Game().TapPanelRow("Old Flight Camera");
    EXPECT_EQ(camera.TryGetPoint(Type::Of<PlayState>()), flight);
    Game().TapPanelRow("Old Flight Camera");
    // The same address as the first time, so the old camera is kept when it is switched off and
    // used again, not built at each switch.
    EXPECT_EQ(camera.TryGetPoint(Type::Of<PlayState>()), old) << "made once";
}

TEST_F(DevPanelTest, WithoutDeveloperFeaturesNothingOpensThePanel) {
    BootToLobby();
    Game().TapAt({0.97f, 0.11f});
    // The key is held for a few frames before it is released, so a check made once a frame cannot
    // miss it. The corner tap before it covers the other way in.
    Input::SendKey(Key::F1, true);
    Game().Wait(0.1);
    Input::SendKey(Key::F1, false);
    Game().Wait(0.1);
    EXPECT_FALSE(Menu().IsShown());
    // It is not enough that the panel stays hidden. Without developer features its sections must
    // not even have been built.
    EXPECT_TRUE(Menu().Sections().empty());
}

TEST_F(DevPanelTest, ARedRowActsOnlyOnASecondTapWithinTwoSeconds) {
    options.development = true;
    BootToLobby();
    int runs = 0;
    // A section of the test's own with a callback that only counts, so that confirming a red row
    // changes nothing on a server.
    DebugSection& section = Menu().AddSection("Server");
    ServerButtons::Add(section, "Wipe", [&] { ++runs; });
    Menu().Show();
    const auto tap = [&](std::string_view label) { Game().TapPanelRow(label); };
    tap("Server");
    tap("Wipe");
    EXPECT_EQ(runs, 0);
    // The first tap leaves the callback alone and writes a line with the row's name and the length
    // of the window.
    EXPECT_TRUE(GameLog().Has("[Cheats] ARMED: Wipe - tap again within 2s"));
    // One red line, the seconds left with one decimal.
    EXPECT_TRUE(std::regex_match(ServerButtons::HelpText(),
                                 std::regex(R"(<color=#FF4040>ARMED: Wipe - tap again within [12]\.\ds</color>)")))
        << ServerButtons::HelpText();
    tap("Wipe");
    EXPECT_EQ(runs, 1);
    // Once the second tap has confirmed, the armed note is gone and the general help is back, so a
    // confirmation uses up the arming.
    EXPECT_EQ(ServerButtons::HelpText(),
              ServerButtons::Label("Red") + " buttons change the server (double-tap to confirm)");
    tap("Wipe");
    // Half a second longer than the window. The constant is used instead of a number, so the test
    // follows a changed window.
    Game().Wait(ServerButtons::ConfirmWindowSeconds + 0.5);
    tap("Wipe");
    EXPECT_EQ(runs, 1) << "a late second tap arms the row again";
}

TEST_F(DevPanelTest, TheSecondTapOfARedRowConfirmsTheRowTheFirstOneArmed) {
    options.development = true;
    BootToLobby();
    int ended = 0, restarted = 0;
    DebugSection& section = Menu().AddSection("Server");
    // Adds the line that shows the help or the armed note. It stands above the buttons, so a
    // change of its height would move them between the two taps.
    ServerButtons::AddInfo(section);
    ServerButtons::Add(section, "End recruiting now", [&] { ++ended; });
    ServerButtons::Add(section, "Restart my group (all players, search again)", [&] { ++restarted; });
    Menu().Show();
    Game().TapPanelRow("Server");
    // The place is taken before the first tap and compared at the end, which catches a shift even
    // when the second tap happened to land on the right row.
    const auto before = Menu().PlaceOf("End recruiting now");
    ASSERT_TRUE(before);
    // The armed note and the help each take one line, whatever their lengths: the rows keep their places.
    Game().DoubleTapPanelRow("End recruiting now");
    // Each row has its own counter, so the test can tell a confirmed row from a neighbour that was
    // armed or run instead.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(restarted, 0) << "the second tap armed the row below";
    const auto after = Menu().PlaceOf("End recruiting now");
    ASSERT_TRUE(after);
    EXPECT_FLOAT_EQ(after->y, before->y);
}

// The counterpart of the test before it. There the upper row is tapped and must not hand its
// second tap to the row below; here it is the lower row with the long label, which must not hand
// it to the row above.
TEST_F(DevPanelTest, ARedRowWhoseArmedNoteIsTooLongForALineIsConfirmedByItsSecondTap) {
    // "ARMED: Restart my group (all players, search again)" is wider than the panel: had it wrapped, the first tap
    // would have pushed the rows down, and the second have armed "End recruiting now" above it.
    options.development = true;
    BootToLobby();
    int ended = 0, restarted = 0;
    DebugSection& section = Menu().AddSection("Server");
    ServerButtons::AddInfo(section);
    ServerButtons::Add(section, "End recruiting now", [&] { ++ended; });
    ServerButtons::Add(section, "Restart my group (all players, search again)", [&] { ++restarted; });
    Menu().Show();
    Game().TapPanelRow("Server");
    const auto before = Menu().PlaceOf("Restart my group (all players, search again)");
    ASSERT_TRUE(before);
    Game().DoubleTapPanelRow("Restart my group (all players, search again)");
    EXPECT_EQ(restarted, 1);
    EXPECT_EQ(ended, 0) << "the second tap armed the row above";
    const auto after = Menu().PlaceOf("Restart my group (all players, search again)");
    ASSERT_TRUE(after);
    EXPECT_FLOAT_EQ(after->y, before->y);
}

// The help, the armed note of a short row and that of a long one are one line each, and one drawn smaller keeps a
// full line's room: in a narrow window, the tests' own and a large one, every row stays where the first tap found it.
class DevPanelSizeTest : public DevPanelTest, public testing::WithParamInterface<Vector2Int> {};

// Runs the double tap on a row with a short label and on one with a long label for every window
// size of the suite, and then watches a row that stands below both.
TEST_P(DevPanelSizeTest, TheSecondTapOfEitherRedRowConfirmsIt) {
    options.development = true;
    options.screenSize = GetParam();
    BootToLobby();
    int ended = 0, restarted = 0;
    const std::string longRow = "Restart my group (all players, search again)";
    DebugSection& section = Menu().AddSection("Server");
    ServerButtons::AddInfo(section);
    ServerButtons::Add(section, "End recruiting now", [&] { ++ended; });
    ServerButtons::Add(section, longRow, [&] { ++restarted; });
    // Does nothing when tapped and serves as a mark: it is the last row, so its height on the
    // screen shows whether anything above it has grown or shrunk.
    ServerButtons::Add(section, "Skip 1 day", [] {});
    Menu().Show();
    Game().TapPanelRow("Server");
    const auto before = Menu().PlaceOf("Skip 1 day");
    ASSERT_TRUE(before);
    Game().DoubleTapPanelRow("End recruiting now");
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(restarted, 0) << "the second tap armed the row below";
    // Lets the window pass, so that the double tap on the long row begins with nothing armed.
    Game().Wait(ServerButtons::ConfirmWindowSeconds + 0.5);
    Game().DoubleTapPanelRow(longRow);
    EXPECT_EQ(restarted, 1);
    // The first row's counter must still be at one. A second tap that slipped to the row above
    // would have armed that row or run it again.
    EXPECT_EQ(ended, 1) << "the second tap armed the row above";
    // Single taps this time, so that the note stays on show while the mark is measured. The wait
    // at the start of each round clears what an earlier tap armed.
    for (const std::string& row : {longRow, std::string("End recruiting now")}) {
        Game().Wait(ServerButtons::ConfirmWindowSeconds + 0.5);
        Game().TapPanelRow(row);
        Game().Wait(0.1);
        EXPECT_FLOAT_EQ(Menu().PlaceOf("Skip 1 day")->y, before->y) << "while the note of " << row << " shows";
    }
}

// One instance of the test for each window: a narrow one, the usual one of the tests, and a large
// one. All three are upright.
INSTANTIATE_TEST_SUITE_P(Windows, DevPanelSizeTest,
                         testing::Values(Vector2Int{360, 640}, Vector2Int{540, 960}, Vector2Int{1080, 1920}),
                         [](const testing::TestParamInfo<Vector2Int>& size) {
                             // Names each instance by its size, such as 360x640. GoogleTest
                             // accepts only letters, digits and underscores in these names, so a
                             // letter stands between the two numbers.
                             return fmt::format("{}x{}", size.param.x, size.param.y);
                         });

// The note of a row whose label is long is drawn smaller rather than cut at the panel's edge, on its one line, and
// the rows under it stay where the finger saw them.
TEST_F(DevPanelTest, AnArmedNoteTooLongForThePanelIsDrawnSmallerToBeReadWhole) {
    options.development = true;
    BootToLobby();
    // Longer still than the long label of the tests above, so that the note cannot fit the panel's
    // width at its normal size.
    const std::string row = "Restart my group and every other group of this week (all players, search again)";
    DebugSection& section = Menu().AddSection("Server");
    ServerButtons::AddInfo(section);
    ServerButtons::Add(section, row, [] {});
    ServerButtons::Add(section, "Skip 1 day", [] {});
    Menu().Show();
    Game().TapPanelRow("Server");
    const auto before = Menu().PlaceOf("Skip 1 day");
    // The place of the general help line, measured while nothing is armed. Its height is the
    // normal one, against which the height of the note is compared.
    const auto help = Menu().PlaceOf(ServerButtons::HelpText());
    ASSERT_TRUE(before && help);
    Game().TapPanelRow(row);
    Game().Wait(0.1);
    // Read once and used both for the comparison and to find the note's place. The text counts
    // down, so a second reading later on could differ from what is on the screen.
    const std::string armed = ServerButtons::HelpText();
    ASSERT_TRUE(armed.starts_with("<color=#FF4040>ARMED: " + row + " - tap again within ")) << armed;
    const auto note = Menu().PlaceOf(armed);
    const auto area = Menu().Area();
    // Both places are optional, so they are asserted before the edges are read from them.
    ASSERT_TRUE(note && area);
    EXPECT_GE(note->x, area->x);
    EXPECT_LE(note->XMax(), area->XMax()) << "the note ends inside the panel";
    // A smaller height alone would let the following rows move up. The next line therefore checks
    // that the line still takes the room of a full one.
    EXPECT_LT(note->height, help->height) << "drawn smaller to fit";
    EXPECT_FLOAT_EQ(Menu().PlaceOf("Skip 1 day")->y, before->y) << "the rows under it stay";
}

TEST_F(DevPanelTest, ARefusalOfAServerWithoutDeveloperModeIsSaidInThePanel) {
    options.development = true;
    BootToLobby();
    DebugSection& section = Menu().AddSection("Server");
    ServerButtons::AddInfo(section);
    Menu().Show();
    // A refusal comes in two shapes: a failed call whose message starts with a certain word, or a
    // call that answers with ok set to false and one of two error codes. The last two cases have
    // the same shapes with other contents and must not count as refusals.
    const struct {
        const char* name;
        BackendCallResult answer;
        bool refused;
    } cases[] = {
        {"a function of developers only",
         {.Status = BackendCallStatus::ScriptError, .Error = "DeveloperModeOff: Developer operations need a server"},
         true},
        {"a league's developer operation", {.Data = ParseJson(R"({"ok": false, "error": "developer_only"})")}, true},
        {"a race's developer operation", {.Data = ParseJson(R"({"ok": false, "error": "dev_tools_off"})")}, true},
        {"another refusal", {.Data = ParseJson(R"({"ok": false, "error": "nothing_to_claim"})")}, false},
        {"another script error",
         {.Status = BackendCallStatus::ScriptError, .Error = "CloudScriptNotFound: none"},
         false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(PlayFabSession::RefusesDeveloper(test.answer), test.refused) << test.name;

    // The next call names no runtime, so the game's own has to be the current one for the refusal
    // to reach the panel that is being read.
    Game().GetRuntime().MakeCurrent();
    DeveloperRefusal& refusal = GetSystem<DeveloperRefusal>();
    // Writes the refusal in directly instead of making a server refuse. The name of the function
    // appears in the text, and the time decides how long it is shown.
    refusal.function = "WeeklyLeagues";
    refusal.at = Time::RealtimeSinceStartup();
    EXPECT_EQ(ServerButtons::HelpText(),
              ServerButtons::Label("REFUSED by the server (WeeklyLeagues): it was not started with --dev"));
    // The note gives way by time alone: half a second past its span the general help must be back,
    // without any tap.
    Game().Wait(ServerButtons::RefusalShownSeconds + 0.5);
    EXPECT_EQ(ServerButtons::HelpText(),
              ServerButtons::Label("Red") + " buttons change the server (double-tap to confirm)");
}

TEST_F(DevPanelTest, TheWeeklyLeaguesExplainTheirRedRowsUnderTheirStatus) {
    options.development = true;
    BootToLobby();
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Weekly Leagues");
    Game().Wait(0.1);
    // Copies the texts as they stand on the screen from top to bottom, so that the neighbour of a
    // line can be read from the list.
    const std::vector<std::string> shown = Menu().ShownTexts();
    const auto help =
        std::ranges::find(shown, ServerButtons::Label("Red") + " buttons change the server (double-tap to confirm)");
    ASSERT_NE(help, shown.end());
    // The line after the help is about to be read, so it must exist. The assertion ends the test
    // instead of reading past the end.
    ASSERT_NE(help + 1, shown.end());
    // The first labelled row of the section has to follow the help directly, which places the
    // explanation above the buttons it speaks of.
    EXPECT_EQ(*(help + 1), "Sync with server");
}

TEST_F(DevPanelTest, TheAdsSectionForcesAnInterstitialPastItsSwitchAndOpensTheBannersGate) {
    options.development = true;
    // Interstitials are switched off, and the banner is allowed only after 900 seconds of a
    // session. Both are obstacles that the panel's rows have to get past.
    options.remoteConfig["ad_settings"] = ParseJson(
        R"({"interstitial_enabled": false,
            "banner_config": {"isEnabled": true, "frequency": [{"fromLevel": 1, "show_banner_after_sec_in_session": 900}]}})");
    BootToLobby();
    AdService& ads = Get<AdService>();
    // Compares the beginning of the shown lines, because their ends hold numbers that change while
    // the game runs. The short wait lets the panel draw the state after the last tap.
    const auto shows = [&](std::string_view text) {
        Game().Wait(0.1);
        return std::ranges::any_of(Menu().ShownTexts(),
                                   [&](const std::string& shown) { return shown.starts_with(text); });
    };
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Ads");
    EXPECT_TRUE(shows("RV: ready | Inter: OFF / not ready | Banner: ON"));
    EXPECT_TRUE(shows("Banner gate: city 1 (from 1): ")) << "the session is far from its 900 s";

    // The switch that blocks interstitials is set first, so that the next tap has to undo it as
    // well as override the configuration.
    Game().TapPanelRow("Disable Interstitial");
    EXPECT_TRUE(ads.ForceInterstitialUnavailable());
    Game().TapPanelRow("Force Interstitial (ignore cooldowns)");
    EXPECT_TRUE(ads.IsInterstitialEnabled());
    EXPECT_FALSE(ads.ForceInterstitialUnavailable()) << "forcing them on takes the other switch off";
    // Being enabled is not the same as having an ad loaded, and loading takes time, so
    // availability is waited for separately.
    Game().WaitUntil([&] { return ads.IsInterstitialAvailable(); }, "a loaded interstitial", 10);

    // The session is still far from the 900 seconds, so the banner can appear only because the row
    // opened the gate.
    Game().TapPanelRow("Show Banner");
    Game().WaitUntil([&] { return Get<BannerAd>().IsBannerVisible(); }, "the banner", 10);
    EXPECT_TRUE(shows("Banner gate: open"));
    Game().TapPanelRow("Hide Banner");
    // Read directly after the tap: hiding, unlike showing, needs no loading and takes effect at
    // once.
    EXPECT_FALSE(Get<BannerAd>().IsBannerVisible());

    Game().TapPanelRow("Show Interstitial");
    Game().WaitUntil([] { return !Scene::Current().FindAll<Sdk::HouseAdCard>().empty(); }, "the interstitial", 10);
}

TEST_F(DevPanelTest, TheKillSwitchesEndTheAppOnceAtTheRewardOrFiveSecondsIntoTheNextAd) {
    options.development = true;
    BootToLobby();
    AdService& ads = Get<AdService>();
    int kills = 0;
    // Replaces the function that would end the process with one that counts, as the test would
    // otherwise end with the app. The exchange hands back the original in the same step.
    const auto exitProcess = std::exchange(AppKiller::exitProcess, [&] { ++kills; });
    // Puts the original function back however the test ends, also when a failed assertion leaves
    // it early. The function is shared, so the counter would otherwise be called after its
    // variable is gone.
    const ScopeExit restore([&] { AppKiller::exitProcess = exitProcess; });
    std::vector<RVPlacement> shown;
    // Records the placement of each video shown, to check that the panel's own videos are not
    // booked under a placement of the game.
    ads.RVShown.Subscribe(this, [&](bool, RVPlacement placement) { shown.push_back(placement); });
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Ads");

    Game().TapPanelRow("Kill App On Next RV Reward (restore test)");
    EXPECT_TRUE(ads.KillAppOnNextReward());
    Game().TapPanelRow("Show Rewarded Video");
    Game().WaitUntil([&] { return kills == 1; }, "the end at the reward", 10);
    // The switch clears itself when it fires. Otherwise the second video of this test would be
    // counted at its reward as well.
    EXPECT_FALSE(ads.KillAppOnNextReward()) << "one shot";
    // Waits for the first video to leave the screen and for the next to be ready, since the second
    // half of the test needs one to show.
    Game().WaitUntil([&] { return Scene::Current().FindAll<Sdk::HouseAdCard>().empty() && ads.IsRVAvailable(); },
                     "the next video", 10);
    EXPECT_EQ(shown, std::vector{RVPlacement::Cheats}) << "the panel's videos go under their own placement";
    // The one recorded placement has been checked, so the second video need not be written down.
    ads.RVShown.Unsubscribe(this);

    Game().TapPanelRow("Kill App 5 s Into Next Ad");
    Game().TapPanelRow("Show Rewarded Video");
    Game().WaitUntil([] { return !Scene::Current().FindAll<Sdk::HouseAdCard>().empty(); }, "the video", 10);
    // Cleared when the ad starts and not when the time is up, so this ad alone is affected even if
    // it ends early.
    EXPECT_FALSE(ads.KillAppDuringNextAd) << "cleared as the ad starts";
    EXPECT_TRUE(GameLog().Has("Cheat: killing the app 5000 ms into the rewarded video."));
    // Brackets the five seconds from both sides: nothing more after 4.5 seconds, and the second
    // end after 5.5.
    Game().Wait(4.5);
    EXPECT_EQ(kills, 1);
    Game().Wait(1);
    EXPECT_EQ(kills, 2);

    Game().TapPanelRow("Show Mediation Debugger");
    Game().Wait(0.1);
    EXPECT_TRUE(std::ranges::any_of(Menu().ShownTexts(), [](const std::string& text) {
        return text.starts_with("SDK: started") && text.find("\nNetwork House") != std::string::npos;
    }));
}

TEST_F(DevPanelTest, AdPersonalizationStoresItsOverridesReadsThemBackAndDecidesByThem) {
    options.development = true;
    BootToLobby();
    // Returns the section's report, recognised by how it begins, after a short wait in which it is
    // drawn anew. Without a report the text is empty, and the searches in it fail.
    const auto report = [&] {
        Game().Wait(0.1);
        const auto found =
            std::ranges::find_if(Menu().ShownTexts(), [](const std::string& text) { return text.starts_with("RC: "); });
        return found == Menu().ShownTexts().end() ? std::string() : *found;
    };
    const auto has = [&](std::string_view part) { return report().find(part) != std::string::npos; };
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Ad Personalization");

    Game().TapPanelRow("Force on (this device)");
    EXPECT_TRUE(has(" (forced on)\n"));
    // The row opens a list of choices and the next tap picks one of them.
    Game().TapPanelRow("Group");
    Game().TapPanelRow("l3");
    // The choice is looked for in two places: in the stored preferences, where it outlasts the
    // session, and in the report, which shows that it is also read back.
    EXPECT_EQ(Preferences::GetString("cheat_ad_personalization_arm"), "l3");
    EXPECT_TRUE(has("Group: l3 (fixed)")) << report();
    // No level has been chosen yet, so it follows from the fixed group: l3 gives L3.
    EXPECT_TRUE(has("\nLevel: L3"));
    // A level chosen by hand goes before the one that follows from the group. The report names L0
    // and says that it was forced, although the group is still l3.
    Game().TapPanelRow("Level");
    Game().TapPanelRow("L0");
    EXPECT_EQ(Preferences::GetInt("cheat_ad_personalization_level"), 0);
    EXPECT_TRUE(has("\nLevel: L0; rules: forced")) << report();
    Game().TapPanelRow("Level");
    Game().TapPanelRow("By group");
    // Going back to the group is stored as -1, because 0 is a level of its own, as the choice just
    // before shows.
    EXPECT_EQ(Preferences::GetInt("cheat_ad_personalization_level"), -1);
    EXPECT_TRUE(has("\nLevel: L3; rules: -"));

    Game().TapPanelRow("Reset player history");
    // The two rows feed different figures: two ads after which the player left fill the list of
    // last ones with LL and keep the streak at 0, while the row for today raises the day's count
    // to 1 and adds nothing to the list.
    Game().TapPanelRow("+2 FS the player left after");
    Game().TapPanelRow("+1 FS today");
    EXPECT_TRUE(has("\nHistory: FS today 1, last FS LL (L = left), streak 0")) << report();
    // Ten more ads that the player stayed after push both L entries out of the list, which holds
    // five, while the streak counts all ten.
    Game().TapPanelRow("+10 FS the player kept playing after");
    EXPECT_TRUE(has("last FS SSSSS (L = left), streak 10")) << "the window keeps the last five";
    // The three videos appear twice in the report, in the figure for 24 hours and in that of the
    // session.
    Game().TapPanelRow("+3 RV now");
    Game().TapPanelRow("+2 sessions without RV");
    EXPECT_TRUE(has("\nRV 24h 3, sessions without RV 2, this session flights 0 RV 3")) << report();
    EXPECT_TRUE(has("\nPaid: never, CPM tier: ? (0/3)"));
    // Any purchase removes the word for never having paid; the rest of that line is left open.
    Game().TapPanelRow("Purchase now");
    EXPECT_FALSE(has("\nPaid: never"));
}

TEST_F(DevPanelTest, ACustomAmountIsAFiniteNumberAboveZero) {
    // Covers what a person may type. Blanks around the number and commas between thousands are
    // dropped, an exponent is understood, and zero, negative amounts and words give nothing. Text
    // for infinity or no number must not pass either, nor 1e400, which is beyond the largest
    // double.
    const std::pair<std::string_view, std::optional<double>> cases[] = {
        {"1e3", 1000},         {" 250 ", 250},          {"1,000", 1000},         {"2.5", 2.5},
        {"-5", std::nullopt},  {"0", std::nullopt},     {"coins", std::nullopt}, {"nan", std::nullopt},
        {"inf", std::nullopt}, {"1e400", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, amount] : cases)
        EXPECT_EQ(ParseCustomCoins(text), amount) << text;
}

// The reward rows print whole amounts as a picture of one digit does: halves away from zero, large amounts in full,
// and no sign on an amount that rounds to nothing.
TEST_F(DevPanelTest, TheRewardRowsRoundAmountsHalfAwayFromZero) {
    auto box = std::make_shared<SwagBoxReward>();
    box->BoxType = SwagBoxType::Swag;
    box->Count = 2;
    // Four rules in one list: 2.5 is a half and becomes 3, where rounding to even would give 2.
    // The ruby amount is above what a 64-bit integer can hold and is still written out. A box is
    // shown by its count, and an empty entry becomes a question mark.
    EXPECT_EQ(RewardsText({MakeReward(Currency::Coins, 2.5), MakeReward(Currency::Rubies, 1e21), box, nullptr}),
              "Coins x3, Rubies x1000000000000000000000, SwagBox x2, ?");
    // -0.4 rounds to zero, which in floating point can keep its minus sign. The text has to show a
    // plain 0.
    EXPECT_EQ(RewardsText({MakeReward(Currency::Coins, -0.4)}), "Coins x0");
    EXPECT_EQ(RewardsText({}), "");
}

// A clear row spends only a balance above nothing, a removal never asks for more than there is, the larger grants
// arrive at once past the coin multiplier, and the custom amount opens on the balance as a whole number.
TEST_F(DevPanelTest, TheMoneyRowsSpendWhatIsThereAndCreditAtOnceWithoutTheMultiplier) {
    options.development = true;
    BootToLobby();
    CurrencyService& wallet = Get<CurrencyService>();
    // Each starting balance prepares one check: no rubies to clear, fewer dollars than the removal
    // row asks for, and half a coin, which shows how the custom amount rounds. The tripled
    // multiplier would show up in any grant that went through it.
    wallet.SetBalance(Currency::Rubies, 0);
    wallet.SetBalance(Currency::MpDollar, 300);
    wallet.SetBalance(Currency::Coins, 2.5);
    wallet.MultiplyBaseMultiplier(3);
    std::vector<std::string> heard;
    wallet.OnCurrencyTransaction.Subscribe(this, [&](const CurrencyTransaction& t) {
        heard.push_back(fmt::format("{} {}{} {}", EnumName(t.Currency), t.IsEarned ? '+' : '-', t.Amount, t.Source));
    });
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Money");
    Game().TapPanelRow("Clear Rubies");
    // Not even a transaction of zero may be reported when there is nothing to clear.
    EXPECT_TRUE(heard.empty()) << "no rubies to clear";
    wallet.SetBalance(Currency::Rubies, 37);
    Game().TapPanelRow("Clear Rubies");
    // The row asks for 1000 and only 300 are there, so 300 are taken and the balance ends at zero
    // rather than below it.
    Game().TapPanelRow("Remove Pig dollars 1000");
    // Expected as 10000 and not 30000, which shows that the grant passes by the multiplier.
    Game().TapPanelRow("Add Money 10000");
    // Confirmed untouched, the field credits what it opened on: 10002.5 written as a whole number, half away from 0.
    Game().TapPanelRow("Add Coins (custom)");
    // Lets the input open, with the balance already filled in.
    Game().Wait(0.3);
    Game().TapPanelRow("OK");
    // The full record in its order. The last entry shows the half coin: 2.5 + 10000 = 10002.5,
    // which the field writes as 10003, and that amount is then credited.
    EXPECT_EQ(heard, (std::vector<std::string>{"Rubies -37 cheat", "MpDollar -300 cheat", "Coins +10000 cheat",
                                               "Coins +10003 cheat"}));
    EXPECT_EQ(wallet.GetBalance(Currency::MpDollar), 0);

    // In the first city the old price stays in force, now kept in city 0.
    const RazUvorOziz& data = Get<SaveController>().GameData();
    ASSERT_EQ(data.economyLevelIndex, 0);
    Game().TapPanelRow("Ruby price: old / city price in this city");
    EXPECT_EQ(data.rubyOldPriceCity, 0);
    // The lobby state is waited for before the status is read, and the short wait after it lets
    // the panel draw the line again.
    Game().WaitForState("LobbyState");
    Game().Wait(0.1);
    EXPECT_TRUE(Game().PanelShows("Ruby price: economy index 0, old price kept in 0 → old price, next ruby upgrade"));
}

// The first tap only arms, for two seconds of real time that a rebuilt panel still counts; a tap after them arms again.
TEST_F(DevPanelTest, TheCrashRowArmsOnItsFirstTapAndAgainOnceItsWindowHasPassed) {
    options.development = true;
    BootToLobby();
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Crash");
    EXPECT_TRUE(Game().PanelShows("Fires a native SIGSEGV (double-tap to confirm)"));
    // Tapped once only. A second tap inside the window would really bring the process down, so the
    // test stays on the near side of the confirmation throughout.
    Game().TapPanelRow("Force Native Crash (SIGSEGV)");
    EXPECT_EQ(GameLog().Count("[DevCrash] Armed - tap again within 2s to crash."), 1);
    Game().Wait(0.5);
    // About 1.5 seconds are left. Only the leading 1 and its point are compared, so the exact
    // frame in which the text was drawn does not matter.
    EXPECT_TRUE(Game().PanelShows("ARMED - tap again within 1.")) << "counting down from 2.0";
    // Hides the panel and opens it again, which builds the sections anew. The running countdown
    // therefore has to be kept somewhere other than in the row.
    Menu().Hide();
    Game().TapAt({0.97f, 0.11f});
    Game().Wait(0.1);
    EXPECT_TRUE(Game().PanelShows("ARMED - tap again within 1.")) << "the rebuilt panel keeps the arming";
    // Together with the waits before, this goes past the two seconds since the first tap, so the
    // arming must have lapsed.
    Game().Wait(2);
    EXPECT_TRUE(Game().PanelShows("Fires a native SIGSEGV (double-tap to confirm)"));
    Game().TapPanelRow("Force Native Crash (SIGSEGV)");
    // The second line of this kind shows that the late tap armed the row again instead of
    // confirming the first one.
    EXPECT_EQ(GameLog().Count("[DevCrash] Armed - tap again within 2s to crash."), 2);
    EXPECT_EQ(GameLog().Count("[DevCrash] Forcing native crash"), 0);
}

// Each switch is stored at once and says which key is read now.
TEST_F(DevPanelTest, TheTestKeySwitchesAreStoredAndLogTheKeyReadEachTime) {
    options.development = true;
    BootToLobby();
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Flight Presets & Economy (test RC keys)");
    EXPECT_TRUE(Game().PanelShows("Off = 'flight_presets' / 'economy'. A missing test key: presets as built, the main "
                                  "economy."));
    // For each switch its label, the preference it is stored under and the beginning of its log
    // line. The log text stops before the name of the key, so it matches both when the switch goes
    // on and when it goes off.
    const struct {
        const char* row;
        const char* prefsKey;
        const char* log;
    } switches[] = {
        {"Presets: use 'presets_test' (kept until switched off)", "cheat_flight_presets_test_key",
         "[FlightPresets] Cheat: presets now read from '"},
        {"Economy: use 'economy_test' (kept until switched off)", "cheat_economy_test_key",
         "[Economy] Cheat: economy now read from '"},
    };
    for (const auto& toggle : switches) {
        SCOPED_TRACE(toggle.row);
        Game().TapPanelRow(toggle.row);
        // The preference is read right after the tap, without leaving the panel: the choice is
        // stored at once, as 1 for on and 0 for off.
        EXPECT_EQ(Preferences::GetInt(toggle.prefsKey), 1);
        EXPECT_EQ(GameLog().Count(toggle.log), 1);
        Game().TapPanelRow(toggle.row);
        EXPECT_EQ(Preferences::GetInt(toggle.prefsKey), 0);
        EXPECT_EQ(GameLog().Count(toggle.log), 2);
    }
}

// A running booster gains its minutes again, a reveal preview shows an item as new, and the units rows store a mode
// that the labels do not follow.
TEST_F(DevPanelTest, TheBuffShopAndUnitsRowsExtendABoosterPreviewARevealAndStoreAMode) {
    options.development = true;
    BootToLobby();
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Buffs");
    Game().TapPanelRow("Activate MoreMoney");
    const BuffService& buffs = Get<BuffService>();
    // The duration of one activation is measured and not written down, so the test does not depend
    // on how many minutes the configuration gives.
    const double once = buffs.GetBuffTimeRemaining(BuffType::MoreMoney).TotalSeconds();
    ASSERT_GT(once, 0);
    Game().TapPanelRow("Activate MoreMoney");
    // A second activation adds its time to what is left. The tolerance of one second covers the
    // time that runs off between the two readings.
    EXPECT_NEAR(buffs.GetBuffTimeRemaining(BuffType::MoreMoney).TotalSeconds(), 2 * once, 1);
    Game().TapPanelRow("Clear All Buffs");
    EXPECT_FALSE(buffs.IsBuffTypeActive(BuffType::MoreMoney));
    Game().TapPanelRow("Buffs");

    Game().TapPanelRow("Units");
    // Put together before the mode is changed, from the labels the game uses at that moment, so it
    // fits whatever language the test machine has.
    const std::string shown = fmt::format("mode Auto | system language {} | shown: {}, {}", Application::Locale(),
                                          MeasurementUnits::DistanceShort(), MeasurementUnits::Speed());
    EXPECT_TRUE(Game().PanelShows(shown)) << shown;
    Game().TapPanelRow("Imperial (ft, mph)");
    // The choice does reach the preferences, while the line looked for below is the unchanged text
    // from before it.
    EXPECT_EQ(Preferences::GetInt(MeasurementUnits::OverridePrefsKey), 2);
    Game().Wait(0.1);
    EXPECT_TRUE(Game().PanelShows(shown)) << "the labels keep following the language";
    Game().TapPanelRow("Auto (English system language = ft, mph)");
    // The automatic mode removes the stored key instead of writing a value for it, so absence is
    // what stands for automatic.
    EXPECT_FALSE(Preferences::HasKey(MeasurementUnits::OverridePrefsKey));
    Game().TapPanelRow("Units");

    Game().TapPanelRow("Shop");
    Game().TapPanelRow("Reveal Rare Item (preview)");
    Game().WaitUntil([] { return Scene::Current().FindFirst<SwagItemRevealPopupController>() != nullptr; },
                     "the reveal popup");
}

// The trigger board puts the triggers some character lacks first, in the missing colour and naming who lacks them, and
// those the first character lacks on the other list; the mount board mounts once a holder however often it fills, and
// grows within its levels.
TEST_F(DevPanelTest, TheShowcaseBoardsListTheTriggersByWhoLacksThemAndMountOnceAHolder) {
    options.development = true;
    BootToLobby();
    // Three characters with different triggers: the first has Wave and Jump, the second Jump and
    // Dance, and the third has an animator without a controller and so lacks them all. The board
    // finds its characters and its two lists by the paths given here.
    const Ref<Node> fixture = Instantiate(Template::FromJson(ParseJson(R"({"name": "Triggers",
        "AnimationCompareBoard": {"_characters": ["Pig/Model", "Goat/Model", "Bare/Model"], "_gameplayRoot": "Gameplay",
          "_showcaseRoot": "Showcase", "_bottomHeader": "Bottom", "_topHeader": "Top"},
        "children": [
          {"name": "Pig", "children": [{"name": "Model", "Animator": {"controller": {"triggers": ["Wave", "Jump"],
            "states": {"Idle": {}}}}}]},
          {"name": "Goat", "children": [{"name": "Model", "Animator": {"controller": {"triggers": ["Jump", "Dance"],
            "states": {"Idle": {}}}}}]},
          {"name": "Bare", "children": [{"name": "Model", "Animator": {}}]},
          {"name": "Gameplay"}, {"name": "Showcase"}, {"name": "Bottom", "Text": {}}, {"name": "Top", "Text": {}}]})")));
    Game().Wait(0.1);
    AnimationCompareBoard& triggers = fixture->Require<AnimationCompareBoard>();
    // The union of the triggers of all characters, each once and in alphabetical order, although
    // Jump occurs twice and the first character lists Wave before Jump.
    EXPECT_EQ(triggers.AllTriggers(), (std::vector<std::string>{"Dance", "Jump", "Wave"}));
    const auto names = [&](const char* root) {
        std::vector<std::string> children;
        for (const Ref<Node>& child : fixture->Find(root)->Children())
            children.push_back(child->Name());
        return children;
    };
    // This list holds the triggers that the first character has, the other one those it lacks.
    // Dance belongs to the second character alone and so lands in the showcase list.
    EXPECT_EQ(names("Gameplay"), (std::vector<std::string>{"Jump", "Wave"})) << "the bare character lacks both";
    EXPECT_EQ(names("Showcase"), (std::vector<std::string>{"Dance"}));
    const Node& dance = *fixture->Find("Showcase")->Find("Dance");
    // The second line of the label names the characters without the trigger, here the first and
    // the third, and leaves out the one that has it.
    EXPECT_THAT(dance.Find("Label")->Require<Text>().GetText(),
                testing::HasSubstr("Dance\n<size=12>нет у Pig, Bare</size>"));
    EXPECT_EQ(dance.Require<Image>().GetColor(), (Color{0.55f, 0.25f, 0.2f, 1}));
    // The header counts the triggers of the first character and how many of them are marked: both
    // are missing from the bare character, so two of two.
    EXPECT_EQ(fixture->Find("Bottom")->Require<Text>().GetText(), "PIG — все 2, красных: 2");
    EXPECT_EQ(fixture->Find("Top")->Require<Text>().GetText(), "Нет у Pig  (1)");
    // Fires the trigger on the whole board. It has to reach the character that knows it and leave
    // the one that does not as it was.
    triggers.Fire("Dance");
    EXPECT_FALSE(fixture->Find("Pig/Model")->Require<Animator>().GetBool("Dance"));
    EXPECT_TRUE(fixture->Find("Goat/Model")->Require<Animator>().GetBool("Dance"));
    // Removes the test's own board before the panel opens the real ones.
    fixture->Destroy();

    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Bundles");
    Game().TapPanelRow("Showcase boards: open");
    Game().Wait(0.1);
    const SkinMountPointsBoard* board = Scene::Current().FindFirst<SkinMountPointsBoard>();
    ASSERT_TRUE(board);
    Game().TapPanelRow("Mount board: fill");
    // Counts the mounted nodes by the beginning of their names. The comparison gives true or
    // false, which is added as one or zero.
    const auto mounted = [&] {
        int count = 0;
        board->GetNode().Walk([&](const Node& node) { count += node.Name().starts_with("[MOUNT]"); });
        return count;
    };
    const int once = mounted();
    EXPECT_GT(once, 0);
    // Filling again must give the same number. Without the clearing in between the count would
    // double.
    Game().TapPanelRow("Mount board: fill");
    EXPECT_EQ(mounted(), once) << "each rig is cleared first";
    // The search returned a pointer to const, so the component is fetched once more through its
    // node to be able to call the methods that change it.
    SkinMountPointsBoard& mounts = board->GetNode().Require<SkinMountPointsBoard>();
    // Six steps from level 0 give 1, 2, 3, 4, 4 and 4: the level stops at its maximum. The log
    // line with the 4 therefore appears three times, once for reaching it and twice for trying to
    // go beyond.
    for (int tap = 0; tap < 6; ++tap)
        mounts.GrowUp();
    EXPECT_EQ(mounts.GrowLevel(), SkinMountPointsBoard::MaxGrowLevel);
    EXPECT_EQ(GameLog().Count("[MountPoints] уровень роста 4"), 3);
    Game().TapPanelRow("Showcase boards: close");
}

TEST_F(DevPanelTest, ADecimalSettingMarksTheNearestPresetAndTheEarlierOfTwo) {
    // Two lists as the settings use them, one of whole distances and one of fractions, both in
    // rising order.
    const std::vector<float> shadows{0, 20, 40, 60, 80, 110, 150, 200};
    const std::vector<float> scales{0.25f, 0.5f, 0.75f, 1, 1.25f, 1.5f, 2};
    const std::tuple<const std::vector<float>*, float, int> cases[] = {
        {&shadows, 75, 4}, {&shadows, 50, 2},  {&shadows, 110, 5}, {&shadows, 1000, 7},
        {&shadows, -5, 0}, {&scales, 0.9f, 3}, {&scales, 0.6f, 1},
    };
    // 75 is 5 away from 80 and 15 from 60, so index 4 is marked. 50 lies exactly between 40 and
    // 60, and the earlier one, index 2, wins. Values outside the list go to its ends: 1000 to the
    // last index and -5 to the first.
    for (const auto& [presets, value, index] : cases)
        EXPECT_EQ(NearestPreset(*presets, value), index) << value;
}

TEST_F(DevPanelTest, TheRenderingRowsChangeTheLiveSettingsWhichTheyReadBack) {
    options.development = true;
    BootToLobby();
    Game().TapAt({0.97f, 0.11f});
    ASSERT_TRUE(Menu().IsShown());
    Game().TapPanelRow("Rendering");
    // A reference to the settings the renderer uses, so that the conditions below read them as
    // they are after each tap.
    const RenderSettings& settings = Game().GetRuntime().Get<RenderSystem>().settings;
    Game().GetRuntime().MakeCurrent();
    ASSERT_TRUE(Camera::Main());
    const Camera& camera = *Camera::Main();
    const int uiLayer = Layers::UI;
    // Adds a particle system of its own, because a condition over all systems would also hold when
    // there are none.
    Node::Create("Sparks")->Add<ParticleSystem>();
    // Asks whether each particle system in the scene has the given mode, which is how a row for
    // all effects at once can be checked.
    const auto allCulled = [](ParticleCulling culling) {
        return std::ranges::all_of(Scene::Current().FindAll<ParticleSystem>(),
                                   [culling](const ParticleSystem* system) { return system->culling == culling; });
    };
    // What to tap, what the settings then hold, and a line of the section that shows it when there is one.
    const std::tuple<std::vector<std::string_view>, std::function<bool()>, std::string_view> cases[] = {
        {{"VSync Count", "2"}, [&] { return settings.verticalSync == 2; }, ""},
        {{"Quality ++"},
         [&] { return settings.qualityLevel == 3 && settings.shadowResolution == 4096; },
         "Current: Ultra"},
        {{"Anti-Aliasing", "8"},
         [&] { return settings.antiAliasing == AntiAliasing::Multisample && settings.multisamples == 8; },
         ""},
        {{"Quality --", "Quality --", "Quality --"},
         [&] { return settings.qualityLevel == 0 && settings.renderScale == 0.75f; },
         "Current: Low"},
        {{"Quality --"}, [&] { return settings.qualityLevel == 0; }, "Current: Low"},
        // The count alone: the smoothing stays as the low level left it.
        {{"MSAA", "_2x"}, [&] { return settings.multisamples == 2 && settings.antiAliasing == AntiAliasing::Off; }, ""},
        {{"MSAA", "Disabled"}, [&] { return settings.multisamples == 1; }, ""},
        {{"Main Light Shadows"}, [&] { return !settings.sunShadows; }, ""},
        {{"Main Shadow Resolution", "512"}, [&] { return settings.shadowResolution == 512; }, ""},
        {{"Normal Bias", "3.00"}, [&] { return settings.shadowNormalBias == 3; }, ""},
        {{"Shadow Distance", "150.00"}, [&] { return settings.shadowDistance == 150; }, ""},
        {{"Render Scale", "0.50"}, [&] { return settings.renderScale == 0.5f; }, ""},
        {{"Camera Near Clip", "2.00"}, [&] { return camera.nearClip == 2; }, "Clip: 2.00..1500"},
        {{"Skybox"}, [&] { return camera.background == Background::Color; }, ""},
        {{"Layer: UI"}, [&] { return !camera.cullingMask.Contains(uiLayer); }, ""},
        // Hidden, yet still running, so that effects finish and go away as ever.
        {{"Particle Renderers"},
         [&] {
             return std::ranges::all_of(Scene::Current().FindAll<ParticleSystem>(), [](const ParticleSystem* system) {
                 return system->forcedOff && system->IsEnabled();
             });
         },
         ""},
        {{"Particles: Always Simulate"}, [&] { return allCulled(ParticleCulling::AlwaysSimulate); }, ""},
        {{"Particles: Always Simulate"}, [&] { return allCulled(ParticleCulling::Automatic); }, ""},
        {{"Aniso Filtering", "ForceEnable"},
         [&] { return settings.anisotropicFiltering == AnisotropicFiltering::ForceEnable; },
         ""},
        {{"Max Additional Lights", "0"}, [&] { return settings.lamps == 0; }, ""},
        // The software rasteriser starts with hard shadows.
        {{"Soft Shadows"}, [&] { return settings.softShadows; }, ""},
        // The widest filter is drawn in the capture below, so its shader must build.
        {{"Soft Shadow Quality", "3"}, [&] { return settings.softShadowQuality == 3; }, ""},
        {{"Depth Bias", "3.00"}, [&] { return settings.shadowDepthBias == 3; }, ""},
        {{"Global Mipmap Limit", "2"}, [&] { return settings.mipmapLimit == 2; }, ""},
        {{"Max LOD Level", "2"}, [&] { return settings.maxLodLevel == 2; }, ""},
        {{"Billboards Face Camera"}, [&] { return settings.billboardsFaceCamera; }, ""},
        {{"Brightness", "0.50"}, [&] { return Screen::Brightness() == 0.5f; }, "Brightness: 0.50"},
        {{"Instancer Max Draw Dist", "400.00"}, [&] { return AutoInstancer::MaxDrawDistance == 400; }, ""},
    };
    // The cases build on each other and must stay in their order. The quality goes up to 3 and
    // then down by three to 0, where one more step changes nothing, and the later rows start from
    // what that lowest level has set.
    for (const auto& [taps, holds, shown] : cases) {
        // A setting with choices takes two taps, one on its row and one on the value; a switch or
        // a step takes one.
        for (const std::string_view label : taps)
            Game().TapPanelRow(label);
        Game().Wait(0.1);
        EXPECT_TRUE(holds()) << taps.front();
        if (!shown.empty()) EXPECT_TRUE(Game().PanelShows(shown)) << shown;
        // Made current before the static rendering call, so that the frame is drawn by this game
        // and with the settings just changed.
        Game().GetRuntime().MakeCurrent();
        Rendering::Capture(); // and the frame is drawn by them
    }
    // The distance is static and not part of the settings, so it would outlast this game. It is
    // put back for whatever runs next in the same process.
    AutoInstancer::SetMaxDrawDistance(1250);
    // Without a camera over the main one that draws the interface, the toggle shows off and does nothing.
    EXPECT_EQ(FindUiCamera(), nullptr);
    // Tapped although there is no such camera: the row must bear that and must not create one.
    Game().TapPanelRow("UI Camera");
    EXPECT_EQ(FindUiCamera(), nullptr);
}

// Rows that reach the game's own tools stand after those of each section's list.
TEST_F(DevPanelTest, TheRenderingGroupsAndTheTutorialRowsStandInTheirOrder) {
    Boot();
    // A menu of the test's own, filled by calling the builders directly. Only the labels are of
    // interest, so no cheat utility is given and no row is tapped.
    DebugMenu menu;
    RenderDevPanelBuilder rendering;
    EXPECT_EQ(rendering.Build(menu, nullptr).Labels(),
              (std::vector<std::string>{"Flight FPS (launch to launch)", "CPU / GPU Probe", "Frame Rate",
                                        "Quality Level", "Renderer Pipeline", "Shadows", "Textures & LOD", "Screen",
                                        "Flicker Diagnostics", "GPU A/B", "Frame Counts", "Camera Probes"}));
    TutorialDevPanelBuilder tutorials;
    const std::vector<std::string> rows = tutorials.Build(menu, nullptr).Labels();
    // The count is pinned as well as the end of the list. It also makes sure that four rows can be
    // taken from the end.
    ASSERT_EQ(rows.size(), 23u);
    EXPECT_EQ(std::vector(rows.end() - 4, rows.end()),
              (std::vector<std::string>{"Reset All Tutorials", "Reset Level Intro Flag", "Reset Starter Coins Grant",
                                        "Always Replay Level Intro"}));
}

TEST_F(DevPanelTest, ARenderingRowWithoutACounterpartSaysSoWhenTapped) {
    options.development = true;
    BootToLobby();
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Rendering");
    // Copied by value before the taps, whereas the settings read after them are a reference to the
    // live ones. Two references would compare the settings with themselves.
    const RenderSettings before = Game().GetRuntime().Get<RenderSystem>().settings;
    for (const std::string_view label :
         {"Pixel Light Count", "Soft Particles", "Realtime Reflection Probes", "HDR", "Additional Light Shadows",
          "Addl Shadow Resolution", "Shadow Cascades", "Skin Weights", "Particle Raycast Budget"}) {
        // The row opens a page of its own with the explanation, so the test has to go back from it
        // before it can tap the next row.
        Game().TapPanelRow(std::string(label) + ": none here");
        Game().Wait(0.05);
        EXPECT_TRUE(Game().PanelShows(std::string(label) + " has no counterpart in this renderer")) << label;
        Game().TapPanelRow("< Back");
        Game().Wait(0.05);
    }
    const RenderSettings& after = Game().GetRuntime().Get<RenderSystem>().settings;
    // These two are the live settings closest to what some of the rows are called, so a tap that
    // changed them by mistake would be noticed here.
    EXPECT_EQ(after.lamps, before.lamps);
    EXPECT_EQ(after.softShadows, before.softShadows);
}

TEST_F(DevPanelTest, TheUiCameraIsTheFirstCameraOverTheMainOneThatDrawsTheInterface) {
    Boot();
    Game().GetRuntime().MakeCurrent();
    ASSERT_TRUE(Camera::Main());
    // The three cameras are made in an order that differs from the order they are drawn in. This
    // one has the lowest order over the main camera but does not draw the interface, so it has to
    // be passed over.
    auto& items = Node::Create("Items")->Add<Camera>();
    items.overlayOrder = 5;
    items.cullingMask = LayerMask::Of(31);
    // It draws the interface but comes last. It was created before the right one, so a search that
    // took the first match in the scene would return it wrongly.
    auto& later = Node::Create("Later")->Add<Camera>();
    later.overlayOrder = 9;
    later.cullingMask = LayerMask::Of(Layers::UI);
    auto& first = Node::Create("First")->Add<Camera>();
    first.overlayOrder = 7;
    // The mask holds another layer besides the interface, so the search has to ask whether the
    // layer is contained and not whether the masks are equal.
    first.cullingMask = LayerMask::Of(Layers::UI) | LayerMask::Of(31);
    EXPECT_EQ(FindUiCamera(), &first);
}

TEST_F(DevPanelTest, TheConsoleSetsABalanceOnlyFromWholeDigits) {
    Boot();
    // Hides the fixture's member of the same name for the rest of this test: from here on the word
    // means the console's options and not those of the boot.
    DevConsoleOptions& options = DevConsoleOptions::Current();
    DebugPage console;
    // Registering hands over the cheat utility, which the calls below need to change the wallet.
    options.Register(console, &Get<CheatUtility>());
    CurrencyService& currency = Get<CurrencyService>();

    options.SetCheatCurrencyAmount("250\n");
    options.SetCheatCurrency();
    EXPECT_EQ(currency.GetBalance(Currency::Coins), 250) << "white space around the digits is trimmed";
    // Blanks and underscores between the digits are accepted as separators, so this is one
    // million.
    options.SetCheatCurrencyAmount("1 000_000");
    options.SetCheatCurrency();
    EXPECT_EQ(currency.GetBalance(Currency::Coins), 1000000);
    // A sign, an exponent and a decimal point are each refused. The balance then has to stay at
    // the last valid amount, and each attempt leaves one line in the log, three in all.
    for (const char* refused : {"-5", "1e3", "1.5"}) {
        options.SetCheatCurrencyAmount(refused);
        options.SetCheatCurrency();
        EXPECT_EQ(currency.GetBalance(Currency::Coins), 1000000) << refused;
    }
    EXPECT_EQ(GameLog().Count("[Cheat] Invalid amount"), 3);

    // Values out of range are moved to the nearest allowed one rather than refused: 30 hours
    // become 23, -4 minutes become 0, and city 0 becomes 1, since cities are counted from 1 here.
    options.SetSkipHours(30);
    options.SetSkipMinutes(-4);
    options.SetCheatTargetCity(0);
    EXPECT_EQ(options.SkipHours(), 23);
    EXPECT_EQ(options.SkipMinutes(), 0);
    EXPECT_EQ(options.CheatTargetCity(), 1);

    // Writes a value that the switch itself does not use, to show that anything but 1 reads as
    // off.
    Preferences::SetInt(DevConsoleOptions::IsTerrainActiveKey, 2);
    EXPECT_FALSE(options.IsTerrainActive()) << "only 1 is on";
}

TEST_F(DevPanelTest, WithoutTheEnvironmentOnlyThePumpkinsComeBackAndOnlyWhenAsked) {
    BootToLobby();
    // Stored in the preferences and not in the running game, so it takes effect in the level built
    // after the restart.
    DevConsoleOptions::SetSwitch(DevConsoleOptions::IsEnvActiveKey, false);
    for (const bool onlyPumpkins : {false, true}) {
        DevConsoleOptions::SetSwitch(DevConsoleOptions::IsOnlyPumpkinsActiveKey, onlyPumpkins);
        // A new start in each round, because the scenery is switched while the level is being
        // built.
        Game().Restart();
        Game().WaitForBoot();
        PlaySteps("lobby");
        Game().GetRuntime().MakeCurrent();
        const std::vector<LevelHolder*> holders = Scene::Current().FindAll<LevelHolder>();
        // Exactly one level may be loaded, so the scenery counted below belongs to the city that
        // is shown.
        ASSERT_EQ(holders.size(), 1u);
        // The farm's activator switches its dressing off kind by kind.
        const Ref<Node> props = holders[0]->GetNode().Find("Props");
        ASSERT_TRUE(props);
        // Of the placed scenery; pickups that the level drops among it later are not its environment.
        int pumpkins = 0, shown = 0;
        for (int index = 0; index < props->ChildCount(); ++index) {
            const Node& kind = *props->Child(index);
            // Passes over children that are not placed scenery, which the level may have added by
            // itself.
            if (!kind.Get<Scenery>()) continue;
            // The kinds are told apart by their names, since the node of a pumpkin kind carries
            // the word in it.
            const bool pumpkin = kind.Name().find("pumpkin") != std::string::npos;
            pumpkins += pumpkin;
            shown += kind.IsActiveSelf();
            // An active kind has to be a pumpkin in both rounds. The total at the end then tells
            // whether none or all of the pumpkins should be on show.
            if (kind.IsActiveSelf()) EXPECT_TRUE(pumpkin) << kind.Name();
        }
        EXPECT_GT(pumpkins, 0) << "the farm grows pumpkins";
        // All pumpkin kinds in the round that asks for them and nothing in the other. The check
        // before it excludes a level without pumpkins, where both numbers would be zero.
        EXPECT_EQ(shown, onlyPumpkins ? pumpkins : 0);
    }
}

// Needs no game, as the label is worked out from the frames and the seconds alone.
TEST(FpsMeter, ShowsTheRateRoundedWithHalvesToEven) {
    // The first two cases fix the rule for halves: 115 / 2 = 57.5 becomes 58 and 113 / 2 = 56.5
    // becomes 56, both the even neighbour. The others are ordinary: 31 / 0.52 is about 59.6 and
    // gives 60, and one frame in four seconds gives 0.
    const std::tuple<int, float, const char*> cases[] = {
        {115, 2, "58 FPS"}, {113, 2, "56 FPS"}, {29, 0.5f, "58 FPS"}, {31, 0.52f, "60 FPS"}, {1, 4, "0 FPS"}};
    for (const auto& [frames, seconds, label] : cases)
        EXPECT_EQ(FpsMeter::Label(frames, seconds), label) << frames << " in " << seconds;
}

TEST_F(DevPanelTest, TheFlightDebugPitchIsTheSlantOfTheNoseAndRollTheTurnAboutIt) {
    Boot();
    Game().GetRuntime().MakeCurrent();
    const Ref<Node> node = Node::Create("Pig");
    // Each case gives the angles set and the pitch and roll expected. A turn of 350 degrees has to
    // read as -10, so the roll is signed and goes the short way round, and the turn to the side in
    // the third case must not leak into the roll.
    const std::tuple<Vector3, float, float> cases[] = {
        {{0, 0, 0}, 0, 0}, {{30, 0, 0}, 30, 0}, {{-45, 90, 0}, -45, 0}, {{0, 0, 350}, 0, -10}, {{20, 0, 40}, 20, 40}};
    for (const auto& [euler, pitch, roll] : cases) {
        node->SetEulerAngles(euler);
        // Compared without the sign, as the table does not say which way counts as positive. The
        // last lines of the test check that up and down have opposite signs.
        EXPECT_NEAR(std::abs(FlightDebugHUD::CalculatePitch(*node)), std::abs(pitch), 0.1f) << euler.x;
        EXPECT_NEAR(FlightDebugHUD::CalculateRoll(*node), roll, 0.1f) << euler.z;
    }
    node->SetEulerAngles({30, 0, 0});
    const float down = FlightDebugHUD::CalculatePitch(*node);
    node->SetEulerAngles({-30, 0, 0});
    EXPECT_NEAR(FlightDebugHUD::CalculatePitch(*node), -down, 0.1f) << "the other way up, the other sign";
}

TEST_F(DevPanelTest, TheFlightDebugHeightIsMeasuredDownToTheGroundWhereverItLies) {
    Boot();
    Game().GetRuntime().MakeCurrent();
    // Far from the city: a ground that lies below zero, with a trigger above it that is not the ground.
    const auto spawn = [](std::string_view json) { Instantiate(Template::FromJson(ParseJson(json, "ground"))); };
    // The box is centred at -25 and is 10 high, so its top, the ground, lies at -20. All heights
    // in the table are measured from there.
    spawn(
        R"({"tag": "Ground", "layer": "Ground", "position": [50000, -25, 0], "BoxCollider": {"size": [100, 10, 100]}})");
    // A trigger from -15 to -13 in the middle of the area. A measurement that took it for solid
    // ground would come out wrong near the centre.
    spawn(R"({"layer": "Ground", "position": [50000, -14, 0], "BoxCollider": {"size": [10, 2, 10], "trigger": true}})");
    // Gives the physics a step to take up the new colliders before rays are sent at them.
    Game().Wait(0.05);
    // With the ground at -20, a point at -15 is 5 above it, one at 12 is 32 and one at -19.5 is
    // 0.5. The last point is 300 to the side of a box that reaches 50, so there is no ground under
    // it and no height.
    const std::pair<Vector3, std::optional<float>> cases[] = {
        {{50000, -15, 0}, 5.0f}, {{50030, 12, 30}, 32.0f}, {{50000, -19.5f, 0}, 0.5f}, {{50300, 10, 0}, std::nullopt}};
    for (const auto& [where, height] : cases) {
        const std::optional<float> measured = FlightDebugHUD::HeightAboveGround(where);
        // Both sides must agree on whether there is a height at all before the numbers are
        // compared, since an empty optional must not be read.
        ASSERT_EQ(measured.has_value(), height.has_value()) << where.x << " " << where.y;
        if (height) EXPECT_NEAR(*measured, *height, 0.01f) << where.y;
    }
}

TEST_F(DevPanelTest, TheFlightLineShowsInFlightUntilF3HidesItAndTheRateIsCounted) {
    options.development = true;
    BootToLobby();
    // Looked up anew at each call, so it can be asked both in the lobby and during the flight.
    const auto line = [this] { return Game().Find("FlightDebug").at(0)->Child(0); };
    EXPECT_FALSE(line()->IsActiveSelf()) << "not in the lobby";
    // The rate is worked out over a span of time, so some has to pass before there is a number to
    // show.
    Game().Wait(0.6);
    const std::string rate = Game().Find("FpsLabel").at(0)->Require<Text>().GetText();
    // The ending alone is four characters long, so a longer text means that a number stands before
    // it.
    EXPECT_TRUE(rate.ends_with(" FPS") && rate.size() > 4) << rate;

    Game().Tap("StartButton");
    PlaySteps("launch");
    Game().WaitUntil([&] { return line()->IsActiveSelf(); }, "the flight's line");
    const std::string figures = line()->Require<Text>().GetText();
    EXPECT_TRUE(figures.starts_with("flight debug") && figures.find("\nspeed ") != std::string::npos &&
                figures.find(" | above ground ") != std::string::npos && figures.find(" | roll ") != std::string::npos)
        << figures;
    // Presses and releases the key with a few frames in between, so that one call counts as one
    // press and the next call as another.
    const auto pressF3 = [this] {
        Input::SendKey(Key::F3, true);
        Game().Wait(0.1);
        Input::SendKey(Key::F3, false);
        Game().Wait(0.1);
    };
    pressF3();
    EXPECT_FALSE(line()->IsActiveSelf());
    pressF3();
    EXPECT_TRUE(line()->IsActiveSelf());
}

TEST_F(DevPanelTest, AJumpCountsThroughTheCirclesOfTheList) {
    BootToLobby();
    // The number of cities is one full circle of the list, so an id beyond it means a later
    // circle.
    const int cities = Get<LevelsDatabase>().LevelCount();
    LevelController& levels = Get<LevelController>();
    // With ten cities the id would be 12: the city shown is number 2, while the economy counts on
    // and stands at 12. The two indices therefore have to be checked apart.
    Await(levels.JumpToCityCheatAsync(cities + 2, &Get<GameStateMachine>(), {}));
    Game().WaitForState("LobbyState");
    EXPECT_EQ(levels.CurrentLevelIndex(), 2);
    EXPECT_EQ(levels.EconomyLevelIndex(), cities + 2);
    Game().WaitUntil([&] { return levels.LoadedLevelIndex() == 2; }, "the jumped-to city");

    // An id below zero is refused with a line in the log, and the game stays in the city it was
    // in.
    Await(levels.JumpToCityCheatAsync(-1, &Get<GameStateMachine>(), {}));
    EXPECT_TRUE(GameLog().Has("[Cheat] JumpToCity: invalid id -1"));
    EXPECT_EQ(levels.CurrentLevelIndex(), 2);
}

TEST_F(DevPanelTest, TheLevelFieldTakesASignedWholeNumberBetweenBlanksAndIgnoresAnyOtherText) {
    options.development = true;
    BootToLobby();
    LevelController& levels = Get<LevelController>();
    // Goes through the whole input: opens it, waits until it takes text, types, and confirms. The
    // waits leave room for a frame between the steps.
    const auto enter = [&](std::string_view text) {
        Game().TapPanelRow("Go To Level (id)");
        Game().Wait(0.3);
        Input::SendText(text);
        Game().Wait(0.1);
        Game().TapPanelRow("OK");
        Game().Wait(0.1);
    };
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Progress");
    // The text begins with a digit. A reader that stopped at the first odd character would take it
    // for 2 and jump, so the index staying at 0 shows that the whole text is judged.
    enter("2x");
    EXPECT_EQ(levels.EconomyLevelIndex(), 0);
    // Blanks on both sides and a plus sign are allowed, and the result is an ordinary jump to 2.
    enter(" +2 ");
    Game().WaitUntil([&] { return levels.EconomyLevelIndex() == 2; }, "the jump to level 2");
    Game().WaitForState("LobbyState");
    EXPECT_EQ(levels.CurrentLevelIndex(), 2);
}

TEST_F(DevPanelTest, AJumpFromTheSlingshotLeavesItForTheLobbyOfTheNewCityAtOnce) {
    BootToLobby();
    Game().Tap("StartButton");
    Game().WaitForState("LaunchState");
    LevelController& levels = Get<LevelController>();
    const float start = Time::UnscaledNow();
    // The jump is started but not awaited, so that the moment the new city is loaded can be
    // measured while the rest of it is still running. The task is kept to be awaited afterwards.
    const Task<> jump = levels.JumpToCityCheatAsync(3, &Get<GameStateMachine>(), {});
    Game().WaitUntil([&] { return levels.LoadedLevelIndex() == 3; }, "the jumped-to city");
    // The launch screen's fade and the build of the city, with no wait of its own; the city's intro comes after.
    EXPECT_LT(Time::UnscaledNow() - start, 1.5f);
    // The launch state, as it is left, still finds the slingshot of the city that it stood in.
    Await(jump);
    // An exception inside a state is written to the log and would not fail the test by itself, so
    // the log is searched for one.
    EXPECT_FALSE(GameLog().Has("THREW"));
    EXPECT_EQ(Game().State(), "LobbyState");
}

// A jump made while the slingshot is being left for the lobby supersedes that entry: the lobby it lands in takes taps.
TEST_F(DevPanelTest, AJumpWhileTheSlingshotIsLeftLandsInALobbyThatTakesTaps) {
    BootToLobby();
    Game().Tap("StartButton");
    Game().WaitForState("LaunchState");
    Game().WaitFor("BackButton");
    // Starts the way back to the lobby; the jump follows directly, with no wait, so both want to
    // enter the lobby at the same time.
    Game().Tap("BackButton");
    const Task<> jump = Get<LevelController>().JumpToCityCheatAsync(3, &Get<GameStateMachine>(), {});
    Game().WaitFor("Body/ClaimButton", 30);
    // The claim popup is dealt with before the end of the jump is waited for, so it does not stand
    // in front of the lobby.
    Game().Tap("Body/ClaimButton");
    Game().WaitUntil([&] { return jump.IsDone(); }, "the jump", 30);
    Game().WaitFor("StartButton", 10);
    EXPECT_EQ(Game().State(), "LobbyState");
    // The name of the state alone would not show a lobby whose entry was broken off halfway, with
    // its buttons still locked. That is why a button is tried as well.
    EXPECT_TRUE(Game().CanTap("StartButton"));
}

// A developer jumps to a city to fly it: the lobby is ready within a second or so, not after the city's intro, which
// a player sees on a first visit; the panel's "Reset Level Intro Flag" brings it back for the next entry.
TEST_F(DevPanelTest, AJumpLandsInTheCitysLobbyWithoutItsIntroUntilTheFlagIsReset) {
    BootToLobby();
    LevelController& levels = Get<LevelController>();
    const LevelIntroPlayer& intro = Get<LevelIntroPlayer>();
    const float start = Time::UnscaledNow();
    const Task<> jump = levels.JumpToCityCheatAsync(3, &Get<GameStateMachine>(), {});
    // Gathers over all frames of the wait whether the intro ever played. Asking only at the end
    // would miss one that had started and finished in between.
    bool played = false;
    Game().WaitUntil(
        [&] {
            played = played || intro.IsPlaying();
            return jump.IsDone();
        },
        "the jump", 30);
    EXPECT_FALSE(played);
    // The limit is the time the lobby's own camera needs, with some room. Playing the intro would
    // take the jump past it.
    EXPECT_LT(Time::UnscaledNow() - start, 2.0f) << "the lobby's own camera move, and no intro";
    EXPECT_EQ(Game().State(), "LobbyState");
    // The jump counts the intro as seen, which is why it stays away. Clearing that mark is enough
    // to bring it back, as the next lines show.
    EXPECT_TRUE(levels.IsLevelIntroShown());
    levels.ResetLevelIntro();
    EXPECT_TRUE(intro.WillPlay()) << "the flag reset, the city's intro is there again";
}

// The developer's replay switch plays a city's intro on every visit, also one already seen.
TEST_F(DevPanelTest, TheAlwaysReplaySwitchBringsBackAnIntroAlreadySeen) {
    options.development = true;
    BootToLobby();
    LevelController& levels = Get<LevelController>();
    const LevelIntroPlayer& intro = Get<LevelIntroPlayer>();
    // The city has to have an intro. Without one the checks for not playing would pass for the
    // wrong reason.
    ASSERT_TRUE(levels.CurrentLevel() && levels.CurrentLevel()->Intro());
    // Marks the intro as seen, and the check after it confirms that it would stay away now. From
    // here on only the switch can make it play.
    levels.MarkLevelIntroShown();
    EXPECT_FALSE(intro.WillPlay());
    Game().TapAt({0.97f, 0.11f});
    for (const char* row : {"Tutorials", "Always Replay Level Intro"})
        Game().TapPanelRow(row);
    EXPECT_EQ(Preferences::GetInt(LevelIntroPlayer::AlwaysReplayKey), 1);
    EXPECT_TRUE(intro.WillPlay());
    Game().TapPanelRow("Always Replay Level Intro");
    // Switching off brings back the ordinary rule. The mark for having been seen has not been
    // lost, so the intro stays away again.
    EXPECT_FALSE(intro.WillPlay());
}

TEST_F(DevPanelTest, AnOfflineSkipWaitsForTheNextLaunch) {
    Boot();
    TimeService& time = Get<TimeService>();
    const DateTime before = time.GetCurrentTimeUtc();
    time.QueueOfflineSkip(TimeSpan::FromDays(2));
    Game().Wait(0.1);
    // The clock has moved on by the time the test took and not by the two days, so the skip is
    // only queued so far.
    EXPECT_LT(time.GetCurrentTimeUtc() - before, TimeSpan::FromHours(1));

    Game().Restart();
    Game().WaitForBoot();
    // The service is fetched anew, because the reference from above belongs to the game before the
    // restart. The minute taken off the two days leaves room for rounding in how the skip is
    // stored.
    EXPECT_GT(Get<TimeService>().GetCurrentTimeUtc() - before, TimeSpan::FromDays(2) - TimeSpan::FromMinutes(1));
}

// The stored skip settings outlast a launch, and a switch stores what it is set to, also when set twice alike. The
// time section's own span starts at nothing: its skips then do nothing, while its fixed steps move the clock at once.
TEST_F(DevPanelTest, TheStoredSkipSettingsOutlastALaunchAndTheSectionsOwnSpanStartsAtNothing) {
    options.development = true;
    BootToLobby();
    TimeCheatStateController skip;
    // Set to the same value twice on purpose: a method that turned the switch over would leave it
    // off after the second call.
    skip.SetForceSkipTime(true);
    skip.SetForceSkipTime(true);
    skip.SetForceSkipTimeOffline(false);
    skip.SetDaysToSkipOffline(1);
    skip.SetHoursToSkipOffline(2);
    skip.SetMinutesToSkip(7);
    EXPECT_TRUE(skip.ForceSkipTime());
    EXPECT_FALSE(skip.ForceSkipTimeOffline());
    // Writes a number other than 0 and 1 straight into the preferences. It must read as off, so
    // the setting is compared with 1 and not merely with zero.
    Preferences::SetInt("force_skip_time_offline", 2);
    EXPECT_FALSE(skip.ForceSkipTimeOffline()) << "only 1 is on";

    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Time");
    // Compares the titles through a projection, so the section itself is found and its labels can
    // be read from it.
    const auto section = std::ranges::find(Menu().Sections(), std::string("Time"), &DebugSection::Title);
    ASSERT_NE(section, Menu().Sections().end());
    EXPECT_EQ((*section)->Labels(),
              (std::vector<std::string>{"", "Days", "Hours", "Minutes", "Skip Forward", "Skip Offline (relaunch)",
                                        "+10 min", "+1 hour", "+1 day", "Stored Skip Settings"}));
    // The reference point for both halves: the two skips of an empty span must leave the clock
    // within a minute of it, and the fixed step must move it by a day.
    const DateTime before = Get<TimeService>().GetCurrentTimeUtc();
    // The stored settings above hold a day and some hours. If the section took its span from them,
    // these two rows would queue a skip and move the clock.
    Game().TapPanelRow("Skip Offline (relaunch)");
    Game().TapPanelRow("Skip Forward");
    Game().Wait(0.1);
    EXPECT_FALSE(GameLog().Has("[TimeService] Queued OFFLINE skip")) << "the stored spans are not the section's";
    EXPECT_LT(Get<TimeService>().GetCurrentTimeUtc() - before, TimeSpan::FromMinutes(1));
    Game().TapPanelRow("+1 day");
    Game().Wait(0.1);
    // Bounded from both sides, so that a step applied twice would fail as well as one not applied.
    EXPECT_GT(Get<TimeService>().GetCurrentTimeUtc() - before, TimeSpan::FromDays(1));
    EXPECT_LT(Get<TimeService>().GetCurrentTimeUtc() - before, TimeSpan::FromDays(1) + TimeSpan::FromMinutes(1));

    Game().Restart();
    Game().WaitForBoot();
    EXPECT_TRUE(skip.ForceSkipTime());
    EXPECT_EQ(skip.DaysToSkipOffline(), 1);
    EXPECT_EQ(skip.HoursToSkipOffline(), 2);
    EXPECT_EQ(skip.MinutesToSkip(), 7);
    // The start after a skip may take longer to reach the lobby, so the wait is given up to sixty
    // seconds.
    Game().WaitUntil([&] { return Game().State() == "LobbyState"; }, "the lobby", 60);
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Time");
    Game().TapPanelRow("Stored Skip Settings");
    Game().Wait(0.1);
    EXPECT_TRUE(std::ranges::any_of(Menu().ShownTexts(), [](const std::string& text) {
        return text.starts_with("Away before this launch: 0");
    })) << ::testing::PrintToString(Menu().ShownTexts());
}

// The pickers act on the list they have just shown: a file that appears in between moves nothing.
TEST_F(DevPanelTest, RecordingsAreCopiedAndDeletedByTheirPlaceInTheListShown) {
    Boot();
    const std::filesystem::path folder = FlightRecorder::Folder();
    // One builder is used throughout, because it holds the list that was shown last, and the
    // positions below refer to that list.
    BotFlightsDevPanelBuilder builder;
    EXPECT_TRUE(builder.Recordings().empty()) << "no folder yet";
    // Written with the later name first, so the sorted result cannot come from the order of
    // writing. The list gives names without their ending and leaves out the companion file and the
    // text file.
    Files::Write(folder / "city2_1.json", "{\"second\": 1}");
    Files::Write(folder / "city1_4.json", "{\"first\": 1}");
    Files::Write(folder / "city1_4.json.meta", "companion");
    Files::Write(folder / "notes.txt", "not a recording");
    EXPECT_EQ(builder.Recordings(), (std::vector<std::string>{"city1_4", "city2_1"}));

    Files::Write(folder / "city0_9.json", "{}"); // sorts first, but the list shown does not hold it
    // Position 1 of the list shown is city2_1. Had the folder been read again, the new file would
    // have moved everything by one and position 1 would be city1_4.
    builder.CopyRecording(1);
    EXPECT_EQ(Application::Current().Clipboard(), "{\"second\": 1}");
    EXPECT_TRUE(GameLog().Has("[FlightRecorder] Copied " + (folder / "city2_1.json").string()));
    // Position 0 is still city1_4 for the same reason. Its companion file has to go with it, so
    // that no orphan is left in the folder.
    builder.DeleteRecording(0);
    EXPECT_FALSE(std::filesystem::exists(folder / "city1_4.json"));
    EXPECT_FALSE(std::filesystem::exists(folder / "city1_4.json.meta"));
    EXPECT_TRUE(GameLog().Has("[FlightRecorder] Deleted " + (folder / "city1_4.json").string()));
    // A position beyond the end of the list must be ignored, and the listing after it shows that
    // nothing else was deleted.
    builder.DeleteRecording(5);
    EXPECT_EQ(builder.Recordings(), (std::vector<std::string>{"city0_9", "city2_1"}));
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
}

TEST_F(DevPanelTest, AFlightIsRecordedEveryFourthStepAndFlownAgainByAGhost) {
    BootToLobby();
    Node& pig = Get<LevelController>().CurrentPig()->GetNode();
    // The recorder is not part of the pig and is added by hand, so its services have to be put in
    // by hand as well.
    Game().Get<Container>().Inject(pig.Add<FlightRecorder>());
    PlaySteps("fly");
    const std::filesystem::path folder = FlightRecorder::Folder();
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    // One flight gives one file. The test reads the first entry next, so there has to be one.
    ASSERT_EQ(files.size(), 1u);
    const auto record = FromJsonText<FlightRecord>(*Files::Read(files[0]), JsonForm::FieldBased);
    // The time between two points is a whole number of physics steps. With steps of 0.02 seconds
    // and four of them to a point it would be 0.08.
    EXPECT_FLOAT_EQ(record.interval, FlightRecorder::StepsPerSample * Time::FixedDeltaTime());
    EXPECT_GT(record.Count(), 10);
    EXPECT_TRUE(GameLog().Has(fmt::format("[FlightRecorder] {} points -> ", record.Count())));

    // Beside it, recordings that no ghost can fly.
    FlightRecord still = record;
    // No time between the points: a ghost could not tell where it should be at a given moment.
    still.interval = 0;
    FlightRecord torn = record;
    // Cuts the rotations short, so there are fewer of them than the record's points need.
    torn.rotationsE4.resize(4);
    // Both carry the level's name at the front like a real recording, so they are candidates for
    // this city and are rejected for their contents, not for their names.
    Files::Write(folder / (record.level + "_7.json"), ToJsonText(still, JsonForm::FieldBased));
    Files::Write(folder / (record.level + "_8.json"), ToJsonText(torn, JsonForm::FieldBased));
    EXPECT_FALSE(FlightRecorder::IsPlayable(still));
    EXPECT_FALSE(FlightRecorder::IsPlayable(torn));

    // The recorder is taken off before the second flight, which is there to be watched and should
    // not add a file of its own.
    pig.Get<FlightRecorder>()->Destroy();
    Game().Get<Container>().Inject(pig.Add<FlightGhosts>());
    Game().Tap("StartButton");
    PlaySteps("launch");
    const auto ghosts = [] {
        int count = 0;
        for (const auto& root : Scene::Current().Roots())
            count += root->Name().starts_with("FlightGhost");
        return count;
    };
    // Three files lie in the folder, but one ghost flies: the two damaged ones are passed over
    // without stopping the good one.
    EXPECT_EQ(ghosts(), 1);

    // It dresses as the pig: its body's material, and that of the pig's trails for its own.
    Node* ghost = nullptr;
    for (const auto& root : Scene::Current().Roots())
        if (root->Name().starts_with("FlightGhost")) ghost = root.get();
    ASSERT_TRUE(ghost);
    const auto* body = pig.GetInChildren<SkinnedMeshRenderer>();
    // The search covers inactive nodes too, since the pig's trails need not be on at this moment.
    const auto* trail = pig.GetInChildren<TrailRenderer>(Search::IncludeInactive);
    ASSERT_TRUE(body && trail);
    EXPECT_EQ(ghost->Require<MeshRenderer>().material, body->material);
    EXPECT_EQ(ghost->LocalScale(), Vector3(1, 1, 2));
    EXPECT_EQ(ghost->FindDescendant("Trail")->Require<LineRenderer>().material, trail->material);
}

TEST_F(DevPanelTest, TheFlightProfilerReportsEachRunWithoutItsStalls) {
    Boot();
    FlightFpsProfiler& profiler = Get<FlightFpsProfiler>();
    // Off, armed and running are told apart in the report; the profiler starts in the first of
    // them and goes to the second when it is enabled.
    EXPECT_EQ(profiler.CurrentRunReport(), "off");
    Game().GetRuntime().MakeCurrent();
    Rendering::Capture();
    profiler.SetEnabled(true);
    EXPECT_EQ(profiler.CurrentRunReport(), "armed, waiting for launch");
    // The machine, its graphics device, the screen and the memory the system has.
    EXPECT_TRUE(GameLog().Has(fmt::format("[FlightFps] ON | {} | {} | {}x{} | {}MB", Application::DeviceModel(),
                                          Rendering::DeviceName(), Screen::Width(), Screen::Height(),
                                          Application::SystemMemoryMb())));
    EXPECT_FALSE(Rendering::DeviceName().empty());
    // 98 frames at 50 a second, one that misses the budget, one stall.
    for (int frame = 0; frame < 98; ++frame)
        profiler.AddSample(0.02f);
    // At 0.05 seconds this is the slowest ordinary frame. It gives the low of 20 a second, 1 /
    // 0.05.
    profiler.AddSample(0.05f);
    // The stall counts among the missed frames but stays out of the average and the low. The 99
    // others took 98 * 0.02 + 0.05 = 2.01 seconds, which gives 49.3 a second, and 2 of 100 frames
    // missed is 2.0%.
    profiler.AddSample(0.5f);
    profiler.FinishRun();
    EXPECT_TRUE(profiler.LastRunReport().starts_with("[FlightFps] run #1 | ")) << profiler.LastRunReport();
    EXPECT_NE(profiler.LastRunReport().find("| 1% low 20.0 | missed 2 (2.0%) | session avg 49.3 over 1 run(s)"),
              std::string::npos)
        << profiler.LastRunReport();

    // Clears both the last run and the totals of the session, so each of the two reports goes back
    // to its text for having no data.
    profiler.ResetStats();
    EXPECT_EQ(profiler.LastRunReport(), "no completed runs yet");
    EXPECT_EQ(profiler.SessionReport(), "session: no data");
}

TEST(RuntimeGpuCpuProbe, TheVerdictNamesTheSideThatBindsTheFrame) {
    // Graphics card, processor and whole frame, in milliseconds.
    const std::tuple<double, double, double, std::string_view> cases[] = {
        {0, 10, 16.7, "verdict: GPU time not reported by this device"},
        {10, 10, 33.3, "verdict: HEADROOM — capped by target FPS"},
        {12, 10, 16.7, "verdict: GPU BOUND | 4.7 ms lost to vsync quantisation"},
        {10, 12, 16.7, "verdict: CPU BOUND (main thread) | 4.7 ms lost to vsync quantisation"},
        {10, 11, 16.7, "verdict: BOTH SATURATED — cpu and gpu within 15% | 5.7 ms lost to vsync quantisation"},
    };
    for (const auto& [gpu, cpu, frame, verdict] : cases)
        EXPECT_EQ(RuntimeGpuCpuProbe::VerdictOf(gpu, cpu, frame), verdict) << gpu << " " << cpu << " " << frame;
}

TEST_F(DevPanelTest, TheProbeReportsTheCountsOfTheFrameDrawnLast) {
    Boot();
    Game().GetRuntime().MakeCurrent();
    // Draws one frame before the probe starts. The counts compared further down are those of this
    // frame.
    Rendering::Capture();
    RuntimeGpuCpuProbe& probe = Game().GetRuntime().Get<RuntimeGpuCpuProbe>();
    EXPECT_EQ(probe.Report(), "probe off");
    EXPECT_EQ(probe.ReportCounts(), "");
    probe.Start();
    // The counts are there at once, but a time needs a second report, so the first one says that
    // there is none yet.
    EXPECT_EQ(probe.Report(), "no timings yet — enable Frame Timing Stats in Player Settings")
        << "a frame's time is known from the second report on";
    // The names are compared with their order, as they identify the counters.
    std::vector<std::string_view> names;
    for (const ProbeCounter* counter : probe.Counters())
        names.push_back(counter->Name());
    EXPECT_EQ(names, (std::vector<std::string_view>{"Draw Calls Count", "SetPass Calls Count", "Batches Count",
                                                    "Triangles Count", "Vertices Count", "Render Textures Count",
                                                    "Render Textures Bytes", "Render Textures Changes Count",
                                                    "Shadow Casters Count", "Texture Memory", "Total Used Memory",
                                                    "GC Allocated In Frame"}));
    // Taken after the capture and with no further frame in between, so the probe and the test
    // speak of the same frame. It must have drawn something, or a report of zeros would pass.
    const RenderStats stats = Game().GetRuntime().Get<RenderSystem>().Stats();
    ASSERT_GT(stats.drawCalls, 0);
    // Draws, passes and batches are all given by the number of draw calls here. Triangles and
    // vertices are shown in whole thousands, cut and not rounded: 1999 triangles would read as 1k.
    EXPECT_EQ(probe.ReportCounts(), fmt::format("draw {0} | setpass {0} | batches {0} | tris {1}k | verts {2}k",
                                                stats.drawCalls, stats.triangles / 1000, stats.vertices / 1000));
    EXPECT_EQ(probe.ReportMemory(), fmt::format("RT 0 / 0.0 MB, {} switches", stats.passes));
    EXPECT_TRUE(
        probe.ReportMemory2().starts_with(fmt::format("shadow casters {} | tex 0.0 MB | total ", stats.casters)))
        << probe.ReportMemory2();
    // The total in the middle depends on the machine, so only the beginning and the end of the
    // line are compared.
    EXPECT_TRUE(probe.ReportMemory2().ends_with(" GB | GC 0 B/frame")) << probe.ReportMemory2();
    probe.Stop();
    // A stopped probe reports nothing, just as before its start, instead of keeping the last
    // figures.
    EXPECT_EQ(probe.ReportMemory2(), "");
}

} // namespace
} // namespace Vostrelin
