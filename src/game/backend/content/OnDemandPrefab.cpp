/*
 * Loads templates on demand and ties each load to the node made from it. `LoadAsync` yields a
 * template with its handle, the instantiating methods create the node, and the handle then moves
 * into the node's `AddressableLease`. Until that move a scope guard owns the release, so an
 * exception on the way does not leave the load held.
 */
#include "game/backend/content/OnDemandPrefab.h"

#include "engine/content/Content.h"
#include "engine/content/OnDemandContent.h"
#include "game/backend/content/AddressableLease.h"

namespace Vostrelin {

Task<LoadedTemplate> OnDemandPrefab::LoadAsync(Template reference, CancellationToken ct) {
    if (!reference || reference.Path().empty())
        throw std::invalid_argument("reference: there is no template to load, the reference is empty");
    const std::string key = reference.Path();
    ContentHandle handle = OnDemandContent::Current().Load(key);
    ScopeExit release([&handle] { handle.Release(); });
    co_await handle.Completion(); // not cancelled by `ct`: a download runs to its end
    ct.ThrowIfCancelled();
    // A load that completes without an error is not taken as proof that the document is there.
    if (!Content::Exists(key)) throw std::logic_error(fmt::format("The template '{}' did not load", key));
    release.Dismiss();
    co_return LoadedTemplate{.prefab = Template(key), .handle = std::move(handle)};
}

Task<Ref<Node>> OnDemandPrefab::InstantiateAsync(Container& services, Template reference, Ref<Node> parent,
                                                 Vector3 position, Quaternion rotation, CancellationToken ct) {
    LoadedTemplate loaded = co_await LoadAsync(std::move(reference), ct);
    ScopeExit release([&loaded] { loaded.handle.Release(); });
    Ref<Node> instance = services.Instantiate(loaded.prefab, parent);
    instance->SetPosition(position);
    instance->SetRotation(rotation);
    // The guard is dismissed only after the lease holds the handle, so a throw in any step before
    // still releases the load.
    instance->GetOrAdd<AddressableLease>().Hold(std::move(loaded.handle));
    release.Dismiss();
    co_return instance;
}

Task<Ref<Node>> OnDemandPrefab::InstantiateAsync(Container& services, Template reference, Ref<Node> parent,
                                                 CancellationToken ct) {
    LoadedTemplate loaded = co_await LoadAsync(std::move(reference), ct);
    co_return InstantiateLeased(services, loaded.prefab, std::move(loaded.handle), std::move(parent));
}

// Takes the handle over even when it fails: if instantiating throws, the handle is released here,
// and the caller must not use it again.
Ref<Node> OnDemandPrefab::InstantiateLeased(Container& services, const Template& prefab, ContentHandle handle,
                                            Ref<Node> parent) {
    ScopeExit release([&handle] { handle.Release(); });
    Ref<Node> instance = services.Instantiate(prefab, std::move(parent));
    instance->GetOrAdd<AddressableLease>().Hold(std::move(handle));
    release.Dismiss();
    return instance;
}

} // namespace Vostrelin
