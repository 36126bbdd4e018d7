#pragma once

#include "game/economy/rewards/RewardGrant.h"
#include "game/saving/AbstractService.h"

namespace Vostrelin {

class AnalyticsService;
class FeatureUnlockService;
class FragmentService;
class PropsService;
class PurchaseService;
class SkinsService;
class SwagBoxService;
struct BundleEntry;

struct BundleServiceData {
    /// The flight count of the latest force-show, or of one put off; a force-show needs a larger count.
    int lastForcedFlights = -1;
    int forcedShows = 0;

    void Describe(Fields& f);
};

/// The price that the showcase's buy button shows.
struct BundleBuyPriceView {
    bool Discount = false;
    std::string PayLabel;
    /// The regular price, crossed out.
    std::string WasLabel;
    int DiscountPercent = 0;

    static BundleBuyPriceView Regular(std::string payLabel) { return {false, std::move(payLabel), "", 0}; }
    static BundleBuyPriceView WithDiscount(std::string payLabel, std::string wasLabel, int percent) {
        return {true, std::move(payLabel), std::move(wasLabel), percent};
    }
};

/// The offer that a force-show opens the showcase with.
enum class BundleShowcasePricing { Regular, Discount };

namespace BundleForceShow {
/// Whether a lobby load at that count opens the showcase, and with which offer: empty for no. A count in both lists
/// is the discount.
std::optional<BundleShowcasePricing> TryResolve(const BundleEntry* bundle, int totalFlights, int lastForcedFlights);
} // namespace BundleForceShow

/// The skin-and-props bundle offers: which are owned and for sale, the lobby's button to their showcase while one is
/// for sale, the showcase's opening by itself after chosen flights, its prices, and the purchase through the store.
class BundleService final : public AbstractService<BundleServiceData> {
public:
    BundleService(SkinsService& skins, PropsService& props, SwagBoxService& swag, Container& services);

    Task<> PostInitialize(CancellationToken ct) override;

    bool IsOwned(std::string_view bundleId) const;
    bool HasBundleForSale() const;
    bool IsShowcaseOffered() const;
    /// Some bundle is enabled.
    bool IsFeatureEnabled() const { return FirstActiveBundle() != nullptr; }
    const BundleEntry* FirstActiveBundle() const;
    std::vector<const BundleEntry*> ActiveBundles() const;
    const BundleEntry* Get(std::string_view bundleId) const;
    bool IsEnabled(std::string_view bundleId) const;
    const BundleEntry* GetBundleForSkin(std::string_view skinId) const;
    /// Whether the player has some bundle's skin of another character than the default skin's.
    bool OwnsOtherCharacter() const;
    int LastForcedFlights() const { return Data().lastForcedFlights; }
    /// The bundle whose force-show waits for a tutorial to end; forgotten at a restart.
    const std::optional<std::string>& DeferredBundleId() const { return _deferredBundleId; }
    int ForcedShows() const { return Data().forcedShows; }

    /// Empty for no showcase; otherwise whether it is the discounted one. While `defer` (a tutorial is up), a hit is
    /// kept for the next lobby load.
    std::optional<bool> TryForceShowcaseOnLobbyLoad(int totalFlights, bool defer);
    /// Reports the force-show once, under the bundle that the showcase opened on when there is one.
    void ReportForceShown(const std::string& openedBundleId);

    /// Empty when the bundle or its store price is unknown.
    std::string GetActivePriceLabel(std::string_view bundleId) const;
    /// The store product of the bundle's regular or discount slot; empty when either is unknown.
    std::string GetActiveProductId(std::string_view bundleId, bool discount) const;
    std::optional<BundleBuyPriceView> TryGetDiscountView(std::string_view bundleId) const;
    void ReportSkinsOfferError(std::string_view bundleId);

    /// Sells the bundle through the store, then dresses the pig in it. False when it was not bought.
    Task<bool> BuyAsync(std::string bundleId, bool discount, RewardShow show = {});
    /// Gives the bundle's contents, selects its skin and wears its items only.
    void Grant(const std::string& bundleId, std::optional<int> priceIndex = std::nullopt);
    /// For developers: takes the bundle's skin, unless it is the default one, and its props back. Swag items stay.
    void ResetPurchase(const std::string& bundleId);

    Event<const std::string&> OnBundleGranted;

private:
    struct OfferPrices {
        std::string DiscountLabel, RegularLabel;
        std::optional<double> DiscountAmount, RegularAmount;

        int Percent() const;
        std::string DiscountPrice() const;
        std::string RegularPrice() const;
    };
    struct ForceShown {
        std::string bundleId;
        int flights = 0;
    };

    std::optional<OfferPrices> PricesOf(std::string_view bundleId) const;
    std::string ProductOf(const BundleEntry& bundle, bool discount) const;
    void MarkForceShown(const std::string& bundleId, int totalFlights);
    void SyncOwnedBundleProps();
    void SyncLobbyFragment();
    void SyncOwnership();

    SkinsService& _skins;
    PropsService& _props;
    SwagBoxService& _swag;
    Lazy<AnalyticsService> _analytics;
    Lazy<FeatureUnlockService> _features;
    Lazy<FragmentService> _fragments;
    Lazy<PurchaseService> _purchases;
    std::optional<std::string> _deferredBundleId;
    bool _deferredWithDiscount = false;
    std::optional<ForceShown> _forceShown;
};

} // namespace Vostrelin
