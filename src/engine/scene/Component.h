#pragma once

#include "engine/json/Fields.h"
#include "engine/scene/Node.h"

namespace Engine {

class Container;

/// Behaviour or data on a node. Hooks are private and overridden, never called: a class that adds to its base's
/// hook makes that override protected. An exception from a hook is logged and the frame goes on.
///
/// In order: fields are read; `OnCreate` and `OnEnable` at first activation; `Construct` at injection; `Start`
/// before the first update; the updates; `OnDisable`; `OnDestroy`.
class Component : public Object {
public:
    /// Valid from `OnCreate` on, and still safe to touch after destruction.
    Node& GetNode() const { return *_node; }

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// True from `OnEnable` to `OnDisable`.
    bool IsActiveAndEnabled() const { return _running; }

    /// Removes this component, not its node, at the end of the frame.
    void Destroy();
    /// The same at once: its destruction hooks have run when this returns.
    void DestroyImmediate();
    /// Cancelled when the component is destroyed.
    CancellationToken DestroyToken();

    /// The container that injected this component, or null before that.
    Container* Services() const { return _services; }

    /// Lists what templates set and clones copy.
    virtual void Describe(Fields&) {}

private:
    friend class Container;
    friend class Node;
    friend class Scene;
    friend class TreeBuilder;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// The `Injected` members are usable from here on. Runs once, also on an inactive node.
    virtual void Construct() {}
    virtual void Start() {}
    virtual void FixedUpdate() { _skipsPhase[0] = true; }
    virtual void Update() { _skipsPhase[1] = true; }
    virtual void LateUpdate() { _skipsPhase[2] = true; }
    virtual void OnDisable() {}
    /// Runs only if `OnCreate` did. References into the tree being destroyed still hold.
    virtual void OnDestroy() {}

    /// The node or an ancestor got another parent, or the node another layer.
    virtual void OnHierarchyChanged() {}
    /// A child was added, removed, reordered, activated or deactivated.
    virtual void OnChildrenChanged() {}
    /// While running, and only after `WatchTransform`: the world pose changed for the first time since it was last
    /// read. Note it; do not read or change poses here.
    virtual void OnTransformChanged() {}

    /// Lower runs first within each update; equal in the order of enabling.
    virtual int ExecutionOrder() const { return 0; }

    void RefreshRunning();
    void Guarded(void (Component::*hook)());

    std::shared_ptr<Node> _node;
    Container* _services = nullptr;
    std::optional<CancellationSource> _destroySource;
    bool _enabled = true;
    bool _created = false;
    bool _running = false;
    bool _started = false;
    bool _destroying = false;
    bool _watchesTransform = false;
    // Set by the default update hooks, so that a component without one is called once and then never again.
    std::array<bool, 3> _skipsPhase{};
    std::array<bool, 3> _listed{};

protected:
    /// Call from the constructor, before the component is attached.
    void WatchTransform() { _watchesTransform = true; }
};

namespace Detail {
void* FindService(const Component& owner, Type type);
bool RegisterComponent(std::string_view name, const std::type_info& type, std::shared_ptr<Component> (*make)());
} // namespace Detail

/// A component's handle on a service: `Injected<CurrencyService> _currency{*this};`. It tests false before
/// injection and when no such service is registered; using it then throws. `T` need only be declared.
template <class T>
class Injected {
public:
    explicit Injected(const Component& owner) : _owner(owner) {}

    T* Get() const {
        if (!_service) _service = static_cast<T*>(Detail::FindService(_owner, Type::Of<T>()));
        return _service;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!Get()) ThrowMissingReference(Type::Of<T>(), false);
        return *_service;
    }

private:
    const Component& _owner;
    mutable T* _service = nullptr;
};

} // namespace Engine

/// Lets templates name a component class, and clones copy it. Stands in the class's source file.
#define REGISTER_COMPONENT(Class)                                                                                      \
    [[maybe_unused]] static const bool ENGINE_UNIQUE_NAME(registered, __COUNTER__) =                                   \
        ::Engine::Detail::RegisterComponent(                                                                           \
            #Class, typeid(Class), []() -> std::shared_ptr<::Engine::Component> { return std::make_shared<Class>(); })
