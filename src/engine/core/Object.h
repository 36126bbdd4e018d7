#pragma once

#include "engine/core/Type.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace Engine {

/// Outlives its object, to tell those who still point at it that it is gone.
struct Lifetime {
    bool alive = true;
};

/// Base of everything that can go away while others still know it: nodes, components, popup handles.
///
/// Own it through `std::shared_ptr` and know it through `Ref`. A member coroutine keeps the object's memory
/// until it ends, so `this` stays safe to touch after every wait.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { MarkDestroyed(); }

    bool IsDestroyed() const { return !_lifetime->alive; }
    const std::shared_ptr<Lifetime>& GetLifetime() const { return _lifetime; }

protected:
    void MarkDestroyed() { _lifetime->alive = false; }

private:
    std::shared_ptr<Lifetime> _lifetime = std::make_shared<Lifetime>();
};

/// Thrown by dereferencing a `Ref` that is empty or whose object was destroyed.
struct MissingReference : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowMissingReference(Type type, bool wasSet);

/// A checked handle: tests false once its object is destroyed, and then throws rather than dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T& object) : _object(&object), _lifetime(object.GetLifetime()) {}
    Ref(T* object) : _object(object), _lifetime(object ? object->GetLifetime() : nullptr) {}

    template <class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    Ref(const Ref<U>& other) : _object(other.Get()), _lifetime(_object ? other._lifetime : nullptr) {}

    explicit operator bool() const { return _lifetime && _lifetime->alive; }

    /// The object, or null. Use the pointer at once; do not keep it across a wait.
    T* Get() const { return *this ? _object : nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!*this) ThrowMissingReference(Type::Of<T>(), _object != nullptr);
        return *_object;
    }

    /// Empty unless the object is a `U`.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(Get());
    }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* object) const { return Get() == object; }
    bool operator==(std::nullptr_t) const { return !*this; }

private:
    template <class>
    friend class Ref;

    T* _object = nullptr;
    std::shared_ptr<const Lifetime> _lifetime;
};

} // namespace Engine
