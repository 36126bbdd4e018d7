/*
 * Turns the command line into a request, starts the engine's runtime on the chosen content folder,
 * and hands the path to the sound renderer or to the drawing code. Paths are normalised before
 * that choice, since both sides compare them with plain prefixes. The exit code is 1 after an
 * exception or a logged error, and 0 otherwise.
 */
#include "engine/core/Runtime.h"
#include "tools/driver/DrivePlan.h"
#include "tools/viewer/Sounds.h"
#include "tools/viewer/Viewer.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace {

/// "content/models/pig.json" and "models/pig" name the same document.
std::string ContentPath(std::string path) {
    if (path.starts_with("content/")) path.erase(0, std::string_view("content/").size());
    if (path.ends_with(".json")) path.erase(path.rfind('.'));
    // Runs after the prefix is removed, so "content/sounds/" ends as "sounds". An empty string, as
    // for a clip that was not given, passes through unchanged.
    if (path.ends_with('/')) path.pop_back();
    return path;
}

} // namespace

int main(int argc, char** argv) {
    Tools::ViewRequest request;
    std::string out;
    std::filesystem::path contentDir;
    std::vector<int> size;
    // Filled by the parser and copied over only when not empty, so that an option left out stays
    // unset in the request and the drawing code picks its own default.
    std::vector<float> from, angles;

    CLI::App app(
        "Draws a model, a clip, a folder of them, a layout or a scene to a picture, or plays sounds to a file.");
    app.add_option("path", request.path, "A document or folder of the content, \"landscape\", or sounds/ID")
        ->required();
    app.add_option("--out", out, "The PNG file to write; for sounds, a WAV file, a PNG spectrogram or a folder")
        ->required();
    app.add_option("--size", size, "Of each picture, as 540x960")
        ->delimiter('x')
        ->expected(2)
        ->check(CLI::Range(16, 4096));
    app.add_option("--clip", request.clip, "A clip or folder of clips to play on the model, or \"all\" for its own");
    app.add_option("--time", request.seconds, "Seconds to run before the picture is taken, up to 3600");
    app.add_option("--from", from, "Where a scene's camera stands, as x,y,z")->delimiter(',')->expected(3);
    app.add_option("--angles", angles, "The way the camera looks, as pitch,yaw")->delimiter(',')->expected(2);
    Tools::AddContentOption(app, contentDir, "Another content folder");
    // Returns from main on a bad option or on --help, before any runtime is made.
    CLI11_PARSE(app, argc, argv);

    request.path = ContentPath(request.path);
    request.clip = ContentPath(request.clip);
    if (!size.empty()) request.size = {size[0], size[1]};
    if (!from.empty()) request.from = {from[0], from[1], from[2]};
    if (!angles.empty()) request.angles = {angles[0], angles[1], 0};

    try {
        // Declared ahead of the runtime, so it outlives the log handler that refers to it. A
        // folder drawing logs an error for a document it cannot draw and carries on; this flag
        // makes the run fail although the picture is saved.
        bool failed = false;
        Engine::Runtime runtime({.contentDir = contentDir});
        runtime.OnLog.Subscribe(
            &failed, [&](const Engine::LogEntry& entry) { failed |= entry.level == Engine::LogLevel::Error; });
        if (Tools::IsSoundPath(request.path))
            Tools::RenderSounds(request.path, out);
        else
            Tools::DrawContent(request).SavePng(out);
        return failed ? 1 : 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "view: {}\n", error.what());
        return 1;
    }
}
