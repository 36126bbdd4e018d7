/*
 * Checks the light, fog, sound and quality services by the state they leave in the engine: the
 * scene's light, the shared rendering settings, the mute flags, the playing voices and the journal
 * of events. The light and fog tests build a service themselves and then apply and revert changes
 * on it, so the order of those calls is what they test. The device tests boot or launch the game
 * first and fetch its services, and any remote configuration has to be in the options before that
 * boot. Many checks hold references into the live settings and so see a service's change without
 * asking again. The streak detector is tested alone, on samples written by hand.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/render/Light.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Scene.h"
#include "game/device/audio/AudioService.h"
#include "game/device/fog/FogService.h"
#include "game/device/light/LightService.h"
#include "game/device/quality/QualityService.h"
#include "game/device/quality/QualityTunerService.h"
#include "game/levels/LevelConfig.h"
#include "game/levels/city/AutoInstancer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"
#include "tests/support/Near.h"
#include "tools/driver/Autopilot.h"
#include "tools/driver/Saves.h"

namespace Vostrelin {
namespace {

using Staging = EngineTest;
using DeviceSettings = GameTest;

// The sun's intensity goes 1, 3, 4, and reverting takes it back to 3 and then 1. One call to apply
// is one level to revert, however many changes its set holds.
TEST_F(Staging, LightOverridesNestAndAreUndoneInReverse) {
    const Light& sun = Spawn(R"({"Light": {}})")->Require<Light>();
    LightService light;
    Await(light.Initialize({}));
    // Intensity is named twice in one set: the later value wins. Undoing the set must end at the 1
    // from before it, not at the 2 that stood between the two changes.
    light.ApplyOverrides(
        LightOverridesSet::Create().WithIntensity(2).WithIntensity(3).WithSkybox(std::nullopt).Build());
    light.ApplyOverrides(LightOverridesSet::Create().WithIntensity(4).Build());
    // An empty holder must not count as a level. If it did, the next revert would be spent on it
    // and the intensity would still read 4 instead of 3.
    light.ApplyOverrides(Asset<LightOverridesHolder>());
    light.RevertLastOverrides();
    EXPECT_EQ(sun.intensity, 3);
    EXPECT_FALSE(Rendering::Settings().atmosphere.sky);
    // The first of these two reverts undoes the set with the skybox; the second finds nothing left
    // and must change nothing.
    light.RevertLastOverrides();
    light.RevertLastOverrides();
    EXPECT_EQ(sun.intensity, 1);
    EXPECT_TRUE(Rendering::Settings().atmosphere.sky);

    // A built set stays over its builder's list: a change added to the builder afterwards comes with it.
    LightOverridesSet::Builder builder = LightOverridesSet::Create();
    const LightOverridesSet later = builder.WithIntensity(5).Build();
    builder.WithColor(Color::Red);
    light.ApplyOverrides(later);
    EXPECT_EQ(sun.color, Color::Red);
    EXPECT_EQ(sun.intensity, 5);
}

// The second set overlaps the first in colour alone, which shows both how a replaced override
// comes back and how an untouched one stays.
TEST_F(Staging, EachKindOfLightOverrideIsUndoneToWhatItReplaced) {
    Light& sun = Spawn(R"({"position": [1, 2, 3], "Light": {}})")->Require<Light>();
    Color& ambient = Rendering::Settings().atmosphere.ambientColor;
    // Ambient colour lives in the shared settings, not on the light. Black is set before the
    // overrides so that white is a visible change and there is a known value to return to.
    ambient = Color::Black;
    LightService light;
    Await(light.Initialize({}));
    light.ApplyOverrides(LightOverridesSet::Create().WithColor(Color::Red).WithIntensity(2).Build());
    light.ApplyOverrides(LightOverridesSet::Create()
                             .WithColor(Color::Blue)
                             .WithPosition({5, 6, 7})
                             .WithRotation({0, 90, 0})
                             .WithShadowStrength(0.25f)
                             .WithAmbientColor(Color::White)
                             .Build());
    EXPECT_EQ(sun.color, Color::Blue);
    EXPECT_TRUE(Near(sun.GetNode().Position(), {5, 6, 7}));
    EXPECT_TRUE(Near(sun.GetNode().EulerAngles(), {0, 90, 0}));
    EXPECT_EQ(sun.shadowStrength, 0.25f);
    EXPECT_EQ(ambient, Color::White);

    // Colour returns to the first set's red, not to the light's own white. Intensity stays 2,
    // since the second set never touched it. Position, rotation, shadow strength and ambient
    // colour had no override below and return to their starting values.
    light.RevertLastOverrides();
    EXPECT_EQ(sun.color, Color::Red);
    EXPECT_EQ(sun.intensity, 2);
    EXPECT_TRUE(Near(sun.GetNode().Position(), {1, 2, 3}));
    EXPECT_TRUE(Near(sun.GetNode().EulerAngles(), {0, 0, 0}));
    EXPECT_EQ(sun.shadowStrength, 1);
    EXPECT_EQ(ambient, Color::Black);
    light.RevertLastOverrides();
    EXPECT_EQ(sun.color, Color::White);
    EXPECT_EQ(sun.intensity, 1);
    // One revert more than there were sets: it must leave the light as it is.
    light.RevertLastOverrides();
    EXPECT_EQ(sun.color, Color::White);
}

// The lamp is spawned first, so finding the other light shows that the kind of light counts for
// more than its order in the scene.
TEST_F(Staging, WithoutASunTheFirstLampIsRestaged) {
    Spawn(R"({"Light": {"kind": "Lamp"}})");
    const Light& sun = Spawn(R"({"Light": {}})")->Require<Light>();
    EXPECT_EQ(LightService::FindSceneLight().Get(), &sun);
    // The sun has to be gone at once, because the search on the next line runs without a frame in
    // between.
    sun.GetNode().DestroyImmediate();
    ASSERT_TRUE(LightService::FindSceneLight());
    EXPECT_EQ(LightService::FindSceneLight()->kind, LightKind::Lamp);
}

TEST_F(Staging, FogThatWasDisabledStaysOffThroughEveryLevel) {
    const Fog& fog = Rendering::Settings().atmosphere.fog;
    // A copy, because the fog above is a live reference that the service is about to change.
    const float end = fog.end;
    const LevelFogConfig level{.overrideFog = true, .fogEndDistance = 77};
    FogService service;
    service.ApplyConfig(level);
    // The fog is disabled while a level's settings are in force. The revert that follows must
    // therefore give back the old distance without switching the fog on again.
    service.DisableGlobal();
    service.RevertConfig();
    EXPECT_FALSE(fog.enabled);
    EXPECT_EQ(fog.end, end);
    // A level's fog is on unless its config says otherwise, so this would light it again if the
    // disabling did not outlast the level. The distance is still taken over, as 77 shows.
    service.ApplyConfig(level);
    EXPECT_FALSE(fog.enabled);
    EXPECT_EQ(fog.end, 77);
    // No fog hides where instanced scenery would stop, so it goes on to the view's far end.
    EXPECT_EQ(AutoInstancer::MaxDrawDistance, 0);
    // The draw distance belongs to no object of this test and would stay 0 after it, so it is set
    // again for whatever runs next.
    AutoInstancer::SetMaxDrawDistance(1250);
}

// A level's fog replaces all but the mode; one slot holds what it replaced, so a second level's replaces it there.
TEST_F(Staging, ALevelsFogIsUndoneToWhatTheLastOneReplaced) {
    Fog& fog = Rendering::Settings().atmosphere.fog;
    fog = {
        .enabled = true, .color = Color::Blue, .mode = FogMode::Exponential, .density = 0.01f, .start = 5, .end = 600};
    // Reads the live fog at each call but returns copies, so a stored result stays a snapshot to
    // compare with later.
    const auto settings = [&] { return std::tuple(fog.enabled, fog.color, fog.mode, fog.density, fog.start, fog.end); };
    const auto before = settings();
    FogService service;
    // Neither a missing config nor one without the override flag may fill the slot. The second
    // carries fog values that differ from the current ones, so applying it by mistake would show.
    service.ApplyConfig(std::nullopt);
    service.ApplyConfig(LevelFogConfig{.overrideFog = false, .fogEnabled = false, .fogEndDistance = 1});
    service.RevertConfig();
    EXPECT_EQ(settings(), before) << "nothing was replaced";

    service.ApplyConfig(LevelFogConfig{.overrideFog = true,
                                       .fogEnabled = false,
                                       .fogColor = Color::Red,
                                       .fogDensity = 0.1f,
                                       .fogStartDistance = 1,
                                       .fogEndDistance = 100});
    // The exponential mode is the one set at the top of the test; the config has no say in it.
    const auto first = std::tuple(false, Color::Red, FogMode::Exponential, 0.1f, 1.0f, 100.0f);
    EXPECT_EQ(settings(), first);
    // This puts the red fog that ends at 100 into the slot, over the blue one that ended at 600.
    // The first revert thus goes from 300 to 100, and the second stays at 100: the blue fog can't
    // be reached any more.
    service.ApplyConfig(LevelFogConfig{.overrideFog = true, .fogEndDistance = 300});
    EXPECT_TRUE(fog.enabled);
    service.RevertConfig();
    EXPECT_EQ(settings(), first);
    service.RevertConfig();
    EXPECT_EQ(settings(), first) << "the slot was spent";
}

// From the start the game asks for sixty frames a second, keeps the display awake, and casts shadows to its default
// reach; once the shadows are off, no change of their reach brings them back.
TEST_F(DeviceSettings, TheStartSetsTheFrameRateTheDisplayAndTheShadows) {
    Boot();
    auto& quality = Get<QualityService>();
    EXPECT_EQ(Application::Current().TargetFrameRate(), 60);
    EXPECT_EQ(Screen::GetSleepTimeout(), Screen::SleepTimeout::NeverSleep);
    const float reach = Get<QualityServiceSettings>().DefaultShadowDistance();
    EXPECT_EQ(Rendering::Settings().shadowDistance, reach);
    EXPECT_EQ(quality.GetCurrentDistance(), reach);
    EXPECT_EQ(quality.TargetFrameRate(), 60);

    // Without a wait, or cancelled before its first step, the change lands at once.
    CancellationSource cancelled;
    cancelled.Cancel();
    for (const auto& [duration, token] : {std::pair(0.0f, CancellationToken()), std::pair(1.0f, cancelled.Token())}) {
        // Each pass starts from 120 again, so that reading 50 afterwards proves a change. The task
        // is checked without awaiting it, hence without a frame that could have finished it late.
        quality.ChangeShadowDistance(120);
        const Task<> change = quality.ChangeShadowDistanceAsync(50, duration, token);
        EXPECT_TRUE(change.IsDone());
        EXPECT_EQ(Rendering::Settings().shadowDistance, 50);
    }
    // Shown from the developer panel, another reach is not the one that the game last gave.
    Rendering::Settings().shadowDistance = 200;
    EXPECT_EQ(quality.GetCurrentDistance(), 50);

    // With the shadows off, the three ways to set a reach are tried in turn: reset, direct and
    // over time. The reach reported must still be 0, not the 80 asked for.
    quality.DisableShadows();
    quality.ResetShadowDistance();
    quality.ChangeShadowDistance(80);
    Await(quality.ChangeShadowDistanceAsync(80, 1));
    EXPECT_FALSE(quality.IsShadowsOn());
    EXPECT_EQ(quality.GetCurrentDistance(), 0);
}

// The sound switch mutes the voice channel along with the sounds, while music has a switch of its
// own. After the restart the engine's own flags are read, so a choice that was stored but not
// applied again would fail.
TEST_F(DeviceSettings, TheSwitchesSurviveARestart) {
    Boot();
    Get<AudioService>().SetSoundEnabled(false);
    Get<AudioService>().SetVibroEnabled(false);
    Game().KillAndRestart();
    Game().WaitForBoot();
    EXPECT_TRUE(Audio::IsMuted(AudioChannel::Sound));
    EXPECT_TRUE(Audio::IsMuted(AudioChannel::Voice));
    EXPECT_FALSE(Audio::IsMuted(AudioChannel::Music));
    EXPECT_FALSE(Haptics::IsEnabled());
}

// Interface sounds share one source, made by the first that is heard; only the sound switch silences them.
TEST_F(DeviceSettings, InterfaceSoundsShareOneSourceHeldToTheirLimits) {
    Boot();
    auto& audio = Get<AudioService>();
    for (const char* key : {"audio_sound_enabled", "audio_music_enabled", "vibro_enabled"})
        EXPECT_EQ(Preferences::GetString(key), "true") << key;
    // A reference to the live collection, so the helper below sees voices that start after it was
    // made.
    const auto& voices = GetSystem<AudioSystem>().Voices();
    const auto played = [&](std::string_view clip) {
        std::vector<std::pair<float, float>> found;
        for (const auto& [id, voice] : voices)
            if (voice.id == clip) found.emplace_back(voice.options.volume, voice.options.pitch);
        return found;
    };

    audio.SetSoundEnabled(false);
    audio.PlaySfx("Click");
    EXPECT_TRUE(played("Click").empty());
    EXPECT_FALSE(GetSystem<Scene>().Find("[AudioService.Sfx]")) << "made by a sound nobody hears";
    audio.SetSoundEnabled(true);
    audio.SetMusicEnabled(false);
    EXPECT_FALSE(Audio::IsMuted(AudioChannel::Sound));
    EXPECT_TRUE(Audio::IsMuted(AudioChannel::Music));

    // Volume is held to 0 through 1 and pitch to 0.1 through 3: 1.7 and 0.05 become 1 and 0.1,
    // while -1 and 4 become 0 and 3.
    audio.PlaySfx("Click", 1.7f, 0.05f);
    audio.PlaySfx("Pop", -1, 4);
    audio.PlaySfx("", 1, 1);
    EXPECT_EQ(played("Click"), (std::vector<std::pair<float, float>>{{1.0f, 0.1f}}));
    EXPECT_EQ(played("Pop"), (std::vector<std::pair<float, float>>{{0.0f, 3.0f}}));
    const Ref<Node> source = GetSystem<Scene>().Find("[AudioService.Sfx]");
    ASSERT_TRUE(source);
    const AudioSource& shared = source->Require<AudioSource>();
    // The shared source shows the pitch of the last sound, Pop's 3, while Click's voice was still
    // at 0.1 above. A voice keeps the options it started with, so reusing the source does not bend
    // sounds already playing.
    EXPECT_EQ(shared.pitch, 3);
    EXPECT_EQ(shared.range, 0) << "heard everywhere alike";
    EXPECT_FALSE(shared.playOnEnable);
    audio.PlaySfx("Click", 0.5f);
    EXPECT_EQ(played("Click").size(), 2u) << "the first one goes on";
    EXPECT_EQ(GetSystem<Scene>().Find("[AudioService.Sfx]"), source);
}

TEST_F(DeviceSettings, AFlightHasItsMusicAndItsSoundsNeitherPileUpNorOutliveIt) {
    Launch();
    Tools::JumpToCity(Game(), 7, 30);
    const auto& voices = GetSystem<AudioSystem>().Voices();
    // The history also holds what was heard before the flight; counting starts from this index
    // leaves that out.
    const size_t heardBefore = Audio::History().size();
    Game().WaitFor("StartButton", 60);
    Game().Tap("StartButton");
    PlaySteps("launch");
    EXPECT_TRUE(Audio::MusicId().starts_with("PigFlyMusic")) << Audio::MusicId();
    size_t most = 0;
    // Glides until the flight ends or 240 steps are done, noting the largest number of voices seen
    // at once. That catches sounds piling up, while the count of starts below catches one sound
    // triggered over and over.
    for (int step = 0; step < 240 && Game().State() == "PlayState"; ++step) {
        Tools::Autopilot(Game()).Glide(0.25);
        most = std::max(most, voices.size());
    }
    EXPECT_LE(most, 12u);
    std::map<std::string, int> starts;
    for (size_t i = heardBefore; i < Audio::History().size(); ++i)
        ++starts[Audio::History()[i]];
    for (const auto& [id, count] : starts)
        EXPECT_LE(count, 12) << id << " plays again and again";
    // Without these two the limits above could pass on a flight that made no sound at all.
    EXPECT_TRUE(starts.contains("SlingshotShoot") && starts.contains("PigLand"));

    PlaySteps("collect");
    Game().Wait(2);
    EXPECT_EQ(Audio::MusicId(), "");
    // Short sounds may still be ringing out here, but a looping one would never end by itself.
    for (const auto& [number, playing] : voices)
        EXPECT_FALSE(playing.options.loop) << playing.id << " still plays in the lobby";
}

TEST_F(DeviceSettings, TheTunerLowersQualityStepByStepButNotUnderAnAdvert) {
    options.remoteConfig["quality_tuner"] = {{"IsEnabled", true}};
    Boot();
    const float& scale = Rendering::Settings().renderScale;
    auto& quality = Get<QualityService>();
    // Simulates a slow device. The clock is pushed ahead by what a frame lacks at the runtime's
    // top rate, so each frame lasts 1/fps: at 25 that is 0.04 s, and 20 seconds take 500 frames.
    // The rate must not exceed the maximum, or the push would be negative.
    const auto play = [&](int fps, int seconds) {
        for (int frame = 0; frame < fps * seconds; ++frame) {
            Game().GetRuntime().Clock().Advance(1.0 / fps - 1.0 / Runtime::MaxFrameRate);
            Game().GetRuntime().RunFrame();
        }
    };
    // Twenty seconds at 25 frames would be slow enough to act on, as the run after the advert
    // closes shows, but under an advert they must not count.
    Get<QualityTunerService>().OnFullscreenAdDisplayed();
    play(25, 20);
    EXPECT_TRUE(quality.IsShadowsOn());

    Get<QualityTunerService>().MarkFullscreenAdClosed();
    play(25, 35);
    EXPECT_FLOAT_EQ(scale, 0.9f) << "25 frames a second are good enough after the first step";
    // The tuner has switched the shadows off by now, so even a reset to the default reach leaves
    // 0.
    quality.ResetShadowDistance();
    EXPECT_EQ(Rendering::Settings().shadowDistance, 0);

    play(15, 45);
    EXPECT_FLOAT_EQ(scale, 0.7f);

    // The first streak spends the threshold and the shadows and takes a step of scale; later ones only take steps,
    // and the floor ends them.
    const std::vector<std::pair<float, bool>> expected = {
        {1, true}, {1, false}, {0.9f, false}, {0.8f, false}, {0.7f, false}};
    const std::vector<Json> changes = JournalEvents("quality_change");
    // Stops the test on a mismatch, since the loop below indexes both lists by the same number.
    ASSERT_EQ(changes.size(), expected.size());
    for (size_t i = 0; i < changes.size(); ++i) {
        // Numbers narrower than 64 bits reach the analytics as text.
        EXPECT_NEAR(std::stof(changes[i]["params"]["renderScale"].get<std::string>()), expected[i].first, 1e-5) << i;
        EXPECT_EQ(changes[i]["params"]["shadows"], expected[i].second) << i;
    }
    const std::vector<Json> slow = JournalEvents("fps_below_threshold");
    // The sample of about 15 tells that the event comes from the second run: at 25 frames the
    // quality went down without one.
    ASSERT_EQ(slow.size(), 1u) << "once in its minute of cooldown";
    // The streak's average, cut to a whole number: a hair under 15 on the stepped clock reads 14.
    EXPECT_NEAR(std::stoi(slow[0]["params"]["sample_fps"].get<std::string>()), 15, 1);
}

TEST(FpsStreak, SamplesAreToldSlowFastOrUnfitAndFiveSlowInARowFire) {
    using Verdict = FpsStreakDetector::SampleVerdict;
    // A threshold of 30, five samples, at least 5 frames a second, none longer than 0.25 s, samples of 1 s.
    FpsStreakDetector detector(5, 30, 5, 0.25f, 1);
    // A sample is the frames counted, the seconds they took and the longest single frame. The
    // limits themselves still pass: 0.25 s for a frame, 1.5 s for a sample and 5 frames a second.
    // No frames or no time makes a sample invalid, so no rate is judged from a division by zero.
    const std::pair<FpsSample, Verdict> cases[] = {
        {{30, 1, 0.04f}, Verdict::Bad},                                          // 30 is not above 30
        {{31, 1, 0.04f}, Verdict::Good},   {{31, 1.0033f, 0.04f}, Verdict::Bad}, // 30.9 counts as 30
        {{0, 1, 0.04f}, Verdict::Invalid}, {{10, 0, 0}, Verdict::Invalid},
        {{30, 1, 0.25f}, Verdict::Bad},    {{30, 1, 0.26f}, Verdict::Invalid},     // one frame too long
        {{30, 1.5f, 0.05f}, Verdict::Bad}, {{30, 1.51f, 0.05f}, Verdict::Invalid}, // stretched past half as long again
        {{5, 1, 0.2f}, Verdict::Bad},      {{4, 1, 0.25f}, Verdict::Invalid},      // too few frames to be believed
    };
    for (const auto& [sample, verdict] : cases)
        EXPECT_EQ(detector.Classify(sample), verdict) << sample.frames << " in " << sample.elapsedSec;

    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(detector.Push({25, 1, 0.05f}));
    EXPECT_FALSE(detector.Push({60, 1, 0.02f}));
    EXPECT_EQ(detector.Streak(), 0) << "a good sample ends the streak";
    // The four samples run 24, 20, 24, 20, and the next is 22: together 110, an average of 22 over
    // five. Had the good sample not cleared the three slow ones before it, the second of these
    // would have fired already.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(detector.Push({i % 2 ? 20 : 24, 1, 0.06f}));
    EXPECT_TRUE(detector.Push({22, 1, 0.05f}));
    EXPECT_FLOAT_EQ(detector.LastTriggerAverageFps(), 22);
    EXPECT_EQ(detector.Streak(), 0);
    // The new threshold applies to the next sample: 25 was slow against 30 and is good against 22.
    detector.SetThreshold(22);
    EXPECT_EQ(detector.Classify({25, 1, 0.05f}), Verdict::Good);
    // Fewer than one sample is one.
    EXPECT_TRUE(FpsStreakDetector(0, 30, 5, 0.25f, 1).Push({25, 1, 0.05f}));
}

// A tuner that measures frames also stops them while the window is out of focus; a switched-off one leaves that be.
TEST_F(DeviceSettings, AWatchingTunerRunsNoFramesOutOfFocus) {
    // The switch is read at boot, so each pass sets it first and boots again. Focus is given back
    // at the end of a pass, where frames must run whatever the tuner's setting.
    for (const bool enabled : {true, false}) {
        options.remoteConfig["quality_tuner"] = {{"IsEnabled", enabled}};
        Boot();
        Application& application = Application::Current();
        EXPECT_EQ(application.RunsInBackground(), !enabled) << enabled;
        application.SetFocused(false);
        EXPECT_EQ(application.RunsFrames(), !enabled) << enabled;
        application.SetFocused(true);
        EXPECT_TRUE(application.RunsFrames());
    }
}

TEST_F(DeviceSettings, AnUnreadableTunerDocumentDoesNotStopTheBoot) {
    // The first field is readable, the second has text where a number belongs. The tuner reports
    // falling back to its defaults, and the shadows are still on after the boot although the
    // document says false.
    options.remoteConfig["quality_tuner"] = {{"IsShadowsEnabled", false}, {"RenderScaleMin", "low"}};
    Boot();
    EXPECT_TRUE(GameLog().Has("[QualityTuner] Using the defaults"));
    EXPECT_TRUE(Get<QualityService>().IsShadowsOn());
}

} // namespace
} // namespace Vostrelin
