#pragma once

#include "engine/async/Cancellation.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Engine {

class Component;

namespace Detail {

/// The offsets at which one cast finds its class in each dynamic type that it has met, by open addressing. It never
/// forgets one: the types are few, and a table too small for those of a screen's nodes would cast most of them again.
class CastCache {
public:
    static constexpr std::ptrdiff_t NotOne = PTRDIFF_MIN;

    /// Null for a type not met yet.
    const std::ptrdiff_t* Find(const std::type_info& type) const {
        if (_slots.empty()) return nullptr;
        for (std::size_t i = SlotOf(type);; i = (i + 1) & (_slots.size() - 1)) {
            if (_slots[i].type == &type) return &_slots[i].offset;
            if (!_slots[i].type) return nullptr;
        }
    }
    void Add(const std::type_info& type, std::ptrdiff_t offset);

private:
    struct Known {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };

    // Fibonacci hashing: the type records lie close together, a few words apart.
    std::size_t SlotOf(const std::type_info& type) const {
        return (reinterpret_cast<std::uintptr_t>(&type) * 0x9E3779B97F4A7C15u) >> _shift;
    }

    std::vector<Known> _slots; ///< A power of two of them, at most half taken.
    std::size_t _count = 0;
    int _shift = 64;
};

} // namespace Detail

/// `dynamic_cast<T*>(component)`, remembered on each thread for each dynamic type. Nodes find their components by
/// class many times a frame, and a cast that fails walks the whole tree of the component's bases, comparing names.
/// Exact because nothing derives virtually from a component: a type's share of its object lies at one offset.
template <class T, class Base = Component>
T* ComponentCast(Base* component) {
    thread_local Detail::CastCache known;
    if (!component) return nullptr;
    const std::type_info& type = typeid(*component);
    char* const bytes = reinterpret_cast<char*>(component);
    const std::ptrdiff_t* offset = known.Find(type);
    if (!offset) {
        T* const cast = dynamic_cast<T*>(component);
        known.Add(type, cast ? static_cast<char*>(static_cast<void*>(cast)) - bytes : Detail::CastCache::NotOne);
        return cast;
    }
    return *offset == Detail::CastCache::NotOne ? nullptr : static_cast<T*>(static_cast<void*>(bytes + *offset));
}

enum class Search { ActiveOnly, IncludeInactive };
/// What stays the same when a node changes parent.
enum class Keep { WorldPose, LocalPose };

/// An object of the scene: a named, posed place in the tree that carries components. Its parent owns it.
class Node final : public Object {
public:
    /// A new active node at its parent's origin; without a parent, at the root of the scene.
    static Ref<Node> Create(std::string name, Ref<Node> parent = {});

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// The names from the root down, joined by "/".
    std::string Path() const;
    const std::string& Tag() const { return _tag; }
    bool HasTag(std::string_view tag) const { return _tag == tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    // Life

    bool IsActiveSelf() const { return _activeSelf; }
    /// Active itself, as are all its ancestors.
    bool IsActive() const { return _active; }
    void SetActive(bool active);

    /// Takes effect at the end of the frame, for the whole subtree.
    void Destroy();
    /// Takes effect after that many seconds of game time.
    void Destroy(float delay);
    void DestroyImmediate();
    /// Cancelled when the node is destroyed.
    CancellationToken DestroyToken();

    // Tree

    Ref<Node> Parent() const { return _parent; }
    /// `Parent` for hot loops.
    Node* ParentPointer() const { return _parent; }
    Ref<Node> Root();
    void SetParent(Ref<Node> parent, Keep keep = Keep::WorldPose);
    /// True also for the node itself.
    bool IsChildOf(const Node& ancestor) const;
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Ref<Node> Child(int index) const;
    /// A copy, so the tree may change while it is walked.
    std::vector<Ref<Node>> Children() const;
    /// The live list, for walks that change nothing.
    const std::vector<std::shared_ptr<Node>>& ChildList() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// The child at a path such as "Body/Head".
    Ref<Node> Find(std::string_view path) const;
    /// The nearest node below this one with that name, at any depth.
    Ref<Node> FindDescendant(std::string_view name) const;
    /// Calls `visit` for this node and all below it, parents first. It must not change the tree.
    void Walk(const std::function<void(Node&)>& visit, Search search = Search::IncludeInactive);

    // Pose

    const Vector3& LocalPosition() const { return _position; }
    const Quaternion& LocalRotation() const { return _rotation; }
    const Vector3& LocalScale() const { return _scale; }
    Vector3 LocalEulerAngles() const;
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const;
    /// The product of all scales above; exact unless a scaled ancestor has turned children.
    Vector3 WorldScale() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 Right() const;
    Vector3 Up() const;
    Vector3 Forward() const;
    /// Turns about the node's own axes.
    void Rotate(const Vector3& eulerDegrees);
    void LookAt(const Vector3& target, const Vector3& up = {0, 1, 0});

    const Matrix4& LocalToWorld() const;
    Matrix4 WorldToLocal() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 TransformVector(const Vector3& local) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 InverseTransformVector(const Vector3& world) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;
    /// Differs from the last reading whenever the world pose may have changed since.
    uint32_t TransformVersion() const;

    // Components. `T` may be any base class or interface of one. Keep a result in a `Ref`.

    /// Adds a component. On an active node its creation and enable hooks run before this returns.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        Attach(component);
        return *component;
    }

    template <class T>
    T* Get() const {
        return static_cast<T*>(FindComponent(&CastTo<T>));
    }

    template <class T>
    T& GetOrAdd() {
        T* component = Get<T>();
        return component ? *component : Add<T>();
    }

    /// Throws when the node has none.
    template <class T>
    T& Require() const {
        if (T* component = Get<T>()) return *component;
        ThrowMissingComponent(Type::Of<T>());
    }

    /// On this node or below it, depth first.
    template <class T>
    T* GetInChildren(Search search = Search::ActiveOnly) const {
        return static_cast<T*>(FindInChildren(&CastTo<T>, search));
    }

    /// On this node or above it.
    template <class T>
    T* GetInParent() const {
        return static_cast<T*>(FindInParent(&CastTo<T>));
    }

    template <class T>
    std::vector<T*> GetAll() const {
        return Collect<T>(std::nullopt);
    }

    template <class T>
    std::vector<T*> GetAllInChildren(Search search = Search::ActiveOnly) const {
        return Collect<T>(search);
    }

    const std::vector<std::shared_ptr<Component>>& Components() const { return _components; }
    void Attach(std::shared_ptr<Component> component);

private:
    friend class Component;
    friend class Scene;
    friend class TreeBuilder;
    using Cast = void* (*)(Component*);

    template <class T>
    static void* CastTo(Component* component) {
        return ComponentCast<T>(component);
    }

    template <class T>
    std::vector<T*> Collect(std::optional<Search> descend) const {
        std::vector<void*> found;
        CollectComponents(&CastTo<T>, descend, found);
        std::vector<T*> typed(found.size());
        for (size_t i = 0; i < found.size(); ++i)
            typed[i] = static_cast<T*>(found[i]);
        return typed;
    }

    void* FindComponent(Cast cast) const;
    void* FindInChildren(Cast cast, Search search) const;
    void* FindInParent(Cast cast) const;
    void CollectComponents(Cast cast, std::optional<Search> descend, std::vector<void*>& found) const;
    [[noreturn]] void ThrowMissingComponent(Type type) const;

    std::shared_ptr<Node> Shared();
    std::vector<std::shared_ptr<Node>>& Siblings() const;
    void Link(Node* parent);
    void Unlink();
    void RefreshActive();
    void PropagateActive(std::vector<std::shared_ptr<Component>>& affected);
    void NotifyHierarchyChanged();
    void NotifyChildrenChanged();
    void InvalidatePose();
    void RefreshPose() const;

    // What a walk of the tree and a pose's refresh read comes first, close together: a node moved in every frame
    // drags along a hierarchy whose nodes are seldom still in the processor's caches.
    bool _activeSelf = true;
    bool _active = false;
    bool _inScene = false;
    bool _destroying = false;
    // Invariant: below a node whose pose is stale, all poses are stale.
    mutable bool _poseStale = true;
    // Some child's pose was refreshed since this one went stale: only then has invalidating it anything to visit below.
    mutable bool _freshBelow = false;
    // Some component here has asked to be told of pose changes, so invalidating need not visit the others.
    bool _watched = false;
    int _layer = 0;
    Node* _parent = nullptr;
    std::vector<std::shared_ptr<Node>> _children;
    std::vector<std::shared_ptr<Component>> _components;

    Vector3 _position{0};
    Quaternion _rotation{1, 0, 0, 0};
    Vector3 _scale{1};
    mutable uint32_t _poseVersion = 0;
    mutable Matrix4 _localToWorld{1};
    mutable Quaternion _worldRotation{1, 0, 0, 0};

    std::string _name;
    std::string _tag;
    std::optional<CancellationSource> _destroySource;
};

} // namespace Engine
