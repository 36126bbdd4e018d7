/*
 * Reads the bundle offers and their price slots from the remote settings and keeps one parsed copy
 * for all callers. `Current` and `Edit` give out that same copy, loading it on first use, after
 * `Invalidate`, and when the frozen state of the settings has changed. A fetch of new settings
 * calls `Invalidate`. Missing or unreadable settings give an empty config, in which the lookups
 * find nothing.
 */
#include "game/config/BundlesConfig.h"

#include "game/config/FallbackRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/config/RemoteConfigLoader.h"
#include "game/config/RemoteConfigSnapshot.h"

namespace Vostrelin {

void BundleEntry::Describe(Fields& f) {
    // The quoted names are the keys in the JSON, so renaming one breaks the reading of existing
    // settings.
    f("Id", Id);
    f("Enabled", Enabled);
    f("SkinId", SkinId);
    f("PropIds", PropIds);
    f("SwagIds", SwagIds);
    f("Title", Title);
    f("Rarity", Rarity);
    f("RegularPriceIndex", RegularPriceIndex);
    f("DiscountPriceIndex", DiscountPriceIndex);
    f("ForceShowAfterLobbyLoads", ForceShowAfterLobbyLoads);
    f("ForceShowWithDiscountAfterLobbyLoads", ForceShowWithDiscountAfterLobbyLoads);
}

void PriceSlot::Describe(Fields& f) {
    f("Index", Index);
    f("ProductId", ProductId);
}

void BundlesRemoteConfig::Describe(Fields& f) {
    f("Bundles", Bundles);
    f("Prices", Prices);
}

const BundleEntry* BundlesRemoteConfig::GetById(std::string_view bundleId) const {
    // Without this check an empty id would find an entry whose own id is empty.
    if (bundleId.empty()) return nullptr;
    // Of entries with the same id the first wins. The pointer leads into `Bundles` and is good
    // only while that list lives unchanged.
    const auto found = std::ranges::find(Bundles, bundleId, &BundleEntry::Id);
    return found != Bundles.end() ? &*found : nullptr;
}

const BundleEntry* BundlesRemoteConfig::GetBundleForSkin(std::string_view skinId) const {
    if (skinId.empty()) return nullptr;
    const auto found = std::ranges::find(Bundles, skinId, &BundleEntry::SkinId);
    return found != Bundles.end() ? &*found : nullptr;
}

bool BundlesRemoteConfig::IsSkinDisabled(std::string_view skinId) const {
    // One disabled bundle with the skin is enough, even if another with the same skin is enabled.
    // A skin in no bundle is not disabled.
    return !skinId.empty() && std::ranges::any_of(Bundles, [&](const BundleEntry& entry) {
        return !entry.Enabled && entry.SkinId == skinId;
    });
}

const BundleEntry* BundlesRemoteConfig::FirstEnabled() const {
    const auto found = std::ranges::find(Bundles, true, &BundleEntry::Enabled);
    return found != Bundles.end() ? &*found : nullptr;
}

std::vector<const BundleEntry*> BundlesRemoteConfig::Enabled() const {
    std::vector<const BundleEntry*> enabled;
    for (const BundleEntry& entry : Bundles)
        if (entry.Enabled) enabled.push_back(&entry);
    return enabled;
}

const PriceSlot* BundlesRemoteConfig::GetPrice(int index) const {
    // Compares the slot's own `Index`, not its place in the list, so slots may come in any order
    // and with gaps.
    const auto found = std::ranges::find(Prices, index, &PriceSlot::Index);
    return found != Prices.end() ? &*found : nullptr;
}

std::string BundlesRemoteConfig::ToJson() const {
    return Engine::ToJson(*this).dump(2);
}

const BundlesRemoteConfig& BundlesConfig::Current() {
    // Readers share the editable copy, so a change made through `Edit` shows here at once.
    return Edit();
}

// The reference points into the cached config, which `Invalidate` or a reload replaces together
// with any edits; fetch it anew instead of keeping it.
BundlesRemoteConfig& BundlesConfig::Edit() {
    BundlesConfig& self = GetSystem<BundlesConfig>();
    // The exchange returns the old value, so the subscription is made once, on the first access.
    if (!std::exchange(self._subscribed, true))
        RemoteConfigLoader::ConfigsFetched().Subscribe(&self, [] { BundlesConfig::Invalidate(); });
    // What was read before the settings froze is read again once they have.
    if (!self._current || self._readFrozen != RemoteConfigSnapshot::IsFrozen()) {
        // Records which state the copy belongs to; without it each later access would load again
        // once the settings are frozen.
        self._readFrozen = RemoteConfigSnapshot::IsFrozen();
        self._current = Load();
    }
    return *self._current;
}

void BundlesConfig::Invalidate() {
    BundlesConfig& self = GetSystem<BundlesConfig>();
    // Cleared before the event, so that a listener calling `Current` gets newly loaded data.
    self._current.reset();
    self._changed.Raise();
}

// Returns a config in every branch, not null, because `Edit` dereferences the result unchecked.
std::shared_ptr<BundlesRemoteConfig> BundlesConfig::Load() {
    const std::string json = FallbackRemoteConfigProvider::GetJson(RemoteConfigKeys::SkinsOfferSettings);
    if (json.empty() || json == "{}") {
        Log::Warning("[Bundles] No config for key '{}' — every bundle stays disabled.",
                     RemoteConfigKeys::SkinsOfferSettings);
        // The empty config is cached like any other, so the warning is not repeated on each
        // access.
        return std::make_shared<BundlesRemoteConfig>();
    }
    try {
        return std::make_shared<BundlesRemoteConfig>(
            FromJsonText<BundlesRemoteConfig>(json, JsonForm::General, RemoteConfigKeys::SkinsOfferSettings));
    } catch (const std::exception& error) {
        // The error ends here, so one malformed setting leaves the caller with no bundles instead
        // of an exception.
        Log::Error("[Bundles] Cannot read '{}': {}", RemoteConfigKeys::SkinsOfferSettings, error.what());
        return std::make_shared<BundlesRemoteConfig>();
    }
}

} // namespace Vostrelin
