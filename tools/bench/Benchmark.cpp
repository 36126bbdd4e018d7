#include "tools/bench/Benchmark.h"

#include "engine/core/ScopeExit.h"
#include "engine/core/Strings.h"
#include "engine/platform/Files.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/Shader.h"
#include "game/analytics/LoadingTimeTracker.h"
#include "game/common/MathExtensions.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/PigController.h"
#include "game/flight/model/FlightModel.h"
#include "game/levels/LevelController.h"
#include "game/race/MultiplayerService.h"
#include "game/race/bots/RaceBotPerf.h"
#include "game/race/bots/RaceBots.h"
#include "game/race/bots/RaceDevState.h"
#include "game/race/match/MultiplayerMatchService.h"
#include "game/saving/SaveController.h"
#include "tools/bench/Allocations.h"
#include "tools/driver/Autopilot.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace Tools {

using namespace Engine;

namespace {

using WallClock = Benchmark::WallClock;

double SecondsSince(WallClock::time_point start) {
    return std::chrono::duration<double>(WallClock::now() - start).count();
}

double Rounded(double figure) {
    return Vostrelin::MathExtensions::RoundToDecimals(figure, 2);
}

double CpuSeconds(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double PeakRssMb() {
    return Rounded(static_cast<double>(PeakRssKb()) / 1024);
}

/// The process's memory now, in kilobytes: all of it, and the pages of it mapped from files, such as code.
std::pair<long, long> RssKb() {
    long pages = 0, resident = 0, fromFiles = 0;
    if (std::ifstream statm("/proc/self/statm"); !(statm >> pages >> resident >> fromFiles)) return {};
    const long kilobytes = sysconf(_SC_PAGESIZE) / 1024;
    return {resident * kilobytes, fromFiles * kilobytes};
}

/// The processor time of each of the process's threads by its number, with the thread's name.
std::map<std::string, std::pair<std::string, double>> ThreadCpuSeconds() {
    std::map<std::string, std::pair<std::string, double>> threads;
    static const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream statFile(task.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), {});
        // The name stands in parentheses and may hold spaces; user and system time are the 12th and 13th fields after.
        const std::size_t nameEnd = stat.rfind(')');
        if (nameEnd == std::string::npos) continue;
        std::istringstream fields(stat.substr(nameEnd + 2));
        std::string field;
        double userTicks = 0, systemTicks = 0;
        for (int i = 0; i < 11 && fields >> field; ++i) {
        }
        if (!(fields >> userTicks >> systemTicks)) continue;
        const std::size_t nameStart = stat.find('(') + 1;
        threads[task.path().filename()] = {stat.substr(nameStart, nameEnd - nameStart),
                                           (userTicks + systemTicks) / ticks};
    }
    return threads;
}

/// A thread's name without its closing number, which tells apart the threads of one pool.
std::string PoolName(std::string name) {
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back())))
        name.pop_back();
    return name;
}

/// Times the frames of the flight and the loading of the city. Made after the renderer, it runs after it in a phase.
class FrameProbe final : public System {
public:
    ~FrameProbe() override { Gl::Shader::onMade = nullptr; }

    void Watch(const Driver& driver, bool tallyMeshes, bool tallyPasses, bool writesFrames) {
        _driver = &driver;
        _tallyMeshes = tallyMeshes;
        _tallyPasses = tallyPasses;
        _writesFrames = writesFrames;
        if (writesFrames)
            Gl::Shader::onMade = [this](std::string_view name, std::string_view defines) {
                // As "surface:PATTERN=0,LIT,SHADOW", a word for the file's column.
                using namespace Strings;
                const std::string words =
                    Replace(Replace(Join(Split(defines, '\n', EmptyPieces::Drop), ","), "#define ", ""), " ", "=");
                _programsMade += fmt::format("{}{}:{}", _programsMade.empty() ? "" : ";", name, words);
            };
    }

    void Run(Phase phase) override {
        if (phase == Phase::Layout) {
            _drawStart = WallClock::now();
            _drawCpuStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        }
        if (phase == Phase::Draw) {
            _drawSeconds = SecondsSince(_drawStart);
            _drawCpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - _drawCpuStart;
        }
        if (phase == Phase::Cleanup) EndFrame();
    }

    bool CityReady() const { return _cityReady; }

    std::vector<double> frameSeconds;
    /// The frames of the lobby once the city is ready, before the flight, and the shader programs that they made.
    std::vector<double> lobbyFrameSeconds;
    int lobbyShadersMade = 0;
    /// A line of figures for each frame of the lobby's that are counted, and of the flight.
    std::string frameLines;
    std::vector<double> botFrameMs;
    double simSeconds = 0;
    /// The main thread's processor time outside the drawing, which other programs on the machine change less.
    double simCpuSeconds = 0;
    double triangles = 0;
    double casterTriangles = 0;
    double vertices = 0;
    double drawCalls = 0;
    double passes = 0;
    /// Shader programs made in the flight's frames, each of which the rasteriser compiles as it first draws with it.
    int shadersMade = 0;
    /// Pages of the whole process faulted in during the flight's frames, most of them fresh mappings being written.
    long minorFaults = 0;
    double cityLoadSeconds = 0;
    /// The main thread's processor time in those frames.
    double cityLoadCpuSeconds = 0;
    /// Processor time of the flight's frames: the main thread's, and the whole process's (the rasteriser's threads
    /// and the rest). Unlike the frame's length, it hardly changes with what else the machine runs.
    double mainCpuSeconds = 0;
    double processCpuSeconds = 0;
    std::unordered_map<std::string, MeshTally> meshTally;
    double talliedFrames = 0;
    PassTally passTally;
    double passFrames = 0;
    /// The same over the lobby's frames that are counted.
    PassTally lobbyPassTally;
    double lobbyPassFrames = 0;
    /// Processor time a frame of the threads of each name, over the flight's frames and the one after them.
    std::map<std::string, double> threadCpuMs;
    /// For each state, the highest peak of the process's memory that a frame of it raised, in kilobytes: a city's load
    /// counts apart from the state that it is loaded in, and the states after the flight apart from those before.
    std::map<std::string, long> peakRssKbIn;

private:
    void EndFrame() {
        const double seconds = SecondsSince(std::exchange(_frameStart, WallClock::now()));
        const double mainNow = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        // This bookkeeping runs in the next frame's time, outside the drawing: the simulation's figures leave it out.
        const double bookkeeping = std::exchange(_bookkeepingSeconds, 0);
        const double bookkeepingCpu = std::exchange(_bookkeepingCpu, 0);
        const ScopeExit timed([&] {
            _bookkeepingSeconds = SecondsSince(_frameStart);
            _bookkeepingCpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainNow;
        });
        const double processNow = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double mainCpu = mainNow - std::exchange(_mainCpu, mainNow);
        const double processCpu = processNow - std::exchange(_processCpu, processNow);
        const int made = Gl::Shader::Made() - std::exchange(_shadersMade, Gl::Shader::Made());
        const long faultsNow = MinorFaults();
        const long faults = faultsNow - std::exchange(_minorFaults, faultsNow);
        const std::string state = _driver->State();
        const auto* levels = state.empty() ? nullptr : &_driver->Get<Vostrelin::LevelController>();
        const bool loading = levels && !levels->IsLevelReady();
        const bool afterFlight = !frameSeconds.empty() && state != "PlayState";
        const std::string_view stage = loading ? "loading" : state.empty() ? "boot" : std::string_view(state);
        const long peak = PeakRssKb();
        if (peak > std::exchange(_peakRssKb, peak))
            peakRssKbIn[fmt::format("{}{}", afterFlight ? "after flight: " : "", stage)] = peak;
        if (levels && !_cityReady) {
            cityLoadSeconds += seconds;
            cityLoadCpuSeconds += mainCpu;
            _cityReady = levels->IsLevelReady();
        }
        auto& renderer = GetSystem<RenderSystem>();
        if (renderer.meshTally) ++talliedFrames;
        const bool flying = state == "PlayState";
        const bool lobby = state == "LobbyState" && _cityReady && frameSeconds.empty();
        renderer.meshTally = flying && _tallyMeshes ? &meshTally : nullptr;
        if (renderer.passTally) ++(renderer.passTally == &passTally ? passFrames : lobbyPassFrames);
        renderer.passTally = !_tallyPasses ? nullptr : flying ? &passTally : lobby ? &lobbyPassTally : nullptr;
        const std::string programs = std::exchange(_programsMade, {});
        // Only on asking: the formatting would slow the frames.
        const auto writeLine = [&](std::string_view part, std::size_t number) {
            if (!_writesFrames) return;
            const RenderStats stats = renderer.Stats();
            const auto [rss, fromFiles] = RssKb();
            fmt::format_to(std::back_inserter(frameLines),
                           "{} {} {:.3f} {:.3f} {:.3f} {:.3f} {:.3f} {} {} {} {} {:.1f} {:.1f} {:.1f} {} {}\n", part,
                           number, 1000 * seconds, 1000 * _drawSeconds, 1000 * mainCpu,
                           1000 * (mainCpu - _drawCpu - bookkeepingCpu), 1000 * processCpu, stats.triangles,
                           stats.drawCalls, faults, stats.uploads, static_cast<double>(rss) / 1024,
                           static_cast<double>(peak) / 1024, static_cast<double>(fromFiles) / 1024, made,
                           programs.empty() ? "-" : programs);
        };
        if (lobby) {
            lobbyFrameSeconds.push_back(seconds);
            lobbyShadersMade += made;
            writeLine("lobby", lobbyFrameSeconds.size());
        } else if (!flying) {
            // The boot's, the loads' and the screens' after the flight, as "after:LobbyState", by their own count.
            writeLine(afterFlight ? fmt::format("after:{}", stage) : std::string(stage), ++_otherFrames);
        }
        if (!flying) {
            if (!frameSeconds.empty() && threadCpuMs.empty()) TallyThreads();
            return;
        }
        if (frameSeconds.empty()) _threadsAtTakeoff = ThreadCpuSeconds();
        frameSeconds.push_back(seconds);
        const double botMs = Vostrelin::RaceBotPerf::TotalMs();
        botFrameMs.push_back(botMs - std::exchange(_botMs, botMs));
        simSeconds += seconds - _drawSeconds - bookkeeping;
        simCpuSeconds += mainCpu - _drawCpu - bookkeepingCpu;
        mainCpuSeconds += mainCpu;
        processCpuSeconds += processCpu;
        const RenderStats stats = renderer.Stats();
        triangles += stats.triangles;
        casterTriangles += stats.casterTriangles;
        vertices += stats.vertices;
        drawCalls += stats.drawCalls;
        passes += stats.passes;
        shadersMade += made;
        minorFaults += faults;
        writeLine("flight", frameSeconds.size());
    }

    void TallyThreads() {
        const auto frames = static_cast<double>(frameSeconds.size());
        for (const auto& [thread, nameAndSeconds] : ThreadCpuSeconds()) {
            const auto before = _threadsAtTakeoff.find(thread);
            const double since =
                nameAndSeconds.second - (before == _threadsAtTakeoff.end() ? 0 : before->second.second);
            const bool isMain = thread == std::to_string(getpid());
            threadCpuMs[isMain ? "main" : PoolName(nameAndSeconds.first)] += 1000 * since / frames;
        }
    }

    std::map<std::string, std::pair<std::string, double>> _threadsAtTakeoff;
    const Driver* _driver = nullptr;
    bool _tallyMeshes = false;
    bool _tallyPasses = false;
    bool _writesFrames = false;
    WallClock::time_point _frameStart = WallClock::now();
    WallClock::time_point _drawStart;
    double _drawSeconds = 0;
    double _drawCpuStart = 0;
    double _drawCpu = 0;
    /// How long the last frame's end took here, on the clock and on the main thread's processor.
    double _bookkeepingSeconds = 0;
    double _bookkeepingCpu = 0;
    bool _cityReady = false;
    double _botMs = 0;
    double _mainCpu = 0;
    double _processCpu = 0;
    int _shadersMade = 0;
    long _minorFaults = 0;
    long _peakRssKb = 0;
    std::size_t _otherFrames = 0;
    /// Those made since the last frame of the flight, as the frames' file names them.
    std::string _programsMade;
};

/// Seats the bots beside the slingshot, and sends them off a moment after each launch of the pig, as a race does.
class BotsAlongside {
public:
    BotsAlongside(Driver& driver, int count, bool shown)
        : _bots(driver.Get<Vostrelin::RaceBots>()),
          _wereShown(std::exchange(Vostrelin::RaceDevState::ShowBotBodies, shown)) {
        constexpr float SeatSpacing = 4;
        _bots.LaunchOffset = [](const std::string& id) {
            const int seat = std::stoi(id.substr(3));
            return Vector3{SeatSpacing * static_cast<float>(seat % 2 == 0 ? seat / 2 + 1 : -(seat / 2 + 1)), 0, 0};
        };
        for (int i = 0; i < count; ++i) {
            _ids.push_back(fmt::format("bot{}", i));
            if (!_bots.Spawn(_ids.back(), i, 1000 + 7919 * i, 0)) throw DriverError("A bot had no seat.");
        }
        _bots.OnCrashed.Subscribe(this, [this](const std::string&, float) { ++crashes; });
        _bots.OnFinished.Subscribe(this, [this](const std::string&) { ++finishes; });
        _pig = driver.Get<Vostrelin::LevelController>().CurrentPig();
        _pig->OnLaunch.Subscribe(this, [this] {
            for (const std::string& id : _ids)
                _bots.Launch(id, ++_attempt);
        });
    }
    ~BotsAlongside() {
        if (_pig) _pig->OnLaunch.Unsubscribe(this);
        _bots.OnCrashed.Unsubscribe(this);
        _bots.OnFinished.Unsubscribe(this);
        _bots.DespawnAll();
        Vostrelin::RaceDevState::ShowBotBodies = _wereShown;
    }

    int crashes = 0;
    int finishes = 0;

private:
    Vostrelin::RaceBots& _bots;
    bool _wereShown;
    Ref<Vostrelin::PigController> _pig;
    std::vector<std::string> _ids;
    int _attempt = 0;
};

/// The busier threads by name, to a tenth of a millisecond a frame: the clock counts in hundredths of a second.
Json ThreadFigures(const FrameProbe& probe) {
    Json threads = Json::object();
    for (const auto& [name, ms] : probe.threadCpuMs)
        if (ms >= 0.05) threads[name] = Vostrelin::MathExtensions::RoundToDecimals(ms, 1);
    return threads;
}

Json FlightFigures(FrameProbe& probe) {
    std::vector<double>& frames = probe.frameSeconds;
    if (frames.empty()) throw DriverError("The pig never flew.");
    std::ranges::sort(frames);
    const auto count = static_cast<double>(frames.size());
    return {{"frames", frames.size()},
            {"fps_mean", Rounded(count / std::accumulate(frames.begin(), frames.end(), 0.0))},
            {"frame_ms_p99", Rounded(1000 * frames[frames.size() * 99 / 100])},
            {"sim_ms_mean", Rounded(1000 * probe.simSeconds / count)},
            {"sim_cpu_ms", Rounded(1000 * probe.simCpuSeconds / count)},
            {"main_cpu_ms", Rounded(1000 * probe.mainCpuSeconds / count)},
            {"main_share", Rounded(probe.mainCpuSeconds / std::accumulate(frames.begin(), frames.end(), 0.0))},
            {"cpu_ms_frame", Rounded(1000 * probe.processCpuSeconds / count)},
            {"other_threads_cpu_ms", Rounded(1000 * (probe.processCpuSeconds - probe.mainCpuSeconds) / count)},
            {"threads_cpu_ms", ThreadFigures(probe)},
            {"triangles", RoundToInt(probe.triangles / count)},
            {"shadow_triangles", RoundToInt(probe.casterTriangles / count)},
            {"vertices", RoundToInt(probe.vertices / count)},
            {"draw_calls", RoundToInt(probe.drawCalls / count)},
            {"passes", RoundToInt(probe.passes / count)},
            {"shaders_made", probe.shadersMade},
            {"minor_faults_per_frame", RoundToInt(static_cast<double>(probe.minorFaults) / count)}};
}

Json LobbyFigures(const FrameProbe& probe) {
    const std::vector<double>& frames = probe.lobbyFrameSeconds;
    if (frames.empty()) return Json::object();
    return {{"lobby_frames", frames.size()},
            {"lobby_frame_ms_mean",
             Rounded(1000 * std::accumulate(frames.begin(), frames.end(), 0.0) / static_cast<double>(frames.size()))},
            {"lobby_frame_ms_max", Rounded(1000 * std::ranges::max(frames))},
            {"lobby_shaders_made", probe.lobbyShadersMade}};
}

Json LoadFigures(const FrameProbe& probe) {
    return {{"city_load_s", Rounded(probe.cityLoadSeconds)}, {"city_load_cpu_s", Rounded(probe.cityLoadCpuSeconds)}};
}

/// The meshes that submitted the most triangles a frame, at most `count`.
Json MeshFigures(const FrameProbe& probe, int count) {
    std::vector<std::pair<std::string, MeshTally>> meshes(probe.meshTally.begin(), probe.meshTally.end());
    const auto total = [](const MeshTally& tally) { return tally.triangles + tally.casterTriangles; };
    std::ranges::sort(meshes, std::greater{}, [&](const auto& mesh) { return total(mesh.second); });
    meshes.resize(std::min(meshes.size(), static_cast<std::size_t>(count)));
    const double frames = std::max(probe.talliedFrames, 1.0);
    Json list = Json::array();
    for (const auto& [name, tally] : meshes)
        list.push_back({{"mesh", name},
                        {"triangles", RoundToInt(tally.triangles / frames)},
                        {"shadow_triangles", RoundToInt(tally.casterTriangles / frames)},
                        {"vertices", RoundToInt(tally.vertices / frames)},
                        {"draw_calls", Rounded(tally.drawCalls / frames)},
                        {"copies", Rounded(tally.copies / frames)},
                        {"draw_cpu_ms", Rounded(1000 * tally.drawSeconds / frames)}});
    return list;
}

/// The other threads' processor time a frame in each part of it, in milliseconds.
Json PassFigures(const PassTally& tally, double frames) {
    Json parts = Json::object();
    for (const auto& [part, seconds] : tally)
        parts[part] = Rounded(1000 * seconds / std::max(frames, 1.0));
    return parts;
}

/// Steps a glide in and out of a wind on the pig's cards, as the bots' look-ahead does: what the steps allocate, and
/// how long one takes.
Json StepFigures(Driver& driver) {
    constexpr int Steps = 200000, StepsInWind = 50;
    constexpr float Dt = 0.05f;
    const auto& config = driver.Get<Vostrelin::UpgradeController>().CurrentPigRuntime();
    if (!config) throw DriverError("The pig had no cards.");
    const Vostrelin::FlightModel model(*config);
    const std::array winds{Vector3{0, 0, 120}};
    const Vostrelin::FlightState launched = model.Launch({0, 50, 0}, Normalized(Vector3{0, 0.2f, 1}), 1, 1);
    Vostrelin::FlightState state = launched;

    const int64_t before = Allocations::Count();
    const WallClock::time_point start = WallClock::now();
    for (int step = 0; step < Steps; ++step) {
        if (state.position.y < 0) state = launched;
        const bool inWind = step / StepsInWind % 2 == 0;
        model.Step(state, {0.3f, -0.2f}, false, inWind ? std::span<const Vector3>(winds) : std::span<const Vector3>(),
                   Dt);
    }
    const double seconds = SecondsSince(start);
    const int64_t made = Allocations::Count() - before;
    return {{"flight_step_ns", Rounded(seconds * 1e9 / Steps)}, {"flight_step_allocations", made}};
}

/// From the lobby, through the race menu, into a quick race that bots fill, until its GO.
void EnterQuickRace(Driver& driver, Autopilot& pilot) {
    constexpr double RoundSeconds = 120;
    pilot.PassScreens();
    driver.WaitFor("MultiplayerFragment");
    driver.Tap("MultiplayerFragment");
    driver.WaitForState("RaceMenuState");
    driver.WaitFor("\"QUICK RACE\"");
    driver.Tap("\"QUICK RACE\"");
    const auto& match = driver.Get<Vostrelin::MultiplayerMatchService>();
    driver.WaitUntil([&] { return match.Phase() == Vostrelin::MatchPhase::Playing; }, "the race's GO", RoundSeconds);
}

} // namespace

void Benchmark::PrepareRace(DriverOptions& options) {
    // Three others, as four racers make a room; the prison, the heaviest of the race cities.
    options.remoteConfig["multiplayer"].merge_patch({{"unlock_level", 0},
                                                     {"race_cities", {2}},
                                                     {"quick_race_wait_seconds", 3},
                                                     {"quick_race_bot_join_chance", 1},
                                                     {"race_max_seconds", 120}});
}

void Benchmark::PrepareRaceSave(Driver& driver) {
    driver.Get<Vostrelin::SaveController>().GameData().raceNewModePromoShown = true;
    driver.Get<Vostrelin::SaveController>().SaveGame();
    auto& races = driver.Get<Vostrelin::MultiplayerService>();
    races.SetNickname("Benchmark");
    races.MarkNicknameChosen();
}

Json Benchmark::Run(const Options& options) {
    const Vector2Int size = options.driver.screenSize;
    Window window({.width = size.x, .height = size.y, .hidden = true, .verticalSync = false});
    Driver driver(options.driver);
    GetSystem<RenderSystem>().AttachWindow(window);
    FrameProbe& probe = GetSystem<FrameProbe>();
    probe.Watch(driver, options.meshes > 0, options.passes, !options.framesFile.empty());

    driver.WaitForBoot();
    driver.WaitUntil([&] { return driver.Get<Vostrelin::LoadingTimeTracker>().HasMark("lobbyLevel"); }, "the lobby");
    const double startSeconds = SecondsSince(options.processStart);
    Json figures = {{"city", driver.Get<Vostrelin::LevelController>().CurrentLevelDisplayName()}};
    driver.WaitUntil([&] { return probe.CityReady(); }, "the city");
    figures.update(LoadFigures(probe));
    if (options.loadOnly) {
        figures["start_s"] = Rounded(startSeconds);
        figures["peak_rss_mb"] = PeakRssMb();
        return figures;
    }

    Autopilot pilot(driver);
    std::optional<BotsAlongside> bots;
    if (options.race) {
        EnterQuickRace(driver, pilot);
        figures["city"] = driver.Get<Vostrelin::LevelController>().CurrentLevelDisplayName();
        figures["racers"] = driver.Get<Vostrelin::MultiplayerMatchService>().LiveStandings().size();
        pilot.Launch();
        pilot.Fly();
    } else {
        if (options.bots > 0) bots.emplace(driver, options.bots, options.botsShown);
        pilot.PlayFlight();
    }
    if (!options.framesFile.empty())
        Files::Write(
            options.framesFile,
            "part frame frame_ms draw_ms main_cpu_ms sim_cpu_ms process_cpu_ms triangles draw_calls minor_faults "
            "uploads rss_mb peak_rss_mb file_rss_mb shaders_made programs\n" +
                probe.frameLines);
    figures.update(FlightFigures(probe));
    figures.update(LobbyFigures(probe));
    GetSystem<RenderSystem>().meshTally = nullptr;
    GetSystem<RenderSystem>().passTally = nullptr;
    if (options.meshes > 0) figures["meshes"] = MeshFigures(probe, options.meshes);
    if (options.passes) {
        figures["pass_cpu_ms"] = PassFigures(probe.passTally, probe.passFrames);
        figures["lobby_pass_cpu_ms"] = PassFigures(probe.lobbyPassTally, probe.lobbyPassFrames);
    }
    const bool botsFlew = bots.has_value() || options.race;
    if (bots) {
        std::vector<double>& ms = probe.botFrameMs;
        std::ranges::sort(ms);
        figures["bots"] = options.bots;
        figures["bots_ms_mean"] = Rounded(std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size()));
        figures["bots_ms_p99"] = Rounded(ms[ms.size() * 99 / 100]);
        figures["bots_ms_max"] = Rounded(ms.back());
        figures["bots_finished"] = bots->finishes;
        figures["bots_crashed"] = bots->crashes;
        bots.reset();
    }
    if (botsFlew) {
        const Vostrelin::RaceBotPerf::Limits& limits = Vostrelin::RaceBotPerf::Kept();
        figures["bots_ticks"] = limits.ticks;
        figures["bots_queries"] = limits.queries;
        figures["bots_tick_queries_max"] = limits.maxTickQueries;
        figures["bots_ticks_past_soft_queries"] = limits.ticksPastSoft;
        figures["bots_ticks_past_hard_queries"] = limits.ticksPastHard;
        figures["bots_repeated_senses"] = limits.repeatedSenses;
        figures.update(StepFigures(driver));
    }
    figures["start_s"] = Rounded(startSeconds);
    figures["peak_rss_mb"] = PeakRssMb();
    for (const auto& [state, kilobytes] : probe.peakRssKbIn)
        figures["peak_rss_mb_in"][state] = Rounded(static_cast<double>(kilobytes) / 1024);

    if (options.extraFlights > 0) {
        driver.Restart(); // Without the window.
        for (int flight = 1; flight <= options.extraFlights; ++flight) {
            pilot.PlayFlight();
            if (flight == options.extraFlights / 4) figures["peak_rss_mb_quarter_way"] = PeakRssMb();
        }
        figures["peak_rss_mb_at_end"] = PeakRssMb();
    }
    return figures;
}

} // namespace Tools
