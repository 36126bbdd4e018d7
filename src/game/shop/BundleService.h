#pragma once

#include "game/boot/AbstractService.h"
#include "game/economy/rewards/RewardGrant.h"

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

/// Whether a lobby load at that count opens the showcase, and at which price: empty for no, else whether it is the
/// discount. A count in both lists is the discount.
std::optional<bool> ResolveBundleForceShow(const BundleEntry* bundle, int totalFlights, int lastForcedFlights);
/// Whole percent off, halves away from zero, worked in cents; 0 when it is no discount.
int BundleDiscountPercent(double regularAmount, double discountAmount);

/// The skin-and-props bundle offers: which are owned and for sale, the showcase's opening by itself after chosen
/// flights, its prices, and the purchase through the store.
// TODO(shop): the showcase (its game state, scene and lobby widget). Until it is built no bundle ships, so none is
// offered and the lobby never asks for it.
class BundleService final : public AbstractService<BundleServiceData> {
public:
    BundleService(SkinsService& skins, PropsService& props, SwagBoxService& swag, Container& services);

    Task<> PostInitialize(CancellationToken ct) override;

    bool IsOwned(std::string_view bundleId) const;
    bool HasBundleForSale() const;
    bool IsShowcaseOffered() const;
    const BundleEntry* FirstActiveBundle() const;
    const BundleEntry* Get(std::string_view bundleId) const;
    const BundleEntry* GetBundleForSkin(std::string_view skinId) const;
    int ForcedShows() const { return Data().forcedShows; }

    /// Empty for no showcase; otherwise whether it is the discounted one. While `defer` (a tutorial is up), a hit is
    /// kept for the next lobby load.
    std::optional<bool> TryForceShowcaseOnLobbyLoad(int totalFlights, bool defer);
    /// Reports the force-show once, under the bundle that the showcase opened on when there is one.
    void ReportForceShown(const std::string& openedBundleId);

    /// Empty when the bundle or its store price is unknown.
    std::string GetActivePriceLabel(std::string_view bundleId) const;
    std::optional<BundleBuyPriceView> TryGetDiscountView(std::string_view bundleId) const;
    void ReportSkinsOfferError(std::string_view bundleId);

    /// Sells the bundle through the store, then dresses the pig in it. False when it was not bought.
    Task<bool> BuyAsync(std::string bundleId, bool discount, RewardShow show = {});
    /// Gives the bundle's contents, selects its skin and wears its items only.
    void Grant(const std::string& bundleId, std::optional<int> priceIndex = std::nullopt);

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
