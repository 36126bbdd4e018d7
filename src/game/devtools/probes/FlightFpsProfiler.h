#pragma once

#include "engine/core/Runtime.h"
#include "game/common/Game.h"

#include <array>
#include <functional>

namespace Vostrelin {

class GameEvents;
class LevelController;

/// Measures the frame rate of each flight, from one launch to the next, for the developer panel. Off until the
/// panel switches it on; its tick then stores one number a frame into room kept from the start.
class FlightFpsProfiler final : public ITickable, public IDisposable {
public:
    static constexpr int MaxSamples = 60000;
    static constexpr float StallSeconds = 0.1f;
    static constexpr int ReservedSamples = 8192;

    FlightFpsProfiler(GameEvents& gameEvents, LevelController& levelController);

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    void ResetStats();

    void Tick() override;
    void Dispose() override;

    std::string CurrentRunReport() const;
    std::string SessionReport() const;
    const std::string& LastRunReport() const { return _lastRunReport; }

    /// Closes the open run and reports it; nothing for a run without time.
    void FinishRun();

    /// For tests: what a frame took.
    void AddSample(float seconds);
    /// The frames of the open run that are kept.
    int SampleCount() const { return static_cast<int>(_frameTimes.size()); }

private:
    void OnLaunchRequested();
    std::string DescribeCurrentLevel() const;

    GameEvents& _gameEvents;
    LevelController& _levelController;
    std::vector<float> _frameTimes;
    std::string _runLevel = "?";
    bool _enabled = false;
    bool _running = false;
    int _runIndex = 0;
    int _sessionFrames = 0;
    float _sessionTime = 0;
    std::string _lastRunReport = "no completed runs yet";
};

/// One named number of the frame drawn last, as this renderer counts it. The renderer keeps its counts all the time,
/// so there is nothing to start; a number it does not keep reads 0.
class ProbeCounter {
public:
    ProbeCounter(std::string_view name, std::function<int64_t()> read) : _name(name), _read(std::move(read)) {}

    std::string_view Name() const { return _name; }
    int64_t LastValue() const { return _read(); }

private:
    std::string_view _name;
    std::function<int64_t()> _read;
};

/// Where a frame's time goes: the processor's share against the picture's, and what the frame drew. This renderer
/// reports no graphics-card time, so the verdict says so.
class RuntimeGpuCpuProbe final : public System {
public:
    static constexpr int Window = 60;

    RuntimeGpuCpuProbe();

    void Start();
    void Stop();
    bool IsRunning() const { return _started; }

    /// Also takes the latest frame's timing, at most once a frame.
    std::string Report();
    std::string Verdict() const;
    /// From the average milliseconds of the graphics card, of the processor's threads and of the whole frame.
    static std::string VerdictOf(double gpu, double cpu, double frame);
    std::string ReportCounts() const;
    /// Of the frame drawn last: its render targets, and how often it switched between them.
    std::string ReportMemory() const;
    /// What the sun's shadow drew, and the memory that the game holds.
    std::string ReportMemory2() const;
    /// The counters, in the order of the reports.
    std::vector<const ProbeCounter*> Counters() const;

private:
    void Capture();
    double Average(const std::array<double, Window>& ring) const;

    bool _started = false;
    int64_t _lastCaptureFrame = -1;
    int _filled = 0;
    int _cursor = 0;
    double _lastSeconds = -1;
    std::array<FrameTime, 1> Timings{}; ///< the engine's timing of the last frame, as `Capture` took it
    std::array<double, Window> CpuFrame{};
    std::array<double, Window> CpuMain{};
    std::array<double, Window> CpuRender{};
    std::array<double, Window> Gpu{};
    ProbeCounter _drawCalls;
    ProbeCounter _setPass;
    ProbeCounter _batches;
    ProbeCounter _triangles;
    ProbeCounter _vertices;
    ProbeCounter _rtCount;
    ProbeCounter _rtBytes;
    ProbeCounter _rtChanges;
    ProbeCounter _shadowCasters;
    ProbeCounter _textureMemory;
    ProbeCounter _totalUsed;
    ProbeCounter _gcAlloc;
};

} // namespace Vostrelin
