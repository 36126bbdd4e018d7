#include "engine/render/Environment.h"

#include "engine/core/Runtime.h"
#include "engine/render/Rendering.h"

namespace Engine {
namespace {

/// The enabled environments of a game, oldest first, each with the atmosphere that it replaced. The newest one's is in
/// force. They need not be disabled newest first: a stage shown over a place that comes back before the stage goes.
struct EnvironmentStack final : System {
    struct Entry {
        const Environment* owner;
        Atmosphere replaced;
    };
    std::vector<Entry> entries;
};

} // namespace

REGISTER_COMPONENT(Environment);

void Environment::OnEnable() {
    GetSystem<EnvironmentStack>().entries.push_back(
        {this, std::exchange(Rendering::Settings().atmosphere, _atmosphere)});
}

void Environment::OnDisable() {
    std::vector<EnvironmentStack::Entry>& entries = GetSystem<EnvironmentStack>().entries;
    const auto entry = std::ranges::find(entries, this, &EnvironmentStack::Entry::owner);
    if (entry == entries.end()) return;
    if (std::next(entry) == entries.end())
        Rendering::Settings().atmosphere = std::move(entry->replaced);
    else // The newer one stays in force, and gives back what this one replaced when it goes.
        std::next(entry)->replaced = std::move(entry->replaced);
    entries.erase(entry);
}

} // namespace Engine
