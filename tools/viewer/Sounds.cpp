/*
 * Renders sounds offline and shows them as numbers, WAV files and pictures. A path is resolved to
 * ids; each id's score is synthesised, run through a mixer block by block into interleaved stereo,
 * and cut to one turn. The left channel alone feeds the level table and the spectrogram, while the
 * WAV file gets both channels.
 */
#include "tools/viewer/Sounds.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundLevels.h"
#include "engine/content/Content.h"
#include "engine/render/Bitmap.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <numbers>

namespace Tools {

using namespace Engine;

namespace {

constexpr std::string_view Folder = "sounds";
/// Frames the device asks the mixer for at a time.
constexpr size_t Block = 512;

/// The ids that the path names, in the order of their documents.
std::vector<std::string> SoundIds(const std::string& path) {
    // A path may match as the whole folder, as a document, which yields all of its entries, or as
    // one id in whichever document holds it.
    std::vector<std::string> ids;
    for (const std::string& document : Content::List(std::string(Folder)))
        for (const auto& entry : Content::Document(document)->items())
            if (path == Folder || path == document || path == fmt::format("{}/{}", Folder, entry.key()))
                ids.push_back(entry.key());
    // Callers can therefore count on at least one id.
    if (ids.empty()) throw std::runtime_error(fmt::format("There is no sound at \"{}\"", path));
    return ids;
}

/// Interleaved left and right, as the device would have played one turn of it.
std::vector<float> Play(const Score& score) {
    // The mixer takes a future, so the promise is fulfilled at once and the samples are ready
    // before mixing starts.
    std::promise<Samples> made;
    made.set_value(Synthesise(score));
    const std::shared_future<Samples> samples = made.get_future();
    const size_t frames = samples.get().size();
    Mixer mixer;
    mixer.Start(1, samples, score.loops, {});
    // Rounded up to whole blocks, since each Mix call below fills exactly one: 1000 frames need
    // 1024, or 2048 floats. The surplus is cut off after mixing.
    std::vector<float> stereo((frames + Block - 1) / Block * Block * 2);
    for (size_t at = 0; at < stereo.size(); at += 2 * Block)
        mixer.Mix(std::span(stereo).subspan(at, 2 * Block));
    stereo.resize(2 * frames);
    return stereo;
}

Samples Left(const std::vector<float>& stereo) {
    Samples left(stereo.size() / 2);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = stereo[2 * i];
    return left;
}

template <class Value>
void Put(std::ofstream& file, Value value) {
    // Writes the value as it lies in memory: its type sets the width of the field, hence the
    // explicit casts in SaveWav, and the little-endian order of WAV comes from the host.
    file.write(reinterpret_cast<const char*>(&value), sizeof value);
}

void SaveWav(const std::vector<float>& stereo, int turns, const std::filesystem::path& out) {
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
    std::ofstream file(out, std::ios::binary);
    // For 1000 stereo frames written twice this is 2000 * 2 * 2 = 8000 bytes.
    const auto bytes = uint32_t(stereo.size() * sizeof(int16_t) * size_t(turns));
    file.write("RIFF", 4);
    // The size counts what follows this field: 36 bytes of remaining header, then the samples.
    Put(file, uint32_t(36 + bytes));
    file.write("WAVEfmt ", 8);
    Put(file, uint32_t(16));
    Put(file, uint16_t(1)); // whole numbers
    Put(file, uint16_t(2));
    Put(file, uint32_t(SampleRate));
    Put(file, uint32_t(SampleRate * 2 * sizeof(int16_t)));
    Put(file, uint16_t(2 * sizeof(int16_t)));
    Put(file, uint16_t(16));
    file.write("data", 4);
    Put(file, bytes);
    for (int turn = 0; turn < turns; ++turn)
        for (const float sample : stereo)
            Put(file, int16_t(std::lround(std::clamp(sample, -1.f, 1.f) * 32767)));
    // A failed open or write leaves the stream in a failed state, so one check after the loop
    // covers them.
    if (!file) throw std::runtime_error(fmt::format("Cannot write {}", out.string()));
}

/// The waveform over a spectrogram whose rows run from 16 kHz at the top to 40 Hz at the bottom, a third of an octave
/// to every eight rows.
Bitmap Spectrogram(const Samples& samples) {
    constexpr int Wave = 60, Rows = 216, Window = 1024;
    constexpr float Lowest = 40, Highest = 16000;
    // One column for every 160 samples within the limits: 96000 samples give 600 columns, and
    // fewer than 48000 still give 300.
    const int columns = std::clamp(int(samples.size() / 160), 300, 1200);
    Bitmap picture(columns, Wave + Rows);
    // Shade sets the brightness and warmth moves it from the third channel to the first. Squaring
    // the shade for the second keeps faint sounds strongly coloured and turns loud ones paler.
    const auto paint = [&](int x, int y, float shade, float warmth) {
        uint8_t* pixel = picture.At(x, y);
        pixel[0] = uint8_t(255 * std::clamp(shade * (0.4f + warmth), 0.f, 1.f));
        pixel[1] = uint8_t(255 * std::clamp(shade * shade, 0.f, 1.f));
        pixel[2] = uint8_t(255 * std::clamp(shade * (1.2f - warmth), 0.f, 1.f));
        pixel[3] = 255;
    };
    std::vector<float> window(Window);
    for (int column = 0; column < columns; ++column) {
        // The middle of this column's slice of samples. Multiplying before dividing keeps the
        // slices contiguous, without rounding drift.
        const size_t centre = samples.size() * size_t(2 * column + 1) / size_t(2 * columns);
        // Starting from zero ties the drawn band to the centre line, even when a slice is empty
        // because there are fewer samples than columns.
        float low = 0, high = 0;
        for (size_t i = samples.size() * size_t(column) / size_t(columns);
             i < samples.size() * size_t(column + 1) / size_t(columns); ++i)
            low = std::min(low, samples[i]), high = std::max(high, samples[i]);
        for (int y = 0; y < Wave; ++y) {
            // Taken at the middle of the pixel, so rows 29 and 30 lie at about 0.017 either side
            // of zero and both form the dim centre line.
            const float level = 1 - 2 * (float(y) + 0.5f) / Wave;
            paint(column, y, level >= low && level <= high ? 1.f : std::abs(level) < 0.02f ? 0.3f : 0.f, 0.5f);
        }
        for (int i = 0; i < Window; ++i) {
            // Signed, because the window reaches past the ends: a centre of 80 starts it at -432.
            // Positions outside the sound count as silence.
            const auto at = ptrdiff_t(centre) + i - Window / 2;
            const float hann = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * float(i) / Window);
            window[size_t(i)] = at >= 0 && size_t(at) < samples.size() ? samples[size_t(at)] * hann : 0;
        }
        for (int row = 0; row < Rows; ++row) {
            const float hertz = Highest * std::pow(Lowest / Highest, float(row) / (Rows - 1));
            const float turn = 2 * std::numbers::pi_v<float> * hertz / SampleRate;
            // Correlates the window with this row's own frequency, which allows rows spaced by
            // ratio where an FFT would give even steps.
            float re = 0, im = 0;
            for (int i = 0; i < Window; ++i)
                re += window[size_t(i)] * std::cos(turn * float(i)),
                    im += window[size_t(i)] * std::sin(turn * float(i));
            // A full-scale sine sums to about a quarter of the window, half lost to the Hann taper
            // and half to the correlation, so the factor 4 brings it to 0 dB. The floor keeps
            // silence out of the logarithm. From -80 dB, black, to 0 dB, full, -40 dB gets shade
            // 0.5.
            const float decibels = 20 * std::log10(std::max(std::hypot(re, im) * 4 / Window, 1e-6f));
            paint(column, Wave + row, std::clamp((decibels + 80) / 80, 0.f, 1.f), float(row) / Rows);
        }
    }
    return picture;
}

} // namespace

bool IsSoundPath(const std::string& path) {
    // The slash is part of the prefix, so a name that merely begins with "sounds" does not match.
    return path == Folder || path.starts_with(fmt::format("{}/", Folder));
}

void RenderSounds(const std::string& path, const std::filesystem::path& out) {
    const std::vector<std::string> ids = SoundIds(path);
    fmt::print("{:<18} {:>7} {:>6} {:>6} {:>6} {:>6} {:>7} {:>6} {:>5}\n", "sound", "seconds", "peak", "rms", "loud",
               "dBA", "offset", "edge", "seam");
    for (const std::string& id : ids) {
        const Score& score = *GetSystem<AudioSystem>().FindScore(id);
        const std::vector<float> stereo = Play(score);
        const Samples left = Left(stereo);
        const SoundLevels levels = Measure(left);
        fmt::print("{:<18} {:>7.2f} {:>6.3f} {:>6.3f} {:>6.3f} {:>6.1f} {:>7.4f} {:>6.3f} {:>5}\n", id, levels.seconds,
                   levels.peak, levels.rms, levels.loudestRms, levels.loudness, levels.offset, levels.edge,
                   score.loops ? fmt::format("{:.1f}", levels.seam) : "");
        const int turns = score.loops ? 2 : 1;
        // The number of ids found decides what `out` means, so a document with a single sound
        // writes to `out` as a file.
        if (ids.size() > 1) {
            // Comes before the picture because it creates the folder.
            SaveWav(stereo, turns, out / (id + ".wav"));
            Spectrogram(left).SavePng(out / (id + ".png"));
        } else if (out.extension() == ".png") {
            Spectrogram(left).SavePng(out);
        } else {
            // Any extension other than exactly ".png" ends here.
            SaveWav(stereo, turns, out);
        }
    }
}

} // namespace Tools
