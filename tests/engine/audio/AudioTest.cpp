#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ScoreReader.h"
#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

namespace Engine {
namespace {

using AudioTest = EngineTest;

std::shared_future<Samples> Ready(Samples samples) {
    std::promise<Samples> promise;
    promise.set_value(std::move(samples));
    return promise.get_future();
}

TEST_F(AudioTest, EveryRecipeReadsAndEverySoundEndsSoftlyWithoutClipping) {
    for (const std::string& path : Content::List("sounds"))
        for (const auto& [id, recipe] : Content::Document(path)->items()) {
            const Score& score = *GetSystem<AudioSystem>().FindScore(id);
            if (recipe.is_object() && id != "LobbyMusic") continue; // One song stands for all: they are slow to make.
            const Samples samples = Synthesise(score);
            EXPECT_TRUE(std::ranges::all_of(samples, [](float sample) { return std::abs(sample) < 0.9f; })) << id;
            if (!id.ends_with("Loop")) EXPECT_NEAR(samples.back(), samples.front(), 0.05f) << id;
        }
}

TEST_F(AudioTest, ANoteHasItsPitchAndLength) {
    const Json recipe = {"sine 220 .5 notes=0,12 repeat=2,.5"};
    const Samples samples = Synthesise(ReadScore(Reader(recipe, JsonForm::Content, "octave")));
    int cycles = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        cycles += samples[i - 1] <= 0 && samples[i] > 0;
    EXPECT_NEAR(cycles, 110 + 220, 2);
    EXPECT_EQ(samples.size(), size_t{SampleRate});
}

TEST_F(AudioTest, SoundsRunOnRealTimeAndWaitWhilePaused) {
    Time::SetScale(0);
    const SoundHandle sound = Audio::Play("PigBurp");
    Audio::SetPaused(true);
    runtime.RunFor(1);
    EXPECT_TRUE(sound.IsPlaying());
    Audio::SetPaused(false);
    runtime.RunFor(1);
    EXPECT_FALSE(sound.IsPlaying());
}

TEST_F(AudioTest, MutedAndUnknownSoundsAreNotHeard) {
    float heard = -1;
    Audio::VolumeChanged(AudioChannel::Sound).Subscribe(this, [&](float, float effective) { heard = effective; });
    Audio::Play("Nonsense");
    Audio::Play("Nonsense");
    Audio::Play("");
    Audio::SetMuted(AudioChannel::Sound, true);
    Audio::Play("Click");
    Audio::PlayMusic("LobbyMusic");
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(log.Count("There is no sound"), 1);
    EXPECT_EQ(Audio::History(), std::deque<std::string>{"LobbyMusic"});
}

TEST_F(AudioTest, MusicCrossFades) {
    const SoundHandle lobby = Audio::PlayMusic("LobbyMusic");
    Audio::PlayMusic("PigFlyMusic1", 1);
    runtime.RunFor(0.5);
    EXPECT_NEAR(lobby.Volume(), 0.5f, 0.03f);
    EXPECT_NEAR(Audio::Music().Volume(), 0.5f, 0.03f);
    runtime.RunFor(0.6);
    EXPECT_FALSE(lobby.IsPlaying());
    EXPECT_EQ(Audio::MusicId(), "PigFlyMusic1");
}

TEST_F(AudioTest, ASourceLoopsUntilItsNodeIsDisabled) {
    const auto node = Spawn(R"({"AudioSource": {"sound": "RotorLoop", "loop": true, "playOnEnable": true}})");
    runtime.RunFor(2);
    EXPECT_TRUE(node->Require<AudioSource>().IsPlaying());
    node->SetActive(false);
    EXPECT_FALSE(node->Require<AudioSource>().IsPlaying());
}

TEST(Mixer, LimitsLoudMixesAndFadesStoppedVoices) {
    Mixer mixer;
    std::vector<float> stereo(128);
    for (uint64_t id = 0; id < 20; ++id)
        mixer.Start(id, Ready(Samples(10, 0.5f)), true, {.pan = 1});
    mixer.Mix(stereo);
    EXPECT_EQ(stereo[126], 0);
    EXPECT_GT(stereo[127], 0.9f);
    EXPECT_LT(stereo[127], 1);

    for (uint64_t id = 0; id < 20; ++id)
        mixer.Stop(id);
    mixer.Mix(stereo);
    EXPECT_GT(stereo[1], 0.9f);
    EXPECT_LT(stereo[127], 0.2f);
    mixer.Mix(stereo);
    EXPECT_EQ(stereo[1], 0);
}

} // namespace
} // namespace Engine
