/*
 * Turns a recipe into a score according to its JSON shape: an array is a sound, read line by line,
 * and anything else is a song that arranges itself. A sound's line either sets values for the
 * whole or describes a tone, which may be repeated into many. Bad values travel as
 * `std::invalid_argument` and are reported on the recipe element they came from.
 */
#include "engine/audio/ScoreReader.h"

#include "engine/audio/Song.h"
#include "engine/content/RecipeLine.h"
#include "engine/json/Fields.h"

#include <fmt/format.h>

#include <algorithm>

namespace Engine {
namespace {

constexpr float DefaultPitchVariation = 0.04f;
constexpr float MaxRepeats = 500;

std::vector<float> Hertz(std::vector<float> values) {
    // An empty list passes, which is how a tone goes without a lowpass.
    if (std::ranges::any_of(values, [](float value) { return value <= 0; }))
        throw std::invalid_argument("a frequency must be above 0");
    return values;
}

Tone::Wobble ReadWobble(RecipeLine& line, std::string_view key) {
    const auto numbers = line.NumbersOption(key).value_or(RecipeLine::Numbers{0, 0});
    if (numbers.size() != 2) throw std::invalid_argument(fmt::format("{} is RATE,DEPTH", key));
    return {numbers[0], numbers[1]};
}

Tone ReadTone(const std::string& waveName, RecipeLine& line) {
    const auto wave = ParseEnum<Wave>(waveName);
    if (!wave) throw std::invalid_argument(fmt::format("there is no wave '{}'", waveName));
    Tone tone{.wave = *wave, .pitch = Hertz(line.Group("the pitch"))};
    tone.seconds = line.Number("the length");
    tone.lowpass = Hertz(line.NumbersOption("lowpass").value_or(RecipeLine::Numbers{}));
    tone.resonance = line.NumberOption("q", tone.resonance);
    tone.start = line.NumberOption("at", 0);
    tone.gain = line.NumberOption("gain", 1);
    tone.attack = line.NumberOption("attack", tone.attack);
    tone.hold = line.NumberOption("hold", 0);
    tone.vibrato = ReadWobble(line, "vibrato");
    tone.tremolo = ReadWobble(line, "tremolo");
    if (tone.seconds <= 0 || tone.resonance <= 0 || tone.start < 0)
        throw std::invalid_argument("the length and q must be above 0, and at must not be below it");
    return tone;
}

// Adds `tone` once per repeat, cycling through `notes` while `step` accumulates: notes 0,4 with a
// step of 1 give shifts of 0, 5, 2 and 7 semitones. `hasten` scales each gap from the last, so
// gaps of 0.1 s at 0.5 put three tones at 0, 0.1 and 0.15 s.
void AddRepeats(Score& score, Tone tone, RecipeLine& line) {
    const auto repeat = line.NumbersOption("repeat").value_or(RecipeLine::Numbers{1, 0});
    const auto notes = line.NumbersOption("notes").value_or(RecipeLine::Numbers{0});
    const float step = line.NumberOption("step", 0), hasten = line.NumberOption("hasten", 1);
    if (repeat.size() != 2 || repeat[0] < 1 || repeat[0] > MaxRepeats || repeat[1] < 0 || hasten <= 0)
        throw std::invalid_argument("repeat is COUNT,SECONDS");
    float interval = repeat[1];
    for (size_t i = 0; i < size_t(repeat[0]); ++i) {
        const float semitones = notes[i % notes.size()] + step * float(i);
        // Only the added copy is shifted; `tone` keeps its written pitch, so shifts do not
        // compound. Twelve semitones double the frequency.
        for (float& hertz : score.tones.emplace_back(tone).pitch)
            hertz *= std::exp2(semitones / 12);
        // The latest end counts, as a later line may finish before an earlier one.
        score.seconds = std::max(score.seconds, tone.start + tone.seconds);
        tone.start += interval;
        interval *= hasten;
    }
}

Score ReadSound(const Reader& recipe) {
    Score score{.pitchVariation = DefaultPitchVariation};
    float loopSeconds = 0;
    for (size_t i = 0; i < recipe.Size(); ++i) {
        try {
            RecipeLine line(recipe.Element(i).AsString());
            if (const std::string kind = line.Word("the wave"); kind == "mix") {
                score.peak = Clamp01(line.NumberOption("volume", score.peak));
                score.pitchVariation = line.NumberOption("vary", score.pitchVariation);
                // Unlike volume and vary, this falls back to 0, so a second mix line without a
                // loop turns looping off.
                loopSeconds = line.NumberOption("loop", 0);
            } else {
                AddRepeats(score, ReadTone(kind, line), line);
            }
            line.Finish();
        } catch (const std::invalid_argument& error) {
            // Caught inside the loop, so that the failure lands on the offending line.
            recipe.Element(i).Fail(error.what());
        }
    }
    // Waits until every line is read, because each tone may still extend the length. A loop may
    // also be shorter than its tones: 2 s replaces 2.5 s.
    if (loopSeconds > 0) score.seconds = loopSeconds;
    score.loops = loopSeconds > 0;
    return score;
}

} // namespace

Score ReadScore(const Reader& recipe) {
    if (recipe.IsArray()) return ReadSound(recipe);
    // Bad steps come to light only in Arrange(), so it has to run inside the try as well.
    try {
        return recipe.As<Song>().Arrange();
    } catch (const std::invalid_argument& error) {
        recipe.Fail(error.what());
    }
}

} // namespace Engine
