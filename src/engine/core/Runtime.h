#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine {

/// The parts of a frame, in order. The first four repeat once for each physics step that is due.
enum class Phase {
    /// Interpolated bodies return to their simulated poses.
    BeforeFixedUpdate,
    FixedUpdate,
    Physics,
    AfterPhysics,
    /// Once per frame after the steps, also when none was due: the place to interpolate bodies.
    Interpolation,
    Input,
    Update,
    Tweens,
    Tasks,
    Animation,
    LateUpdate,
    AfterLateUpdate,
    CameraRig,
    Layout,
    Draw,
    EndOfFrame,
    /// Destroyed nodes and components go away.
    Cleanup,
};

/// The state that one engine module keeps for one game. Made on first use by `GetSystem<T>()`. All nodes are
/// destroyed before any system is; systems are freed in the reverse order of their making.
class System {
public:
    System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;
    virtual ~System() = default;

    /// Called for every phase of every frame.
    virtual void Run(Phase) {}
};

struct RuntimeOptions {
    /// Empty: the `content` folder of the checkout.
    std::filesystem::path contentDir;
    /// Empty: nothing is stored on disk.
    std::filesystem::path dataDir;
    /// Empty: a new virtual clock.
    std::shared_ptr<Engine::Clock> clock;
    uint64_t seed = 1;
    /// Whether the game has a window and may open a sound device.
    bool interactive = false;
    /// Whether developer features are on.
    bool development = false;
    /// Lines of this level and above are also printed.
    LogLevel printLevel = LogLevel::Warning;
};

/// The numbers behind `Time`.
struct FrameTime {
    double now = 0;
    double unscaledNow = 0;
    double fixedNow = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    float fixedDelta = 0.02f;
    float maximumDelta = 1.0f / 3;
    int64_t frameCount = 0;
    bool inPhysicsStep = false;
    /// Wall-clock seconds of the last whole frame: its work outside drawing, physics steps included, and its drawing.
    double lastMainSeconds = 0;
    double lastDrawSeconds = 0;
};

/// One game instance: its systems, its time and its frame loop.
///
/// Engine functions act on the thread's current runtime, which is the one made or stepped last. A test that holds
/// two calls `MakeCurrent` before it reaches into either.
class Runtime {
public:
    static constexpr int MaxFrameRate = 60;

    explicit Runtime(RuntimeOptions options = {});
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    static Runtime& Current();
    static Runtime* TryCurrent();
    void MakeCurrent();

    const RuntimeOptions& Options() const { return _options; }
    Engine::Clock& Clock() const { return *_options.clock; }
    FrameTime& Time() { return _time; }
    double SecondsSinceStart() const { return Clock().Seconds() - _startSeconds; }

    /// Runs one frame. A virtual clock first advances by one frame's length.
    void RunFrame();
    /// Runs frames until that much unscaled time has passed.
    void RunFor(double seconds);
    /// Runs frames until the condition holds; false when it still does not after `timeoutSeconds`.
    bool RunUntil(const std::function<bool()>& condition, double timeoutSeconds = 10);

    /// Hands work to the main thread, which runs it in the next `Input` phase. Callable from any thread.
    void Post(std::function<void()> work);

    /// Cancels and drains all flows and destroys all nodes. The owner of services calls it before freeing them.
    void Shutdown();
    bool IsShuttingDown() const { return _shuttingDown; }

    template <class T>
    T& Get() {
        if (T* system = TryGet<T>()) return *system;
        return static_cast<T&>(Adopt(SlotOf<T>(), std::make_unique<T>()));
    }

    /// Null until the system has been made, and again once it has been freed.
    template <class T>
    T* TryGet() const {
        const size_t slot = SlotOf<T>();
        return slot < _slots.size() ? static_cast<T*>(_slots[slot]) : nullptr;
    }

    Event<const LogEntry&> OnLog;

private:
    static size_t NextSlot();

    template <class T>
    static size_t SlotOf() {
        static const size_t slot = NextSlot();
        return slot;
    }

    System& Adopt(size_t slot, std::unique_ptr<System> system);
    void AdvanceTime();
    void RunPhysicsSteps();
    void RunPosted();
    void RunPhase(Phase phase);

    RuntimeOptions _options;
    FrameTime _time;
    double _startSeconds = 0;
    bool _shuttingDown = false;
    std::vector<std::unique_ptr<System>> _systems;
    std::vector<System*> _slots;
    std::mutex _postedMutex;
    std::vector<std::function<void()>> _posted;
};

template <class T>
T& GetSystem() {
    return Runtime::Current().Get<T>();
}

} // namespace Engine
