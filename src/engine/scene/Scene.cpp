/*
 * Calls the components' hooks and carries out their destruction. A component waits in `_starting`
 * until RunStarts has called its Start, then Enlist puts it in one list for each phase that it
 * does not skip. RunUpdates goes through such a list and afterwards drops what no longer runs.
 * Doomed nodes and components wait for the Cleanup phase, and DestroyNow takes a group of
 * components through its last steps.
 */
#include "engine/scene/Scene.h"

#include "engine/async/Waits.h"
#include "engine/scene/Template.h"

namespace Engine {

Ref<Node> Scene::Find(std::string_view name) const {
    Ref<Node> found;
    for (const auto& root : _roots) {
        root->Walk(
            [&](Node& node) {
                // The walk goes on after a match, so `!found` is what keeps the first one.
                if (!found && node.IsActive() && node.Name() == name) found = node;
            },
            Search::ActiveOnly);
    }
    return found;
}

Task<Ref<Node>> Scene::LoadAsync(std::string path, CancellationToken ct) {
    co_await NextFrame(ct);
    co_return Instantiate(Template(path));
}

void Scene::Clear() {
    // Ends only because destroying a root takes it out of `_roots`.
    while (!_roots.empty())
        _roots.back()->DestroyImmediate();
    _starting.clear();
    _updates = {};
}

void Scene::Run(Phase phase) {
    switch (phase) {
    case Phase::FixedUpdate: return RunUpdates(0, &Component::FixedUpdate);
    case Phase::Update: return RunUpdates(1, &Component::Update);
    case Phase::LateUpdate: return RunUpdates(2, &Component::LateUpdate);
    case Phase::Cleanup: return DestroyPending();
    default: return;
    }
}

// Called again by RunStarts once `_started` is set, which is when the component reaches the update
// lists.
void Scene::Enlist(Component& component) {
    const auto shared = std::static_pointer_cast<Component>(component.shared_from_this());
    if (!component._started) return _starting.push_back(shared);
    for (size_t list = 0; list < _updates.size(); ++list) {
        // `_listed` keeps a component from entering a list twice. A skipped phase is tested first,
        // so its flag stays unset.
        if (component._skipsPhase[list] || std::exchange(component._listed[list], true)) continue;
        _updates[list].components.push_back(shared);
        _updates[list].unsorted = true;
    }
}

void Scene::RunStarts() {
    while (!_starting.empty()) {
        // Taking the batch out lets a Start hook queue more components, which the outer loop then
        // starts in the same call.
        for (const auto& component : std::exchange(_starting, {})) {
            if (!component->_running || std::exchange(component->_started, true)) continue;
            component->Guarded(&Component::Start);
            Enlist(*component);
        }
    }
}

void Scene::RunUpdates(size_t list, void (Component::*hook)()) {
    RunStarts();
    auto& components = _updates[list].components;
    if (std::exchange(_updates[list].unsorted, false))
        std::ranges::stable_sort(components, {}, &Component::ExecutionOrder);

    // By index, and only over those here now: an update may enable others.
    for (size_t i = 0, count = components.size(); i < count; ++i)
        if (Component& component = *components[i]; component._running) component.Guarded(hook);

    // Removal waits until the pass is over, so indices hold during it. A component switched off
    // and on again within the pass keeps its place.
    std::erase_if(components, [list](const auto& component) {
        component->_listed[list] = component->_running && !component->_skipsPhase[list];
        return !component->_listed[list];
    });
}

void Scene::DestroyPending() {
    while (!_doomedNodes.empty() || !_doomedComponents.empty()) {
        // Hooks may doom more while these run, hence the outer loop. A Ref whose object is already
        // gone tests false.
        for (const Ref<Component>& component : std::exchange(_doomedComponents, {}))
            if (component) DestroyNow({std::static_pointer_cast<Component>(component->shared_from_this())});
        for (const Ref<Node>& node : std::exchange(_doomedNodes, {}))
            if (node) node->DestroyImmediate();
    }
}

void Scene::DestroyNow(std::vector<std::shared_ptr<Component>> components) {
    // Drops those already being destroyed, so a nested call from a hook does not destroy them
    // twice.
    std::erase_if(components, [](const auto& component) { return std::exchange(component->_destroying, true); });
    for (const auto& component : components)
        component->RefreshRunning();
    // A separate pass, so that the whole group has been refreshed before the first OnDestroy and
    // none is marked destroyed until the last.
    for (const auto& component : components)
        if (component->_created) component->Guarded(&Component::OnDestroy);
    for (const auto& component : components) {
        component->MarkDestroyed();
        std::erase(component->_node->_components, component);
    }
    for (const auto& component : components)
        if (component->_destroySource) component->_destroySource->Cancel();
}

} // namespace Engine
