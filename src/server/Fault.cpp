/*
 * Holds one fault under a mutex, and slowed requests on a condition variable.
 */
#include "server/Fault.h"

namespace Server {

void FaultSwitch::Set(Fault fault) {
    const std::lock_guard lock(_mutex);
    _fault = std::move(fault);
    ++_generation;
    _changed.notify_all();
}

Fault FaultSwitch::Suffer(std::string_view path) {
    std::unique_lock lock(_mutex);
    const Fault fault = path.starts_with(_fault.pathPrefix) ? _fault : Fault{};
    // Comparing generations lets even an equal new fault end the wait.
    if (fault.kind == Fault::Kind::Slow)
        _changed.wait_for(lock, fault.delay, [this, struck = _generation] { return _generation != struck; });
    return fault;
}

} // namespace Server
