#pragma once

#include "engine/core/Runtime.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// One bundle offer: a whole-character skin with props and swag items. A disabled entry still says what the bundle
/// holds, but its skin is kept out of the skin lists.
struct BundleEntry {
    std::string Id;
    bool Enabled = false;
    std::string SkinId;
    std::vector<std::string> PropIds;
    std::vector<std::string> SwagIds;
    /// Empty for a title made from the skin.
    std::string Title;
    /// A rarity's name, in any case; empty for one made from the contents.
    std::string Rarity;
    int RegularPriceIndex = 0;
    int DiscountPriceIndex = 0;
    /// Total flight counts at which a lobby load opens the showcase; a count in both lists opens it at a discount.
    std::vector<int> ForceShowAfterLobbyLoads;
    std::vector<int> ForceShowWithDiscountAfterLobbyLoads;

    /// Not range-checked: an entry without a discount slot answers 0 for the discount.
    int PriceIndex(bool discount) const { return discount ? DiscountPriceIndex : RegularPriceIndex; }
    void Describe(Fields& f);
};

/// A price that entries refer to by `Index`: the store product that sells it.
struct PriceSlot {
    int Index = 0;
    std::string ProductId;

    void Describe(Fields& f);
};

/// The "skins_offer_settings" document. Every lookup gives the first match, enabled or not unless it says so, and
/// nothing for an empty id.
struct BundlesRemoteConfig {
    std::vector<BundleEntry> Bundles;
    std::vector<PriceSlot> Prices;

    const BundleEntry* GetById(std::string_view bundleId) const;
    BundleEntry* GetById(std::string_view bundleId) {
        return const_cast<BundleEntry*>(std::as_const(*this).GetById(bundleId));
    }
    const BundleEntry* GetBundleForSkin(std::string_view skinId) const;
    /// Whether some disabled entry sells it, whatever other entries say.
    bool IsSkinDisabled(std::string_view skinId) const;
    const BundleEntry* FirstEnabled() const;
    std::vector<const BundleEntry*> Enabled() const;
    const PriceSlot* GetPrice(int index) const;
    /// The whole document, indented.
    std::string ToJson() const;

    void Describe(Fields& f);
};

/// The bundles' document, read once and again after each completed remote fetch. Readers outside the services, such
/// as the skin lists and the skin reward, take it from here; a reader that keeps the old document keeps it whole.
class BundlesConfig final : public System {
public:
    /// Never fails: a missing or unreadable document is an empty one, in which every bundle is disabled.
    static const BundlesRemoteConfig& Current();
    /// The same document, for the developer panel's edits in place, which last until the next reading. Call
    /// `NotifyChanged` after them.
    static BundlesRemoteConfig& Edit();
    /// Drops the cached document, then raises `Changed`.
    static void Invalidate();
    /// Raises `Changed` and keeps the document.
    static void NotifyChanged() { Changed().Raise(); }
    static Event<>& Changed() { return GetSystem<BundlesConfig>()._changed; }

private:
    static std::shared_ptr<BundlesRemoteConfig> Load();

    std::shared_ptr<BundlesRemoteConfig> _current;
    bool _subscribed = false;
    bool _readFrozen = false;
    Event<> _changed;
};

} // namespace Vostrelin
