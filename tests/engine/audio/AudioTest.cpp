/*
 * Checks audio from synthesis to mixing: recipes become samples whose levels are measured, and
 * handles, music fades, pausing and muting are followed through simulated time. The fixture tests
 * start sounds through Audio, advance the clock with runtime.RunFor and then ask the handles what
 * is still playing. The two plain tests feed hand-made samples to Measure and to a Mixer, so their
 * expected numbers can be worked out without any content.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ScoreReader.h"
#include "engine/audio/SoundLevels.h"
#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

#include <numbers>

namespace Engine {
namespace {

using AudioTest = EngineTest;

// Wraps finished samples as a future that is ready at once, so a voice can start without waiting
// for synthesis. The shared state outlives the local promise.
std::shared_future<Samples> Ready(Samples samples) {
    std::promise<Samples> promise;
    promise.set_value(std::move(samples));
    return promise.get_future();
}

TEST_F(AudioTest, EverySoundIsCleanAndSitsAtTheLevelOfItsKind) {
    // The std::less<> comparator lets find take a string_view without building a string.
    std::map<std::string, SoundLevels, std::less<>> sounds, music;
    for (const std::string& path : Content::List("sounds"))
        for (const auto& [id, recipe] : Content::Document(path)->items()) {
            SCOPED_TRACE(id);
            const Score& score = *GetSystem<AudioSystem>().FindScore(id);
            const SoundLevels levels = Measure(Synthesise(score));
            (recipe.is_object() ? music : sounds)[id] = levels;
            EXPECT_LT(levels.peak, 0.8f) << "leaves no room for the sounds over it";
            EXPECT_LT(std::abs(levels.offset), 0.005f);
            EXPECT_EQ(score.loops, recipe.is_object() || id.ends_with("Loop"));
            // A looping sound is judged by the jump from its last sample to its first, any other
            // by how near to silence it begins and ends.
            if (score.loops)
                EXPECT_LT(levels.seam, 3) << "clicks at every turn";
            else
                EXPECT_LT(levels.edge, 0.001f) << "clicks as it starts or stops";
        }
    // In decibels as the ear hears them, which is deaf to the lowest notes.
    const auto loudness = [&](std::string_view id) { return sounds.find(id)->second.loudness; };
    std::vector<float> loudnesses;
    for (const auto& [id, levels] : sounds)
        if (levels.peak > 0) loudnesses.push_back(levels.loudness);
    // Only the middle element has to be in its sorted place, so a full sort is not needed. With an
    // even count this takes the upper of the two middle values, such as index 3 of 6.
    std::ranges::nth_element(loudnesses, loudnesses.begin() + ptrdiff_t(loudnesses.size() / 2));
    const float usual = loudnesses[loudnesses.size() / 2];
    for (const auto& [id, levels] : sounds)
        if (levels.peak > 0)
            EXPECT_NEAR(levels.loudness, usual, 10) << id << " is far louder or quieter than the others";
    for (const std::string_view click : {"Click", "Back", "Pop", "Tick", "ScoreTick"})
        for (const std::string_view impact : {"PigLand", "PigHit", "Crash", "Explosion"})
            EXPECT_LT(loudness(click), loudness(impact) - 2) << click << " is as loud as " << impact;
    for (const auto& [id, levels] : music)
        EXPECT_LT(levels.loudness, usual - 3) << id << " drowns the sounds";
}

TEST(SoundLevels, HearSeamsEdgesAndOffsets) {
    // At 40 cycles a wave takes 80 samples and the last sample leads smoothly into the first. At
    // 40.25 cycles the samples stop a quarter wave in, near the peak of 0.5, so looping would jump
    // from about 0.5 back to 0.
    const auto sine = [](float cycles, float offset) {
        Samples samples(3200);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = offset + 0.5f * std::sin(2 * std::numbers::pi_v<float> * cycles * float(i) / 3200);
        return Measure(samples);
    };
    const SoundLevels whole = sine(40, 0), cut = sine(40.25f, 0), raised = sine(40, 0.1f);
    // The rms of a sine is its amplitude over the root of two, here about 0.354.
    EXPECT_NEAR(whole.rms, 0.5f / std::sqrt(2.f), 1e-3f);
    EXPECT_NEAR(whole.peak, 0.5f, 1e-3f);
    EXPECT_NEAR(whole.seconds, 0.1f, 1e-6f);
    EXPECT_LT(whole.seam, 1.5f);
    EXPECT_GT(cut.seam, 5) << "a quarter of a wave missing";
    EXPECT_GT(cut.edge, 0.45f);
    EXPECT_NEAR(raised.offset, 0.1f, 1e-3f);
}

TEST_F(AudioTest, ANoteHasItsPitchAndLength) {
    // Two half-second tones an octave apart: 220 Hz gives 110 cycles and 440 Hz gives 220, filling
    // exactly one second.
    const Json recipe = {"sine 220 .5 notes=0,12 repeat=2,.5"};
    const Samples samples = Synthesise(ReadScore(Reader(recipe, JsonForm::Content, "octave")));
    int cycles = 0;
    // Each cycle rises through zero once, so counting the steps from at most 0 to above 0 counts
    // the cycles. The tolerance of 2 covers the start and the join between the notes.
    for (size_t i = 1; i < samples.size(); ++i)
        cycles += samples[i - 1] <= 0 && samples[i] > 0;
    EXPECT_NEAR(cycles, 110 + 220, 2);
    EXPECT_EQ(samples.size(), size_t{SampleRate});
}

TEST_F(AudioTest, SoundsRunOnRealTimeAndWaitWhilePaused) {
    // With game time stopped, the sound can only come to its end below if it runs on unscaled
    // time.
    Time::SetScale(0);
    const SoundHandle sound = Audio::Play("PigBurp");
    // The second spent paused must not use up the sound; the equal second after resuming is enough
    // to end it.
    Audio::SetPaused(true);
    runtime.RunFor(1);
    EXPECT_TRUE(sound.IsPlaying());
    Audio::SetPaused(false);
    runtime.RunFor(1);
    EXPECT_FALSE(sound.IsPlaying());
}

TEST_F(AudioTest, MutedAndUnknownSoundsAreNotHeard) {
    // Starts at a value that is no volume, so the 0 expected below can only have come from the
    // event.
    float heard = -1;
    Audio::VolumeChanged(AudioChannel::Sound).Subscribe(this, [&](float, float effective) { heard = effective; });
    // An unknown id is logged the first time only, and the empty id is not logged as missing,
    // hence a count of 1 after three calls.
    Audio::Play("Nonsense");
    Audio::Play("Nonsense");
    Audio::Play("");
    Audio::SetMuted(AudioChannel::Sound, true);
    Audio::Play("Click");
    // Muting covers one channel: the click leaves no trace in the history, while the music is
    // still recorded.
    Audio::PlayMusic("LobbyMusic");
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(log.Count("There is no sound"), 1);
    EXPECT_EQ(Audio::History(), std::deque<std::string>{"LobbyMusic"});
}

TEST_F(AudioTest, ASoundSoundsAtMostFourTimesOverAtOnce) {
    std::vector<SoundHandle> coins;
    // Six starts with no time passing between them overlap fully, so two of the handles must come
    // back not playing.
    for (int coin = 0; coin < 6; ++coin)
        coins.push_back(Audio::Play("CoinDropSound"));
    EXPECT_EQ(std::ranges::count_if(coins, &SoundHandle::IsPlaying), 4);
    EXPECT_TRUE(Audio::Play("Click").IsPlaying()) << "another sound is not held back";
    // Half a second is enough for a place to come free, so the limit counts sounds still playing
    // and not starts.
    runtime.RunFor(0.5);
    EXPECT_TRUE(Audio::Play("CoinDropSound").IsPlaying());
}

TEST_F(AudioTest, MusicCrossFades) {
    const SoundHandle lobby = Audio::PlayMusic("LobbyMusic");
    // The fade lasts one second, so halfway through both tracks stand near 0.5. After 1.1 seconds
    // in all the old one must have ended.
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
    // Checked without running another frame: disabling the node stops the sound at once.
    node->SetActive(false);
    EXPECT_FALSE(node->Require<AudioSource>().IsPlaying());
}

TEST(Mixer, LimitsLoudMixesAndFadesStoppedVoices) {
    Mixer mixer;
    // Holds 64 frames of interleaved left and right, so even indexes are left and odd ones right.
    // Index 126 is the last frame's left and 127 its right.
    std::vector<float> stereo(128);
    // Twenty voices at 0.5 add up to 10 on the right, which the mixer must bring below 1 without
    // making it quiet. Ten samples fill all 64 frames only because the voices loop.
    for (uint64_t id = 0; id < 20; ++id)
        mixer.Start(id, Ready(Samples(10, 0.5f)), true, {.pan = 1});
    mixer.Mix(stereo);
    EXPECT_EQ(stereo[126], 0);
    EXPECT_GT(stereo[127], 0.9f);
    EXPECT_LT(stereo[127], 1);

    // A stopped voice fades out over the next block, so that block starts loud and ends near
    // silence. The block after it is silent, which also shows that Mix overwrites the buffer and
    // does not add to it.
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
