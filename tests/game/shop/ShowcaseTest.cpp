/*
 * Plays the shop's showcase through the running game and checks what its stage shows. The layout
 * tests call the icon and label helpers directly and need no game. The rest boot to the lobby with
 * a fixed set of offers as remote config, ask for the showcase through GameEvents, wait for
 * BuyState to have its stage, and read texts, buttons and components out of it. What has to
 * outlast the visit, such as ownership, the selected skin, cameras, light and meshes, is checked
 * after the way back to the lobby or after a restart.
 */
#include "engine/async/Waits.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/common/GameEvents.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/shop/BundleService.h"
#include "game/shop/bundles/BuyScenePresenter.h"
#include "game/shop/bundles/ShowcaseNitroButton.h"
#include "game/shop/bundles/ShowcasePropIcons.h"
#include "game/shop/bundles/ShowcaseSkinCarousel.h"
#include "game/shop/showcase/GoatBob.h"
#include "game/shop/showcase/OrbitCamera.h"
#include "game/shop/showcase/ShowcaseSkinUnlock.h"
#include "game/states/BuyState.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/skins/SkinsService.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"

namespace Vostrelin {
namespace {

// Each bundle leaves something out on purpose: the goat has no title, the ninja no rarity and no
// price slots, the robo no swag either, and the zombie is disabled. The tests check what is shown
// in place of the missing parts, so an added field can change their results. The first "Rarity"
// key has to stay in the goat's bundle, as one test inserts a setting in front of it.
constexpr char Offers[] = R"({
  "Bundles": [
    { "Id": "alpine_goat", "Enabled": true, "SkinId": "goat", "PropIds": ["wheat_straw"], "SwagIds": ["goat_alpine_hat", "goat_bell"],
      "Rarity": "rare", "RegularPriceIndex": 0, "DiscountPriceIndex": 1 },
    { "Id": "shadow_ninja", "Enabled": true, "SkinId": "ninja", "SwagIds": ["hero_cape", "gold_chain"] },
    { "Id": "robo_pilot", "Enabled": true, "SkinId": "robo", "Title": "Robo Pilot" },
    { "Id": "zombie_off", "Enabled": false, "SkinId": "zombie" } ],
  "Prices": [{ "Index": 0, "ProductId": "skin_bundle" }, { "Index": 1, "ProductId": "skin_bundle_sale" }] })";

// Up to the full count of six, icons keep the spacing six would have: over a curve 300 long that
// is 300 / 5 = 60. Three icons therefore span 120 and start at 150 - 60 = 90. Above six the
// spacing shrinks instead, so that the last icon still ends at 300.
TEST(ShowcaseLayout, IconsKeepTheSpacingOfTheFullCurveAndSitCentredOnIt) {
    const std::vector<Vector2> line{{0, 0}, {100, 0}, {200, 0}, {300, 0}};
    // Only x matters on a level line. Rounding to hundredths lets the lists be compared exactly in
    // spite of float error.
    const auto xs = [&](int count) {
        std::vector<float> at;
        for (const Vector2& place : ShowcasePropIcons::Layout(line, count, 6, {0, 0}))
            at.push_back(std::round(place.x * 100) / 100);
        return at;
    };
    EXPECT_EQ(xs(1), (std::vector<float>{150}));
    EXPECT_EQ(xs(3), (std::vector<float>{90, 150, 210})) << "the six-place spacing, centred";
    EXPECT_EQ(xs(4), (std::vector<float>{60, 120, 180, 240})) << "the middle four of six";
    EXPECT_EQ(xs(8).size(), 8u);
    EXPECT_FLOAT_EQ(xs(8).back(), 300) << "more than six spread over the whole curve";
    EXPECT_TRUE(ShowcasePropIcons::Layout(line, 0, 6, {0, 0}).empty());
    // A curve of one point has no length to spread over, so all three icons land on that point.
    for (const Vector2& place : ShowcasePropIcons::Layout({{40, 7}}, 3, 6, {0, 0}))
        EXPECT_EQ(place, Vector2(40, 7)) << "one control point";

    // Wide icons on a tight arc: the boxes must not overlap where the even spread would let them.
    const std::vector<Vector2> arc{{-300, 0}, {-150, -200}, {150, -200}, {300, 0}};
    const std::vector<Vector2> wide = ShowcasePropIcons::Layout(arc, 5, 5, {150, 150});
    for (std::size_t i = 1; i < wide.size(); ++i)
        EXPECT_GT(Length(wide[i] - wide[i - 1]), 1) << i;
}

// The line break stands between effects and not after each one: two effects give one break, and no
// effects give an empty string.
TEST(ShowcaseLayout, AnEffectsLabelHasALineForEachEffect) {
    const std::vector<LevelEffect> effects{{UpgradeEffectType::BaseLift, EffectValueType::Percent, 5},
                                           {UpgradeEffectType::MaxFlightSpeed, EffectValueType::Percent, 3}};
    const std::string label = ShowcasePropIcons::EffectsLabel(effects, nullptr);
    EXPECT_EQ(std::ranges::count(label, '\n'), 1) << label;
    EXPECT_EQ(ShowcasePropIcons::EffectsLabel({}, nullptr), "");
}

// Fixture for the tests that need the running game. The helpers that read the stage look it up
// through BuyState at each call, so they work only between Open and the way back.
class ShowcaseTest : public GameTest {
protected:
    // Both settings must be in the options before the boot. An unlock level of 0 keeps the Bundles
    // feature from waiting for progress the fresh save does not have.
    void Start(const char* offers = Offers) {
        options.remoteConfig["skins_offer_settings"] = Json::parse(offers);
        options.remoteConfig["feature_unlock"] =
            Json::parse(R"({"features": [{"feature": "Bundles", "unlock_level": 0}]})");
        BootToLobby();
    }

    // BuyState can be current before its stage exists, and the stage can still lie under the
    // loading popup, so both are waited for. The last second and a half lets the opening settle
    // before a test taps or measures.
    void Open(bool fromPet = false, bool discount = false, bool forced = false) {
        Get<GameEvents>().RequestBuy(fromPet, discount, forced);
        Game().WaitForState("BuyState");
        Game().WaitUntil([&] { return Get<BuyState>().Stage() && !Game().IsVisible("LoadingPopup"); }, "the showcase");
        Game().Wait(1.5);
    }

    template <class T>
    T& InStage() {
        // Inactive nodes are searched too, so a hidden part is found as well. The result is
        // dereferenced unchecked: T has to be in the stage, and the reference is good only while
        // the stage lives.
        return *Get<BuyState>().Stage()->GetInChildren<T>(Search::IncludeInactive);
    }
    ShowcaseSkinCarousel& Carousel() { return InStage<ShowcaseSkinCarousel>(); }
    // The dash stands for no current skin, so a failed comparison prints something readable
    // instead of reading through null.
    std::string Shown() { return Carousel().CurrentSkin() ? Carousel().CurrentSkin()->skinId : "-"; }
    std::vector<std::string> Listed() {
        std::vector<std::string> ids;
        for (const SkinConfig* skin : Carousel().Skins())
            ids.push_back(skin->skinId);
        return ids;
    }
    /// Below the showcase's canvas, shown or not.
    Node& At(std::string_view path) {
        // The path is taken from the stage's root. A wrong path throws with its name, which says
        // more than a crash on a null node.
        const Ref<Node> node = Get<BuyState>().Stage()->Find(fmt::format("ShowcaseCanvas/{}", path));
        if (!node) throw std::runtime_error(fmt::format("No {} in the showcase.", path));
        return *node;
    }
    std::string TextOf(std::string_view path) { return At(path).Require<Text>().GetText(); }
    bool Active(std::string_view path) { return At(path).IsActive(); }
    bool Interactable(std::string_view path) { return At(path).Require<Button>().Interactable(); }
};

TEST_F(ShowcaseTest, TheShopListsTheBundlesOnSaleAndStepsRoundThem) {
    Start();
    Open();
    // The skins come in the order of the config, which the stepping below relies on.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"goat", "ninja", "robo"})) << "not the disabled one";
    EXPECT_EQ(Get<BuyState>().Offer(), ShowcaseOffer::Buy);
    EXPECT_EQ(TextOf("Bottom/BuyButton/Regular/Label"), "<voffset=5>Buy $7.99");
    EXPECT_EQ(TextOf("Header/Rarity"), "RARE") << "named in any case";
    EXPECT_EQ(TextOf("Header/Title/Label"), "") << "two swag items and no title";
    // The goat's one PropIds entry and two SwagIds entries make three icons.
    EXPECT_EQ(InStage<ShowcasePropIcons>().Icons().size(), 3u) << "a prop and two swag items";

    Game().Tap("Prev");
    EXPECT_EQ(Shown(), "robo") << "round from the first";
    EXPECT_EQ(TextOf("Header/Title/Label"), "Robo Pilot");
    EXPECT_EQ(TextOf("Header/Rarity"), "LEGENDARY") << "no rarity and no swag items";
    EXPECT_TRUE(InStage<ShowcasePropIcons>().Icons().empty());
    // From robo, the last, the first step wraps to goat and the second reaches ninja, so the wrap
    // is checked in both directions.
    Game().Tap("Next");
    Game().Tap("Next");
    EXPECT_EQ(Shown(), "ninja");
    EXPECT_EQ(TextOf("Header/Rarity"), "LEGENDARY") << "its rarest item's";
}

TEST_F(ShowcaseTest, AForcedDiscountOpensAtTheNextSkinShowsTheSaleAndIsReportedOnce) {
    Start();
    // The forced show picks its opening skin by this count, so it is set before the showcase
    // opens. With 1 it opens at the goat, the first in the list.
    Get<BundleService>().Data().forcedShows = 1;
    // Offers holds no ForceShowAfterLobbyLoads, and the lobby must not force a show here. The test
    // asks for the forced, discounted show itself on the next line.
    ASSERT_EQ(Get<BundleService>().TryForceShowcaseOnLobbyLoad(0, false), std::nullopt);
    Open(false, true, true);
    EXPECT_EQ(Shown(), "goat") << "the first force-show opens at the first skin";
    EXPECT_TRUE(Active("Bottom/BuyButton/Discount"));
    EXPECT_FALSE(Active("Bottom/BuyButton/Regular"));
    EXPECT_EQ(TextOf("Bottom/BuyButton/Discount/Was/Label"), "$7.99");
    EXPECT_EQ(TextOf("Bottom/BuyButton/Discount/Now"), "<voffset=5>Buy $3.99");
    // The badge comes from the two prices: 3.99 / 7.99 is 0.499, which leaves a saving of 50
    // percent.
    EXPECT_EQ(TextOf("Bottom/BuyButton/Discount/Badge/Label"), "SAVE\n50%");
    EXPECT_TRUE(Interactable("Bottom/BuyButton"));

    // The ninja's bundle has no sale slot of its own: its discount is no discount, reported once a visit.
    Game().Tap("Next");
    // Going back to the goat and on again shows the ninja twice in one visit. A report for each
    // showing would leave two events in the journal.
    Game().Tap("Prev");
    Game().Tap("Next");
    EXPECT_TRUE(Active("Bottom/BuyButton/Regular"));
    EXPECT_EQ(TextOf("Bottom/BuyButton/Regular/Label"), "<voffset=5>Buy $7.99");
    // Leaves time for a late second report before the events are counted.
    Game().Wait(1);
    EXPECT_EQ(JournalEvents("skins_offer_error").size(), 1u);
}

TEST_F(ShowcaseTest, ABundleBoughtThroughTheStoreIsWornLeavesForTheLobbyAndStaysBought) {
    Start();
    Open();
    Game().Tap("Bottom/BuyButton");
    Game().WaitFor("StoreSheet/Panel/Buy");
    // The sheet is still sliding in when its button is first found, so the tap waits until it
    // rests.
    Game().Wait(0.5);
    Game().Tap("StoreSheet/Panel/Buy");
    Game().WaitFor("ClaimSwag", 10);
    // The loop ends at the first moment the popup is not visible, so the wait inside has to be
    // long enough for the next item's popup to come up. Otherwise the remaining items would stay
    // unclaimed.
    while (Game().IsVisible("ClaimSwag")) { // the skin, then each item
        Game().Tap("ClaimSwag");
        Game().Wait(1.5);
    }
    PlaySteps("lobby");
    EXPECT_EQ(Get<SkinsService>().SelectedSkinId(), "goat");
    EXPECT_TRUE(Get<SwagBoxService>().IsEquipped("goat_alpine_hat"));
    EXPECT_TRUE(Get<BundleService>().IsOwned("alpine_goat"));
    EXPECT_FALSE(Get<GameEvents>().PendingPurchaseCelebration) << "the lobby celebrated";

    // After the restart the ownership can only come from the save. The shop must then leave the
    // goat out, as it lists only what can still be bought.
    Game().Restart();
    PlaySteps("lobby");
    EXPECT_TRUE(Get<BundleService>().IsOwned("alpine_goat"));
    Open();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"ninja", "robo"}));
}

// From the pet room only owned skins are listed, as they are worn, and the way back leads there.
TEST_F(ShowcaseTest, ThePickerChoosesAmongTheOwnedCharacters) {
    Start();
    // The grant gives the goat without a purchase. The pig is selected after it, so the pig is the
    // worn skin when the picker opens.
    Get<BundleService>().Grant("alpine_goat");
    Get<SkinsService>().Select("pig");
    Open(true);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"pig", "goat"}));
    EXPECT_EQ(Shown(), "pig");
    // The worn skin is offered as Active with its button off, and another owned one as Choose.
    // Tapping Choose changes the selection at once, and the same skin turns Active without a step
    // away and back.
    EXPECT_EQ(Get<BuyState>().Offer(), ShowcaseOffer::Active);
    EXPECT_FALSE(Active("Header")) << "no header in the picker";
    EXPECT_TRUE(InStage<ShowcasePropIcons>().Icons().empty()) << "nor icons on the pig";
    Game().Tap("Next");
    EXPECT_EQ(Get<BuyState>().Offer(), ShowcaseOffer::Choose);
    EXPECT_FALSE(InStage<ShowcasePropIcons>().Icons().empty()) << "the goat's things";
    Game().Tap("Bottom/BuyButton");
    EXPECT_EQ(Get<SkinsService>().SelectedSkinId(), "goat");
    EXPECT_EQ(Get<BuyState>().Offer(), ShowcaseOffer::Active);
    EXPECT_EQ(TextOf("Bottom/BuyButton/Regular/Label"), "<voffset=5>Active");
    EXPECT_FALSE(Interactable("Bottom/BuyButton"));

    // Raised twice, as by a hurried double press: the second must not disturb the leaving that the
    // first began.
    InStage<BuyScenePresenter>().OnBackPressed.Raise();
    InStage<BuyScenePresenter>().OnBackPressed.Raise();
    Game().WaitForState("TamagochiState", 10);
}

TEST_F(ShowcaseTest, TheCameraOrbitsByDragsThatBeginOffTheControlsAndZoomsByTheWheel) {
    Start();
    Open();
    const OrbitCamera& camera = InStage<OrbitCamera>();
    // The targets move as soon as input is handled, so the drags are checked against them without
    // waiting for the camera itself.
    const float yaw = camera.TargetYaw(), pitch = camera.TargetPitch(), distance = camera.TargetDistance();
    EXPECT_NEAR(Length(camera.GetNode().Position() - camera.Pivot()), distance, 1e-3) << "the scene's own pose";

    const auto frame = [&] { Game().GetRuntime().RunFrame(); };
    // Down, four equal moves and up each get a frame of their own, so the game sees a drag under
    // way and not a single jump.
    const auto drag = [&](Vector2 from, Vector2 by) {
        Input::SendPointerDown(0, from);
        frame();
        for (int step = 1; step <= 4; ++step) {
            Input::SendPointerMove(0, from + by * (static_cast<float>(step) / 4));
            frame();
        }
        Input::SendPointerUp(0, from + by);
        frame();
    };
    // The middle of the icons' area lies off the buttons, so a drag that begins there belongs to
    // the camera.
    const Vector2 middle = UiRect::Of(At("PropIcons")).ScreenCenter();
    drag(middle, {100, -100});
    // A drag of 100 turns the view by 18 degrees, which is 0.18 a pixel on both axes. Screen y
    // grows upwards, so -100 is a drag down, and it raises the pitch.
    EXPECT_NEAR(camera.TargetYaw(), yaw + 18, 1e-3);
    EXPECT_NEAR(camera.TargetPitch(), pitch + 18, 1e-3) << "down tilts the view up";

    // This drag would have turned the yaw back by 18 if the camera had taken it.
    drag(UiRect::Of(At("Bottom/NitroButton")).ScreenCenter(), {-100, 0});
    EXPECT_NEAR(camera.TargetYaw(), yaw + 18, 1e-3) << "a drag from a button is the button's";

    Input::SendScroll(1);
    // The current distance is read here and not the target, so the camera gets a second to move
    // in.
    Game().Wait(1);
    EXPECT_LT(camera.CurrentDistance(), distance);
}

TEST_F(ShowcaseTest, NitroRunsForThreeSecondsAfterTheLastPress) {
    Start();
    Open();
    const ShowcaseNitroButton& nitro = InStage<ShowcaseNitroButton>();
    const GoatBob& bob = InStage<GoatBob>();
    // Presses a second apart tell restarting from adding up. The loop ends about 1 second after
    // the last press, so the nitro should have about 2 seconds left, not the 6 that three added
    // runs would leave.
    for (int press = 0; press < 3; ++press) {
        Game().Tap("Bottom/NitroButton");
        Game().Wait(1);
    }
    EXPECT_TRUE(nitro.IsNitroOn());
    EXPECT_NEAR(bob.Blend(), 1, 1e-3);
    // Now about 2.9 seconds after the last press, just inside the three. The next wait takes it to
    // 3.2, just past them.
    Game().Wait(1.9);
    EXPECT_TRUE(nitro.IsNitroOn());
    Game().Wait(0.3);
    EXPECT_FALSE(nitro.IsNitroOn());
    // The bob fades out after the nitro ends, so its blend needs a moment to reach 0.
    Game().Wait(0.5);
    EXPECT_NEAR(bob.Blend(), 0, 1e-3);
}

TEST_F(ShowcaseTest, TheBottomBarKeepsAboveTheBanner) {
    Start();
    Open();
    BuyScenePresenter& presenter = InStage<BuyScenePresenter>();
    const UiRect& bottom = UiRect::Of(At("Bottom"));
    const float scale = bottom.RootCanvas()->ScaleFactor();
    // A negative inset counts as none, so the bar does not sink below the screen's edge.
    presenter.SetBannerInset(-20);
    EXPECT_FLOAT_EQ(bottom.OffsetMin().y, 0);
    presenter.SetBannerInset(300);
    // The inset is given in screen pixels and the offset is in canvas units, hence the division by
    // the canvas scale.
    EXPECT_NEAR(bottom.OffsetMin().y, 300 / scale, 1e-3);
    // Taken while the bar is raised. The button's position relative to its anchor must be the same
    // once the bar is down.
    const Vector2 rest = UiRect::Of(At("Bottom/NitroButton")).AnchoredPosition();
    presenter.SetBannerInset(0);
    EXPECT_EQ(UiRect::Of(At("Bottom/NitroButton")).AnchoredPosition(), rest)
        << "anchored at the bottom, it rides with the bar";
}

// The lobby opens the showcase by itself as a flight's results close, while a quick player is already tapping where
// the start button is; the buy button sits in its place.
TEST_F(ShowcaseTest, AShowcaseThatOpensByItselfLetsTheTapsMeantForTheLobbyPass) {
    std::string offers = Offers;
    // A replacement of length 0 is an insertion, and the first "Rarity" found is in the goat's
    // bundle. With [2] the show comes on the second lobby load: the boot is the first, and the
    // return from the flight the second.
    offers.replace(offers.find(R"("Rarity")"), 0, R"("ForceShowAfterLobbyLoads": [2], )");
    Start(offers.c_str());
    // Kept as a screen position, as the taps go on there after the lobby's button is gone.
    const Vector2 start = UiRect::Of(*Game().Find("StartButton").front()).ScreenCenter();
    Game().Tap("StartButton");
    PlaySteps("launch");
    Game().WaitForState("LevelFailState", 120);
    Game().WaitFor("ContinueArea");
    Game().Wait(1.5);
    Game().Tap("ContinueArea");
    const auto frame = [&] { Game().GetRuntime().RunFrame(); };
    // Down and up are sent before the same frame, as in a very quick tap, and two frames follow
    // for the game to act on it.
    const auto tap = [&] {
        Input::SendPointerDown(0, start);
        Input::SendPointerUp(0, start);
        frame();
        frame();
    };
    // The tap sits inside the condition, so tapping goes on at every check from the closing
    // results until the showcase is uncovered.
    Game().WaitUntil(
        [&] {
            tap();
            return Game().State() == "BuyState" && !Game().IsVisible("LoadingPopup");
        },
        "the showcase, uncovered");
    // The pause is measured in unscaled time, counted from the first moment the showcase can be
    // seen.
    const double uncovered = Time::UnscaledNow();
    // Stops 0.1 seconds short of the pause's end, so that no tap of the loop lands after it.
    while (Time::UnscaledNow() - uncovered < BuyState::ForcedTapPauseSeconds - 0.1) {
        tap();
        ASSERT_FALSE(Game().IsVisible("StoreSheet"))
            << "a tap meant for the lobby, after " << Time::UnscaledNow() - uncovered;
    }
    // The finger goes down in the last tenth of the pause, and the 0.3 seconds that follow carry
    // it past the end. Taps are taken again by the time it lifts, yet the press began too early to
    // count.
    Input::SendPointerDown(0, start);
    Game().Wait(0.3);
    EXPECT_TRUE(InStage<BuyScenePresenter>().TakesTaps());
    Input::SendPointerUp(0, start);
    Game().Wait(0.5);
    EXPECT_FALSE(Game().IsVisible("StoreSheet")) << "a press from the pause does not buy as it lifts";

    // A whole tap after the pause does open the store, so the pause has not left the button dead.
    Game().Tap("Bottom/BuyButton");
    Game().WaitFor("StoreSheet/Panel/Buy");
}

/// Counts the frames about to be drawn by the stage's camera together with one of the others.
Task<> CountFramesDrawnTwice(Ref<Camera> stage, std::vector<Ref<Camera>> others, std::shared_ptr<int> frames) {
    // Runs until the stage's camera is destroyed, when its Ref turns false. The parameters are
    // taken by value because the coroutine goes on after the call that started it has returned.
    while (stage) {
        co_await AfterLateUpdate();
        // The stage can go away during the await, so its Ref is tested again before use.
        if (stage && stage->IsEnabled() &&
            std::ranges::any_of(others, [](const Ref<Camera>& c) { return c && c->IsEnabled(); }))
            ++*frames;
    }
}

TEST_F(ShowcaseTest, TheCamerasOutsideTheStageComeBackOnlyAsItsOwnGoesOff) {
    Start();
    std::vector<Ref<Camera>> others;
    // Only cameras that are on now are kept, since one that was off before the visit need not come
    // back on.
    for (Camera* camera : Engine::Scene::Current().FindAll<Camera>())
        if (camera->IsEnabled()) others.emplace_back(camera);
    ASSERT_FALSE(others.empty());
    Open();
    for (const Ref<Camera>& camera : others)
        EXPECT_FALSE(camera->IsEnabled());
    const Ref<Camera> stage = Get<BuyState>().Stage()->GetInChildren<Camera>();
    ASSERT_TRUE(stage && stage->IsEnabled());

    // Shared between the test and the coroutine, which adds to it while the lobby's steps play.
    const auto frames = std::make_shared<int>(0);
    // The watch starts before the back button is tapped, so that it covers each frame of the
    // change.
    const Task<> watch = CountFramesDrawnTwice(stage, others, frames);
    Game().Tap("BackButton");
    PlaySteps("lobby");
    EXPECT_FALSE(stage) << "the stage is gone";
    EXPECT_EQ(*frames, 0);
    // A camera destroyed in the meantime passes. One that still exists has to be on again.
    EXPECT_TRUE(std::ranges::all_of(others, [](const Ref<Camera>& c) { return !c || c->IsEnabled(); }));
}

TEST_F(ShowcaseTest, WhatOnlyTheStageShowedIsLetGoWithIt) {
    Start();
    Open();
    // A weak pointer does not keep the mesh alive, so it expires as soon as the last owner lets
    // go. The check that follows makes sure something besides this expression's own temporary
    // holds the mesh while the stage is up.
    const std::weak_ptr<const Mesh> stage =
        Get<BuyState>().Stage()->Find("Stage")->GetInChildren<MeshRenderer>(Search::IncludeInactive)->GetMesh();
    ASSERT_FALSE(stage.expired());
    Game().Tap("BackButton");
    PlaySteps("lobby");
    EXPECT_TRUE(stage.expired());
}

// The showcase's stage comes and goes in its own order: the city is shown again before the stage is gone.
TEST_F(ShowcaseTest, LeavingGivesTheCityItsSkyFogAndAmbientLightBack) {
    Start();
    // The tuple copies the values, while the settings behind the reference go on changing.
    const auto air = [] {
        const Atmosphere& now = Rendering::Settings().atmosphere;
        return std::tuple(now.sky, now.fog.color, now.fog.start, now.fog.end, now.ambientColor, now.groundColor);
    };
    const auto city = air();
    Node& level = Get<LevelController>().CurrentLevel()->GetNode();
    // Hiding the city for a moment records the air without it, for comparison after the visit.
    // Showing it again must restore the first reading before the test goes on.
    level.SetActive(false);
    const auto withoutCity = air();
    level.SetActive(true);
    ASSERT_EQ(air(), city);

    Open();
    const auto stage = air();
    // If the stage had the same air as the city, the checks after leaving would prove nothing.
    ASSERT_NE(stage, city);
    Game().Tap("BackButton");
    PlaySteps("lobby");
    EXPECT_EQ(air(), city) << "the lobby's own sky";
    level.SetActive(false); // as the pet room hides it
    EXPECT_EQ(air(), withoutCity) << "nothing of the showcase comes back with the city away";
    level.SetActive(true);
    EXPECT_EQ(air(), city);
}

// The scene action goes through the skins service, so the next save of the skins keeps what it gave.
TEST_F(ShowcaseTest, TheSceneUnlockOfASkinSurvivesTheSkinsNextSave) {
    Start();
    // Builds the component from inline JSON, so the test needs no scene that holds the action.
    const Ref<Node> node = Game().Services().Instantiate(
        Template::FromJson(Json::parse(R"({"ShowcaseSkinUnlock": {"_skinId": "robo"}})")));
    node->Require<ShowcaseSkinUnlock>().Unlock();
    node->Require<ShowcaseSkinUnlock>().Unlock();
    // Only the second call finds the skin already unlocked, so this line appears once. It also
    // shows that a repeated unlock still selects the skin.
    EXPECT_EQ(GameLog().Count("[Showcase] Skin 'robo' newlyUnlocked=False selected=True"), 1);
    // Unlocking another skin makes the service write its own data. Had robo been unlocked past the
    // service, this save would lose it, and the restart would show that.
    Get<SkinsService>().ForceUnlock("golden");
    Game().Restart();
    PlaySteps("lobby");
    EXPECT_TRUE(Get<SkinsService>().IsUnlocked("robo"));
    EXPECT_EQ(Get<SkinsService>().SelectedSkinId(), "robo");
}

} // namespace
} // namespace Vostrelin
