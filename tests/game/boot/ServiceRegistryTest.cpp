/*
 * Checks the start-up from single stages to the full list of what the game registers.
 * ServiceRegistry initializes services stage by stage, BootPipeline runs the steps in order, and
 * BootEntryPoint opens the gate or ends the game with the cause. PreloaderService makes the
 * loading overlay, moves its bar from step to step and takes over from a kept BootSplash. Most
 * tests build these parts by hand in a bare engine with simulated time; the last one starts the
 * real game and compares the container's contents, in order.
 */
#include "game/boot/pipeline/ServiceRegistry.h"

#include "engine/platform/Application.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "game/analytics/LoadingTimeTracker.h"
#include "game/boot/pipeline/BootPipeline.h"
#include "game/boot/pipeline/BootSteps.h"
#include "game/boot/preloader/PreloaderController.h"
#include "game/boot/preloader/PreloaderService.h"
#include "game/boot/preloader/PreloaderView.h"
#include "game/boot/splash/BootSplash.h"
#include "game/common/BootGate.h"
#include "game/common/IBootStep.h"
#include "game/common/IGameState.h"
#include "game/device/user/UserService.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

using Boot = EngineTest;

// Leaves its letter in a shared trace, small when Initialize is done and capital in
// PostInitialize, so one string shows both the order and the pass. The name 'x' makes it fail,
// after the same half second the others take.
struct StoveService : IService {
    StoveService(std::string& trace, char name) : trace(trace), name(name) {}
    Task<> Initialize(CancellationToken) override {
        co_await Delay(0.5);
        if (name == 'x') throw std::runtime_error("no gas");
        trace += name;
    }
    // Not a coroutine: it does its work at once and returns a Task that is already finished.
    Task<> PostInitialize(CancellationToken) override {
        trace += static_cast<char>(std::toupper(name));
        return {};
    }
    std::string& trace;
    char name;
};
// Differs from its base only by the essential interface, which is how InitializeServices picks it
// for the first stage.
struct LampService : StoveService, IEssentialService {
    using StoveService::StoveService;
};

TEST_F(Boot, StagesRunInTwoPassesAndStopAtAFailure) {
    std::string trace;
    StoveService a(trace, 'a'), broken(trace, 'x'), never(trace, 'n');
    LampService b(trace, 'b'), c(trace, 'c');
    LoadingTimeTracker marks;
    // The lamps stand between the stoves on purpose: the stage decides who runs first, and the
    // order of this list counts only within a stage.
    ServiceRegistry registry({&a, &b, &broken, &c, &never}, marks);

    Await(registry.InitializeServices<IEssentialService>({}));
    EXPECT_THROW(Await(registry.InitializeRemainingServices({})), std::runtime_error);

    // The first stage initializes b and c and then runs their second pass, which gives "bcBC". In
    // the second stage a finishes and the next one throws, so n is never started and a never
    // reaches its own second pass.
    EXPECT_EQ(trace, "bcBCa");
    EXPECT_TRUE(log.Has("no gas") && log.Has("[ServiceRegistry] Init FAILED → StoveService (Game)"));
    // The half seconds add up, which shows that services wait for one another: b ends at 0.5, c at
    // 1 and a at 1.5. Both lamps share one name, and the later time stands. The failed stove
    // leaves no mark at 2.
    EXPECT_EQ(marks.BuildJson(), R"({"Lamp":1,"Stove":1.5})");
}

// Rather than load for ever, a start-up that cannot finish says why and ends: the player is shown the cause.
TEST_F(Boot, AFailedStepKeepsTheGateShutAndEndsTheGameWithItsCause) {
    // Counts a run only after its delay and only if it does not fail, so runs tells which steps
    // came to their end.
    struct Step : IBootStep {
        explicit Step(bool fails) : fails(fails) {}
        Task<> Execute(CancellationToken) override {
            co_await Delay(0.1);
            if (fails) throw std::runtime_error("the save folder is read-only");
            ++runs;
        }
        bool fails;
        int runs = 0;
    } first(false), broken(true), never(false);
    BootPipeline pipeline({&first, &broken, &never});
    BootGate gate;
    BootEntryPoint entry(pipeline, gate);
    // The entry point records the failure and asks to quit, and still passes the exception on to
    // whoever awaits it.
    EXPECT_THROW(Await(entry.StartAsync({})), std::runtime_error);
    // The sum of 1 comes from the first step; the one behind the broken step was not run.
    EXPECT_EQ(first.runs + never.runs, 1);
    EXPECT_FALSE(gate.IsOpen());
    EXPECT_EQ(Application::Current().Failure(), "the save folder is read-only");
    EXPECT_TRUE(Application::Current().IsQuitRequested());
    EXPECT_EQ(log.Count("the save folder is read-only"), 2) << "by the pipeline and by the start-up";
    EXPECT_TRUE(log.Has("FAILED"));
}

// The display's refreshes no longer pace frames once the game starts: the target frame rate does.
TEST_F(Boot, TheEnvironmentStepFreesTheFrameRateAndNamesTheQualityLevel) {
    auto& settings = GetSystem<RenderSystem>().settings;
    // Both settings start from values the checks can tell apart: the 2 must become 0, while
    // quality level 0 is kept and looked up for its name in the log line.
    settings.verticalSync = 2;
    settings.qualityLevel = 0;
    ConfigureEnvironmentStep step;
    Await(step.Execute({}));
    EXPECT_EQ(settings.verticalSync, 0);
    // The text stops at "RAM=" because the amount depends on the machine that runs the test.
    EXPECT_TRUE(log.Has(fmt::format("[Boot] Environment configured — quality={}, RAM=", QualityLevels()[0].name)));
    EXPECT_FALSE(log.Has("UI font not found")) << "the typeface is installed";
}

TEST_F(Boot, TheLoadingReportKeepsTheLongestWaitsThatFit) {
    LoadingTimeTracker marks;
    // A wait is the gap since the mark before: 0.25 s for "short", 2.75 s for the a's, 1 s for the
    // b's and 0.005 s for "instant". The a's go in first; the b's come second by length, but their
    // long name no longer fits beside them, while "short" still does. The numbers written are the
    // times of the marks, so 3 and not 2.75, in order of time. The mark at -1 is left out.
    marks.MarkAt("never", -1);
    marks.MarkAt("short", 0.25);
    marks.MarkAt(std::string(200, 'a'), 3);
    marks.MarkAt(std::string(100, 'b'), 4);
    marks.MarkAt("instant", 4.005);
    EXPECT_EQ(marks.BuildJson(), R"({"short":0.25,")" + std::string(200, 'a') + R"(":3})");
}

TEST_F(Boot, TheLoadingBarNeedsThreeRisingSteps) {
    // Usable means at least three targets, each higher than the one before, from 0 to 100. So 100
    // itself is allowed, while two equal targets, 120 or -5 are refused.
    const std::vector<std::pair<std::vector<float>, bool>> cases{{{30, 65, 90}, true},   {{10, 20, 30, 100}, true},
                                                                 {{30, 65}, false},      {{30, 30, 90}, false},
                                                                 {{30, 65, 120}, false}, {{-5, 65, 90}, false}};
    for (const auto& [targets, usable] : cases) {
        PreloaderConfig config;
        for (const float target : targets)
            config.sequences[AppLaunch::Sequence].Steps.push_back({target});
        if (usable)
            EXPECT_NO_THROW(config.RequireAppLaunch()) << fmt::format("{}", fmt::join(targets, ","));
        else
            EXPECT_THROW(config.RequireAppLaunch(), std::invalid_argument)
                << fmt::format("{}", fmt::join(targets, ","));
    }
    // A sequence that is not there at all gives another exception than one with unusable steps, so
    // the two faults can be told apart.
    EXPECT_THROW(PreloaderConfig().RequireAppLaunch(), std::out_of_range);
}

// An overlay made without its fade, texts and copy button still shows, fills its bar and goes away.
TEST_F(Boot, ALoadingScreenWithoutItsOptionalPartsStillRunsItsSequence) {
    // Only the progress bar is wired up. The calls below also touch the id text and the fade,
    // which this overlay does not have, and must pass over them.
    const Ref<Node> overlay = Spawn(R"({"name": "Preloader", "PreloaderController": {"_view": "."},
        "PreloaderView": {"_progressBar": "Progress"}, "children": [{"name": "Progress", "UiRect": {}, "Slider": {}}]})");
    auto& controller = *overlay->Get<PreloaderController>();
    controller.Show();
    controller.View().SetUserInfo("ab12", "1.0");
    controller.View().TweenProgress(0.3f, 0.1f);
    bool hidden = false;
    // Called while the tween towards 0.3 has hardly begun. The bar must still end at 1, so the
    // later call wins over the earlier one, and the callback comes once the overlay is hidden.
    controller.TweenToFullAndHide(0.1f, [&] { hidden = true; });
    runtime.RunUntil([&] { return hidden; }, 2);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(overlay->IsActiveSelf());
    EXPECT_EQ(overlay->FindDescendant("Progress")->Get<Slider>()->Value(), 1);
}

TEST_F(Boot, TheLoadingScreenIsMadeHiddenOverItsWholeCanvas) {
    const Ref<Node> layer = Spawn(R"({"name": "Layer", "UiRect": {}, "Canvas": {}, "PreloaderCanvas": {}})");
    PreloaderConfig config;
    // The prefab asks for a small box near the bottom edge. That makes the checks below tell
    // something: the service has to replace anchors, size and position, not just leave good ones
    // alone.
    config.preloaderPrefab = Template::FromJson(ParseJson(R"({"name": "Preloader",
        "UiRect": {"anchor": "bottom", "size": [100, 50], "pos": [0, 40]},
        "PreloaderController": {"_view": "."}, "PreloaderView": {"_progressBar": "Progress"},
        "children": [{"name": "Progress", "UiRect": {}, "Slider": {}}]})",
                                                          "preloader"));
    for (const float target : {30.0f, 65.0f, 90.0f})
        config.sequences[AppLaunch::Sequence].Steps.push_back({target});
    UserService users;
    // Constructing the service is enough to make the overlay as a child of the layer; it stays
    // hidden until a sequence starts.
    const PreloaderService service(config, layer->Require<PreloaderCanvas>(), users);
    const Ref<Node> overlay = layer->Find("Preloader");
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->IsActiveSelf());
    const UiRect& rect = overlay->Require<UiRect>();
    // Anchors at both corners of the parent with no offsets make the overlay exactly as large as
    // the canvas, whatever size the screen has.
    EXPECT_EQ(rect.AnchorMin(), Vector2(0));
    EXPECT_EQ(rect.AnchorMax(), Vector2(1));
    EXPECT_EQ(rect.OffsetMin(), Vector2(0));
    EXPECT_EQ(rect.OffsetMax(), Vector2(0));
}

// The bar moves only forward, to the highest step reached; calls out of turn or out of range change nothing.
TEST_F(Boot, TheLoadingBarFollowsTheHighestStepAndTheSplashHandsOverToIt) {
    const Ref<Node> layer = Spawn(R"({"name": "Layer", "UiRect": {}, "Canvas": {}, "PreloaderCanvas": {}})");
    PreloaderConfig config;
    // The "Id" node carries both the text and the button, so a tap on the shown user id is what
    // copies it.
    config.preloaderPrefab = Template::FromJson(ParseJson(R"({"name": "Preloader", "UiRect": {}, "CanvasGroup": {},
        "PreloaderController": {"_view": "."},
        "PreloaderView": {"_progressBar": "Progress", "_canvasGroup": ".", "_userIdText": "Id", "_copyUserIdButton": "Id"},
        "children": [{"name": "Progress", "UiRect": {}, "Slider": {}}, {"name": "Id", "UiRect": {}, "Text": {}, "Button": {}}]})",
                                                          "preloader"));
    for (const float target : {30.0f, 65.0f, 90.0f})
        config.sequences[AppLaunch::Sequence].Steps.push_back({target});
    UserService users;
    PreloaderService service(config, layer->Require<PreloaderCanvas>(), users);
    const Ref<Node> overlay = layer->Find("Preloader");
    const Slider& bar = overlay->FindDescendant("Progress")->Require<Slider>();
    const CanvasGroup& group = overlay->Require<CanvasGroup>();

    // Out of turn these calls only leave a log line. They do not throw, so a stray call during the
    // boot cannot end the start.
    service.ProceedToStep(0);
    service.FinishPreloadSequence();
    EXPECT_EQ(log.Count("[PreloaderService] ProceedToStep called with no active sequence."), 1);
    EXPECT_EQ(log.Count("[PreloaderService] FinishPreloadSequence called with no active sequence."), 1);
    // EXPECT_THROW looks only at the type, so the inner catch compares the message and then throws
    // the same exception on.
    EXPECT_THROW(
        try { service.StartPreloadSequence("Elsewhere"); } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "[PreloaderConfig] Sequence 'Elsewhere' not found.");
            throw;
        },
        std::out_of_range);
    // The unknown name is refused before anything is shown, so a failed start leaves no overlay
    // behind and no sequence active.
    EXPECT_FALSE(overlay->IsActiveSelf());
    EXPECT_FALSE(service.IsSequenceActive());

    // Without a splash to take over from, the overlay fades in.
    service.StartPreloadSequence(AppLaunch::Sequence);
    EXPECT_TRUE(log.Has("[PreloaderService] Started sequence 'AppLaunch' (3 steps)"));
    EXPECT_TRUE(overlay->IsActiveSelf());
    // HandOff finds no kept splash at this point, so the overlay starts transparent; the same
    // check after the second start below expects 1.
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
    // Without an id the label stands alone, its line break included, and the button leaves the
    // clipboard as it is rather than emptying it.
    EXPECT_EQ(overlay->FindDescendant("Id")->Require<Text>().GetText(), "User ID:\n");
    Application::Current().SetClipboard("before");
    overlay->FindDescendant("Id")->Require<Button>().clicked.Raise();
    EXPECT_EQ(Application::Current().Clipboard(), "before") << "no id to copy yet";
    runtime.RunFor(0.3);
    EXPECT_FLOAT_EQ(group.Alpha(), 1);

    // The id arrives while the overlay is already showing, as a login during the load would bring
    // it, and the text must take it up without a new sequence.
    users.Data().UserId = "ab12";
    // Step 1 has the target 65. Step 0, coming late, would mean 30 and pull the bar back, so the
    // higher target stays and its log line names 65 as well.
    service.ProceedToStep(1);
    service.ProceedToStep(0);
    runtime.RunFor(1);
    EXPECT_FLOAT_EQ(bar.Value(), 0.65f);
    EXPECT_EQ(log.Count("[PreloaderService] ProceedToStep(1) → target 65%"), 1);
    EXPECT_EQ(log.Count("[PreloaderService] ProceedToStep(0) → target 65%"), 1) << "the higher step's target";
    EXPECT_EQ(overlay->FindDescendant("Id")->Require<Text>().GetText(), "User ID:\nab12");
    overlay->FindDescendant("Id")->Require<Button>().clicked.Raise();
    EXPECT_EQ(Application::Current().Clipboard(), "ab12");

    // Three steps have the indices 0 to 2, so 3 is the first one beyond the end. Both calls are
    // logged, and the bar keeps its 0.65 through the next second.
    service.ProceedToStep(3);
    service.ProceedToStep(-1);
    EXPECT_EQ(log.Count("[PreloaderService] Step index 3 out of range (0–2)."), 1);
    EXPECT_EQ(log.Count("[PreloaderService] Step index -1 out of range (0–2)."), 1);
    runtime.RunFor(1);
    EXPECT_FLOAT_EQ(bar.Value(), 0.65f);

    int finished = 0;
    // The handler writes to a local variable and is registered under the fixture's address, which
    // is the key that Unsubscribe needs at the end of the test.
    service.SequenceFinished.Subscribe(this, [&] { ++finished; });
    service.FinishPreloadSequence();
    // After 0.3 s the bar is still filling or the overlay still fading, and the sequence counts as
    // active all that time. It ends, and the event is raised once, only when the overlay is
    // hidden.
    runtime.RunFor(0.3);
    EXPECT_TRUE(service.IsSequenceActive()) << "until the overlay is gone";
    runtime.RunFor(1);
    EXPECT_FALSE(service.IsSequenceActive());
    EXPECT_FALSE(overlay->IsActiveSelf());
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(bar.Value(), 1);

    // Started again while a splash still shows, the overlay is opaque at once and the splash fades over it.
    const Ref<BootSplash> splash =
        Spawn(R"({"Canvas": {}, "CanvasGroup": {}, "BootSplash": {"_canvasGroup": "."}})")->Require<BootSplash>();
    runtime.RunFrame();
    // The splash has to be kept before the sequence starts, because StartPreloadSequence is where
    // the hand-off is asked for.
    splash->KeepAcrossSceneLoad();
    service.StartPreloadSequence(AppLaunch::Sequence);
    // With a splash to take over from there is no fade-in: the overlay must be fully opaque
    // beneath the fading splash, or the scene behind would shine through both.
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    EXPECT_FLOAT_EQ(bar.Value(), 0) << "a new sequence starts the bar empty";
    runtime.RunFor(0.5);
    // The test never calls HandOff itself, so a splash that is gone shows that the service did.
    EXPECT_FALSE(splash);
    service.SequenceFinished.Unsubscribe(this);
}

using CompositionRoot = GameTest;

TEST_F(CompositionRoot, TheStagesStatesAndStepsComeInTheirOrder) {
    Launch().WaitForBoot();
    Container& services = Game().Services();
    // Filters a list of pointers and returns the class names in the list's order. The name comes
    // from the object behind the pointer and not from T, so an interface list yields the concrete
    // classes.
    const auto names = []<class T>(const std::vector<T*>& all, auto keep) {
        std::vector<std::string> kept;
        for (T* one : all)
            if (keep(one)) kept.push_back(TypeName(typeid(*one)));
        return kept;
    };
    // Being essential is an extra interface on some of the services, so it takes a cast at run
    // time to find out.
    const auto essential = [](IService* service) { return dynamic_cast<IEssentialService*>(service) != nullptr; };
    // One list is split in two below, by the same test and its opposite, so a service that is
    // newly registered shows up in exactly one of them and fails the comparison until it is
    // entered there.
    const std::vector<IService*> all = services.ResolveAll<IService>();
    // The order matters as much as the names: a stage runs its services one after another in this
    // order, so moving one changes what is ready when it starts.
    EXPECT_EQ(names(all, essential),
              (std::vector<std::string>{"UserService", "CloudSavePrewarm", "RemoteConfigLoader", "RemoteConfigProvider",
                                        "LiveOpsController", "PreloaderService", "AnalyticsService",
                                        "FacebookEventsService"}));
    EXPECT_EQ(names(all, std::not_fn(essential)), (std::vector<std::string>{"SaveFailureNotice",
                                                                            "CurrencyService",
                                                                            "FeatureUnlockService",
                                                                            "PiggyBankService",
                                                                            "ScreenService",
                                                                            "ScreenInputLockerService",
                                                                            "PopupService",
                                                                            "AudioService",
                                                                            "LightService",
                                                                            "FogService",
                                                                            "TutorialService",
                                                                            "TamagochiFeatureGate",
                                                                            "TamagochiSkinUnlockGate",
                                                                            "PropsService",
                                                                            "BundleService",
                                                                            "SwagBoxService",
                                                                            "DailyShopService",
                                                                            "MogBattleService",
                                                                            "ServerFullNotice",
                                                                            "ContentCatalogLoader",
                                                                            "PromoCodesService",
                                                                            "AppExitReasonReporter",
                                                                            "AdService",
                                                                            "AdPersonalizationService",
                                                                            "BannerSafeAreaController",
                                                                            "ConsentService",
                                                                            "TenjinService",
                                                                            "SkanConversionService",
                                                                            "TikTokService",
                                                                            "RateUsService",
                                                                            "TimeService",
                                                                            "QualityTunerService",
                                                                            "QualityService",
                                                                            "RewardService",
                                                                            "FlightRewardsService",
                                                                            "DailyTasksService",
                                                                            "DailyTasksProgressTracker",
                                                                            "DailyTaskToastService",
                                                                            "PurchaseService",
                                                                            "UserActivityTrackService",
                                                                            "BonusPromoService",
                                                                            "FreeResourcesService",
                                                                            "TamagochiRubiesFoodFeatureGate",
                                                                            "NitroService",
                                                                            "BuffService",
                                                                            "ArenaLeagueService",
                                                                            "ArenaLeaguesFlowService",
                                                                            "ArenaLeaguesFeatureGate",
                                                                            "WeeklyLeaguesService",
                                                                            "WeeklyLeaguesFlowService",
                                                                            "WeeklyLeaguesFeatureGate",
                                                                            "WeeklyLeagueToastService",
                                                                            "TournamentService",
                                                                            "TournamentGhostService",
                                                                            "TournamentRivalMarker",
                                                                            "MultiplayerService",
                                                                            "MultiplayerRoomService",
                                                                            "MultiplayerFeatureGate",
                                                                            "MultiplayerMatchService",
                                                                            "RaceProfileService",
                                                                            "SeasonRewardKeeper",
                                                                            "LeaderboardPositionTracker",
                                                                            "SeasonRewardFlowService"}));

    // Keeps each entry; the lists below are compared whole.
    const auto any = [](auto*) { return true; };
    EXPECT_EQ(
        names(services.ResolveAll<IGameState>(), any),
        (std::vector<std::string>{"LobbyState", "LaunchState", "PlayState", "LevelFailState", "CompleteLevelState",
                                  "TamagochiState", "BuffChestState", "BuyState", "RaceMenuState", "RaceResultState"}));
    // The steps run in this order, with the essential services first and the remaining ones last,
    // after the cloud save has been synchronised.
    EXPECT_EQ(names(services.ResolveAll<IBootStep>(), any),
              (std::vector<std::string>{"ServicesInitializationStep<IEssentialService>", "ConfigureEnvironmentStep",
                                        "CloudSaveSyncStep", "RemainingServicesStep"}));
    // The boot's own entry point comes last of the four, so the other three are started before it.
    EXPECT_EQ(names(services.ResolveAll<IAsyncStartable>(), any),
              (std::vector<std::string>{"ContentHostProbe", "OfflineBlocker", "GameEntryPoint", "BootEntryPoint"}));
    EXPECT_EQ(names(services.ResolveAll<IInitializable>(), any),
              (std::vector<std::string>{"LevelIntroPlayer", "ContentDeliveryAnalytics"}));
}

} // namespace
} // namespace Vostrelin
