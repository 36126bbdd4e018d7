/*
 * Covers the daily tasks from reading their config to tapping their popup. Plain tests parse small
 * documents, engine tests spawn the popup and toast views from JSON nodes, and game tests boot to
 * the lobby, where a day of tasks starts. There, reported progress fills tasks, filled tasks are
 * claimed, and the day box is claimed after them. The game tests share a fixture whose remote
 * config must be complete before the boot, and they follow the outcome in the service, the wallet,
 * the journal and the saved record, across restarts and kills.
 */
#include "engine/animation/Animator.h"
#include "engine/core/MessageBus.h"
#include "engine/platform/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "game/ads/AdService.h"
#include "game/common/GameEvents.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/levels/LevelController.h"
#include "game/liveops/tasks/DailyTaskToastService.h"
#include "game/liveops/tasks/DailyTaskToastView.h"
#include "game/liveops/tasks/DailyTasksFragment.h"
#include "game/liveops/tasks/DailyTasksPopupController.h"
#include "game/liveops/tasks/DailyTasksPopupViews.h"
#include "game/liveops/tasks/DailyTasksProgressTracker.h"
#include "game/liveops/tasks/DailyTasksService.h"
#include "game/screens/lobby/LobbyScreen.h"
#include "game/swag/PropsService.h"
#include "game/swag/SwagBoxService.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"
#include "tools/driver/LogRecorder.h"

#include <cstdlib>
#include <ctime>

namespace Vostrelin {

namespace {

// Builds a config from text alone, with no game running. Keys may be left out: an empty document
// gives a config without steps, which the tests below use as their edge case.
DailyTasksRemoteConfig Read(std::string_view json) {
    return FromJsonText<DailyTasksRemoteConfig>(json, JsonForm::General, "daily_tasks");
}

TEST(DailyTasksConfigTest, ATaskTypeReadsByNameOrNumberAndAnythingElseIsUnknown) {
    // The number, the name in either case and the number as a string all give the same type. The
    // last case is 2^32 + 3: cut down to 32 bits it would become 3 and pass for UseNitro, so it
    // must come out as Unknown.
    const std::vector<std::pair<std::string, DailyTaskType>> cases{{"3", DailyTaskType::UseNitro},
                                                                   {R"("UseNitro")", DailyTaskType::UseNitro},
                                                                   {R"("usenitro")", DailyTaskType::UseNitro},
                                                                   {R"("3")", DailyTaskType::UseNitro},
                                                                   {"42", DailyTaskType::Unknown},
                                                                   {R"("Nope")", DailyTaskType::Unknown},
                                                                   {R"("Unknown")", DailyTaskType::Unknown},
                                                                   {"null", DailyTaskType::Unknown},
                                                                   {"2.5", DailyTaskType::Unknown},
                                                                   {R"({"a": 1})", DailyTaskType::Unknown},
                                                                   {"4294967299", DailyTaskType::Unknown}};
    for (const auto& [json, expected] : cases)
        EXPECT_EQ(ReadDailyTaskType(ParseJson(json)), expected) << json;

    // A warning only for what looks like a type this version does not know; a saved `Unknown` reads back quietly.
    Tools::LogRecorder log;
    Runtime runtime;
    // The recorder starts listening only here, so the reads in the loop above are not part of the
    // counts below.
    log.Listen(runtime);
    // The numbers are running totals, not counts per case, so the order of the list matters. 42,
    // Nope and the empty string add one warning each, up to 3; the others must leave the total
    // where it is.
    const std::vector<std::pair<std::string, int>> warned{{"42", 1},           {R"("Nope")", 2}, {R"("")", 3},
                                                          {R"("Unknown")", 3}, {"-1", 3},        {R"("UseNitro")", 3},
                                                          {"null", 3},         {"2.5", 3}};
    for (const auto& [json, expected] : warned) {
        ReadDailyTaskType(ParseJson(json));
        EXPECT_EQ(log.Count("[SafeDailyTaskTypeConverter] Unknown task"), expected) << json;
    }
    // Too large a number takes another route than 42 does: it is logged as a failed read, not as
    // an unknown task.
    ReadDailyTaskType(ParseJson("4294967299"));
    EXPECT_EQ(log.Count("[SafeDailyTaskTypeConverter] Failed to read DailyTaskType: "), 1)
        << "a number no type could have is not taken for a smaller one";

    // The entry with the wrong type keeps its place in the list as Unknown instead of being
    // dropped. Keeping it out of a day is left to PickTasks.
    const DailyTasksRemoteConfig config = Read(R"({"tasks": [{"type": "FlyDistance"}, {"type": "Flying"}]})");
    ASSERT_EQ(config.Tasks.size(), 2u);
    EXPECT_EQ(config.Tasks[0].Type, DailyTaskType::FlyDistance);
    EXPECT_EQ(config.Tasks[1].Type, DailyTaskType::Unknown) << "the rest of the document still reads";
}

TEST(DailyTasksConfigTest, StepsArePlayedOnceThenLoopFromTheirMark) {
    // Each result is fed back in as the next index. With four steps and a mark of 2 the walk is 0,
    // 1, 2, 3 and then back to 2, so steps 0 and 1 are seen only once.
    const DailyTasksRemoteConfig config = Read(R"({"loop_from": 2, "steps": [{}, {}, {}, {}]})");
    std::vector<int> days{0};
    for (int i = 0; i < 7; ++i)
        days.push_back(config.NextStepIndex(days.back()));
    EXPECT_EQ(days, (std::vector<int>{0, 1, 2, 3, 2, 3, 2, 3}));
    // Both marks lie outside the four steps, 4 just past the last index and -1 before the first.
    // After step 3 either one falls back to step 0.
    for (const int loopFrom : {4, -1})
        EXPECT_EQ(
            Read(fmt::format(R"({{"loop_from": {}, "steps": [{{}}, {{}}, {{}}, {{}}]}})", loopFrom)).NextStepIndex(3),
            0);
    EXPECT_EQ(config.GetStep(9), &config.Steps.front()) << "a saved index beyond a shortened list";
    // Without steps there is nothing to point at, so callers get null and must be ready for it,
    // while the next index is simply 0.
    EXPECT_EQ(Read("{}").GetStep(0), nullptr);
    EXPECT_EQ(Read("{}").NextStepIndex(5), 0);
}

TEST(DailyTasksConfigTest, GroupsArePickedWholeAndUngrantableOrUnknownOnesNever) {
    // Only groups a and b can be picked: c is turned down by the predicate below and d has an
    // unknown type. As two groups are asked for, each seed must give both, and the seed can change
    // only their order.
    const DailyTasksRemoteConfig config = Read(R"({"groups_per_day": 2, "tasks": [
        {"group": "a", "type": "FlyDistance"}, {"group": "b", "type": "WatchAds"}, {"group": "a", "type": "UseNitro"},
        {"group": "c", "type": "SpendRubies", "amount": 99}, {"group": "d", "type": "Nope"}]})");
    const auto noRubies = [](const DailyTaskConfig& task) { return task.Type != DailyTaskType::SpendRubies; };
    for (uint64_t seed = 0; seed < 20; ++seed) {
        RandomGenerator random(seed);
        std::vector<DailyTaskType> types;
        for (const DailyTaskConfig* task : config.PickTasks(random, noRubies))
            types.push_back(task->Type);
        ASSERT_EQ(types.size(), 3u) << "groups a and b, whole";
        // In the pool the two tasks of group a stand apart, with the one of group b between them.
        // Once picked they must be neighbours, in the order the pool lists them.
        const auto fly = std::ranges::find(types, DailyTaskType::FlyDistance);
        ASSERT_NE(fly, types.end());
        EXPECT_EQ(*std::next(fly), DailyTaskType::UseNitro) << "a group keeps its pool order";
    }
    RandomGenerator random(1);
    EXPECT_TRUE(Read(R"({"groups_per_day": 0, "tasks": [{"type": "WatchAds"}]})").PickTasks(random, noRubies).empty());
    EXPECT_EQ(Read(R"({"tasks": [{"type": "WatchAds"}, {"type": "UseNitro"}]})").PickTasks(random, noRubies).size(), 2u)
        << "ungrouped tasks are one group";
}

/// A day of three tasks, each worth coins or rubies, and a box of coins.
class DailyTasksTest : public GameTest {
protected:
    void SetUp() override {
        // Unlocks the daily tasks for a brand-new player, so that the first lobby already starts a
        // day. The city revisit opens at level 1 for the test that goes back to the first city.
        options.remoteConfig["feature_unlock"] =
            ParseJson(R"({"features": [{"feature": "DailyTasks", "unlock_level": 0, "unlock_after_flights": 0},
                                        {"feature": "CityRevisit", "unlock_level": 1}]})");
        // Five groups are asked for but only a and b exist, so each day holds all three tasks. The
        // box pays 7 rubies on the first step and coins on the second, and the mark of 0 leads
        // from the second step back to the first. The ruby rewards 5, 3 and 7 differ, so a balance
        // tells which of them were paid.
        options.remoteConfig["daily_tasks"] = ParseJson(R"({"groups_per_day": 5, "loop_from": 0,
            "steps": [{"reward": [{"SkuId": "Currency", "Currency": "Rubies", "Amount": 7}]},
                      {"reward": [{"SkuId": "Currency", "Currency": "Coins", "Amount": 2}]}],
            "tasks": [{"group": "a", "type": "UseNitro", "amount": 2, "reward": [{"SkuId": "Currency", "Currency": "Rubies", "Amount": 5}]},
                      {"group": "a", "type": "UseNitro", "amount": 3, "reward": [{"SkuId": "Currency", "Currency": "Coins", "Amount": 0.5}]},
                      {"group": "b", "type": "WatchAds", "amount": 0, "reward": [{"SkuId": "Currency", "Currency": "Rubies", "Amount": 3}]}]})");
    }

    DailyTasksService& Tasks() { return Get<DailyTasksService>(); }
    double Balance(Currency currency) { return Get<CurrencyService>().GetBalance(currency); }
    // The order of a day's tasks comes from a random pick, so tests look a task up by its type and
    // target instead of assuming a position. The target is needed because two tasks share
    // UseNitro. A miss records a failure and returns 0, which lets the caller go on with an index.
    int IndexOf(DailyTaskType type, double target) {
        for (int i = 0; i < Tasks().TotalCount(); ++i)
            if (Tasks().Tasks()[static_cast<size_t>(i)].Type == type &&
                Tasks().Tasks()[static_cast<size_t>(i)].Target == target)
                return i;
        ADD_FAILURE() << "no such task";
        return 0;
    }
};

TEST_F(DailyTasksTest, ADayStartsInTheLobbyAndProgressFillsEveryTaskOfItsTypeUpToItsTarget) {
    BootToLobby();
    Game().WaitFor("DailyTasksFragment");
    ASSERT_TRUE(Tasks().IterationActive());
    ASSERT_EQ(Tasks().TotalCount(), 3);
    EXPECT_EQ(Tasks().Tasks()[static_cast<size_t>(IndexOf(DailyTaskType::WatchAds, 1))].Target, 1) << "0 becomes 1";
    // Holds only while the test process runs at UTC, since the offset is taken from the device's
    // own time zone.
    EXPECT_EQ(Tasks().Data().OffsetMinutes, 0);

    std::vector<std::pair<int, double>> progressed;
    Tasks().OnTaskProgressed.Subscribe(this,
                                       [&](int index, double previous) { progressed.emplace_back(index, previous); });
    // The first report takes both nitro tasks from 0 to 2, which completes the smaller one. The
    // second finds that one full and skips it, and lifts the other from 2 to its target of 3
    // although 5 were reported. That makes three notifications, each carrying the amount before
    // the change.
    Tasks().Report(DailyTaskType::UseNitro, 2);
    Tasks().Report(DailyTaskType::UseNitro, 5);
    // The handler writes into a local list, so it is taken off as soon as the reports are done.
    Tasks().OnTaskProgressed.Unsubscribe(this);
    const int two = IndexOf(DailyTaskType::UseNitro, 2), three = IndexOf(DailyTaskType::UseNitro, 3);
    EXPECT_EQ(Tasks().Tasks()[static_cast<size_t>(two)].Amount, 2);
    EXPECT_EQ(Tasks().Tasks()[static_cast<size_t>(three)].Amount, 3) << "never above its target";
    EXPECT_EQ(progressed, (std::vector<std::pair<int, double>>{{two, 0}, {three, 0}, {three, 2}}))
        << "a finished task takes no more";
    EXPECT_TRUE(Tasks().PopupPending());
    EXPECT_TRUE(Tasks().CanClaimTask(two));
    EXPECT_FALSE(Tasks().CanClaimDayReward()) << "one task is still open";

    // The toast plays, and then, in a quiet lobby, the popup opens with the claimable rows first.
    Game().WaitUntil([&] { return Get<DailyTaskToastService>().IsPlaying(); }, "the toast");
    Game().WaitFor(R"("DAILY TASKS")", 20);
    const std::vector<int> order = DailyTasksPopupController::BuildDisplayOrder(Tasks());
    EXPECT_EQ(order.back(), IndexOf(DailyTaskType::WatchAds, 1)) << "the unfinished task comes after the ready ones";
}

TEST_F(DailyTasksTest, WhatHappensInTheGameCountsForTheTaskOfItsKind) {
    using enum DailyTaskType;
    const std::vector<DailyTaskType> types = {SpendRubies,          EatBurgers, FindNewSwagItem,   WatchAds,
                                              UpgradeSlingshotCard, UpgradePig, UpgradeIncomeCard, FlyDistance};
    // Taken by reference, so the edits below go straight into the options. They must be made
    // before the boot, which is when the game gets them.
    Json& config = options.remoteConfig["daily_tasks"];
    // Each type forms a group of its own, so the number of groups must equal the number of types
    // for all of them to enter the day. The target of 1000 is far above what is raised below, so
    // no amount is capped and IndexOf can find each task by it.
    config["groups_per_day"] = types.size();
    config["tasks"] = Json::array();
    for (const DailyTaskType type : types)
        config["tasks"].push_back(
            {{"group", EnumName(type)},
             {"type", EnumName(type)},
             {"amount", 1000},
             {"reward", ParseJson(R"([{"SkuId": "Currency", "Currency": "Coins", "Amount": 1}])")}});
    BootToLobby();
    Game().WaitFor("DailyTasksFragment");
    ASSERT_EQ(Tasks().TotalCount(), static_cast<int>(types.size()));
    const auto amount = [&](DailyTaskType type) {
        return Tasks().Tasks()[static_cast<size_t>(IndexOf(type, 1000))].Amount;
    };

    // The events are raised by hand, so no real purchase or meal is needed. For rubies only the
    // first raise counts, with 4; the two that carry 20 add nothing, and coins belong to no task
    // here. For food the source decides: the 2 under FoodSpend count, the 5 from the shop do not.
    auto& wallet = Get<CurrencyService>().OnCurrencyTransaction;
    wallet.Raise({Currency::Rubies, 4, 0, false, "shop"});
    wallet.Raise({Currency::Rubies, 9, 20, true, "shop"});
    wallet.Raise({Currency::Rubies, 0, 20, false, "shop"});
    wallet.Raise({Currency::Coins, 50, 0, false, "shop"});
    wallet.Raise({Currency::Food, 2, 0, false, CurrencySource::FoodSpend});
    wallet.Raise({Currency::Food, 5, 0, false, "shop"});
    EXPECT_EQ(amount(SpendRubies), 4) << "only what was spent";
    EXPECT_EQ(amount(EatBurgers), 2) << "only what the pet ate";

    auto& swag = Get<SwagBoxService>();
    // A box counts only when its flag is true, which gives two, and a prop unlocked outside a box
    // adds the third.
    swag.OnBoxOpened.Raise(SwagBoxService::Item{}, true);
    swag.OnBoxOpened.Raise(SwagBoxService::Item{}, false);
    swag.OnBoxOpened.Raise(SwagBoxService::Item{}, true);
    Get<PropsService>().OnPropUnlocked.Raise("hat");
    EXPECT_EQ(amount(FindNewSwagItem), 3);

    Get<AdService>().RVShown.Raise(false, RVPlacement{});
    Get<AdService>().RVShown.Raise(true, RVPlacement{});
    EXPECT_EQ(amount(WatchAds), 1) << "a video closed before its reward counts nothing";

    // One slingshot and two pig upgrades go to their own tasks. The boost belongs to none of the
    // three, so the income task must stay at 0 and not serve as a catch-all.
    UpgradeController::Track track;
    for (const UpgradeCategory category :
         {UpgradeCategory::Slingshot, UpgradeCategory::Pig, UpgradeCategory::Pig, UpgradeCategory::Boost}) {
        track.category = category;
        Get<UpgradeController>().OnUpgradeApplied.Raise(track, 1, 1);
    }
    EXPECT_EQ(std::tuple(amount(UpgradeSlingshotCard), amount(UpgradePig), amount(UpgradeIncomeCard)),
              std::tuple(1.0, 2.0, 0.0));

    // No flight yet: nothing was flown.
    ASSERT_EQ(Get<LevelController>().LastPlainDistance(), 0u);
    Get<MessageBus>().Publish(PlayAttemptEnded{});
    EXPECT_EQ(amount(FlyDistance), 0);
}

/// A day of that many tasks, each a group of its own.
class DailyTasksPopupShape : public DailyTasksTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        // The base has to run first, because the document changed below is the one it writes. The
        // steps are kept from it and only the tasks are replaced.
        DailyTasksTest::SetUp();
        Json config = options.remoteConfig["daily_tasks"];
        config["groups_per_day"] = GetParam();
        config["tasks"] = Json::array();
        // The group names differ, so asking for as many groups as there are tasks takes them all.
        // The targets run from 1 up, which keeps the tasks distinct. Doubled braces in the text
        // are literal ones for the formatter.
        for (int i = 0; i < GetParam(); ++i)
            config["tasks"].push_back(ParseJson(fmt::format(
                R"({{"group": "{}", "type": "UseNitro", "amount": {}, "reward": [{{"SkuId": "Currency", "Currency": "Coins", "Amount": 1}}]}})",
                i, i + 1)));
        options.remoteConfig["daily_tasks"] = config;
    }
};

// The frame holds its rows with no empty band below them, up to its laid-out height; beyond that the list scrolls.
TEST_P(DailyTasksPopupShape, TheFrameFitsItsRowsUpToItsHeight) {
    BootToLobby();
    Game().WaitFor("DailyTasksFragment");
    ASSERT_EQ(Tasks().TotalCount(), GetParam());
    Game().Tap("DailyTasksFragment");
    Game().WaitFor(R"("DAILY TASKS")");
    // Lets the opening animation and the layout settle, since the sizes and corners are measured
    // right after.
    Game().Wait(1);
    const auto rect = [&](std::string_view path) -> UiRect& {
        const std::vector<Node*> found = Game().Find(path);
        EXPECT_EQ(found.size(), 1u) << path;
        return UiRect::Of(*found.front());
    };
    const UiRect& frame = rect("DailyTasksPopup/Frame");
    const UiRect& list = rect("DailyTasksPopup/Frame/Body/List");
    const UiRect& rows = rect("DailyTasksPopup/Frame/Body/List/Content");
    // The height is read from the template's prototype and not from the frame on screen, which may
    // already have shrunk to its rows.
    const float laidOut = UiRect::Of(*Template("ui/popups/DailyTasksPopup").Prototype().Find("Frame")).SizeDelta().y;
    const auto& scroll = *list.GetNode().Get<ScrollView>();
    // The cases of 1 and 3 tasks take this branch and 8 takes the other. When the rows fit,
    // scrolling is switched off altogether.
    if (GetParam() <= 5) {
        EXPECT_NEAR(list.Height(), rows.Height(), 1) << "the list is as tall as its rows";
        EXPECT_LT(frame.Height(), laidOut);
        EXPECT_FALSE(scroll.IsEnabled());
    } else {
        EXPECT_GT(rows.Height(), list.Height());
        EXPECT_EQ(frame.Height(), laidOut) << "never taller than laid out";
        EXPECT_TRUE(scroll.IsEnabled());
        EXPECT_TRUE(scroll.vertical);
        // A normalized position of 1 is the top of the content and 0 its bottom.
        EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1) << "opened at the first row";
    }
    // One extra pixel on the far sides lets a corner that lies exactly on the screen's edge count
    // as inside.
    const Rect screen = Rect::FromMinMax(Vector2(0), Vector2(Screen::Width(), Screen::Height()) + Vector2(1));
    for (const Vector3& corner : frame.WorldCorners())
        EXPECT_TRUE(screen.Contains(Vector2(corner))) << "the frame stays on the screen";
}

// One row, a few rows and more than fit: both sides of the branch in the test are reached.
INSTANTIATE_TEST_SUITE_P(Tasks, DailyTasksPopupShape, testing::Values(1, 3, 8));

using DailyTasksPopupViewTest = EngineTest;

// The popup's animator opens by playing "Open" from its first pose, whatever its resting state; "Close" takes it to
// "Closed", where it stops.
TEST_F(DailyTasksPopupViewTest, TheAnimatorOpensFromItsFirstPoseAndStopsOnceClosed) {
    // The star's scale tells which clip is at work: Open takes it from 2 to 4 in half a second,
    // Closed from 4 to 0. The fade of 0 rules out blending between states, so the exact values can
    // be compared.
    const Ref<Node> popup = Spawn(R"({"UiRect": {"size": 200}, "DailyTasksPopupView": {"_animator": "."},
        "Animator": {"controller": {"fade": 0, "states": {"Rest": {},
          "Open": {"clip": {"tracks": {"Star": {"scale": [[0, 2], [0.5, 4]]}}}},
          "Closed": {"trigger": "Close", "clip": {"tracks": {"Star": {"scale": [[0, 4], [0.25, 0]]}}}}}}},
        "children": [{"name": "Star", "UiRect": {"size": 10}}]})");
    DailyTasksPopupView& view = popup->Require<DailyTasksPopupView>();
    Animator& animator = popup->Require<Animator>();
    const Node& star = *popup->Find("Star");
    EXPECT_FALSE(animator.IsEnabled()) << "still until shown";
    // The task is held and not awaited yet, so the state and the first pose can be checked before
    // time moves on.
    const Task<> shown = view.ShowAsync({});
    EXPECT_TRUE(animator.IsInState("Open"));
    EXPECT_FLOAT_EQ(star.LocalScale().x, 2) << "the first pose shows before any frame";
    Await(shown);
    EXPECT_FLOAT_EQ(star.LocalScale().x, 4);
    Await(view.HideAsync({}));
    EXPECT_TRUE(animator.IsInState("Closed"));
    // A closed popup must not leave its animator running; it is as still as it was before the
    // first show.
    EXPECT_FALSE(animator.IsEnabled());
}

using DailyTaskToastViewTest = EngineTest;

// The card that slides may sit inside the toast's frame: it comes to rest where it was laid out, not where the frame
// is.
TEST_F(DailyTaskToastViewTest, TheCardSlidesBackToItsOwnRestingPlace) {
    // The toast and its card have different heights, 40 and -100, so taking the frame's position
    // for the card's would show up at once.
    const Ref<Node> toast = Spawn(R"({"UiRect": {"pos": [0, 40], "size": [600, 300]},
        "DailyTaskToastView": {"_body": "Card", "_gapDuration": 0},
        "children": [{"name": "Card", "UiRect": {"pos": [0, -100], "size": [500, 160]}}]})");
    DailyTaskToastView& view = *toast->Get<DailyTaskToastView>();
    const UiRect& card = UiRect::Of(*toast->Find("Card"));
    const Task<> played = view.PlayAsync({});
    runtime.RunFor(0.1);
    EXPECT_GT(card.AnchoredPosition().y, -100) << "it comes in from above";
    // By now 1.1 seconds have passed, enough for the slide to be over, while the toast has not yet
    // left.
    runtime.RunFor(1.0);
    EXPECT_FLOAT_EQ(card.AnchoredPosition().y, -100) << "at rest while it holds";
    Await(played);
    EXPECT_FLOAT_EQ(UiRect::Of(*toast).AnchoredPosition().y, 40) << "the frame never moves";
}

// The progress of a task on screen moves the running toast on: both bars go to the new amount, not only the main one.
TEST_F(DailyTaskToastViewTest, ABindWhileTheToastFillsTakesBothBarsToTheNewAmount) {
    const Ref<Node> toast = Spawn(R"({"UiRect": {"size": [600, 300]},
        "DailyTaskToastView": {"_progressFill": "Fill", "_progressGain": "Gain", "_progressLabel": "Label",
                               "_boxAmount": "Amount", "_gapDuration": 0},
        "children": [{"name": "Gain", "UiRect": {}, "Image": {}}, {"name": "Fill", "UiRect": {}, "Image": {}},
                     {"name": "Label", "UiRect": {}, "Text": {}}, {"name": "Amount", "UiRect": {}, "Text": {}}]})");
    DailyTaskToastView& view = *toast->Get<DailyTaskToastView>();
    const Image& gain = toast->Find("Gain")->Require<Image>();
    const Image& fill = toast->Find("Fill")->Require<Image>();
    const Text& label = toast->Find("Label")->Require<Text>();
    const Node& amount = *toast->Find("Amount");
    // The numbers after the title are the amount before, the amount now and the target. The label
    // starts from the amount before, hence 0 and not 1.
    view.Bind({}, "Use nitro", 0, 1, 0, {}, 1, true);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0);
    EXPECT_EQ(label.GetText(), "0/1") << "a target of 0 counts as 1";
    EXPECT_FALSE(amount.IsActiveSelf()) << "a single box names no amount";
    view.Bind({}, "Use nitro", 0, 1, 4, {}, 2, false);
    EXPECT_TRUE(amount.IsActiveSelf());
    EXPECT_FLOAT_EQ(gain.FillAmount(), 0) << "not playing: the bars stand at the amount before";

    const Task<> played = view.PlayAsync({});
    // Stops at 2.41 seconds, just after the main bar has caught up with the gain bar. Both then
    // stand at 1 of 4, which is 0.25, and the toast has not ended, so the next bind meets it while
    // it plays.
    runtime.RunFor(0.56 + 0.3 + 1.0 + 0.5 + 0.05); // slide in, gain, wait, fill
    EXPECT_FLOAT_EQ(gain.FillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.25f);
    // Now the progress goes from 1 to 3 of 4. In a toast that plays, the bars must travel on to
    // 3/4 by themselves, without another call to PlayAsync.
    view.Bind({}, "Use nitro", 1, 3, 4, {}, 2, false);
    runtime.RunFor(0.6);
    EXPECT_FLOAT_EQ(gain.FillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.75f);
    EXPECT_EQ(label.GetText(), "3/4");
    Await(played);
    // The toast hides its own node once it is done, so whoever plays it need not.
    EXPECT_FALSE(toast->IsActiveSelf());
}

// A completion in the lobby: the toast plays at once, and a second of quiet lobby later the tasks popup opens under it.
TEST_F(DailyTasksTest, TheTasksPopupOpensWhileTheToastStillPlays) {
    BootToLobby();
    Game().WaitFor("DailyTasksFragment");
    // The launch may have popups of its own. The second of quiet is measured from here, so the
    // timings below hold only if nothing else is open or queued.
    Game().WaitUntil([&] { return !Get<PopupService>().IsBusy(); }, "a quiet lobby");
    Tasks().Report(DailyTaskType::UseNitro, 2);
    // The two waits, 0.8 and then 0.4 more, lie on either side of the one-second mark: nothing is
    // scheduled at 0.8, and the popup is by 1.2.
    Game().Wait(0.8);
    EXPECT_TRUE(Get<DailyTaskToastService>().IsPlaying());
    EXPECT_FALSE(Get<PopupService>().IsScheduled<DailyTasksPopupController>()) << "not yet a second of quiet";
    Game().Wait(0.4);
    EXPECT_TRUE(Get<PopupService>().IsScheduled<DailyTasksPopupController>());
    Game().WaitFor(R"("DAILY TASKS")", 2);
    EXPECT_TRUE(Get<DailyTaskToastService>().IsPlaying()) << "the toast goes on over the popup";
    // Opening the popup uses up the request that the completed task had left, so it does not open
    // for the same completion again.
    EXPECT_FALSE(Tasks().PopupPending());
}

// The toast rests in the lobby's open sky, between the columns of buttons and above the coins offer.
TEST_F(DailyTasksTest, TheToastCoversNoLobbyButtonAtAnyWindowShape) {
    // Brings up the coins offer for a new player and keeps it alive for ten minutes, so it is
    // there to be collided with during the whole test.
    options.remoteConfig["rv"] = {{"upgrade_coins", {{"from_level", 0}, {"widget_live_time_sec", 600}}}};
    BootToLobby();
    Game().WaitFor("DailyTasksFragment");
    Game().WaitFor("UpgradeCoinsRv/Root/Offer");
    Tasks().Report(DailyTaskType::UseNitro, 2);
    Game().WaitUntil([&] { return Get<DailyTaskToastService>().IsPlaying(); }, "the toast");
    // Longer than the slide-in, so the card is measured at rest and not on its way.
    Game().Wait(0.7);
    // Corners 0 and 2 are opposite ones, the lowest and the highest, which is what a rectangle
    // built from minimum and maximum needs.
    const auto box = [](Node& node) {
        const auto corners = UiRect::Of(node).WorldCorners();
        return Rect::FromMinMax(corners[0], corners[2]);
    };
    Node& toast = *Game().Find("DailyTaskToast").at(0);
    // A very tall window, a usual 9:16 one and a wide 3:4 one. Each change is followed by a short
    // wait so that the layout can adapt before it is measured.
    for (const Vector2Int& size : {Vector2Int{540, 1260}, Vector2Int{540, 960}, Vector2Int{720, 960}}) {
        Screen::SetSize(size.x, size.y);
        Game().Wait(0.3);
        // A toast that had ended would overlap nothing and prove nothing, so it must still be
        // playing at each size.
        ASSERT_TRUE(Get<DailyTaskToastService>().IsPlaying());
        int buttons = 0;
        for (Button* button : Scene::Current().FindAll<Button>()) {
            // Looks only at buttons that belong to the lobby and are shown; hidden ones may lie
            // under the toast.
            if (!button->GetNode().GetInParent<LobbyScreen>() || !button->GetNode().IsActive()) continue;
            ++buttons;
            // The ribbon stands out of the card's top edge.
            for (Graphic* part : toast.GetAllInChildren<Graphic>())
                EXPECT_FALSE(box(button->GetNode()).Overlaps(box(part->GetNode())))
                    << part->GetNode().Name() << " on " << button->GetNode().Name() << " at " << size.x << "x"
                    << size.y;
        }
        // Guards the loop above, which would pass without checking anything if it found no
        // buttons.
        EXPECT_GT(buttons, 10);
        // The box's amount is written inside its panel, not on the panel's edge, and the ribbon keeps off both badges.
        const Rect reward = box(*toast.Find("Reward"));
        for (const char* part : {"Reward/Icon", "Reward/Amount"})
            for (const Vector3& corner : UiRect::Of(*toast.Find(part)).WorldCorners())
                EXPECT_TRUE(reward.Contains(Vector2(corner))) << part << " at " << size.x << "x" << size.y;
        for (const char* badge : {"Reward", "Icon"})
            EXPECT_FALSE(box(*toast.Find("Ribbon")).Overlaps(box(*toast.Find(badge)))) << badge;
    }
}

TEST_F(DailyTasksTest, ClaimsPayOnceTheBoxFollowsAndEverythingSurvivesARestart) {
    BootToLobby();
    Game().WaitFor("DailyTasksFragment");
    Tasks().SetAllRatio(1);
    const double rubies = Balance(Currency::Rubies), coins = Balance(Currency::Coins);
    const int five = IndexOf(DailyTaskType::UseNitro, 2);
    // Started but not awaited: the task must be marked as claimed before the reward's show has
    // run. The second call then comes in while the first is under way and must be refused without
    // paying.
    const auto claim = Tasks().ClaimTask(five);
    EXPECT_TRUE(Tasks().Tasks()[static_cast<size_t>(five)].Claimed) << "saved with the rubies, before the show";
    EXPECT_FALSE(Await(Tasks().ClaimTask(five))) << "a second claim of the same task";
    EXPECT_TRUE(Await(claim));
    EXPECT_EQ(Balance(Currency::Rubies), rubies + 5);
    const int half = IndexOf(DailyTaskType::UseNitro, 3);
    const RewardList paid = Tasks().TaskReward(half);
    // Coin rewards in the config are multiples of the day's coin base, rounded down but never
    // below 1. With a base of 101, 0.5 gives 50.5 and pays 50; with a base of 1 it gives 0.5 and
    // still pays 1.
    const double base = Tasks().Data().CoinsBase;
    ASSERT_GT(base, 0);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0]->GetAmount(), std::max(1.0, std::floor(0.5 * base))) << "the multiple of the coin base";
    EXPECT_TRUE(Await(Tasks().ClaimTask(half)));
    EXPECT_EQ(Balance(Currency::Coins), coins + paid[0]->GetAmount());
    EXPECT_TRUE(Await(Tasks().ClaimTask(IndexOf(DailyTaskType::WatchAds, 1))));
    EXPECT_FALSE(Tasks().AllRewardsClaimed()) << "the box is still due";
    EXPECT_TRUE(Await(Tasks().ClaimDayReward()));
    // The two ruby tasks and the first step's box: 5 + 3 + 7 = 15, the same sum that is expected
    // after the restart.
    EXPECT_EQ(Balance(Currency::Rubies), rubies + 5 + 3 + 7);
    EXPECT_TRUE(Tasks().AllRewardsClaimed());
    EXPECT_FALSE(Await(Tasks().ClaimDayReward()));

    Game().Restart();
    // The claimed flags and the balance are now read back from storage. The day goes on although
    // everything in it is claimed, and the widget still opens the popup.
    PlaySteps("lobby");
    EXPECT_TRUE(Tasks().IterationActive());
    EXPECT_TRUE(Tasks().AllRewardsClaimed());
    EXPECT_EQ(Balance(Currency::Rubies), rubies + 15);
    Game().WaitFor("DailyTasksFragment/Ready");
    Game().Tap("DailyTasksFragment");
    Game().WaitFor(R"("ALL DONE!")");
}

// Every reward of a claim is paid as the daily tasks' own, a box that the reward service opens included, and the claim
// is told of once it is written. The coins fly from the pressed button.
TEST_F(DailyTasksTest, EveryRewardOfAClaimIsPaidFromTheTaskOrTheBox) {
    // Replaces the fixture's day with one task that pays two kinds of reward, coins and a swag
    // box, so that the source can be checked for both.
    options.remoteConfig["daily_tasks"] = ParseJson(R"({"groups_per_day": 1,
        "steps": [{"reward": [{"SkuId": "Currency", "Currency": "Rubies", "Amount": 7}]}],
        "tasks": [{"type": "UseNitro", "amount": 1, "reward": [{"SkuId": "Currency", "Currency": "Coins", "Amount": 0.5},
                                                               {"SkuId": "SwagBox", "Count": 1, "BoxType": "Swag"}]}]})");
    BootToLobby();
    Game().WaitFor("DailyTasksFragment");
    ASSERT_EQ(Tasks().TotalCount(), 1);
    Tasks().SetAllRatio(1);
    // The boot may already have logged accruals, so their count is noted and only those after it
    // are compared.
    const size_t before = JournalCalls("accrual", "analytics.jsonl").size();
    const double coins = Balance(Currency::Coins);
    const RewardList rewards = Tasks().TaskReward(0);
    ASSERT_EQ(rewards.size(), 2u);
    // The claim is not awaited: the coins must be in the balance at once, while their flight from
    // the given node is still only a show.
    const Task<bool> claim = Tasks().ClaimTask(0, {}, Game().Find("DailyTasksFragment").at(0));
    EXPECT_EQ(Balance(Currency::Coins), coins + rewards[0]->GetAmount());
    Game().Wait(0.1); // events go out on the next frame
    EXPECT_EQ(JournalEvents("daily_tasks_task_claim").size(), 1u);
    const std::vector<Json> boxes = JournalEvents("swag_box_item_received");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["params"]["source"].get<std::string>(), CurrencySource::DailyTask);
    EXPECT_TRUE(Await(Tasks().ClaimDayReward()));
    std::vector<std::pair<std::string, std::string>> paid;
    // Exactly two accruals are expected, in the order of the claims. Each must name its own
    // source, so the coins of a task and the rubies of the box can be told apart.
    const std::vector<Json> accruals = JournalCalls("accrual", "analytics.jsonl");
    for (size_t i = before; i < accruals.size(); ++i)
        paid.emplace_back(accruals[i]["currency"].get<std::string>(), accruals[i]["source"].get<std::string>());
    EXPECT_EQ(paid, (std::vector<std::pair<std::string, std::string>>{{"coins", CurrencySource::DailyTask},
                                                                      {"rubies", CurrencySource::DailyTasksBox}}));
}

// The day box always shows; its button, with the glow behind the box, stands only while the box can be claimed.
TEST_F(DailyTasksTest, TheDayBoxTakesATapOnlyWhileItCanBeClaimed) {
    BootToLobby();
    Game().WaitFor("DailyTasksFragment");
    Game().Tap("DailyTasksFragment");
    Game().WaitFor(R"("DAILY TASKS")");
    Node& box = *Game().Find("Day/Box").at(0);
    const Ref<Node> claim = box.Find("Claim");
    ASSERT_TRUE(claim);
    EXPECT_FALSE(claim->IsActiveSelf());
    EXPECT_TRUE(box.Find("Icon")->IsActive());

    // Progress and claims go through the service while the popup is open. Its button therefore has
    // to follow the service's state and not just the taps made in the popup.
    Tasks().SetAllRatio(1);
    for (int i = 0; i < Tasks().TotalCount(); ++i)
        EXPECT_TRUE(Await(Tasks().ClaimTask(i)));
    ASSERT_TRUE(Tasks().CanClaimDayReward());
    EXPECT_TRUE(claim->IsActiveSelf());
    EXPECT_TRUE(claim->Require<Button>().IsInteractable());
}

TEST_F(DailyTasksTest, AQuickSecondTapClaimsTheRowThatStoodUnderItNotTheOneThatSlidIn) {
    BootToLobby();
    Game().WaitFor("DailyTasksFragment");
    Tasks().SetAllRatio(1);
    Game().Wait(0.5);
    Game().Tap("DailyTasksFragment");
    Game().WaitFor(R"("DAILY TASKS")");
    Game().Wait(1);
    // The order is taken before the first claim, because claiming rearranges the rows. Afterwards
    // it is the only record of which task stood where.
    const std::vector<int> order = DailyTasksPopupController::BuildDisplayOrder(Tasks());
    ASSERT_EQ(order.size(), 3u);
    std::vector<Vector2> buttons;
    for (Node* button : Game().Find("DailyTasksPopup/Frame/Body/List/Content/TaskRow/ClaimButton"))
        buttons.push_back(UiRect::Of(*button).ScreenCenter());
    ASSERT_EQ(buttons.size(), 3u);
    // Screen y grows upwards, so sorting from the greatest down puts the top row first and lines
    // the buttons up with the display order.
    std::ranges::sort(buttons, std::greater{}, &Vector2::y);
    // Sends the touch to a fixed pixel and not to a named node, so it lands on whatever lies there
    // at that moment, as a finger would.
    const auto tap = [&](Vector2 pixel) {
        Input::SendPointerDown(0, pixel);
        Game().Wait(0.05);
        Input::SendPointerUp(0, pixel);
        Game().Wait(0.05);
    };
    tap(buttons[0]);
    // After the claimed row's fade and the rows' slide, as a quick finger does.
    Game().Wait(0.25 + DailyTasksPopupController::ReorderDuration + 0.1);
    tap(buttons[1]);
    Game().Wait(3);
    // Translates a place in the list as it first stood into the service's index for that task.
    const auto claimed = [&](int place) { return Tasks().Tasks()[static_cast<size_t>(order[place])].Claimed; };
    EXPECT_TRUE(claimed(0));
    EXPECT_TRUE(claimed(1)) << "the row that stood under the finger";
    EXPECT_FALSE(claimed(2)) << "the row below it, which would have slid up";
}

TEST_F(DailyTasksTest, TheDayBoxPaysInFullWhenThePopupClosesWhileItFlies) {
    BootToLobby();
    Game().WaitFor("DailyTasksFragment");
    Tasks().SetAllRatio(1);
    // The tasks are claimed before the popup opens, so the box is the only reward that can change
    // the balance from here on.
    for (int i = 0; i < Tasks().TotalCount(); ++i)
        ASSERT_TRUE(Await(Tasks().ClaimTask(i)));
    ASSERT_TRUE(Tasks().CanClaimDayReward());
    const double rubies = Balance(Currency::Rubies);
    Game().Wait(0.5);
    Game().Tap("DailyTasksFragment");
    Game().WaitFor(R"("DAILY TASKS")");
    Game().Wait(1);
    // The popup is closed straight after the claim. The 7 rubies must arrive all the same, so the
    // payment may not depend on the popup living until the flight ends.
    Game().Tap("DailyTasksPopup/Frame/Body/Day/ClaimButton");
    Game().Tap("DailyTasksPopup/CloseButton");
    Game().Wait(3);
    EXPECT_EQ(Balance(Currency::Rubies), rubies + 7);
    EXPECT_TRUE(Tasks().AllRewardsClaimed());
    EXPECT_FALSE(Game().IsVisible(R"("DAILY TASKS")"));
}

TEST_F(DailyTasksTest, AKillAtTheClaimsWriteLosesTheClaimAndItsRewardTogether) {
    BootToLobby();
    Game().WaitFor("DailyTasksFragment");
    Tasks().SetAllRatio(1);
    const double rubies = Balance(Currency::Rubies);
    // The index stays usable after the restarts, because the saved day keeps its tasks in the same
    // order.
    const int index = IndexOf(DailyTaskType::UseNitro, 2);
    Preferences::SetWriteGate([] { return false; }); // the disk takes nothing more: a kill at the claim's write
    // Nobody can wait for this claim, since the game is killed before it could finish, so its task
    // is let go.
    Tasks().ClaimTask(index).Forget();
    Game().KillAndRestart();
    PlaySteps("lobby");
    EXPECT_EQ(Balance(Currency::Rubies), rubies);
    ASSERT_TRUE(Tasks().CanClaimTask(index)) << "the claim is offered again";
    EXPECT_TRUE(Await(Tasks().ClaimTask(index)));
    // Killed again, this time after a claim whose write went through. The reward and the claimed
    // mark must both have reached storage without an orderly shutdown.
    Game().KillAndRestart();
    PlaySteps("lobby");
    EXPECT_EQ(Balance(Currency::Rubies), rubies + 5);
    EXPECT_FALSE(Tasks().CanClaimTask(index)) << "paid once";
}

TEST_F(DailyTasksTest, ADamagedDayKeepsRunningWithItsTasksHeldToTheirBounds) {
    BootToLobby();
    Game().WaitFor("DailyTasksFragment");
    const std::string day = Tasks().Data().LastIterationId;
    // The damage is done in the JSON form, where a field can hold what the typed record cannot,
    // such as text in place of an amount.
    Json record = ToJson(Tasks().Data());
    record["StepIndex"] = -7;
    record["OffsetMinutes"] = 2'000'000'000; // thousands of years ahead: the day would end at once
    // Each task is damaged in its own way: a target below 1 is raised to 1, an amount that is no
    // number becomes 0, and an amount beyond the target is cut to the target.
    record["Tasks"][0]["Target"] = -3;
    record["Tasks"][1]["Amount"] = "NaN";
    record["Tasks"][2]["Amount"] = 1e300;
    Game().GetRuntime().MakeCurrent();
    Preferences::SetString("DailyTasks", DumpJson(record));
    // A kill and not a restart, because an orderly shutdown could save the good record in memory
    // over the damaged one.
    Game().KillAndRestart();
    PlaySteps("lobby");

    EXPECT_EQ(Tasks().Data().LastIterationId, day) << "the same day runs on";
    ASSERT_EQ(Tasks().TotalCount(), 3);
    EXPECT_EQ(Tasks().Data().StepIndex, 0);
    EXPECT_FALSE(Tasks().Data().OffsetMinutes) << "the device's own is read";
    const auto& tasks = Tasks().Tasks();
    EXPECT_EQ(tasks[0].Target, 1);
    EXPECT_EQ(tasks[1].Amount, 0);
    EXPECT_EQ(tasks[2].Amount, tasks[2].Target) << "done stays done";
    EXPECT_TRUE(GameLog().Has("A stored offset of 2000000000 minutes is out of range"));
    EXPECT_TRUE(GameLog().Has("A stored step -7 is out of range: 0 is kept."));
}

TEST_F(DailyTasksTest, AKillAsTheDayEndsMovesTheStepOnOnce) {
    BootToLobby();
    Game().WaitFor("DailyTasksFragment");
    ASSERT_EQ(Tasks().Data().StepIndex, 0);
    // The game's clock starts at 12:00 UTC and the day ends at 06:00, which is 18 hours later; the
    // extra minute steps past it.
    Game().SkipTime(18 * 3600 + 60); // past 06:00 UTC
    // Lets exactly one write through and refuses those after it, so storage holds just what the
    // first write at the day's end contained.
    int writes = 1;
    Preferences::SetWriteGate([&] { return writes-- > 0; }); // a kill just after the day's first write
    Tasks().Refresh();
    Game().KillAndRestart();
    PlaySteps("lobby");
    // The first write must hold both the end of the day and the new step. If the step were missing
    // from it, or were moved again at the next launch, the index would be 0, since step 1 of two
    // leads back to 0.
    EXPECT_EQ(Tasks().Data().StepIndex, 1) << "the second step's box was skipped";
}

TEST_F(DailyTasksTest, TheDayEndsAtSixInTheMorningLocalTimeAndTheNextStartsInTheLobby) {
    // The game's clock starts at 12:00 UTC, which is 21:00 nine hours east.
    const char* zone = std::getenv("TZ");
    // The value is copied because the text behind the pointer need not survive the call to setenv.
    // Later the pointer only tells whether the variable was set at all.
    const std::string previous = zone ? zone : "";
    // In this notation the sign is reversed: JST-9 lies nine hours east of UTC. The C library
    // takes up the change only after tzset.
    setenv("TZ", "JST-9", 1);
    tzset();
    // The time zone belongs to the whole process, so it is put back on each way out, also when an
    // assertion ends the test early. Otherwise later tests would run in this zone.
    const ScopeExit restored([&] {
        if (zone)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    });
    BootToLobby();
    Game().WaitFor("DailyTasksFragment");
    EXPECT_EQ(Tasks().Data().OffsetMinutes, 9 * 60);
    EXPECT_NEAR(Tasks().TimeUntilEnd().TotalHours(), 9, 0.01) << "until 06:00 local";
    // Fills the old day's tasks, so that a completed count of 0 at the end can only come from a
    // new set.
    Tasks().SetAllRatio(1);
    const std::string firstDay = Tasks().Data().LastIterationId;
    // A trip five hours west of UTC in the middle of the day keeps the day's end where it was.
    setenv("TZ", "EST5", 1);
    tzset();
    // In the new zone it is 07:00, and 06:00 there would be 23 hours away. The answer stays at 9
    // because the day keeps the offset it started with.
    EXPECT_NEAR(Tasks().TimeUntilEnd().TotalHours(), 9, 0.01);
    setenv("TZ", "JST-9", 1);
    tzset();

    // Nine hours less a minute stops just short of the end, and the 120 seconds further down cross
    // it. Between them, Refresh must leave the day alone.
    Game().SkipTime(9 * 3600 - 60);
    Tasks().Refresh();
    Game().Wait(1);
    EXPECT_EQ(Tasks().Data().LastIterationId, firstDay) << "05:59 local";
    Game().SkipTime(120);
    // The flight takes the player out of the lobby, and it is the return there that starts the
    // next day.
    PlaySteps("fly");
    PlaySteps("lobby");
    EXPECT_NE(Tasks().Data().LastIterationId, firstDay);
    EXPECT_TRUE(Tasks().IterationActive());
    EXPECT_EQ(Tasks().Data().StepIndex, 1) << "the step moves on";
    EXPECT_EQ(Tasks().CompletedCount(), 0) << "a new day, new tasks";
}

TEST_F(DailyTasksTest, TitlesFillTheTargetAndNumbersShowAtMostTwoDecimals) {
    Boot();
    DailyTaskVisualsConfig visuals;
    // The target goes in where the text has a placeholder, and a text without one is shown as it
    // is. UseNitro has no entry, so its title falls back to the name of the type.
    visuals._visuals = {{DailyTaskType::FlyDistance, {}, "Fly {0} far"}, {DailyTaskType::WatchAds, {}, "Watch ads"}};
    EXPECT_EQ(visuals.Title(DailyTaskType::FlyDistance, 500), "Fly 500 far");
    EXPECT_EQ(visuals.Title(DailyTaskType::WatchAds, 3), "Watch ads");
    EXPECT_EQ(visuals.Title(DailyTaskType::UseNitro, 3), "UseNitro");
    // Progress counts from a thousand on are whole and written plainly; below, at most two decimals.
    EXPECT_EQ(DailyTaskRowView::Format(1500.4), "1500");
    EXPECT_EQ(DailyTaskRowView::Format(1269), "1269");
    EXPECT_EQ(DailyTaskRowView::Format(999.5), "999.5");
    EXPECT_EQ(DailyTaskRowView::Format(2.5), "2.5");
    // The day box's amount is the whole amount, neither grouped nor shortened.
    EXPECT_EQ(DailyTasksPopupView::FormatBoxAmount(9876), "9876");
    EXPECT_EQ(DailyTasksPopupView::FormatBoxAmount(68049), "68049");
    // Rounded to the nearest whole number and not cut: 2.6 shows as 3.
    EXPECT_EQ(DailyTasksPopupView::FormatBoxAmount(2.6), "3");
    // Two units are shown at a time, hours with minutes from an hour up and minutes with seconds
    // below. Hours are not split into days, so 26.5 hours read 26h 30m, and nothing left reads as
    // a bare 0m.
    EXPECT_EQ(DailyTasksPopupView::FormatTimer(TimeSpan::FromHours(26.5)), "26h 30m");
    EXPECT_EQ(DailyTasksPopupView::FormatTimer(TimeSpan::FromSeconds(3 * 3600 + 5 * 60)), "3h 5m");
    EXPECT_EQ(DailyTasksPopupView::FormatTimer(TimeSpan::FromSeconds(125)), "2m 5s");
    EXPECT_EQ(DailyTasksPopupView::FormatTimer(TimeSpan::FromSeconds(15)), "0m 15s");
    EXPECT_EQ(DailyTasksPopupView::FormatTimer(TimeSpan::Zero()), "0m");
}

TEST_F(DailyTasksTest, OnARevisitedCityTheWidgetIsGreyAndNothingCounts) {
    LaunchAndRevisitTheFirstCity();
    // A fatal assertion inside the helper ends only the helper, so the test has to check for it
    // and stop by itself.
    if (HasFatalFailure()) return;
    Game().WaitFor("DailyTasksFragment");
    // Reports through the tracker and not through the service, because it is the tracker's way in
    // that must be shut while an old city is played.
    Get<DailyTasksProgressTracker>().Report(DailyTaskType::UseNitro, 3);
    EXPECT_EQ(Tasks().CompletedCount(), 0);
    const std::vector<Node*> found = Game().Find("DailyTasksFragment");
    ASSERT_FALSE(found.empty());
    const DailyTasksFragment* widget = found.front()->Get<DailyTasksFragment>();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->IsLocked());
    // Goes straight to the service, past the tracker, to have a finished task waiting here
    // although play in this city counts for nothing.
    Tasks().SetTaskRatio(0, 1);
    Game().Wait(0.2);
    ASSERT_TRUE(Tasks().HasClaimable());
    EXPECT_TRUE(found.front()->Find("Alert")->IsActiveSelf()) << "a reward waits: the mark tells it, greyed or not";
    const Ref<Node> icon = found.front()->Find("Icon");
    ASSERT_TRUE(icon);
    // A wiggling icon passes through 0 as well, so a single look could miss it. Six looks, a tenth
    // of a second apart, make that unlikely.
    for (int step = 0; step < 6; ++step) {
        Game().Wait(0.1);
        EXPECT_FLOAT_EQ(icon->LocalEulerAngles().z, 0) << "no wiggle calls for it here";
    }
    Game().Tap("DailyTasksFragment");
    Game().Wait(1);
    EXPECT_FALSE(Game().IsVisible(R"("DAILY TASKS")")) << "the locked message, not the popup";
}

} // namespace
} // namespace Vostrelin
