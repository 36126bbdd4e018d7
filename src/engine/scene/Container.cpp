/*
 * Makes services on demand, finds them by type and runs their entry points. Registration stores a
 * factory in an entry and lists that entry under each type it is offered as; `Obtain` calls the
 * factory at first need. `Start` runs the build callbacks, then the initializers, then adds a
 * `Ticker` component that starts and ticks the rest from the frame loop. The destructor stops the
 * runtime, disposes of the services and only then lets go of them.
 */
#include "engine/scene/Container.h"

#include "engine/core/Runtime.h"
#include "engine/core/ScopeExit.h"
#include "engine/platform/Application.h"

namespace Engine {

// `instance` is null until `Obtain` fills it. It points at the registered type, which is where an
// exposure's upcast starts from.
struct Container::Entry {
    Type type;
    Factory make;
    std::shared_ptr<void> instance;
};

/// Gives the entry points their place in the frame, before all other components.
class Container::Ticker final : public Component {
public:
    explicit Ticker(Container& container) : _container(container) {}

private:
    template <class Service>
    static void CallEach(const std::vector<Service*>& services, void (Service::*callback)()) {
        for (Service* service : services) {
            try {
                (service->*callback)();
            } catch (...) {
                LogCurrentException();
            }
        }
    }

    void Start() override {
        std::vector<IStartable*> startables;
        std::vector<IAsyncStartable*> asyncStartables;
        try {
            // Looked up once, before any service is started: what is registered under these types
            // later is not ticked.
            _tickables = _container.ResolveAll<ITickable>();
            _lateTickables = _container.ResolveAll<ILateTickable>();
            startables = _container.ResolveAll<IStartable>();
            asyncStartables = _container.ResolveAll<IAsyncStartable>();
        } catch (const std::exception& error) {
            // A service that cannot be made leaves none of them started, and nothing on screen would ever move: the
            // game says why, and ends.
            LogCurrentException();
            Application::Current().Fail(error);
            return;
        }
        CallEach(startables, &IStartable::Start);
        // One that fails before its first wait does not keep the others from starting, as one that fails later
        // would not.
        for (IAsyncStartable* service : asyncStartables) {
            try {
                service->StartAsync(_container._life.Token()).Forget();
            } catch (...) {
                LogCurrentException();
            }
        }
    }

    void Update() override { CallEach(_tickables, &ITickable::Tick); }
    void LateUpdate() override { CallEach(_lateTickables, &ILateTickable::LateTick); }
    int ExecutionOrder() const override { return std::numeric_limits<int>::min(); }

    Container& _container;
    std::vector<ITickable*> _tickables;
    std::vector<ILateTickable*> _lateTickables;
};

Container::Container() = default;

Container::~Container() {
    // Flows and components hold services by plain reference, so they must be gone first.
    Runtime* const runtime = Runtime::TryCurrent();
    if (runtime) runtime->Shutdown();
    _life.Cancel();

    const auto& disposables = _exposures[Type::Of<IDisposable>()];
    // Walks a copy, since a `Dispose` that asks for a service not made yet adds to `_made` during
    // the loop.
    for (Entry* entry : std::vector(_made.rbegin(), _made.rend())) {
        const auto disposable = std::ranges::find(disposables, entry, &Exposure::entry);
        try {
            if (disposable != disposables.end()) static_cast<IDisposable*>(Obtain(*disposable))->Dispose();
        } catch (...) {
            LogCurrentException();
        }
    }
    if (runtime) runtime->Shutdown();
    // Newest first: `Obtain` lists a service only after its factory returns, so what the factory
    // asked for stands earlier in the list and is let go later.
    for (; !_made.empty(); _made.pop_back())
        _made.back()->instance.reset();
}

void Container::OnBuilt(std::function<void(Container&)> callback) {
    _buildCallbacks.push_back(std::move(callback));
}

void Container::Start() {
    // The list is emptied first, so a callback that calls `OnBuilt` does not change the list being
    // walked; what it adds is not run here.
    for (const auto& callback : std::exchange(_buildCallbacks, {}))
        callback(*this);
    for (IInitializable* service : ResolveAll<IInitializable>())
        service->OnInitialize();
    Node::Create("EntryPoints")->Add<Ticker>(*this);
}

void Container::Inject(Node& tree) {
    std::vector<Ref<Component>> components;
    // The whole tree gets its container before the first `Construct`, which may therefore use the
    // services of other components in it. The references are tested again below because a
    // `Construct` may destroy a component still waiting.
    for (Component* component : tree.GetAllInChildren<Component>(Search::IncludeInactive))
        if (!std::exchange(component->_services, this)) components.emplace_back(component);
    for (const Ref<Component>& component : components)
        if (component) component->Construct();
}

void Container::Inject(Component& component) {
    if (!std::exchange(component._services, this)) component.Construct();
}

Ref<Node> Container::Instantiate(const Template& source, Ref<Node> parent) {
    Ref<Node> instance = Engine::Instantiate(source, std::move(parent));
    ScopeExit discard([&] { instance->Destroy(); });
    Inject(*instance);
    discard.Dismiss();
    return instance;
}

Container::Entry& Container::AddEntry(Type type, Factory make) {
    // Held by pointer, so that the entry's address, which exposures and `_made` keep, stays the
    // same as the list grows.
    return *_entries.emplace_back(std::make_unique<Entry>(type, std::move(make)));
}

void Container::Expose(Entry& entry, Type as, Upcast upcast) {
    auto& exposures = _exposures[as];
    // Offering a service twice under one type lists it once, so that `FindAll` does not return it
    // twice.
    if (std::ranges::find(exposures, &entry, &Exposure::entry) == exposures.end())
        exposures.push_back({&entry, upcast});
}

void* Container::Obtain(const Exposure& exposure) {
    Entry& entry = *exposure.entry;
    if (!entry.instance) {
        // Tested before the entry is pushed, yet thrown after, so that the message shows the whole
        // circle, such as A -> B -> A. A factory that throws leaves `instance` null, and the next
        // request tries again.
        const bool circular = std::ranges::find(_making, &entry) != _making.end();
        _making.push_back(&entry);
        const ScopeExit done([this] { _making.pop_back(); });
        if (circular) throw std::logic_error("Services need each other; make one need Lazy: " + DescribeMaking());
        entry.instance = entry.make(*this);
        _made.push_back(&entry);
    }
    return exposure.upcast(entry.instance.get());
}

std::string Container::DescribeMaking() const {
    std::string chain;
    for (const Entry* entry : _making)
        chain += (chain.empty() ? "" : " -> ") + entry->type.Name();
    return chain;
}

void* Container::Find(Type type) {
    if (type == Type::Of<Container>()) return this;
    const auto found = _exposures.find(type);
    return found == _exposures.end() || found->second.empty() ? nullptr : Obtain(found->second.back());
}

void* Container::Require(Type type) {
    if (void* service = Find(type)) return service;
    // While services are being made, the message names who asked: "No C is registered for A -> B."
    throw std::logic_error(
        fmt::format("No {} is registered{}{}.", type.Name(), _making.empty() ? "" : " for ", DescribeMaking()));
}

std::vector<void*> Container::FindAll(Type type) {
    std::vector<void*> services;
    if (const auto found = _exposures.find(type); found != _exposures.end())
        for (const Exposure& exposure : found->second)
            services.push_back(Obtain(exposure));
    return services;
}

} // namespace Engine
