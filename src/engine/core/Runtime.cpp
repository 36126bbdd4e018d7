/*
 * Drives one game: it owns the systems, keeps the time and runs the phases of each frame.
 * `RunFrame` first advances time, then catches up on physics, then runs posted work and the
 * remaining phases. Each phase visits the systems in the order of their making, and an exception
 * from one is logged without stopping the others. Engine functions find their runtime through a
 * per-thread pointer, which the constructor, `RunFrame`, `RunUntil` and `Shutdown` set to this
 * one.
 */
#include "engine/core/Runtime.h"

#include "engine/async/Scheduler.h"
#include "engine/core/Build.h"
#include "engine/core/ScopeExit.h"
#include "engine/platform/InputState.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <chrono>

namespace Engine {
namespace {

// A thread that has made no runtime current sees null here, so `Current` throws on it.
thread_local Runtime* current = nullptr;

} // namespace

Runtime::Runtime(RuntimeOptions options) : _options(std::move(options)) {
    if (!_options.clock) _options.clock = std::make_shared<Engine::Clock>(Engine::Clock::Kind::Virtual);
    if (_options.contentDir.empty()) _options.contentDir = Build::SourceDir() / "content";
    _startSeconds = Clock().Seconds();
    MakeCurrent();
    // These run first within a phase, and are freed last.
    Get<InputState>();
    Get<Scene>();
    Get<Scheduler>();
}

Runtime::~Runtime() {
    // `Shutdown` makes this runtime current, so another one that was current is remembered and put
    // back at the end.
    Runtime* const other = current == this ? nullptr : current;
    Shutdown();
    while (!_systems.empty()) {
        // The slot is emptied before the system dies, so `TryGet` gives null during its
        // destructor. A system that a destructor makes is appended and freed by a later turn of
        // the loop.
        std::ranges::replace(_slots, _systems.back().get(), nullptr);
        const std::unique_ptr<System> system = std::move(_systems.back());
        _systems.pop_back();
    }
    current = other;
}

Runtime& Runtime::Current() {
    if (!current) throw std::logic_error("There is no runtime on this thread.");
    return *current;
}

Runtime* Runtime::TryCurrent() {
    return current;
}

void Runtime::MakeCurrent() {
    current = this;
}

size_t Runtime::NextSlot() {
    // Shared by all runtimes: a system type has the same slot in each, so a runtime's table can
    // hold null gaps.
    static std::atomic<size_t> next = 0;
    return next++;
}

// A system whose constructor gets another is adopted after it, so the other runs earlier in each
// phase and is freed later.
System& Runtime::Adopt(size_t slot, std::unique_ptr<System> system) {
    if (slot >= _slots.size()) _slots.resize(slot + 1);
    _slots[slot] = system.get();
    return *_systems.emplace_back(std::move(system));
}

void Runtime::RunFrame() {
    using Clock = std::chrono::steady_clock;
    MakeCurrent();
    AdvanceTime();
    const Clock::time_point start = Clock::now();
    RunPhysicsSteps();
    RunPhase(Phase::Interpolation);
    RunPosted();
    for (Phase phase : {Phase::Input, Phase::Update, Phase::Tweens, Phase::Tasks, Phase::Animation, Phase::LateUpdate,
                        Phase::AfterLateUpdate, Phase::CameraRig, Phase::Layout})
        RunPhase(phase);
    const Clock::time_point drawStart = Clock::now();
    RunPhase(Phase::Draw);
    const Clock::time_point drawEnd = Clock::now();
    RunPhase(Phase::EndOfFrame);
    RunPhase(Phase::Cleanup);
    const std::chrono::duration<double> draw = drawEnd - drawStart;
    const std::chrono::duration<double> main = (drawStart - start) + (Clock::now() - drawEnd);
    _time.lastDrawSeconds = draw.count();
    _time.lastMainSeconds = main.count();
}

void Runtime::RunFor(double seconds) {
    RunUntil([] { return false; }, seconds);
}

bool Runtime::RunUntil(const std::function<bool()>& condition, double timeoutSeconds) {
    constexpr double Tolerance = 1e-6;
    MakeCurrent();
    // The tolerance absorbs rounding: 60 virtual frames of 1/60 second complete `RunFor(1)` even
    // if their sum lands just below 1.
    const double deadline = Clock().Seconds() + timeoutSeconds - Tolerance;
    while (!condition()) {
        if (Clock().Seconds() >= deadline) return false;
        RunFrame();
    }
    return true;
}

void Runtime::AdvanceTime() {
    if (Clock().IsVirtual()) Clock().Advance(1.0 / MaxFrameRate);
    const double now = SecondsSinceStart();
    _time.unscaledDelta = static_cast<float>(now - _time.unscaledNow);
    _time.unscaledNow = now;
    // Limits the catch-up after a stall: at scale 1, a two-second frame adds a third of a second,
    // or 16 to 17 physics steps of 0.02.
    _time.delta = std::min(_time.unscaledDelta, _time.maximumDelta) * _time.scale;
    _time.now += _time.delta;
    ++_time.frameCount;
}

void Runtime::RunPhysicsSteps() {
    _time.inPhysicsStep = true;
    // Time short of a whole step carries over: with 0.05 due and steps of 0.02, two run and 0.01
    // waits.
    while (_time.fixedNow + _time.fixedDelta <= _time.now) {
        _time.fixedNow += _time.fixedDelta;
        for (Phase phase : {Phase::BeforeFixedUpdate, Phase::FixedUpdate, Phase::Physics, Phase::AfterPhysics})
            RunPhase(phase);
    }
    _time.inPhysicsStep = false;
}

void Runtime::Post(std::function<void()> work) {
    const std::scoped_lock lock(_postedMutex);
    _posted.push_back(std::move(work));
}

void Runtime::RunPosted() {
    // Swapped out under the lock but run without it, so that work may itself call `Post`; what it
    // adds waits for the next frame.
    std::vector<std::function<void()>> posted;
    {
        const std::scoped_lock lock(_postedMutex);
        posted.swap(_posted);
    }
    for (const auto& work : posted) {
        try {
            work();
        } catch (...) {
            LogCurrentException();
        }
    }
}

void Runtime::RunPhase(Phase phase) {
    // By index: a system may make another.
    for (size_t i = 0; i < _systems.size(); ++i) {
        try {
            _systems[i]->Run(phase);
        } catch (...) {
            LogCurrentException();
        }
    }
}

// Must bear a second call, since the destructor calls it even after the owner has.
void Runtime::Shutdown() {
    MakeCurrent();
    _shuttingDown = true;
    // A cancelled flow may make nodes as it unwinds, and a destroyed node may start flows.
    do {
        Get<Scheduler>().Drain();
        Get<Scene>().Clear();
    } while (Get<Scheduler>().HasFlows());
}

} // namespace Engine
