/*
 * Runs the game in a window. main turns the command line into host options, Play opens the window
 * and hosts one game in it, and RunUntilQuit drives that game until the application is asked to
 * quit. Trouble comes back by two routes, as an exception or as the failure text that Play
 * returns; both end in an error box and exit code 1.
 */
#include "app/GameHost.h"
#include "app/UserDataFolder.h"
#include "app/WindowSize.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowEvents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Rendering.h"

#include <CLI/CLI.hpp>

#include <random>
#include <thread>

using namespace Engine;

namespace {

void RunUntilQuit(Runtime& runtime, const Window& window) {
    using Seconds = std::chrono::duration<double>;
    Application& application = Application::Current();
    // The schedule runs on the steady clock, so setting the system's time neither stalls nor
    // rushes the frames.
    auto nextFrame = std::chrono::steady_clock::now();
    while (!application.IsQuitRequested()) {
        PumpWindowEvents(window);
        if (application.RunsFrames()) runtime.RunFrame();

        // A late frame moves the schedule; it is not made up for by hurrying the next.
        nextFrame += duration_cast<std::chrono::nanoseconds>(Seconds(1.0 / application.TargetFrameRate()));
        // At 60 frames a second a slot is about 16.7 ms. After a frame of 40 ms the schedule lies
        // some 23 ms in the past, so the max below pulls it up to now and the sleep returns at
        // once.
        const auto now = std::chrono::steady_clock::now();
        if (nextFrame > now || !application.RunsFrames()) Rendering::ShowDrawnFrame();
        nextFrame = std::max(nextFrame, now);
        std::this_thread::sleep_until(nextFrame);
    }
}

/// The reason the game stopped by itself, or empty.
std::string Play(App::HostOptions options, Vector2Int size) {
    // The default folder is never empty, so only an explicit empty option gets here. The host
    // would take it to mean that there is no folder to prepare or lock.
    if (options.runtime.dataDir.empty())
        throw std::runtime_error("--data-dir names no folder. Give it one, such as ~/snoutly.");
    Window window({.width = size.x, .height = size.y, .verticalSync = false});
    if (!window.IsOnScreen())
        throw std::runtime_error("There is no display to open a window on; ./run drive and ./run test need none.");

    // Declared after the window, so that it is destroyed before it, also when something below
    // throws.
    App::GameHost host(std::move(options));
    Runtime& runtime = host.Start().GetRuntime();
    runtime.Get<RenderSystem>().AttachWindow(window);
    RunUntilQuit(runtime, window);
    const std::string failure = Application::Current().Failure();
    host.Quit();
    return failure;
}

} // namespace

int main(int argc, char** argv) {
    App::HostOptions options;
    std::string dataDir = App::GameDataFolder();
    std::string sizeText = "540x960";

    CLI::App app("Snoutly: sling a pig over the city.");
    app.add_option("--data-dir", dataDir, "Where progress is kept")->capture_default_str();
    app.add_option("--size", sizeText,
                   "Of the window in pixels, as 540x960: each side from 180 to 8192; beyond 9:21 or 3:4 the game "
                   "keeps a centred frame")
        ->type_name("WIDTHxHEIGHT")
        ->capture_default_str()
        ->check([](const std::string& text) {
            // To CLI11 an empty string means that the text is accepted; any other is shown as the
            // error.
            return App::ReadWindowSize(text) ? ""
                                             : fmt::format("the size is two numbers from {} to {}, as 540x960",
                                                           App::LeastWindowSide, App::MostWindowSide);
        });
    app.add_option("--server", options.serverUrl, "The backend's URL; without it, one is embedded on loopback");
    app.add_flag("--dev", options.runtime.development,
                 "Open the developer panel and its server operations, and print the whole log");
    // Returns from main on --help or a bad option, before a window is opened or a folder touched.
    CLI11_PARSE(app, argc, argv);

    options.runtime.dataDir = dataDir;
    // Without a clock given here the host would make a virtual one.
    options.runtime.clock = std::make_shared<Clock>(Clock::Kind::Real);
    options.runtime.seed = std::random_device{}();
    options.runtime.interactive = true;
    if (options.runtime.development) options.runtime.printLevel = LogLevel::Info;
    // A player who started the game from a desktop icon has no terminal: the box says what went wrong.
    try {
        // The check on --size lets through only what ReadWindowSize accepts, and the default
        // passes too, so the optional holds a value here.
        const std::string failure = Play(std::move(options), *App::ReadWindowSize(sizeText));
        if (failure.empty()) return 0;
        Window::ShowError(failure);
    } catch (const std::exception& error) {
        Window::ShowError(error.what());
    }
    return 1;
}
