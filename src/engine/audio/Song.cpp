/*
 * Expands a song's text patterns into timed tones. The chords set the length, one bar each, and
 * the other patterns loop or are cut to fill two verses. A word gives the pitch or the drum, its
 * position the start, and the holds after it lengthen a pitched note. Words are checked only as
 * they are used, so a bad one throws while arranging.
 */
#include "engine/audio/Song.h"

#include "engine/content/RecipeLine.h"
#include "engine/json/Fields.h"

#include <fmt/format.h>

namespace Engine {
namespace {

constexpr size_t StepsPerBar = 8;
constexpr size_t Verses = 2;
constexpr float MusicPeak = 0.33f;

using Steps = std::vector<std::string_view>;

Steps StepsOf(std::string_view pattern) {
    Steps steps = SplitRecipe(pattern, ' ');
    // Bar lines are for the eye only and take up no time.
    std::erase(steps, "|");
    return steps;
}

/// Counted from 0, where patterns count from 1.
int Degree(std::string_view step) {
    const float degree = RecipeLine::ParseNumbers(step)[0];
    if (degree < 1 || degree > 22) throw std::invalid_argument(fmt::format("'{}' is not a degree from 1 to 22", step));
    // Fractions are dropped, so 3.7 counts as 3. The highest degree, 22, becomes 21, three octaves
    // above the first.
    return int(degree) - 1;
}

/// Loops a pattern over `total` steps, calling `play(step, word, length)` for each note. "." rests and "-" holds.
template <class Play>
void ForEachNote(std::string_view pattern, size_t total, Play play) {
    const Steps steps = StepsOf(pattern);
    // An empty pattern plays nothing, and must not reach the modulo below.
    for (size_t step = 0; step < total && !steps.empty(); ++step) {
        const std::string_view word = steps[step % steps.size()];
        if (word == "." || word == "-") continue;
        size_t length = 1;
        // Holds are followed round the end of the pattern: in "- . 5 -" the 5 lasts three steps.
        // The search ends at the latest on the note itself, which is no hold.
        while (steps[(step + length) % steps.size()] == "-")
            ++length;
        play(step, word, float(length));
    }
}

Tone Drum(std::string_view name) {
    if (name == "k") return {.pitch = {140, 55, 45}, .seconds = 0.16f, .gain = 0.8f};
    if (name == "s") return {.wave = Wave::Noise, .pitch = {2000, 1400}, .seconds = 0.13f, .gain = 0.32f};
    if (name == "h") return {.wave = Wave::Noise, .pitch = {8000}, .resonance = 1.5f, .seconds = 0.04f, .gain = 0.14f};
    throw std::invalid_argument(fmt::format("'{}' is not a drum: k, s or h", name));
}

} // namespace

void Song::Describe(Fields& f) {
    f("tempo", tempo);
    f("key", key);
    f("scale", scale);
    f("lead", lead);
    f("chords", chords);
    f("bass", bass);
    f("strum", strum);
    f("drums", drums);
    f("tune", tune);
    // Arrange() divides by the tempo and takes steps modulo the verse, so neither may be 0.
    f.Require(tempo >= 20 && !StepsOf(chords).empty(), "music needs a tempo of at least 20 and a chord");
}

Score Song::Arrange() const {
    const Steps roots = StepsOf(chords);
    const size_t verseSteps = roots.size() * StepsPerBar, total = verseSteps * Verses;
    // Half a beat: 0.25 s at a tempo of 120.
    const float stepSeconds = 30 / tempo;
    Score score{.seconds = float(total) * stepSeconds, .peak = MusicPeak, .loops = true};

    // Evaluated from left to right: with four chords, step 45 is step 13 of its verse and so falls
    // in the second bar.
    const auto rootAt = [&](size_t step) { return Degree(roots[step % verseSteps / StepsPerBar]); };
    const auto add = [&](Tone tone, size_t step, float steps, int degree, int octave) {
        constexpr int Semitones[2][7] = {{0, 2, 4, 5, 7, 9, 11}, {0, 2, 3, 5, 7, 8, 10}};
        // Every seven degrees add an octave. In C major from key 60, degree 9 is 60 + 4 + 12 = 76,
        // which the next line turns into about 659 Hz, counting from 69 at 440 Hz.
        const int note = key + Semitones[int(scale)][degree % 7] + 12 * (degree / 7 + octave);
        tone.pitch = {440 * std::exp2(float(note - 69) / 12)};
        tone.start = float(step) * stepSeconds;
        tone.seconds = steps * stepSeconds;
        score.tones.push_back(std::move(tone));
    };

    ForEachNote(bass, total, [&](size_t step, std::string_view word, float length) {
        const Tone plucked{.wave = Wave::Saw, .lowpass = {800, 250}, .gain = 0.7f, .hold = 0.5f};
        // Degrees add up before the scale is applied, so the bass stays in key over every chord.
        // The extra 0.3 of a step overlaps the next note.
        add(plucked, step, length + 0.3f, rootAt(step) + Degree(word), -2);
    });
    ForEachNote(strum, total, [&](size_t step, std::string_view, float length) {
        for (const int interval : {0, 2, 4})
            add({.wave = Wave::Triangle, .gain = 0.2f}, step, length + 0.2f, (rootAt(step) + interval) % 7, 0);
    });
    ForEachNote(drums, total, [&](size_t step, std::string_view word, float) {
        score.tones.emplace_back(Drum(word)).start = float(step) * stepSeconds;
    });
    ForEachNote(tune, total, [&](size_t step, std::string_view word, float length) {
        Tone voice{.wave = lead, .lowpass = {3200, 1500}, .gain = 0.55f, .attack = 0.012f, .hold = 0.35f};
        voice.vibrato = {5.5f, 0.004f};
        add(voice, step, length + 0.4f, Degree(word), 0);
        if (step >= verseSteps) add({.wave = Wave::Bell, .gain = 0.16f}, step, length + 1, Degree(word), 1);
    });
    return score;
}

} // namespace Engine
