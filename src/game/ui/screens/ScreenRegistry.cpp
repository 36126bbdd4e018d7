/*
 * Finds the screen template for a game state. The first lookup lists the templates and maps each
 * by the state that its root component reports; later lookups use that map. A template without a
 * screen class is logged and skipped, so the others still load.
 */
#include "game/ui/screens/ScreenRegistry.h"

#include "game/ui/screens/ScreenView.h"

namespace Vostrelin {

void ScreenRegistry::BuildMapIfNeeded() {
    // An empty map stands for not built yet, so if nothing could be mapped, the next lookup lists
    // the folder again.
    if (!_map.empty()) return;
    for (const std::string& path : Content::List("ui/screens")) {
        const Template prefab(path);
        // The class on the root tells, without building every screen.
        const std::vector<std::shared_ptr<const Component>> classes = prefab.RootClasses();
        const ScreenView* screen = nullptr;
        for (const auto& component : classes)
            if (!screen) screen = dynamic_cast<const ScreenView*>(component.get());
        if (!screen) {
            Log::Error("[ScreenRegistry] '{}' must inherit ScreenView<TState>", path);
            continue;
        }
        const Type state = screen->StateType();
        // `emplace` keeps an existing entry, so the first path listed for a state wins.
        if (_map.emplace(state, prefab).second)
            Log::Info("[ScreenRegistry] Mapped {} -> {}", state.Name(), path);
        else
            Log::Warning("[ScreenRegistry] Duplicate entry for state {}, skipping '{}'", state.Name(), path);
    }
}

const Template& ScreenRegistry::GetForState(Type state) {
    BuildMapIfNeeded();
    if (const auto found = _map.find(state); found != _map.end()) return found->second;

    // There is no fallback screen: a missing state logs the known ones and throws.
    std::vector<std::string> available;
    for (const auto& [mapped, prefab] : _map)
        available.push_back(mapped.Name());
    Log::Error("[ScreenRegistry] No prefab for state '{}'. Available: {}", state.Name(), fmt::join(available, ", "));
    throw std::out_of_range("No screen registered for state '" + state.Name() + "'");
}

} // namespace Vostrelin
