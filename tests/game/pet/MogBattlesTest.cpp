/*
 * Tests the pig battles from their bare rules up to a battle played by taps in the popup. The
 * config tests pass a fixed time and plain data by hand and boot no game. The MogBattles tests
 * boot it and check the service, the judge, the choice of opponents, the loser's walk, the score
 * card and the arena lights. The MogBattlePopup tests mostly open the popup at level 5, start a
 * battle and let it end or break on purpose. They then read MogBattleService, whose saved counters
 * tell a start that was counted from one given back and from a recorded result.
 */
#include "engine/animation/cameras/VirtualCamera.h"
#include "engine/audio/Audio.h"
#include "engine/content/OnDemandContent.h"
#include "engine/core/Build.h"
#include "engine/core/RandomGenerator.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/points/TamagochiCameraPoint.h"
#include "game/device/time/TimeService.h"
#include "game/pet/TamagochiController.h"
#include "game/pet/battles/MogBattlePopupView.h"
#include "game/pet/battles/MogBattleService.h"
#include "game/pet/battles/MogJudge.h"
#include "game/pet/battles/MogOpponents.h"
#include "game/pet/battles/MogPigReaction.h"
#include "game/pet/battles/MogPlayerCard.h"
#include "game/swag/skins/SkinConfig.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/swag/skins/SkinsService.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/fragments/FragmentService.h"
#include "game/ui/screens/ScreenService.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

// A fixed moment about 57 years after the epoch, so the allowance tests do not depend on the
// clock. It has to differ from the epoch, because rvSinceTicks of 0 stands for no cooldown
// running.
const DateTime Start = DateTime::UnixEpoch().AddHours(500'000);

TEST(MogBattlesConfigTest, TheAllowanceRunsFreeBattlesThenACooldownThenVideos) {
    const MogBattlesRemoteConfig config;
    MogBattleData data;
    EXPECT_EQ(config.BattlesLeft(data, Start), 2);
    EXPECT_EQ(config.BattlesTotal(data, Start), 2);
    EXPECT_FALSE(config.NeedsRv(data, Start));

    // The flag tells whether a video paid for the start. Without one the start comes out of the
    // free battles first, and the time passed in matters when it uses up the last of them.
    config.CountStart(data, false, Start);
    EXPECT_EQ(config.BattlesLeft(data, Start), 1);
    const DateTime second = Start.AddHours(1);
    config.CountStart(data, false, second);
    EXPECT_EQ(data.rvSinceTicks, second.Ticks()) << "the last free battle starts the cooldown";
    EXPECT_EQ(config.BattlesLeft(data, second), 0);
    EXPECT_EQ(config.BattlesTotal(data, second), 2);
    EXPECT_TRUE(config.NeedsRv(data, second));
    EXPECT_EQ(config.FreeAgainAt(data), second.AddHours(12));

    // The battle left after this is the second one from the video. The cooldown still runs, so the
    // free battles add nothing and the total shown is 2, the size of the video's reward.
    config.CountStart(data, true, second.AddHours(1));
    EXPECT_EQ(data.rvBattles, 1) << "a video brings two, and its start uses one";
    EXPECT_EQ(config.BattlesLeft(data, second.AddHours(1)), 1);
    EXPECT_EQ(config.BattlesTotal(data, second.AddHours(1)), 2);

    // Exactly 12 hours after the last free start the cooldown counts as over, so the bound is
    // inclusive: 2 free battles plus 1 earned make 3. Reading the allowance does not reset the
    // data. The next start does, clearing rvSinceTicks and counting itself as the first of the new
    // free battles.
    const DateTime later = second.AddHours(12);
    EXPECT_EQ(config.BattlesLeft(data, later), 3) << "the free ones are back beside the earned one";
    config.CountStart(data, false, later);
    EXPECT_EQ(data.rvSinceTicks, 0);
    EXPECT_EQ(data.freeUsed, 1);
    EXPECT_EQ(data.rvBattles, 1) << "earned battles wait while free ones are left";

    // Saved data can hold more used battles than the config now allows, here 3 against a limit of
    // 1, with no cooldown started. A plain subtraction would leave nothing to play and no cooldown
    // to wait for. One battle is still granted instead, and starting it begins the cooldown.
    MogBattleData lowered{.freeUsed = 3};
    MogBattlesRemoteConfig one;
    one.FreeBattles = 1;
    EXPECT_EQ(one.BattlesLeft(lowered, Start), 1);
    one.CountStart(lowered, false, Start);
    EXPECT_NE(lowered.rvSinceTicks, 0);

    // With videos turned off there is no limit, which BattlesLeft reports as -1, so callers must
    // not read that as a count. Counting a start and refunding it leave the counters adding up to
    // 0.
    MogBattlesRemoteConfig unlimited;
    unlimited.RvEnabled = false;
    MogBattleData untouched;
    unlimited.CountStart(untouched, true, Start);
    unlimited.RefundStart(untouched);
    EXPECT_EQ(unlimited.BattlesLeft(untouched, Start), -1);
    EXPECT_FALSE(unlimited.NeedsRv(untouched, Start));
    EXPECT_EQ(untouched.freeUsed + untouched.rvBattles, 0);
}

TEST(MogBattlesConfigTest, TheWinChanceLeansAgainstTheRecentResults) {
    MogBattlesRemoteConfig config;
    // The rows fit a base of 0.65 plus the wins the player is short of 65%, divided by a history
    // of 20, then kept within 0.35 and 0.9. Ten wins in twenty are 3 short of 13, so 0.65 + 3 / 20
    // = 0.8. Twenty wins are 7 over, which gives 0.3 and is raised to 0.35. Four losses are 2.6
    // short, which gives 0.78, divided by 20 although only four results exist. Draws bring no win,
    // so a long run of them reaches the upper bound.
    const struct {
        std::string recent;
        float chance;
    } rows[] = {{"", 0.65f},
                {std::string(10, 'W') + std::string(10, 'L'), 0.8f},
                {std::string(20, 'W'), 0.35f},
                {"LLLL", 0.65f + 0.65f * 4 / 20},
                {"LLLL" + std::string(20, 'D'), 0.9f}};
    for (const auto& row : rows)
        EXPECT_NEAR(config.WinChance(row.recent), row.chance, 1e-5) << row.recent;
    // A history of 0 would otherwise be a division by zero. Read as 1, the single win is 0.35 over
    // what was expected, and 0.65 - 0.35 = 0.3 is raised to the lower bound.
    config.History = 0;
    EXPECT_NEAR(config.WinChance("W"), 0.35f, 1e-5) << "a history of 0 reads as 1";

    // Numbers ending in 11, 12 or 13 take "th" although 1, 2 and 3 do not, and this holds above a
    // hundred too. A negative number falls to "th" as well.
    const std::pair<int, const char*> ordinals[] = {{1, "1st"},     {2, "2nd"},     {3, "3rd"},   {4, "4th"},
                                                    {11, "11th"},   {12, "12th"},   {13, "13th"}, {21, "21st"},
                                                    {111, "111th"}, {112, "112th"}, {-1, "-1th"}};
    for (const auto& [n, text] : ordinals)
        EXPECT_EQ(MogBattlesRemoteConfig::Ordinal(n), text);
    EXPECT_EQ(MogBattlesRemoteConfig().LockedMessage(), "Unlocks from 5th Pig level");
}

class MogBattles : public GameTest {
protected:
    // Looks the service up on each call, so a test that restarts the game asks the restarted one
    // and holds no reference from before.
    MogBattleService& Battles() { return Get<MogBattleService>(); }
};

TEST_F(MogBattles, ResultsKeepTheStreakAndTheLastFiftyAndSurviveARestart) {
    Boot();
    for (int verdict : {1, 1, 0, -1, 1})
        Battles().RecordResult(verdict);
    // In order, the numbers begin with 5 battles and 3 wins, then one draw and one loss, and end
    // with the current streak of 1 and the best of 2. The draw ended the first streak of two wins,
    // and the last win began a new one.
    EXPECT_EQ(Battles().Stats(), (std::array<int, 6>{5, 3, 1, 1, 1, 2}));
    EXPECT_EQ(Battles().Data().recent, "WWDLW");
    // The 5 results so far and 46 losses make 51 letters, one more than is kept. New letters go to
    // the end, so the first W of "WWDLW" drops off while the battle count still reaches 51.
    for (int i = 0; i < 46; ++i)
        Battles().RecordResult(-1);
    EXPECT_EQ(Battles().Data().recent.size(), 50u);
    EXPECT_EQ(Battles().Data().recent.substr(0, 4), "WDLW") << "the oldest letter went";
    // A start and a result are counted apart: this uses a free battle but leaves the number of
    // battles at 51, and both must come back after the restart.
    Battles().RecordStart(false, Get<TimeService>().GetCurrentTimeUtc());

    Game().Restart();
    Game().WaitForBoot();
    EXPECT_EQ(Battles().Data().battles, 51);
    EXPECT_EQ(Battles().Data().bestStreak, 2);
    EXPECT_EQ(Battles().Data().freeUsed, 1);
}

TEST_F(MogBattles, TheWidgetShowsFromThePreviewLevelAndOpensAtTheFifth) {
    Boot();
    auto& pet = Get<TamagochiController>();
    const std::pair<int, FeatureWidgetState> rows[] = {
        {2, FeatureWidgetState::Hidden}, {3, FeatureWidgetState::Preview}, {5, FeatureWidgetState::Unlocked}};
    for (const auto& [level, state] : rows) {
        // The state is read before the event is raised, so it has to follow the level itself. The
        // registration of the fragment is checked after the event, since that is the signal on
        // which it is brought up to date.
        pet.CheatSetLevel(level);
        EXPECT_EQ(Battles().WidgetState(), state) << level;
        pet.OnLevelUp.Raise(level);
        EXPECT_EQ(Get<FragmentService>().IsFragmentRegistered(FragmentId::MogBattle),
                  state != FeatureWidgetState::Hidden)
            << level;
    }
    EXPECT_EQ(Battles().CountForInterstitial(), true);
    Battles().InterstitialShown();
}

/// A small catalogue: gold pieces, a neon set with a neon skin, a modifier and a goat item.
struct Catalogue {
    SkinConfig plain{.skinId = "default"};
    SkinConfig neonSkin{.skinId = "neon_pig", .displayName = "Neon Pig", .cost = 100};
    std::vector<SwagBoxItemConfig> items;
    SwagBoxesConfig config;

    // Items are built once here and must not be added to later: Item, Pieces and Sets hand out
    // pointers into the vector, which would dangle if it grew. The display name equals the id, so
    // tests can look for the id in the judge's comments.
    Catalogue() {
        auto item = [](std::string id, SwagItemType type, SwagRarity rarity = SwagRarity::Common) {
            SwagBoxItemConfig config;
            config.id = std::move(id);
            config.displayName = config.id;
            config.itemType = type;
            config.rarity = rarity;
            return config;
        };
        items = {item("gold_cap", SwagItemType::Cap),       item("gold_chain", SwagItemType::Chain),
                 item("gold_paw", SwagItemType::Ring),      item("neon_cap", SwagItemType::Cap),
                 item("neon_jacket", SwagItemType::Jacket), item("halo", SwagItemType::Cap, SwagRarity::Modifier)};
    }
    // The id must be one of those in the catalogue, because the result of the search is
    // dereferenced without a check.
    const SwagBoxItemConfig* Item(std::string_view id) const {
        return &*std::ranges::find(items, id, &SwagBoxItemConfig::id);
    }
    SwagItems Pieces(std::initializer_list<std::string_view> ids) const {
        SwagItems pieces;
        for (std::string_view id : ids)
            pieces.push_back(Item(id));
        return pieces;
    }
    std::vector<SwagSetConfig> Sets() const { return {{"Neon Set", Pieces({"neon_cap", "neon_jacket"})}}; }
};

TEST_F(MogBattles, TheJudgeScoresRarityLevelAndCombos) {
    Boot();
    const Catalogue c;
    // Level 1 of 150 scores about 0.82 of 10, which fits 10 * sqrt(1 / 150). The total is the mean
    // of the three categories rounded to two decimals: 0.82 / 3 gives 0.27, as nothing is worn and
    // there is no combo.
    MogScore bare = MogJudge::Evaluate(&c.plain, nullptr, 1, 150, {}, {});
    EXPECT_EQ(bare.Details, (std::array<std::string, 3>{"naked", "1", "no combo"}));
    EXPECT_NEAR(bare.Values[MogScore::Level], 0.82f, 0.005f);
    EXPECT_FLOAT_EQ(bare.Total, 0.27f);
    EXPECT_EQ(bare.Rank, "SUB 3");
    EXPECT_FALSE(bare.Comment.empty());

    // The highest level earns the full 10 in its category, and 10 / 3 rounds to 3.33. Level alone
    // therefore cannot lift a naked pig above a third of the scale.
    const MogScore grown = MogJudge::Evaluate(&c.plain, nullptr, 150, 150, {}, {});
    EXPECT_FLOAT_EQ(grown.Total, 3.33f);
    EXPECT_EQ(grown.Rank, "SUB 5");
    EXPECT_NE(grown.Comment.find("Level 150"), std::string::npos) << grown.Comment;

    // No sets are passed, so the combo comes from the "gold" that the pieces share in their names.
    // Two pieces earn a third of 10 and three earn two thirds, so a single piece starts at
    // nothing.
    const MogScore two = MogJudge::Evaluate(&c.plain, nullptr, 1, 150, c.Pieces({"gold_cap", "gold_chain"}), {});
    EXPECT_NEAR(two.Values[MogScore::Combo], 3.33f, 0.005f);
    EXPECT_EQ(two.Details[MogScore::Combo], "Gold x2");
    const MogScore three =
        MogJudge::Evaluate(&c.plain, nullptr, 1, 150, c.Pieces({"gold_cap", "gold_chain", "gold_paw"}), {});
    EXPECT_NEAR(three.Values[MogScore::Combo], 6.67f, 0.005f);
    EXPECT_NE(three.Comment.find("Gold"), std::string::npos) << three.Comment;
    EXPECT_EQ(three.Details[MogScore::Rarity], "3 items");

    const MogScore neon =
        MogJudge::Evaluate(&c.neonSkin, nullptr, 1, 150, c.Pieces({"neon_cap", "neon_jacket"}), c.Sets());
    EXPECT_EQ(neon.Details[MogScore::Combo], "Neon x3") << "the matching skin counts as a piece of the set";
    EXPECT_NE(neon.Comment.find("Neon Set"), std::string::npos) << neon.Comment;
    // The catalogue gives this skin a cost of 100 and sets no rarity on it, and the judge still
    // grades it as Rare.
    EXPECT_EQ(MogJudge::SkinRarity(&c.neonSkin, nullptr), SwagRarity::Rare);
    // The skin joins the set by its own name; the folder its model sits in does not count.
    for (const auto& [model, count] : {std::pair{"skins/neon_pig", "Neon x3"}, {"neon_models/plain", "Neon x2"}}) {
        // The id has no "neon" in it, so a third piece can come only from the model's path.
        SkinConfig skin{.skinId = "basic", .cost = 100};
        skin.skinPrefab = Template(model);
        EXPECT_EQ(MogJudge::Evaluate(&skin, nullptr, 1, 150, c.Pieces({"neon_cap", "neon_jacket"}), c.Sets())
                      .Details[MogScore::Combo],
                  count)
            << model;
    }

    const MogScore modified = MogJudge::Evaluate(&c.plain, nullptr, 1, 150, c.Pieces({"halo"}), {});
    EXPECT_NE(modified.Comment.find("halo"), std::string::npos) << modified.Comment;

    // The lower bound of a rank belongs to it: 5 is already MTN while 4.99 is still LTN.
    const std::pair<float, const char*> ranks[] = {{5, "MTN"}, {4.99f, "LTN"}, {9.5f, "GIGACHAD"}, {0, "SUB 3"}};
    for (const auto& [total, rank] : ranks)
        EXPECT_EQ(MogJudge::RankOf(total), rank) << total;
    // The verdict is seen from the first score: 0 for a draw, 1 when it is higher and -1 when it
    // is lower.
    EXPECT_EQ(MogJudge::Compare(bare, bare), 0);
    EXPECT_EQ(MogJudge::Compare(grown, bare), 1);
}

TEST_F(MogBattles, OpponentsAlwaysGoTheDrawnWayOrFallBack) {
    Boot();
    const Catalogue c;
    const MogBattlesRemoteConfig config;
    // Knows the default skin alone and gives null for other ids. With the empty box config this
    // leaves the opponents no items to wear, so their level has to carry the difference in score.
    const SkinLookup find = [&c](std::string_view id) -> const SkinConfig* {
        return id == c.plain.skinId ? &c.plain : nullptr;
    };
    SwagBoxesConfig empty;
    const PigLook player{"default", 0, {}};
    for (int level : {40, 120}) {
        const MogScore mine = MogJudge::Evaluate(player, level, 150, empty, find);
        for (bool wins : {true, false}) {
            // The seed differs for the four cases, 80, 81, 240 and 241, and is fixed, so a failure
            // can be repeated.
            Engine::RandomGenerator random(static_cast<uint64_t>(level * 2 + wins));
            // Pick writes the opponent's level here. If it did not, -1 would be 41 levels away
            // from 40 and fail the check of the spread below.
            int botLevel = -1;
            const PigLook bot = MogOpponents::Pick(random, player, level, 150, mine, wins, config, empty, find,
                                                   std::string("default"), botLevel);
            const int verdict = MogJudge::Compare(mine, MogJudge::Evaluate(bot, botLevel, 150, empty, find));
            EXPECT_EQ(verdict, wins ? 1 : -1) << level;
            // The opponent's level stays within 30% of the player's, but at least 3 levels: 12
            // either way at level 40 and 36 at level 120.
            const int spread = std::max(3, static_cast<int>(std::nearbyint(level * 0.3)));
            EXPECT_LE(std::abs(botLevel - level), spread) << level;
        }
    }

    Engine::RandomGenerator random(7);
    int botLevel = 0;
    // The player is to lose here, but already has the highest level and there are no items to put
    // on an opponent. Pick then returns the player's own look and level rather than a wrong
    // winner.
    const MogScore top = MogJudge::Evaluate(player, 150, 150, empty, find);
    const PigLook copy =
        MogOpponents::Pick(random, player, 150, 150, top, false, config, empty, find, std::string("default"), botLevel);
    EXPECT_EQ(botLevel, 150) << "no one can beat the top, so the copy draws";
    EXPECT_EQ(copy.SkinId, player.SkinId);
    const MogScore low = MogJudge::Evaluate(player, 5, 150, empty, find);
    // The player is to win from level 5. The expected fallback keeps the player's level and wears
    // no items.
    const PigLook fallback =
        MogOpponents::Pick(random, player, 5, 150, low, true, config, empty, find, std::string("default"), botLevel);
    EXPECT_EQ(botLevel, 5);
    EXPECT_TRUE(fallback.Swag.empty());
}

} // namespace
} // namespace Vostrelin

namespace Vostrelin {
namespace {

class MogBattlePopup : public GameTest {
protected:
    // Leaves the popup open on its lobby with the start button showing. The level event must be
    // raised before waiting, since it brings the fragment that opens the popup. The game boots in
    // here, so options have to be set before the call.
    void OpenAtLevelFive() {
        BootToLobby();
        Get<TamagochiController>().CheatSetLevel(5);
        Get<TamagochiController>().OnLevelUp.Raise(5);
        Game().WaitFor("MogBattleFragment");
        Game().Tap("MogBattleFragment");
        Game().WaitFor("StartButton");
    }

    /// How the game's screen behind the popup looks: its alpha and whether it takes taps.
    std::pair<float, bool> Screen() {
        const Ref<ScreenView> screen = Get<ScreenService>().TryGetCurrentScreen<ScreenView>();
        const CanvasGroup* group = screen ? screen->GetNode().Get<CanvasGroup>() : nullptr;
        // An alpha of -1 marks that no screen or no canvas group was found, so it cannot pass for
        // a hidden screen with an alpha of 0.
        return group ? std::pair{group->Alpha(), group->IsInteractable()} : std::pair{-1.0f, false};
    }
};

// A popup whose bottom is raised above the screen's, by a banner say, still lets the rectangles that it names reach
// down to the bottom of the screen, on every change of panel and on opening the rules.
TEST_F(MogBattlePopup, ItsBottomRectanglesReachTheBottomOfTheScreen) {
    BootToLobby();
    const Ref<Node> layer = Get<UILayerProvider>().GetLayer(UILayerType::Modal);
    // Built by hand on the modal layer, so the test can name "Battle" as a rectangle to stretch
    // and move the view's bottom edge itself.
    const Ref<Node> node = Instantiate(Template::FromJson(ParseJson(
                                           R"({"use": "ui/popups/MogBattlePopup",
                                               "MogBattlePopupView": {"_toScreenBottom": ["Battle"]}})")),
                                       layer);
    auto& view = node->Require<MogBattlePopupView>();
    UiRect& viewRect = UiRect::Of(*node);
    UiRect& battle = UiRect::Of(*node->Find("Battle"));
    const float left = battle.OffsetMin().x;
    viewRect.SetOffsetMin({viewRect.OffsetMin().x, 150});
    // The distance in world units between the bottom of the view and that of the root canvas. It
    // has to be clearly above 0, or the checks below would pass without any stretching.
    const float gap = viewRect.WorldCorners()[0].y - viewRect.RootCanvas()->GetRect().WorldCorners()[0].y;
    ASSERT_GT(gap, 1);
    view.ShowLobby({}, {});
    // Offsets are in the rectangle's own units, so the world gap is divided by its world scale.
    // The sign is negative because the rectangle reaches below its parent's bottom edge.
    EXPECT_NEAR(battle.OffsetMin().y, -gap / battle.GetNode().WorldScale().y, 0.01f);
    EXPECT_NEAR(battle.WorldCorners()[0].y, viewRect.RootCanvas()->GetRect().WorldCorners()[0].y, 0.1f);
    EXPECT_EQ(battle.OffsetMin().x, left) << "the sides stay";

    // With the view back at the bottom, the old negative offset is out of date. Hiding the rules
    // does not measure again, and showing them does, which brings the offset back to 0.
    viewRect.SetOffsetMin({viewRect.OffsetMin().x, 0});
    view.ShowRules(false, true);
    EXPECT_LT(battle.OffsetMin().y, 0) << "hiding the rules leaves them as they were";
    view.ShowRules(true, true);
    EXPECT_NEAR(battle.OffsetMin().y, 0, 0.01f) << "the view reaches the bottom itself";
    node->DestroyImmediate();
}

TEST_F(MogBattlePopup, ABattlePlaysToItsVerdictAndCountsOnlyTheFreeBattlesLeft) {
    OpenAtLevelFive();
    Game().Tap("StartButton");
    Game().WaitFor("Continue", 30);
    EXPECT_EQ(Get<MogBattleService>().Data().battles, 1);
    EXPECT_FALSE(Audio::MusicId().empty()) << "the pigs dance to a track";
    // The arenas' meshes are dropped with the stage.
    std::vector<std::weak_ptr<const Mesh>> meshes;
    for (const char* arena : {"MeadowArena", "StyArena"})
        for (Node* node : Game().Find(arena))
            for (const char* part : {"Ground", "Board", "Sty"})
                for (const MeshRenderer* renderer : node->Find(part)->GetAllInChildren<MeshRenderer>())
                    meshes.emplace_back(renderer->GetMesh());
    ASSERT_FALSE(meshes.empty());
    Game().Tap("Continue");
    Game().WaitFor("StartButton", 10);
    EXPECT_TRUE(std::ranges::all_of(meshes, &std::weak_ptr<const Mesh>::expired));
    EXPECT_EQ(Audio::MusicId(), "") << "the battle's music fades out with the stage";
    Game().Wait(3);
    EXPECT_EQ(Get<MogBattleService>().BattlesLeft(Get<TimeService>().GetCurrentTimeUtc()), 1);
    // A name in quotes is looked up as shown text. Here it is one battle left out of two.
    EXPECT_FALSE(Game().Find("\"1/2\"").empty());
}

TEST_F(MogBattlePopup, TheStageIsLoadedForTheBattleFarOutOnBothSidesAndReleasedAfterIt) {
    const std::vector<std::string> loads = {"pet/battles/meadow", "pet/battles/sty", "clips/pet/dance_bounce",
                                            "clips/pet/dance_sway", "clips/pet/dance_twist"};
    // Counts how many of the five keys are held at the moment of the call, so the same check
    // serves before, during and after the battle.
    const auto inUse = [&loads] {
        return std::ranges::count_if(loads,
                                     [](const std::string& key) { return OnDemandContent::Current().IsInUse(key); });
    };
    OpenAtLevelFive();
    EXPECT_EQ(inUse(), 0) << "nothing of the stage is loaded in the lobby";
    Game().Tap("StartButton");
    // The countdown's first number shows that loading is over and the stage stands, so this is the
    // moment to count what is held.
    Game().WaitFor("\"3\"", 20);
    EXPECT_EQ(inUse(), 5) << "both arenas and every dance clip are held while the battle runs";
    std::vector<Vector3> places;
    for (const char* arena : {"MeadowArena", "StyArena"})
        for (const Node* node : Game().Find(arena))
            places.push_back(node->Position());
    // Sorted by x because the test does not rely on which arena stands on which side. The two are
    // 40000 apart.
    std::ranges::sort(places, {}, [](const Vector3& place) { return place.x; });
    EXPECT_EQ(places, (std::vector<Vector3>{{-20000, 0, 20000}, {20000, 0, 20000}})) << "two different arenas";
    Game().WaitFor("Continue", 30);
    Game().Tap("Continue");
    Game().WaitFor("StartButton", 10);
    EXPECT_EQ(inUse(), 0);
}

TEST_F(MogBattlePopup, ABattleThatBreaksOffLeavesNoStageAndAClosableLobby) {
    OpenAtLevelFive();
    // The player's pig cannot be made, as when its model is missing.
    auto& skin = const_cast<SkinConfig&>(Get<SkinsService>().GetSelectedSkin());
    const Template model = skin.skinPrefab;
    skin.skinPrefab = Template("skins/no_such_pig");
    Game().Tap("StartButton");
    Game().Wait(8);
    skin.skinPrefab = model;
    // The loading popup may be gone or merely switched off, and either counts as closed.
    EXPECT_TRUE(Game().Find("LoadingPopup").empty() || !Game().Find("LoadingPopup").front()->IsActive());
    EXPECT_EQ(GameLog().Count("The battle broke off"), 1);
    EXPECT_FALSE(Game().Find("Lobby").empty()) << "back in the lobby";
    EXPECT_TRUE(Game().CanTap("Lobby/CloseButton"));
    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::Main()->cullingMask, LayerMask::All()) << "the scene is drawn again";
    EXPECT_TRUE(Game().Find("MeadowArena").empty() && Game().Find("StyArena").empty());
    // No result was recorded, yet the start stays spent: one of the two free battles is left.
    EXPECT_EQ(Get<MogBattleService>().Data().battles, 0);
    EXPECT_EQ(Get<MogBattleService>().BattlesLeft(Get<TimeService>().GetCurrentTimeUtc()), 1)
        << "only a stage that could not be loaded gives the start back";
    EXPECT_TRUE(Game().Find("\"Internet connection is needed to download resources\"").empty())
        << "a pig that cannot be made is no download";
    Game().Tap("Lobby/CloseButton");
    Game().Wait(1);
    EXPECT_TRUE(Game().Find("Battle/Top").empty());
}

TEST_F(MogBattlePopup, AnArenaThatCannotBeLoadedGivesTheStartBackAndAsksForTheInternet) {
    const Files::TemporaryFolder content;
    // The whole content is copied so that two files can be spoiled without touching the source
    // folder. The game must be pointed at the copy before it boots.
    std::filesystem::copy(Build::SourceDir() / "content", content.Path(), std::filesystem::copy_options::recursive);
    // The arenas' files are there but cannot be built, as when their download was cut short.
    for (const char* arena : {"meadow", "sty"})
        Files::Write(content.Path() / "pet/battles" / (std::string(arena) + ".json"),
                     R"({ "name": "Broken", "Unheard": {} })");
    options.contentDir = content.Path();
    OpenAtLevelFive();
    Game().Tap("StartButton");
    Game().WaitFor("\"Internet connection is needed to download resources\"", 20);
    EXPECT_EQ(GameLog().Count("The battle broke off"), 1);
    EXPECT_TRUE(Game().Find("LoadingPopup").empty() || !Game().Find("LoadingPopup").front()->IsActive());
    EXPECT_TRUE(Game().CanTap("Lobby/CloseButton"));
    EXPECT_EQ(Get<MogBattleService>().Data().battles, 0) << "no result is recorded";
    EXPECT_EQ(Get<MogBattleService>().BattlesLeft(Get<TimeService>().GetCurrentTimeUtc()), 2)
        << "the start was given back";
}

TEST_F(MogBattlePopup, AStageThatFailsAfterTheCountdownStartedStillEndsInTheLobby) {
    OpenAtLevelFive();
    Game().Wait(1);
    EXPECT_EQ(Screen(), std::pair(0.0f, false)) << "only the battle is seen while the popup is open";
    Game().Tap("StartButton");
    Game().WaitFor("\"3\"", 20);
    // The stage stands and the overlay has closed when one arena goes away.
    for (Node* arena : Game().Find("MeadowArena"))
        arena->Destroy();
    for (Node* arena : Game().Find("StyArena"))
        arena->Destroy();
    Game().Wait(6);
    EXPECT_EQ(GameLog().Count("The battle broke off"), 1);
    EXPECT_TRUE(Game().Find("LoadingPopup").empty() || !Game().Find("LoadingPopup").front()->IsActive());
    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::Main()->cullingMask, LayerMask::All()) << "the scene is drawn again";
    EXPECT_TRUE(Game().CanTap("Lobby/CloseButton"));
    EXPECT_TRUE(Game().CanTap("StartButton")) << "the one free battle left can still be started";
    EXPECT_EQ(Get<MogBattleService>().BattlesLeft(Get<TimeService>().GetCurrentTimeUtc()), 1)
        << "a battle whose pigs stood is not given back";
    Game().Tap("Lobby/CloseButton");
    Game().Wait(1);
    EXPECT_EQ(Screen(), std::pair(1.0f, true)) << "the screen comes back with the popup gone";
}

TEST_F(MogBattlePopup, ThePetRoomCameraComesCloserWhileThePopupIsOpen) {
    OpenAtLevelFive();
    auto* point = Get<CameraController>().TryGetPoint<TamagochiCameraPoint>();
    ASSERT_NE(point, nullptr);
    const Vector3 base = point->BasePosition();
    const Quaternion rotation = point->BaseRotation();
    Game().Wait(3);
    // The camera moves 1.4 along its own line of sight and 0.35 straight up in the world. The base
    // comes from the camera point and not from the camera, which may already be on its way when
    // the popup is open.
    const Vector3 closer = base + rotation * Axis::Forward * 1.4f + Axis::Up * 0.35f;
    EXPECT_LT(Distance(point->GetVirtualCamera().GetNode().Position(), closer), 0.01f);
    Game().Tap("Lobby/CloseButton");
    Game().Wait(3);
    EXPECT_LT(Distance(point->GetVirtualCamera().GetNode().Position(), base), 0.01f) << "and goes back when it closes";
}

TEST_F(MogBattles, TheLoserTurnsAwayFromItsCameraAndWalksOff) {
    Boot();
    struct Case {
        Vector3 away;
        Vector3 heading;
    };
    // A pig facing +z; straight up gives no way to turn to, so it walks off behind itself.
    for (const auto& [away, heading] :
         {Case{Vector3(3, 2, 0), Vector3(1, 0, 0)}, Case{Vector3(0, 5, 0), Vector3(0, 0, -1)}}) {
        // An empty node at the origin serves as the parent, so the pig's position afterwards is
        // the way it has walked.
        const Ref<Node> spot = Instantiate(Template::FromJson(ParseJson("{}")));
        const Ref<Node> pig = Instantiate(Get<SkinsService>().GetDefaultSkin().skinPrefab, spot);
        // The height of the direction is ignored: (3, 2, 0) becomes a heading of (1, 0, 0). For
        // (0, 5, 0) nothing is left on the ground, so the pig heads for -z, behind itself.
        MogPigReaction::Lose(pig->Require<SkinReferences>(), away);
        Game().Wait(3);
        EXPECT_NEAR(Dot(pig->Forward(), heading), 1, 1e-3f);
        const float walked = Dot(pig->Position(), heading);
        // The distance is speed times duration, scaled by the pig's size, so a smaller pig covers
        // less ground. The wait above has to be long enough for the whole walk.
        EXPECT_NEAR(walked, MogPigReaction::WalkSpeed * MogPigReaction::WalkSeconds * pig->WorldScale().y, 0.1f);
        EXPECT_NEAR(pig->Position().y, 0, 1e-4f) << "it walks on the ground";
        spot->Destroy();
    }
}

// A card that names only its first row makes the others from it, beside it, once.
TEST_F(MogBattles, ACardGrowsOneScoreRowForEachCategoryFromItsFirst) {
    Boot();
    const Ref<Node> card = Instantiate(Template::FromJson(
        ParseJson(R"({"use": "ui/pet/battles/card", "MogPlayerCard": {"_rows": ["Score/Rows/Rarity"]}})")));
    const Ref<Node> rows = card->Find("Score/Rows");
    // The second setup of the same card must reuse the copies from the first, or the child count
    // would go on growing with each battle.
    for (int battle = 0; battle < 2; ++battle) {
        card->Require<MogPlayerCard>().Setup("Truffle", {}, nullptr);
        ASSERT_EQ(rows->ChildCount(), 5) << "the card's own three and two copies, battle " << battle;
        std::vector<std::string> labels;
        // The copies are added after the card's own three children, so the score rows are at 0, 3
        // and 4.
        for (int i : {0, 3, 4})
            labels.push_back(rows->Child(i)->Find("Label")->Require<Text>().GetText());
        EXPECT_EQ(labels, (std::vector<std::string>{"RARITY", "LEVEL", "COMBO"})) << "battle " << battle;
    }
    card->Destroy();
}

TEST_F(MogBattles, EachArenaLightsItsPigOnlyWhileItsOwnCameraDraws) {
    Boot();
    Light* sun = Light::Sun();
    ASSERT_NE(sun, nullptr);
    const Color daylight = sun->color;
    // The arenas share the scene's one sun, so its rotation is kept along with its color to check
    // that both are given back.
    const Quaternion noon = sun->GetNode().Rotation();
    const Ref<Node> meadow = Game().Services().Instantiate(Template("pet/battles/meadow"));
    const Ref<Node> sty = Game().Services().Instantiate(Template("pet/battles/sty"));
    // Both arenas draw in one frame, one after the other.
    for (const auto& [arena, color] : {std::pair{meadow, *Color::Parse("#fff8ec")}, {sty, *Color::Parse("#ffe0b8")}}) {
        Camera& camera = *arena->Find("Camera")->Get<Camera>();
        // The camera's events are raised by hand in the order of a frame, so no real drawing is
        // needed. The sun must be restored after one arena before the next takes it, or the second
        // would save the first one's light as daylight.
        camera.beforeRender.Raise();
        EXPECT_EQ(sun->color, color) << arena->Name();
        camera.afterRender.Raise();
        EXPECT_EQ(sun->color, daylight) << "the scene's sun is given back after " << arena->Name();
        EXPECT_LT(Angle(sun->GetNode().Rotation(), noon), 1e-3f);
    }
    meadow->Destroy();
    sty->Destroy();
}

} // namespace
} // namespace Vostrelin
