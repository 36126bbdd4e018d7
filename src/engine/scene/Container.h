#pragma once

#include "engine/async/Task.h"
#include "engine/core/Type.h"
#include "engine/scene/Template.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

class Container;

// The container calls these on every registration that implements them, in registration order within each kind.

/// Called when the container starts.
struct IInitializable {
    virtual ~IInitializable() = default;
    virtual void OnInitialize() = 0;
};

/// Called in the container's first frame.
struct IStartable {
    virtual ~IStartable() = default;
    virtual void Start() = 0;
};

/// Started in the container's first frame, with a token that is cancelled when the container goes.
struct IAsyncStartable {
    virtual ~IAsyncStartable() = default;
    virtual Task<> StartAsync(CancellationToken ct) = 0;
};

struct ITickable {
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

struct ILateTickable {
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

/// Called, newest first, before any service is freed. Destructors must not reach for other services.
struct IDisposable {
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

/// A service that is looked up at first use, which is how a cycle is broken. `T` need only be declared.
template <class T>
class Lazy {
public:
    explicit Lazy(Container& container) : _container(&container) {}

    /// Null when no such service is registered.
    T* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!Get()) ThrowMissingReference(Type::Of<T>(), false);
        return *_service;
    }

private:
    Container* _container;
    mutable T* _service = nullptr;
};

/// Makes, owns and finds the services of one game.
///
/// A service's constructor says what it needs, and is called with: `T&` for a service, `T*` for one that may be
/// absent, `Lazy<T>` across a cycle, `std::vector<T*>` for all that are registered as `T`, and `Container&`.
/// Freeing the container shuts the current runtime down first.
class Container {
    struct Entry;

public:
    template <class T>
    class Registration {
    public:
        /// Also offers the service under these base classes.
        template <class... Bases>
        Registration& As() {
            (_container.Expose(_entry, Type::Of<Bases>(), &Upcast<Bases>), ...);
            return *this;
        }

    private:
        friend class Container;

        Registration(Container& container, Entry& entry) : _container(container), _entry(entry) {
            As<T>();
            AsIfImplemented<IInitializable, IStartable, IAsyncStartable, ITickable, ILateTickable, IDisposable>();
        }

        template <class... Bases>
        void AsIfImplemented() {
            (
                [&] {
                    if constexpr (std::is_base_of_v<Bases, T>) As<Bases>();
                }(),
                ...);
        }

        template <class Base>
        static void* Upcast(void* service) {
            return static_cast<Base*>(static_cast<T*>(service));
        }

        Container& _container;
        Entry& _entry;
    };

    Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    ~Container();

    /// One instance, made when it is first needed.
    template <class T>
    Registration<T> Singleton() {
        return Singleton<T>([](Container& container) { return container.Create<T>(); });
    }

    template <class T>
    Registration<T> Singleton(std::function<std::shared_ptr<T>(Container&)> make) {
        return {*this, AddEntry(Type::Of<T>(), std::move(make))};
    }

    /// An object that exists already, such as a configuration asset.
    template <class T>
    Registration<T> Instance(std::shared_ptr<T> object) {
        return Singleton<T>([object](Container&) { return object; });
    }

    /// A component of the scene. It is injected when the container starts.
    template <class T>
    Registration<T> SceneComponent(T& component) {
        OnBuilt([ref = Ref<Component>(component)](Container& container) { container.Inject(*ref); });
        return Instance(std::static_pointer_cast<T>(component.shared_from_this()));
    }

    /// Runs once when the container starts, before the entry points.
    void OnBuilt(std::function<void(Container&)> callback);

    /// Ends registration: runs the build callbacks and sets the entry points going.
    void Start();

    /// The last registration wins. Throws when there is none.
    template <class T>
    T& Resolve() {
        return *static_cast<T*>(Require(Type::Of<T>()));
    }

    template <class T>
    T* TryResolve() {
        return static_cast<T*>(Find(Type::Of<T>()));
    }

    /// In registration order.
    template <class T>
    std::vector<T*> ResolveAll() {
        std::vector<T*> all;
        for (void* service : FindAll(Type::Of<T>()))
            all.push_back(static_cast<T*>(service));
        return all;
    }

    /// A new, unregistered instance with its constructor's needs met.
    template <class T>
    std::shared_ptr<T> Create();

    /// Gives every component of the tree, inactive ones too, its services and calls its `Construct`, once.
    void Inject(Node& tree);
    void Inject(Component& component);

    /// Instantiates and injects. When injection fails, the instance is destroyed.
    Ref<Node> Instantiate(const Template& source, Ref<Node> parent = {});

    template <class T>
    Ref<T> Instantiate(const Template& source, Ref<Node> parent = {}) {
        return Instantiate(source, parent)->Require<T>();
    }

    void* Find(Type type);

private:
    using Factory = std::function<std::shared_ptr<void>(Container&)>;
    using Upcast = void* (*)(void*);
    struct Exposure {
        Entry* entry;
        Upcast upcast;
    };
    class Ticker;

    Entry& AddEntry(Type type, Factory make);
    void Expose(Entry& entry, Type as, Upcast upcast);
    void* Obtain(const Exposure& exposure);
    std::string DescribeMaking() const;
    void* Require(Type type);
    std::vector<void*> FindAll(Type type);

    std::vector<std::unique_ptr<Entry>> _entries;
    std::unordered_map<Type, std::vector<Exposure>> _exposures;
    std::vector<Entry*> _made;
    std::vector<Entry*> _making;
    std::vector<std::function<void(Container&)>> _buildCallbacks;
    CancellationSource _life;
};

template <class T>
T* Lazy<T>::Get() const {
    if (!_service) _service = _container->TryResolve<T>();
    return _service;
}

namespace Detail {

template <class T>
constexpr bool IsPassedByValue = !std::is_class_v<T>;
template <class T>
constexpr bool IsPassedByValue<Lazy<T>> = true;
template <class T>
constexpr bool IsPassedByValue<std::vector<T*>> = true;

/// Turns into whatever a parameter of `Service`'s constructor asks for.
template <class Service, size_t>
struct Argument {
    template <class T>
        requires(!std::is_same_v<std::remove_cv_t<T>, Service> && !IsPassedByValue<std::remove_cv_t<T>>)
    operator T&() const {
        return container.Resolve<std::remove_cv_t<T>>();
    }
    template <class T>
    operator T*() const {
        return container.TryResolve<std::remove_cv_t<T>>();
    }
    template <class T>
    operator Lazy<T>() const {
        return Lazy<T>(container);
    }
    template <class T>
    operator std::vector<T*>() const {
        return container.ResolveAll<T>();
    }

    Container& container;
};

template <class T, size_t... Index>
std::shared_ptr<T> Construct(Container& container, std::index_sequence<Index...>) {
    constexpr size_t MaxParameters = 40;
    if constexpr (requires { new T(Argument<T, Index>{container}...); }) {
        return std::shared_ptr<T>(new T(Argument<T, Index>{container}...));
    } else {
        static_assert(sizeof...(Index) < MaxParameters, "the container cannot call any constructor of this class");
        return Construct<T>(container, std::make_index_sequence<sizeof...(Index) + 1>{});
    }
}

} // namespace Detail

template <class T>
std::shared_ptr<T> Container::Create() {
    return Detail::Construct<T>(*this, std::index_sequence<>{});
}

} // namespace Engine
