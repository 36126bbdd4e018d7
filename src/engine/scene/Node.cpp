/*
 * Builds and changes the tree of nodes, keeps the active flags in step with it, tears subtrees
 * down and finds components by class. A linked node is owned by one list, its parent's children or
 * the current scene's roots. `Create` and `SetParent` place it with `Link` and then call
 * `RefreshActive`, which updates the flags and the scene's structure version. Hooks may change the
 * tree, so the components to notify are gathered or copied before the first hook runs.
 */
#include "engine/scene/Node.h"

#include "engine/async/Waits.h"
#include "engine/scene/Scene.h"

#include <bit>
#include <deque>

namespace Engine {
namespace {

Task<> DestroyLater(Ref<Node> node, float delay) {
    co_await Delay(delay, node->DestroyToken());
    node->Destroy();
}

} // namespace

Ref<Node> Node::Create(std::string name, Ref<Node> parent) {
    const auto node = std::make_shared<Node>();
    node->_name = std::move(name);
    // Set before `RefreshActive`, which takes a root's state from this flag; without it a root
    // would stay inactive.
    node->_inScene = true;
    node->Link(parent.Get());
    node->RefreshActive();
    return node.get();
}

std::string Node::Path() const {
    return _parent ? _parent->Path() + '/' + _name : _name;
}

void Node::SetLayer(int layer) {
    if (std::exchange(_layer, layer) == layer) return;
    for (const auto& component : std::vector(_components))
        if (component->_created) component->Guarded(&Component::OnHierarchyChanged);
}

void Node::SetLayerRecursively(int layer) {
    Walk([layer](Node& node) { node.SetLayer(layer); });
}

// Life

void Node::SetActive(bool active) {
    if (std::exchange(_activeSelf, active) == active) return;
    // Read before the hooks run, since one of them may move this node; the parent it had is the
    // one to tell.
    const Ref<Node> parent = _parent;
    RefreshActive();
    if (parent) parent->NotifyChildrenChanged();
}

void Node::RefreshActive() {
    // All flags are set before any hook runs, so a hook sees the whole tree in its new state.
    std::vector<std::shared_ptr<Component>> affected;
    PropagateActive(affected);
    ++Scene::Current()._structureVersion;
    for (const auto& component : affected)
        component->RefreshRunning();
}

void Node::PropagateActive(std::vector<std::shared_ptr<Component>>& affected) {
    const bool active = _activeSelf && !_destroying && (_parent ? _parent->_active : _inScene);
    // The flags below derive from this one, so the walk stops where it stays the same: switching
    // off a parent passes over a child that was already off, with all below it.
    if (std::exchange(_active, active) == active) return;
    affected.insert(affected.end(), _components.begin(), _components.end());
    for (const auto& child : _children)
        child->PropagateActive(affected);
}

void Node::Destroy() {
    Scene::Current()._doomedNodes.emplace_back(this);
}

void Node::Destroy(float delay) {
    if (!IsDestroyed()) DestroyLater(this, delay).Forget();
}

void Node::DestroyImmediate() {
    if (_destroying) return;
    std::vector<std::shared_ptr<Node>> nodes;
    std::vector<std::shared_ptr<Component>> components;
    // The shared pointers keep these nodes and components alive through the steps below, even if a
    // hook takes them out of the tree.
    Walk([&](Node& node) {
        node._destroying = true;
        nodes.push_back(node.Shared());
        components.insert(components.end(), node._components.begin(), node._components.end());
    });
    // `_destroying` now makes the subtree count as inactive, so its components stop running while
    // the tree is still linked.
    RefreshActive();
    Scene::DestroyNow(std::move(components));

    // A hook may have added to the dying tree, or moved a part of it elsewhere; that part dies all the same.
    for (const auto& node : nodes) {
        // Children flagged above return at once, so this reaches only those that came later. The
        // list is copied because a dying child takes itself out of it.
        for (const auto& child : std::vector(node->_children))
            child->DestroyImmediate();
        Scene::DestroyNow(node->_components);
    }
    // All are marked before the first `Unlink`, so the hooks that it runs on a surviving parent
    // find the whole subtree destroyed.
    for (const auto& node : nodes)
        node->MarkDestroyed();
    for (const auto& node : nodes) {
        node->Unlink();
        // Cleared only after `Unlink`, which would otherwise skip a root and leave it in the
        // scene's list.
        node->_inScene = false;
    }
    for (const auto& node : nodes)
        if (node->_destroySource) node->_destroySource->Cancel();
}

// The source is made on first request; a token asked of a destroyed node comes back already
// cancelled.
CancellationToken Node::DestroyToken() {
    if (!_destroySource) _destroySource.emplace();
    if (IsDestroyed()) _destroySource->Cancel();
    return _destroySource->Token();
}

// Tree

std::shared_ptr<Node> Node::Shared() {
    return std::static_pointer_cast<Node>(shared_from_this());
}

std::vector<std::shared_ptr<Node>>& Node::Siblings() const {
    return _parent ? _parent->_children : Scene::Current()._roots;
}

void Node::Link(Node* parent) {
    _parent = parent;
    Siblings().push_back(Shared());
    InvalidatePose();
    if (parent) parent->NotifyChildrenChanged();
}

void Node::Unlink() {
    if (!_parent && !_inScene) return;
    // This may drop the last owner of the node, so callers hold a shared pointer of their own.
    // `Siblings` picks the list by `_parent`, which is therefore cleared only afterwards.
    std::erase(Siblings(), Shared());
    Node* const parent = std::exchange(_parent, nullptr);
    if (parent && !parent->_destroying) parent->NotifyChildrenChanged();
}

Ref<Node> Node::Root() {
    return _parent ? _parent->Root() : this;
}

void Node::SetParent(Ref<Node> parent, Keep keep) {
    if (parent == _parent || IsDestroyed()) return;
    if (parent && parent->IsChildOf(*this)) throw std::logic_error(Path() + " cannot be its own ancestor.");

    const auto self = Shared();
    // Read while the old parent is still linked; later these would be measured against the new
    // one.
    const Vector3 position = Position(), scale = WorldScale();
    const Quaternion rotation = Rotation();
    Unlink();
    _inScene = true;
    Link(parent.Get());
    if (keep == Keep::WorldPose) {
        SetPositionAndRotation(position, rotation);
        // A world scale of 2 under a parent of scale 4 becomes a local scale of 0.5.
        const Vector3 parentScale = parent ? parent->WorldScale() : VectorOne;
        // Under a parent of no size no scale can be kept.
        if (parentScale.x * parentScale.y * parentScale.z != 0) SetLocalScale(scale / parentScale);
    }
    NotifyHierarchyChanged();
    RefreshActive();
}

void Node::NotifyHierarchyChanged() {
    std::vector<std::shared_ptr<Component>> affected;
    Walk([&](Node& node) { affected.insert(affected.end(), node._components.begin(), node._components.end()); });
    for (const auto& component : affected)
        if (component->_created) component->Guarded(&Component::OnHierarchyChanged);
}

void Node::NotifyChildrenChanged() {
    for (const auto& component : std::vector(_components))
        if (component->_created) component->Guarded(&Component::OnChildrenChanged);
}

bool Node::IsChildOf(const Node& ancestor) const {
    return this == &ancestor || (_parent && _parent->IsChildOf(ancestor));
}

Ref<Node> Node::Child(int index) const {
    return _children.at(index).get();
}

std::vector<Ref<Node>> Node::Children() const {
    std::vector<Ref<Node>> children;
    children.reserve(_children.size());
    for (const auto& child : _children)
        children.emplace_back(child.get());
    return children;
}

int Node::SiblingIndex() const {
    const auto& siblings = Siblings();
    return static_cast<int>(std::ranges::find(siblings, this, &std::shared_ptr<Node>::get) - siblings.begin());
}

void Node::SetSiblingIndex(int index) {
    const auto self = Shared();
    auto& siblings = Siblings();
    if (std::erase(siblings, self) == 0) return;
    // The index counts the list without this node: in A, B, C, moving A to 1 gives B, A, C, while
    // 99 is clamped to 2, the end.
    siblings.insert(siblings.begin() + Clamp(index, 0, static_cast<int>(siblings.size())), self);
    ++Scene::Current()._structureVersion;
    if (_parent) _parent->NotifyChildrenChanged();
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

Ref<Node> Node::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    for (const auto& child : _children) {
        if (child->_name != path.substr(0, slash)) continue;
        if (slash == std::string_view::npos) return child.get();
        // Names may repeat: if the first "Body" has no "Head", the search for "Body/Head" goes on
        // to the next "Body".
        if (Ref<Node> found = child->Find(path.substr(slash + 1))) return found;
    }
    return {};
}

Ref<Node> Node::FindDescendant(std::string_view name) const {
    // Breadth first, so a child wins over a grandchild of the same name.
    for (std::deque<const Node*> queue{this}; !queue.empty(); queue.pop_front()) {
        for (const auto& child : queue.front()->_children) {
            if (child->_name == name) return child.get();
            queue.push_back(child.get());
        }
    }
    return {};
}

// The starting node is visited even if inactive; `ActiveOnly` skips an inactive child with its
// whole subtree.
void Node::Walk(const std::function<void(Node&)>& visit, Search search) {
    visit(*this);
    for (const auto& child : _children)
        if (child->_activeSelf || search == Search::IncludeInactive) child->Walk(visit, search);
}

// Components

void Node::Attach(std::shared_ptr<Component> component) {
    if (IsDestroyed()) ThrowMissingReference(Type::Of<Node>(), true);
    component->_node = Shared();
    _components.push_back(component);
    _watched = _watched || component->_watchesTransform;
    // Comes last, so that the hooks it may run already find the component on its node.
    component->RefreshRunning();
}

// `cast` returns the address of the `T` part, not of the component, which is why the templates may
// turn the `void*` straight back into a `T*`.
void* Node::FindComponent(Cast cast) const {
    for (const auto& component : _components)
        if (void* found = cast(component.get())) return found;
    return nullptr;
}

void* Node::FindInChildren(Cast cast, Search search) const {
    if (void* found = FindComponent(cast)) return found;
    for (const auto& child : _children)
        if (child->_activeSelf || search == Search::IncludeInactive)
            if (void* found = child->FindInChildren(cast, search)) return found;
    return nullptr;
}

void* Node::FindInParent(Cast cast) const {
    if (void* found = FindComponent(cast)) return found;
    return _parent ? _parent->FindInParent(cast) : nullptr;
}

void Node::CollectComponents(Cast cast, std::optional<Search> descend, std::vector<void*>& found) const {
    for (const auto& component : _components)
        if (void* match = cast(component.get())) found.push_back(match);
    if (!descend) return;
    for (const auto& child : _children)
        if (child->_activeSelf || descend == Search::IncludeInactive) child->CollectComponents(cast, descend, found);
}

void Node::ThrowMissingComponent(Type type) const {
    throw MissingReference(Path() + " has no " + type.Name() + '.');
}

// Expects a type that `Find` did not know, as duplicates are not looked for.
void Detail::CastCache::Add(const std::type_info& type, std::ptrdiff_t offset) {
    constexpr std::size_t FirstSize = 16;
    // With 16 slots, the ninth type gives 18 > 16 and doubles the table to 32; an empty table
    // starts at 16. The free half guarantees that probing ends, here and in `Find`.
    if (2 * (_count + 1) > _slots.size()) {
        std::vector<Known> old(std::max(FirstSize, 2 * _slots.size()));
        old.swap(_slots);
        // `SlotOf` keeps the top bits of the hash: 16 slots give a shift of 60, which leaves 4
        // bits, 0 to 15. A new shift moves the entries, so the old ones are added again.
        _shift = 64 - std::countr_zero(_slots.size());
        _count = 0;
        for (const Known& known : old)
            if (known.type) Add(*known.type, known.offset);
    }
    std::size_t i = SlotOf(type);
    while (_slots[i].type)
        i = (i + 1) & (_slots.size() - 1);
    _slots[i] = {&type, offset};
    ++_count;
}

} // namespace Engine
