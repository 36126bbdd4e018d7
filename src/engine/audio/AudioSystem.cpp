/*
 * Keeps the game's own record of each playing sound and mirrors it to the mixer when a device is
 * open. Starting a sound looks up its score, records it under a new number and hands the mixer a
 * future of its samples. At the end of each frame, fades and remaining times advance and fresh
 * levels are sent.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/ScoreReader.h"
#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace Engine {
namespace {

constexpr size_t HistoryLength = 256;
/// More one-shots than this at once are only a roar, so further ones are dropped.
constexpr size_t MaxVoices = 48;
/// Nor does one sound come more than so many times over at once, as coins do when a chest pours out dozens.
constexpr ptrdiff_t MaxCopies = 4;
// A sound fully to one side keeps 0.3 of its level on the other.
constexpr float MaxPan = 0.7f;

float SpeedOf(const AudioSystem::Playing& playing) {
    // The floor keeps a one-shot of pitch 0 from lasting for ever: at 0.05, one second of sound
    // takes 20.
    return Clamp(playing.options.pitch * playing.detune, 0.05f, 8);
}

} // namespace

void AudioSystem::Playing::FadeTo(float volume, float seconds) {
    // The rate is fixed from the distance still to go: from 1 to 0.2 in half a second is 1.6 a
    // second. Without a time the volume is already at its target, so an old rate has nothing to
    // move.
    targetVolume = Clamp01(volume);
    if (seconds > 0)
        fadeRate = std::abs(targetVolume - options.volume) / seconds;
    else
        options.volume = targetVolume;
}

AudioSystem::AudioSystem() {
    // Scores are not parsed here, only indexed by id. On a duplicate the first definition stays,
    // as try_emplace leaves an existing entry alone.
    for (const std::string& path : Content::List("sounds"))
        for (const auto& entry : Content::Document(path)->items())
            if (!_recipes.try_emplace(entry.key(), Recipe{.document = path}).second)
                Log::Error("{}: the sound \"{}\" is defined twice", path, entry.key());
    if (Runtime::Current().Options().interactive) _device = AudioDevice::Open();
}

const Score* AudioSystem::FindScore(std::string_view id) {
    const auto found = _recipes.find(id);
    if (found == _recipes.end()) return nullptr;
    Recipe& recipe = found->second;
    if (!recipe.score) {
        const Reader document(*Content::Document(recipe.document), JsonForm::Content, recipe.document);
        const auto member = document.Member(id);
        if (!member) return nullptr;
        recipe.score = ReadScore(*member);
    }
    // Stays valid while other scores are read, as map entries do not move and none is erased.
    return &*recipe.score;
}

uint64_t AudioSystem::Start(std::string_view id, const SoundOptions& options) {
    const Score* score = FindScore(id);
    if (!score) {
        if (!id.empty() && _reportedIds.emplace(id).second)
            Log::Warning("There is no sound \"{}\" in content/sounds", id);
        return 0;
    }
    // Recorded before the limits are checked, so a one-shot that they drop still appears in the
    // history.
    if (ChannelOf(options.channel).EffectiveVolume() > 0) history.emplace_back(id);
    if (history.size() > HistoryLength) history.pop_front();
    // Loops are exempt from both limits, yet they count towards them.
    if (!options.loop && (_playing.size() >= MaxVoices || CopiesOf(id) >= MaxCopies)) return 0;

    Playing& playing = _playing[++_lastSound] = {std::string(id), options};
    playing.detune = 1 + _random.Range(-score->pitchVariation, score->pitchVariation);
    playing.secondsLeft = score->seconds;
    // Clamps the volume and makes it the target too, which would otherwise be 1.
    playing.FadeTo(options.volume, 0);
    if (_device) {
        auto& samples = _recipes.find(id)->second.samples;
        // The first play starts the synthesis on another thread; later plays share its result.
        if (!samples.valid()) samples = std::async(std::launch::async, Synthesise, *score);
        _device->GetMixer().Start(_lastSound, samples, options.loop, LevelsOf(playing));
    }
    return _lastSound;
}

AudioSystem::Playing* AudioSystem::Find(uint64_t sound) {
    const auto found = _playing.find(sound);
    return found == _playing.end() ? nullptr : &found->second;
}

void AudioSystem::Stop(uint64_t sound, float fadeSeconds) {
    Playing* playing = Find(sound);
    if (!playing) return;
    playing->stopping = true;
    playing->FadeTo(0, fadeSeconds);
    // While a fade runs the entry stays, and Run() calls again once the volume reaches 0.
    if (playing->options.volume > 0) return;
    _playing.erase(sound);
    if (_device) _device->GetMixer().Stop(sound);
}

void AudioSystem::Run(Phase phase) {
    if (phase != Phase::EndOfFrame) return;
    const float elapsed = IsHeld() ? 0 : Time::UnscaledDeltaTime();
    for (auto next = _playing.begin(); next != _playing.end();) {
        // Steps on before the entry is handled, since either branch that ends a sound erases it.
        auto& [sound, playing] = *next++;
        float& volume = playing.options.volume;
        volume = MoveTowards(volume, playing.targetVolume, playing.fadeRate * elapsed);
        if (!playing.options.loop) playing.secondsLeft -= elapsed * SpeedOf(playing);
        if (playing.stopping && volume <= 0)
            Stop(sound, 0);
        else if (playing.secondsLeft < 0)
            _playing.erase(uint64_t(sound)); // The mixer, which may have begun later, plays it to its end.
        else if (_device)
            _device->GetMixer().Set(sound, LevelsOf(playing));
    }
}

ptrdiff_t AudioSystem::CopiesOf(std::string_view id) const {
    return std::ranges::count_if(_playing, [&](const auto& entry) { return entry.second.id == id; });
}

bool AudioSystem::IsHeld() const {
    return paused || Application::Current().IsPaused();
}

Mixer::Levels AudioSystem::LevelsOf(const Playing& playing) {
    const SoundOptions& options = playing.options;
    Mixer::Levels levels{options.volume * ChannelOf(options.channel).EffectiveVolume(), SpeedOf(playing), 0, IsHeld()};
    if (const Camera* camera = options.position ? Camera::Main() : nullptr) {
        const Vector3 offset = *options.position - camera->GetNode().Position();
        // Within its range a sound is divided by the range itself, so it keeps full gain and
        // drifts gradually off centre. With a range of 40, a sound 80 to the right gets half the
        // gain and a pan of 0.7; one 10 to the right gets full gain and 0.175.
        const float distance = std::max({Length(offset), options.range, 0.01f});
        levels.gain *= options.range / distance;
        levels.pan = MaxPan * Dot(offset, camera->GetNode().Right()) / distance;
    }
    return levels;
}

} // namespace Engine
