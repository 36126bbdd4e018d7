#include "app/GameHost.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowEvents.h"
#include "engine/render/RenderSystem.h"

#include <CLI/CLI.hpp>

#include <random>
#include <thread>

using namespace Engine;

namespace {

std::filesystem::path DefaultDataDir() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::filesystem::path(data) / "snoutly";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local/share/snoutly";
}

void RunUntilQuit(Runtime& runtime, const Window& window) {
    using Seconds = std::chrono::duration<double>;
    Application& application = Application::Current();
    auto nextFrame = std::chrono::steady_clock::now();
    while (!application.IsQuitRequested()) {
        PumpWindowEvents(window);
        if (!application.IsPaused()) runtime.RunFrame();

        // A late frame moves the schedule; it is not made up for by hurrying the next.
        nextFrame += duration_cast<std::chrono::nanoseconds>(Seconds(1.0 / application.TargetFrameRate()));
        nextFrame = std::max(nextFrame, std::chrono::steady_clock::now());
        std::this_thread::sleep_until(nextFrame);
    }
}

void Play(App::HostOptions options, Vector2Int size) {
    Window window({.width = size.x, .height = size.y, .verticalSync = false});
    if (!window.IsOnScreen())
        throw std::runtime_error("There is no display to open a window on; ./run drive and ./run test need none.");

    App::GameHost host(std::move(options));
    Runtime& runtime = host.Start().GetRuntime();
    runtime.Get<RenderSystem>().AttachWindow(window);
    RunUntilQuit(runtime, window);
    host.Quit();
}

} // namespace

int main(int argc, char** argv) {
    App::HostOptions options;
    std::string dataDir = DefaultDataDir();
    std::vector<int> size{540, 960};

    CLI::App app("Snoutly: sling a pig over the city.");
    app.add_option("--data-dir", dataDir, "Where progress is kept")->capture_default_str();
    app.add_option("--size", size, "Of the window, as 540x960")
        ->delimiter('x')
        ->expected(2)
        ->check(CLI::Range(180, 8192));
    app.add_option("--server", options.serverUrl, "The backend's URL; without it, one is embedded on loopback");
    app.add_flag("--dev", options.runtime.development, "Print the whole log");
    CLI11_PARSE(app, argc, argv);

    options.runtime.dataDir = dataDir;
    options.runtime.clock = std::make_shared<Clock>(Clock::Kind::Real);
    options.runtime.seed = std::random_device{}();
    options.runtime.interactive = true;
    if (options.runtime.development) options.runtime.printLevel = LogLevel::Info;
    try {
        Play(std::move(options), {size[0], size[1]});
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "snoutly: {}\n", error.what());
        return 1;
    }
}
