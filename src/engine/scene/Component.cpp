/*
 * Takes a component through its life. `RefreshRunning` weighs its own flag against its node's
 * state and calls the hooks that follow from a change, through `Guarded`, which logs what they
 * throw. Destruction is left to the scene, either queued or at once.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Container.h"
#include "engine/scene/Scene.h"

namespace Engine {

void Component::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (_node) RefreshRunning();
}

void Component::RefreshRunning() {
    // Every hook may change what the next test finds.
    if (!_created && !_destroying && _node->IsActive()) {
        _created = true;
        Guarded(&Component::OnCreate);
    }
    const bool running = _enabled && !_destroying && _node->IsActive();
    // Stored before the hook runs, so that a hook that calls `SetEnabled` comes back in here with
    // the new state already known.
    if (std::exchange(_running, running) == running) return;
    if (running) Scene::Current().Enlist(*this);
    Guarded(running ? &Component::OnEnable : &Component::OnDisable);
}

void Component::Guarded(void (Component::*hook)()) {
    try {
        (this->*hook)();
    } catch (const Cancelled&) {
    } catch (...) {
        Log::Write(LogLevel::Exception, fmt::format("{} (in the {} of {})", DescribeException(std::current_exception()),
                                                    TypeName(typeid(*this)), _node->Path()));
    }
}

void Component::Destroy() {
    Scene::Current()._doomedComponents.emplace_back(this);
}

void Component::DestroyImmediate() {
    Scene::DestroyNow({std::static_pointer_cast<Component>(shared_from_this())});
}

CancellationToken Component::DestroyToken() {
    if (!_destroySource) _destroySource.emplace();
    // A token first asked for after destruction is thus cancelled from the start.
    if (IsDestroyed()) _destroySource->Cancel();
    return _destroySource->Token();
}

void* Detail::FindService(const Component& owner, Type type) {
    return owner.Services() ? owner.Services()->Find(type) : nullptr;
}

} // namespace Engine
