#pragma once

#include "engine/core/Object.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

namespace Detail {

/// The part of an event that does not depend on its arguments.
class EventBase {
public:
    EventBase() = default;
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;
    ~EventBase() { Clear(); }

    /// Removes every handler of `owner`, methods and functions alike.
    template <class Owner>
    void Unsubscribe(const Owner* owner) {
        Remove(Identity(owner), nullptr);
    }
    void Clear();
    bool HasSubscribers() const;

protected:
    using MethodKey = std::array<char, 2 * sizeof(void*)>;
    using Callback = std::function<void(void* arguments)>;

    template <class Owner>
    static const void* Identity(const Owner* owner) {
        if constexpr (std::is_convertible_v<const Owner*, const Object*>) return static_cast<const Object*>(owner);
        return owner;
    }

    template <class Owner>
    static std::shared_ptr<const Lifetime> LifetimeOf(const Owner* owner) {
        if constexpr (std::is_convertible_v<const Owner*, const Object*>) return owner->GetLifetime();
        return nullptr;
    }

    template <class Method>
    static MethodKey KeyOf(Method method) {
        MethodKey key;
        std::memcpy(key.data(), &method, key.size());
        return key;
    }

    void Add(const void* owner, std::shared_ptr<const Lifetime> lifetime, MethodKey method, Callback callback);
    void Remove(const void* owner, const MethodKey* method);
    void Dispatch(void* arguments) const;

private:
    struct Handler;
    // Replaced, never changed, so that a raise can walk the list that it started with.
    std::shared_ptr<const std::vector<std::shared_ptr<Handler>>> _handlers;
};

} // namespace Detail

/// A synchronous event. Handlers run in subscription order. One added during a raise first runs at the next raise;
/// one removed during a raise no longer runs; one whose owner is a destroyed `Object` is dropped. A handler's
/// exception reaches whoever raised.
template <class... Args>
class Event : public Detail::EventBase {
public:
    /// Subscribing the same method of the same owner again changes nothing.
    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Subscribe(Owner* owner, Method method) {
        Add(Identity(owner), LifetimeOf(owner), KeyOf(method),
            [owner, method](void* packed) { Call([&](auto&... args) { (owner->*method)(args...); }, packed); });
    }

    /// The function takes the event's arguments, or none.
    template <class Owner, class Function>
        requires(!std::is_member_function_pointer_v<Function>)
    void Subscribe(const Owner* owner, Function function) {
        Add(Identity(owner), LifetimeOf(owner), {}, [function](void* packed) mutable {
            if constexpr (std::is_invocable_v<Function&, Args&...>)
                Call(function, packed);
            else
                function();
        });
    }

    using EventBase::Unsubscribe;

    template <class Owner, class Method>
    void Unsubscribe(const Owner* owner, Method method) {
        const MethodKey key = KeyOf(method);
        Remove(Identity(owner), &key);
    }

    void Raise(Args... args) const {
        void* packed[] = {const_cast<void*>(static_cast<const void*>(std::addressof(args)))..., nullptr};
        Dispatch(packed);
    }

private:
    template <class Function>
    static void Call(Function&& function, [[maybe_unused]] void* packed) {
        [&]<size_t... Index>(std::index_sequence<Index...>) {
            function(*static_cast<std::remove_reference_t<Args>*>(static_cast<void**>(packed)[Index])...);
        }(std::index_sequence_for<Args...>{});
    }
};

} // namespace Engine
