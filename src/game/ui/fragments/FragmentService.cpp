/*
 * Keeps the wanted fragments, the stack of holders and the spawned widgets in step. The last
 * holder registered is the active one, and widgets are made only under its roots. When the active
 * holder changes, the spawned widgets are destroyed and the wanted ones are made again, either at
 * once or one a frame. A feature can therefore register a fragment before any screen is ready for
 * it.
 */
#include "game/ui/fragments/FragmentService.h"

#include "engine/ui/CanvasGroup.h"
#include "game/common/Collections.h"
#include "game/common/TournamentMode.h"
#include "game/ui/fragments/FragmentHolder.h"
#include "game/ui/screens/ScreenService.h"

namespace Vostrelin {

FragmentService::FragmentService(Container& resolver, const FragmentsConfig& config, Lazy<TournamentMode> tournament,
                                 ScreenService& screens, UiInteractionLock& uiLock)
    : _resolver(resolver), _config(config), _tournament(tournament), _screens(screens), _uiLock(uiLock) {}

void FragmentService::RegisterFragment(FragmentId id) {
    if (IsFragmentRegistered(id)) return;
    // Recorded even when nothing can spawn yet; a later holder picks it up from this list.
    _registeredFragments.push_back(id);
    Log::Info("[FragmentService] Fragment registered: {}", EnumName(id));
    TrySpawnFragment(id);
}

void FragmentService::UnregisterFragment(FragmentId id) {
    if (std::erase(_registeredFragments, id) == 0) return;
    Log::Info("[FragmentService] Fragment unregistered: {}", EnumName(id));
    DespawnFragment(id);
}

bool FragmentService::IsFragmentRegistered(FragmentId id) const {
    return Contains(_registeredFragments, id);
}

void FragmentService::RegisterHolder(FragmentHolder& holder, bool spreadSpawns) {
    // A holder already in the stack keeps its place: it is not lifted to the top and nothing is
    // respawned.
    if (std::ranges::find(_holderStack, &holder, &Ref<FragmentHolder>::Get) != _holderStack.end()) return;
    Log::Info("[FragmentService] Holder registered: {}", holder.GetNode().Name());
    // The old widgets go before the new holder is pushed, since a fragment still in the map would
    // not be spawned again.
    if (ActiveHolder()) ClearAllSpawnedFragments();
    _holderStack.emplace_back(holder);
    if (spreadSpawns)
        RespawnOnePerFrameAsync(holder).Forget();
    else
        RespawnAllRegisteredFragments();
}

void FragmentService::UnregisterHolder(FragmentHolder& holder) {
    // Must be read before the erase, which changes what the top of the stack is.
    const bool wasActive = ActiveHolder() == &holder;
    if (std::erase(_holderStack, &holder) == 0) return;
    Log::Info("[FragmentService] Holder unregistered: {}", holder.GetNode().Name());
    if (!wasActive) return;
    ClearAllSpawnedFragments();
    if (ActiveHolder()) RespawnAllRegisteredFragments();
}

Ref<FragmentHolder> FragmentService::ActiveHolder() const {
    return _holderStack.empty() ? nullptr : _holderStack.back();
}

bool FragmentService::FitsMode(FragmentId id) const {
    // Fragments in neither list fit both modes.
    return _tournament->IsActive() ? !Contains(HiddenInTournament, id) : !Contains(TournamentOnly, id);
}

void FragmentService::TrySpawnFragment(FragmentId id) {
    const Ref<FragmentHolder> holder = ActiveHolder();
    if (!holder || _spawnedFragments.contains(id) || !FitsMode(id)) return;
    const Ref<FragmentRoot> root = holder->FindRootForFragment(id);
    const FragmentEntry* entry = _config.Find(id);
    // A kind with no slot on this screen, or with no prefab, is passed over without an error.
    if (!root || !entry || !entry->Prefab) return;

    const Ref<Fragment> fragment = _resolver.Instantiate<Fragment>(entry->Prefab, root->Root());
    fragment->InjectInteractionLock(_uiLock);
    root->BindFragment(*fragment);
    _screens.ApplyUIVisibility(fragment->GetNode());
    // Stored before the reorder, which walks this map and would otherwise miss the new fragment.
    _spawnedFragments[id] = fragment;
    ReorderFragmentsInRoot(root->Root());
    Log::Info("[FragmentService] Spawned fragment: {} on holder: {}", EnumName(id), holder->GetNode().Name());
}

void FragmentService::ReorderFragmentsInRoot(const Node& root) const {
    // Sorts from high to low, so the highest order becomes the first sibling. Orders 5, 20 and 5
    // give 20 index 0, and the two fives take 1 and 2 in the order the map lists them.
    std::multimap<int, Node*, std::greater<>> byOrder;
    for (const auto& [id, fragment] : _spawnedFragments)
        if (fragment && fragment->GetNode().Parent() == &root)
            byOrder.emplace(_config.GetOrder(id), &fragment->GetNode());
    for (int index = 0; const auto& [order, node] : byOrder)
        node->SetSiblingIndex(index++);
}

void FragmentService::DespawnFragment(FragmentId id) {
    // The handle is taken before the erase, as it is needed to destroy the node.
    const Ref<Fragment> fragment = TryGetFragment<Fragment>(id);
    _spawnedFragments.erase(id);
    if (!fragment) return;
    fragment->GetNode().Destroy();
    Log::Info("[FragmentService] Despawned fragment: {}", EnumName(id));
}

void FragmentService::ClearAllSpawnedFragments() {
    // The map is emptied before any node is destroyed, so a lookup made meanwhile finds no dying
    // fragment.
    for (const auto& [id, fragment] : std::exchange(_spawnedFragments, {}))
        if (fragment) fragment->GetNode().Destroy();
    Log::Info("[FragmentService] Cleared all spawned fragments");
}

void FragmentService::RespawnAllRegisteredFragments() {
    // Loops over a copy, so a spawn that changes the registered list cannot upset the iteration.
    for (FragmentId id : std::vector(_registeredFragments))
        TrySpawnFragment(id);
    const Ref<FragmentHolder> holder = ActiveHolder();
    Log::Info("[FragmentService] Respawned fragments on holder: {}", holder ? holder->GetNode().Name() : "");
}

Task<> FragmentService::RespawnOnePerFrameAsync(Ref<FragmentHolder> holder) {
    // Only a group that this flow hid is shown again, so two flows in a row cannot leave a root invisible.
    std::vector<std::pair<Ref<CanvasGroup>, float>> hidden;
    for (const Ref<FragmentRoot>& root : holder->Roots()) {
        if (!root) continue;
        auto& group = root->Root().GetOrAdd<CanvasGroup>();
        if (group.Alpha() > 0) hidden.emplace_back(group, group.Alpha());
        group.SetAlpha(0);
    }
    // Runs on every way out, the early return included, and gives each group that still exists its
    // former alpha.
    const ScopeExit reveal([&] {
        for (const auto& [group, alpha] : hidden)
            if (group) group->SetAlpha(alpha);
    });

    // The list can change between frames, so a copy is walked. Fragments registered meanwhile are
    // spawned by their own registration.
    const std::vector<FragmentId> ids = _registeredFragments;
    for (FragmentId id : ids) {
        co_await NextFrame();
        // While this waited, the holder may have been destroyed or lost the top place; its
        // successor does its own spawning.
        if (!holder || holder != ActiveHolder()) co_return;
        // Skips a fragment that was unregistered during the wait.
        if (IsFragmentRegistered(id)) TrySpawnFragment(id);
    }
}

} // namespace Vostrelin
