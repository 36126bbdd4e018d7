#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace Server {

/// A way for the server to misbehave, so that tests can see how the game copes.
struct Fault {
    enum class Kind {
        None,
        Slow,    ///< answers after `delay` of wall-clock time (for lag on the game's clock see `NetworkConditions`)
        Down,    ///< refuses with `status`; the time service says that it has no time
        Garbage, ///< reports success with bytes that mean nothing
        CutOff,  ///< hangs up in the middle of an answer
    };

    Kind kind = Kind::None;
    /// Limits the fault to the HTTP paths that start like this. Empty: all of them, and the time service too.
    std::string pathPrefix{};
    std::chrono::milliseconds delay = std::chrono::hours(1);
    int status = 503;
};

/// The fault in force, shared by the server's threads.
class FaultSwitch {
public:
    /// Also wakes the requests that the previous fault holds.
    void Set(Fault fault);
    /// The fault that strikes a request for `path`, after sitting out its delay.
    Fault Suffer(std::string_view path);

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    Fault _fault;
    int _generation = 0;
};

} // namespace Server
