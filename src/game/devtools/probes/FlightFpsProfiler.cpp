/*
 * Holds two independent probes. The profiler gathers one frame time per tick from one launch
 * request to the next; each new launch closes the open run, reports it and adds it to the session
 * totals. The other probe keeps rings of the last 60 captures. It captures only inside Report, so
 * Verdict judges what calls to Report have gathered, while its counters are read at the moment of
 * asking.
 */
#include "game/devtools/probes/FlightFpsProfiler.h"

#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Rendering.h"
#include "game/common/GameEvents.h"
#include "game/devtools/flight/FlightRecorder.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"

#include <unistd.h>

#include <fstream>

namespace Vostrelin {
namespace {

std::string OneDecimal(double value) {
    return fmt::format("{:.1f}", value);
}

/// The resident memory of the process, in bytes.
double ResidentBytes() {
    // The file counts in pages, total size first and resident size second, hence the factor of the
    // page size: 1000 pages of 4096 bytes are 4096000 bytes. If it cannot be read, the result is
    // 0.
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

} // namespace

FlightFpsProfiler::FlightFpsProfiler(GameEvents& gameEvents, LevelController& levelController)
    : _gameEvents(gameEvents), _levelController(levelController) {
    // Clearing the vector keeps this room, so runs of up to 8192 frames need no allocation while
    // they are measured.
    _frameTimes.reserve(ReservedSamples);
    _gameEvents.OnLaunchStateRequested.Subscribe(this, &FlightFpsProfiler::OnLaunchRequested);
}

void FlightFpsProfiler::Dispose() {
    _gameEvents.OnLaunchStateRequested.Unsubscribe(this);
}

void FlightFpsProfiler::SetEnabled(bool enabled) {
    // Setting the same state again must not throw away an open run.
    if (enabled == _enabled) return;
    _enabled = enabled;
    _running = false;
    // Switching either way drops the open run unreported; the session totals stay until
    // ResetStats.
    _frameTimes.clear();
    if (!enabled) {
        Log::Info("[FlightFps] OFF");
        return;
    }
    const Vector2 size = Screen::Size();
    Log::Info("[FlightFps] ON | {} | {} | {}x{} | {}MB", Application::DeviceModel(), Rendering::DeviceName(), size.x,
              size.y, Application::SystemMemoryMb());
}

void FlightFpsProfiler::ResetStats() {
    _sessionFrames = 0;
    _sessionTime = 0;
    _runIndex = 0;
    // Drops the open run but leaves the profiler enabled, so sampling resumes with the next
    // launch.
    _running = false;
    _frameTimes.clear();
    _lastRunReport = "no completed runs yet";
}

void FlightFpsProfiler::OnLaunchRequested() {
    if (!_enabled) return;
    // The old run must be closed first: its report still needs the old samples and the old
    // _runLevel, both replaced below.
    if (!_frameTimes.empty()) FinishRun();
    _frameTimes.clear();
    _runLevel = DescribeCurrentLevel();
    _running = true;
}

void FlightFpsProfiler::Tick() {
    // Unscaled, so that a changed time scale does not distort the frame rate.
    if (_enabled && _running) AddSample(Time::UnscaledDeltaTime());
}

void FlightFpsProfiler::AddSample(float seconds) {
    // Once full, later frames are dropped, so a very long run is judged by its first 60000 frames.
    if (std::ssize(_frameTimes) < MaxSamples) _frameTimes.push_back(seconds);
}

// Sorts the samples in place but does not clear them; the caller has to, or a second call would
// count the same run again.
void FlightFpsProfiler::FinishRun() {
    const int count = static_cast<int>(_frameTimes.size());
    float total = 0;
    for (const float sample : _frameTimes)
        total += sample;
    if (count == 0 || total <= 0) return;
    ++_runIndex;
    std::ranges::sort(_frameTimes);
    // Index of the 99th percentile in ascending times: 150 samples give ceil(148.5) - 1 = 148,
    // with one slower frame above it; 50 give 49, the slowest itself.
    const int worstIndex = std::min(count - 1, static_cast<int>(std::ceil(count * 0.99)) - 1);
    const float worst = _frameTimes[static_cast<std::size_t>(std::max(worstIndex, 0))];
    int stalls = 0;
    float stallTime = 0;
    // Walks down from the slowest frame and can stop at the first one within the limit, thanks to
    // the sort. Stalls are left out of the averages only; the 1% low and the missed frames still
    // include them.
    for (auto sample = _frameTimes.rbegin(); sample != _frameTimes.rend() && *sample > StallSeconds; ++sample) {
        ++stalls;
        stallTime += *sample;
    }
    const int target = Application::Current().TargetFrameRate();
    // A frame is missed when it takes more than one and a half target frames: at 60 that is 1.5 /
    // 60 = 0.025 seconds. A target below 1 counts as 60.
    const float budget = 1.5f / static_cast<float>(target < 1 ? 60 : target);
    const auto missed = std::ranges::count_if(_frameTimes, [&](float sample) { return sample > budget; });
    _sessionFrames += count - stalls;
    _sessionTime += total - stallTime;
    // 100 frames in 3 seconds with one stall of 1 second give 99 / 2 = 49.5. A run of nothing but
    // stalls shows a dash.
    const std::string average =
        count - stalls == 0 || total - stallTime <= 0 ? "-" : OneDecimal((count - stalls) / (total - stallTime));
    // SessionReport comes after the totals and _runIndex are updated, so it already includes this
    // run.
    _lastRunReport = fmt::format("[FlightFps] run #{} | {} | avg {} | 1% low {} | missed {} ({}%) | {}", _runIndex,
                                 _runLevel, average, OneDecimal(1 / worst), missed,
                                 OneDecimal(static_cast<double>(missed) * 100 / count), SessionReport());
    Log::Info("{}", _lastRunReport);
}

std::string FlightFpsProfiler::CurrentRunReport() const {
    if (!_enabled) return "off";
    if (!_running) return "armed, waiting for launch";
    // _runIndex counts finished runs, so the open one is the next number.
    if (_frameTimes.empty()) return fmt::format("run #{} {} starting", _runIndex + 1, _runLevel);
    float total = 0;
    for (const float sample : _frameTimes)
        total += sample;
    // Unlike the final report, this running average still includes the stalls.
    return fmt::format("run #{} {} avg {} | {:.0f}s", _runIndex + 1, _runLevel, OneDecimal(_frameTimes.size() / total),
                       total);
}

std::string FlightFpsProfiler::SessionReport() const {
    // Also the answer when all finished runs were pure stalls; it keeps the division below from a
    // zero time.
    if (_sessionFrames == 0) return "session: no data";
    return fmt::format("session avg {} over {} run(s)", OneDecimal(_sessionFrames / _sessionTime), _runIndex);
}

std::string FlightFpsProfiler::DescribeCurrentLevel() const {
    const Ref<LevelHolder> level = _levelController.CurrentLevel();
    return fmt::format("lvl {} {}", _levelController.CurrentLevelIndex(),
                       level ? FlightRecorder::LevelName(level->GetNode()) : "no level");
}

namespace {

RenderStats LastFrameStats() {
    return GetSystem<RenderSystem>().Stats();
}

/// A number that this renderer does not keep: it draws no render textures of its own kind apart, and frees memory
/// without a collector.
int64_t NotKept() {
    return 0;
}

} // namespace

// Each draw call is a batch of its own here, and a program is set for each one.
RuntimeGpuCpuProbe::RuntimeGpuCpuProbe()
    : _drawCalls("Draw Calls Count", [] { return LastFrameStats().drawCalls; }),
      _setPass("SetPass Calls Count", [] { return LastFrameStats().drawCalls; }),
      _batches("Batches Count", [] { return LastFrameStats().drawCalls; }),
      _triangles("Triangles Count", [] { return LastFrameStats().triangles; }),
      _vertices("Vertices Count", [] { return LastFrameStats().vertices; }), _rtCount("Render Textures Count", NotKept),
      _rtBytes("Render Textures Bytes", NotKept),
      _rtChanges("Render Textures Changes Count", [] { return LastFrameStats().passes; }),
      _shadowCasters("Shadow Casters Count", [] { return LastFrameStats().casters; }),
      _textureMemory("Texture Memory", NotKept),
      _totalUsed("Total Used Memory", [] { return static_cast<int64_t>(ResidentBytes()); }),
      _gcAlloc("GC Allocated In Frame", NotKept) {}

std::vector<const ProbeCounter*> RuntimeGpuCpuProbe::Counters() const {
    return {&_drawCalls, &_setPass,   &_batches,       &_triangles,     &_vertices,  &_rtCount,
            &_rtBytes,   &_rtChanges, &_shadowCasters, &_textureMemory, &_totalUsed, &_gcAlloc};
}

void RuntimeGpuCpuProbe::Start() {
    if (_started) return;
    _started = true;
    _cursor = 0;
    // The rings need no clearing, since Average reads only the first _filled places.
    _filled = 0;
    _lastCaptureFrame = -1;
    _lastSeconds = -1;
}

void RuntimeGpuCpuProbe::Stop() {
    _started = false;
}

void RuntimeGpuCpuProbe::Capture() {
    // Several reports within one frame must not store it twice.
    if (Time::FrameCount() == _lastCaptureFrame) return;
    _lastCaptureFrame = Time::FrameCount();
    const double now = Time::RealtimeSinceStartup();
    const double previous = std::exchange(_lastSeconds, now);
    // The first capture after Start only sets the clock, as a length needs two readings. The
    // length spans the time since the last capture, so Report has to be called every frame for it
    // to be one frame's.
    if (previous < 0) return;
    Timings[0] = Runtime::Current().Time();
    const FrameTime& frame = Timings[0];
    CpuFrame[static_cast<std::size_t>(_cursor)] = (now - previous) * 1000;
    CpuMain[static_cast<std::size_t>(_cursor)] = frame.lastMainSeconds * 1000;
    CpuRender[static_cast<std::size_t>(_cursor)] = frame.lastDrawSeconds * 1000;
    // No graphics time is measured, so the average stays 0 and VerdictOf ends at its first check.
    Gpu[static_cast<std::size_t>(_cursor)] = 0;
    // After place 59 the cursor returns to 0 and overwrites the oldest capture, while _filled
    // stays at 60.
    _cursor = (_cursor + 1) % Window;
    _filled = std::min(_filled + 1, Window);
}

double RuntimeGpuCpuProbe::Average(const std::array<double, Window>& ring) const {
    if (_filled == 0) return 0;
    double sum = 0;
    // Until the ring is full, the captures lie from 0 to _filled - 1; after that all places count,
    // and their order does not matter to a mean.
    for (int index = 0; index < _filled; ++index)
        sum += ring[static_cast<std::size_t>(index)];
    return sum / _filled;
}

std::string RuntimeGpuCpuProbe::Report() {
    if (!_started) return "probe off";
    Capture();
    if (_filled == 0) return "no timings yet — enable Frame Timing Stats in Player Settings";
    return fmt::format("frame {} | main {} | render {} | GPU {} ms", OneDecimal(Average(CpuFrame)),
                       OneDecimal(Average(CpuMain)), OneDecimal(Average(CpuRender)), OneDecimal(Average(Gpu)));
}

std::string RuntimeGpuCpuProbe::Verdict() const {
    if (!_started || _filled == 0) return "";
    // Main and render time are added up as one processor load.
    return VerdictOf(Average(Gpu), Average(CpuMain) + Average(CpuRender), Average(CpuFrame));
}

std::string RuntimeGpuCpuProbe::VerdictOf(double gpu, double cpu, double frame) {
    if (gpu <= 0.01) return "verdict: GPU time not reported by this device";
    const double worst = std::max(gpu, cpu);
    // The busier side fills less than half the frame: with 3 and 5 ms in a frame of 16 ms, 5 is
    // below 8.
    if (frame > 0 && worst < frame * 0.5) return "verdict: HEADROOM — capped by target FPS";
    // One side must exceed the other by more than 15%: 12 against 10 ms is GPU BOUND, as 12 >
    // 11.5, while 11 against 10 is neither.
    const char* label = gpu > cpu * 1.15   ? "GPU BOUND"
                        : cpu > gpu * 1.15 ? "CPU BOUND (main thread)"
                                           : "BOTH SATURATED — cpu and gpu within 15%";
    return fmt::format("verdict: {} | {} ms lost to vsync quantisation", label, OneDecimal(frame - worst));
}

std::string RuntimeGpuCpuProbe::ReportCounts() const {
    if (!_started) return "";
    // Whole-number division drops the rest: 1999 triangles read as 1k.
    return fmt::format("draw {} | setpass {} | batches {} | tris {}k | verts {}k", _drawCalls.LastValue(),
                       _setPass.LastValue(), _batches.LastValue(), _triangles.LastValue() / 1000,
                       _vertices.LastValue() / 1000);
}

std::string RuntimeGpuCpuProbe::ReportMemory() const {
    if (!_started) return "";
    return fmt::format("RT {} / {} MB, {} switches", _rtCount.LastValue(),
                       OneDecimal(static_cast<double>(_rtBytes.LastValue()) / (1 << 20)), _rtChanges.LastValue());
}

std::string RuntimeGpuCpuProbe::ReportMemory2() const {
    if (!_started) return "";
    // Shifts by 20 and 30 give the bytes in a binary megabyte and gigabyte.
    return fmt::format("shadow casters {} | tex {} MB | total {:.2f} GB | GC {} B/frame", _shadowCasters.LastValue(),
                       OneDecimal(static_cast<double>(_textureMemory.LastValue()) / (1 << 20)),
                       static_cast<double>(_totalUsed.LastValue()) / (1 << 30), _gcAlloc.LastValue());
}

} // namespace Vostrelin
