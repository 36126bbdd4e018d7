/*
 * Sells skin bundles and keeps the state that hangs on their ownership in step. Ownership isn't
 * stored here: IsOwned works it out from the skin and swag services, and the Sync methods derive
 * the bundle's props and the lobby fragment from it when skins, items, features or the
 * configuration change. A purchase goes from BuyAsync through the store to Grant. Apart from that,
 * a lobby load can force the showcase open: the flight count of the last hit is saved, while a
 * deferred show and an unsent report wait in memory until a later call consumes them.
 */
#include "game/shop/BundleService.h"

#include "engine/core/Format.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/Collections.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/config/BundlesConfig.h"
#include "game/economy/rewards/Rewards.h"
#include "game/saving/ProgressRecords.h"
#include "game/shop/PurchaseService.h"
#include "game/swag/PropsService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/skins/SkinsService.h"
#include "game/tutorial/FeatureUnlockService.h"
#include "game/ui/fragments/FragmentService.h"

namespace Vostrelin {

namespace {

constexpr char Source[] = "bundle";

/// The log's way of writing a truth value.
const char* Said(bool value) {
    return value ? "True" : "False";
}

std::string JoinCounts(const std::vector<int>& counts) {
    return fmt::format("{}", fmt::join(counts, ","));
}

} // namespace

void BundleServiceData::Describe(Fields& f) {
    f("lastForcedFlights", lastForcedFlights);
    f("forcedShows", forcedShows);
    if (f.IsReading()) forcedShows = HeldToCountBounds("forced bundle shows", forcedShows);
}

std::optional<BundleShowcasePricing> BundleForceShow::TryResolve(const BundleEntry* bundle, int totalFlights,
                                                                 int lastForcedFlights) {
    // The flight count must have passed the last hit, so a lobby loaded twice at flight 5 fires
    // there once. The default of -1 lets even a count of 0 match.
    if (!bundle || lastForcedFlights >= totalFlights) return std::nullopt;
    // This list has to be looked at first: with a 6 in both lists, the other order would give
    // Regular at flight 6.
    if (Contains(bundle->ForceShowWithDiscountAfterLobbyLoads, totalFlights)) return BundleShowcasePricing::Discount;
    if (Contains(bundle->ForceShowAfterLobbyLoads, totalFlights)) return BundleShowcasePricing::Regular;
    return std::nullopt;
}

// A percentage needs both amounts. Without them 0 stands for no discount, and TryGetDiscountView
// then gives no view.
int BundleService::OfferPrices::Percent() const {
    return DiscountAmount && RegularAmount ? PriceFormatterUtility::GetDiscountPercent(*RegularAmount, *DiscountAmount)
                                           : 0;
}

// The amount is used, with at most two decimals, when both amounts are known. Otherwise both
// prices fall back to their labels, so a report never mixes the two forms.
std::string BundleService::OfferPrices::DiscountPrice() const {
    return DiscountAmount && RegularAmount ? Format("{0:0.##}", *DiscountAmount) : DiscountLabel;
}

std::string BundleService::OfferPrices::RegularPrice() const {
    return DiscountAmount && RegularAmount ? Format("{0:0.##}", *RegularAmount) : RegularLabel;
}

BundleService::BundleService(SkinsService& skins, PropsService& props, SwagBoxService& swag, Container& services)
    : AbstractService("Bundles"), _skins(skins), _props(props), _swag(swag), _analytics(services), _features(services),
      _fragments(services), _purchases(services) {}

Task<> BundleService::PostInitialize(CancellationToken) {
    // One handler serves unlocking and relocking, because SyncLobbyFragment reads the feature's
    // present state itself.
    const auto onFeature = [this](Feature feature) {
        if (feature == Feature::Bundles) SyncLobbyFragment();
    };
    _features->OnFeatureUnlocked.Subscribe(this, onFeature);
    _features->OnFeatureRelocked.Subscribe(this, onFeature);
    SyncOwnedBundleProps();
    SyncLobbyFragment();
    BundlesConfig::Changed().Subscribe(this, &BundleService::SyncLobbyFragment);
    // A receipt paid out at a later start grants the skin and the items, and the props follow.
    _skins.OnSkinUnlocked.Subscribe(this, [this] { SyncOwnership(); });
    _swag.OnOwnedChanged.Subscribe(this, &BundleService::SyncOwnership);
    return {};
}

// The entry belongs to the current configuration document. Don't keep the pointer across a wait or
// an event that may replace the document: look it up again, as BuyAsync does, or copy the entry,
// as Grant does.
const BundleEntry* BundleService::Get(std::string_view bundleId) const {
    return BundlesConfig::Current().GetById(bundleId);
}

const BundleEntry* BundleService::GetBundleForSkin(std::string_view skinId) const {
    return BundlesConfig::Current().GetBundleForSkin(skinId);
}

const BundleEntry* BundleService::FirstActiveBundle() const {
    return BundlesConfig::Current().FirstEnabled();
}

std::vector<const BundleEntry*> BundleService::ActiveBundles() const {
    return BundlesConfig::Current().Enabled();
}

bool BundleService::IsEnabled(std::string_view bundleId) const {
    const BundleEntry* bundle = Get(bundleId);
    return bundle && bundle->Enabled;
}

/// Enabled or not: a bundle that was bought and then switched off still gave its character. A skin that the catalogue
/// does not know dresses as the default skin, so it gives no other character.
bool BundleService::OwnsOtherCharacter() const {
    const SkinCharacter defaultCharacter = _skins.GetDefaultSkin().character;
    return std::ranges::any_of(BundlesConfig::Current().Bundles, [&](const BundleEntry& bundle) {
        if (bundle.SkinId.empty() || !_skins.IsUnlocked(bundle.SkinId)) return false;
        return _skins.GetById(bundle.SkinId).character != defaultCharacter;
    });
}

/// Props are not part of it: a bundle is owned with its skin and every one of its swag items.
bool BundleService::IsOwned(std::string_view bundleId) const {
    const BundleEntry* bundle = Get(bundleId);
    // A bundle without a skin never counts as owned. With a skin and an empty item list, all_of is
    // true and the unlocked skin alone decides.
    if (!bundle || bundle->SkinId.empty() || !_skins.IsUnlocked(bundle->SkinId)) return false;
    return std::ranges::all_of(bundle->SwagIds, [this](const std::string& id) { return _swag.IsOwned(id); });
}

bool BundleService::HasBundleForSale() const {
    return std::ranges::any_of(BundlesConfig::Current().Enabled(),
                               [this](const BundleEntry* bundle) { return !IsOwned(bundle->Id); });
}

bool BundleService::IsShowcaseOffered() const {
    return HasBundleForSale() && _features->IsFeatureUnlocked(Feature::Bundles);
}

// Props already unlocked are passed over, so this can run after any ownership event without
// unlocking one twice.
void BundleService::SyncOwnedBundleProps() {
    for (const BundleEntry* bundle : BundlesConfig::Current().Enabled())
        if (IsOwned(bundle->Id))
            for (const std::string& prop : bundle->PropIds)
                if (!_props.IsUnlocked(prop)) _props.UnlockProp(prop);
}

// Runs for skin and item events alike, since either can be the last piece. If the skin comes first
// and the item second, IsOwned is still false on the first call, and the second one unlocks the
// props.
void BundleService::SyncOwnership() {
    SyncOwnedBundleProps();
    SyncLobbyFragment();
}

void BundleService::SyncLobbyFragment() {
    if (IsShowcaseOffered())
        _fragments->RegisterFragment(FragmentId::Bundles);
    else
        _fragments->UnregisterFragment(FragmentId::Bundles);
}

// Three stages, each able to end the call: the showcase must be on offer at all, then a show put
// off earlier goes first, then the enabled bundles are tried in order.
std::optional<bool> BundleService::TryForceShowcaseOnLobbyLoad(int totalFlights, bool defer) {
    if (!IsShowcaseOffered()) {
        Log::Info("[Bundles] Lobby at flight {}: no force-show — enabled={} forSale={} unlocked={}", totalFlights,
                  Said(FirstActiveBundle() != nullptr), Said(HasBundleForSale()),
                  Said(_features->IsFeatureUnlocked(Feature::Bundles)));
        return std::nullopt;
    }
    if (_deferredBundleId) {
        if (defer) {
            Log::Info("[Bundles] Lobby at flight {}: '{}' still deferred — tutorial is up.", totalFlights,
                      *_deferredBundleId);
            return std::nullopt;
        }
        // Taken out of the member before it is shown, so that the next lobby load does not repeat
        // it. A show hit at flight 5 and opened at 6 leaves lastForcedFlights at 5.
        const std::string bundleId = *std::exchange(_deferredBundleId, std::nullopt);
        Log::Info("[Bundles] Lobby at flight {}: showing deferred '{}' discount={}", totalFlights, bundleId,
                  Said(_deferredWithDiscount));
        MarkForceShown(bundleId, totalFlights);
        return _deferredWithDiscount;
    }
    // The first unowned bundle with a hit ends the search. Another bundle that lists the same
    // count gets no turn at it, because lastForcedFlights then equals that count.
    for (const BundleEntry* bundle : BundlesConfig::Current().Enabled()) {
        if (IsOwned(bundle->Id)) continue;
        const std::optional<BundleShowcasePricing> pricing =
            BundleForceShow::TryResolve(bundle, totalFlights, Data().lastForcedFlights);
        Log::Info("[Bundles] Lobby at flight {}: '{}' forceShowAt=[{}] discountAt=[{}] lastForced={} -> {}",
                  totalFlights, bundle->Id, JoinCounts(bundle->ForceShowAfterLobbyLoads),
                  JoinCounts(bundle->ForceShowWithDiscountAfterLobbyLoads), Data().lastForcedFlights,
                  pricing ? EnumName(*pricing) : std::string("skip"));
        if (!pricing) continue;
        const bool discount = *pricing == BundleShowcasePricing::Discount;
        // Put off or not, the same count never fires twice.
        Data().lastForcedFlights = totalFlights;
        Save();
        if (defer) {
            // Bundle and offer are kept together: the later show uses the pricing of this hit and
            // does not work it out again.
            _deferredBundleId = bundle->Id;
            _deferredWithDiscount = discount;
            Log::Info("[Bundles] Lobby at flight {}: '{}' deferred to the next lobby — tutorial is up.", totalFlights,
                      bundle->Id);
            return std::nullopt;
        }
        MarkForceShown(bundle->Id, totalFlights);
        return discount;
    }
    return std::nullopt;
}

// Reached by direct and deferred shows alike, but not by one that is merely put off, which is
// neither counted nor reported yet. The counter is saved; _forceShown stays in memory for
// ReportForceShown.
void BundleService::MarkForceShown(const std::string& bundleId, int totalFlights) {
    ++Data().forcedShows;
    Save();
    _forceShown = ForceShown{bundleId, totalFlights};
}

void BundleService::ReportForceShown(const std::string& openedBundleId) {
    if (!_forceShown) return;
    // Emptied as it is read, so a second call for the same show sends nothing.
    const ForceShown shown = *std::exchange(_forceShown, std::nullopt);
    _analytics->TrySendEvent("bundle_showcase_force_shown",
                             {{"bundleId", openedBundleId.empty() ? shown.bundleId : openedBundleId},
                              {"totalFlights", static_cast<int64_t>(shown.flights)}});
}

// The discount flag picks a price index on the bundle, and the index picks a slot in the
// configuration. Without such a slot the product is an empty string.
std::string BundleService::ProductOf(const BundleEntry& bundle, bool discount) const {
    const PriceSlot* slot = BundlesConfig::Current().GetPrice(bundle.PriceIndex(discount));
    return slot ? slot->ProductId : std::string();
}

std::string BundleService::GetActiveProductId(std::string_view bundleId, bool discount) const {
    const BundleEntry* bundle = Get(bundleId);
    return bundle ? ProductOf(*bundle, discount) : std::string();
}

std::string BundleService::GetActivePriceLabel(std::string_view bundleId) const {
    const BundleEntry* bundle = Get(bundleId);
    return bundle ? _purchases->PriceLabel(ProductOf(*bundle, false)) : std::string();
}

// Three results to tell apart: empty for an unknown bundle, blank prices when the store does not
// know one of the two products, and full prices when it knows both. One is not enough, since a
// discount is shown against the regular price.
std::optional<BundleService::OfferPrices> BundleService::PricesOf(std::string_view bundleId) const {
    const BundleEntry* bundle = Get(bundleId);
    if (!bundle) return std::nullopt;
    const std::string discount = ProductOf(*bundle, true);
    const std::string regular = ProductOf(*bundle, false);
    if (!_purchases->IsKnownProduct(discount) || !_purchases->IsKnownProduct(regular)) return OfferPrices{};
    return OfferPrices{_purchases->PriceLabel(discount), _purchases->PriceLabel(regular),
                       _purchases->PriceAmount(discount), _purchases->PriceAmount(regular)};
}

std::optional<BundleBuyPriceView> BundleService::TryGetDiscountView(std::string_view bundleId) const {
    const std::optional<OfferPrices> prices = PricesOf(bundleId);
    // Blank prices and missing amounts give a percentage of 0, so this one test drops them too.
    if (!prices || prices->Percent() <= 0) return std::nullopt;
    return BundleBuyPriceView::WithDiscount(prices->DiscountLabel, prices->RegularLabel, prices->Percent());
}

void BundleService::ReportSkinsOfferError(std::string_view bundleId) {
    const OfferPrices prices = PricesOf(bundleId).value_or(OfferPrices{});
    Log::Warning("[Bundles] Discount offer for '{}' is invalid (regular={} discount={}) — showing regular.", bundleId,
                 prices.RegularPrice(), prices.DiscountPrice());
    _analytics->TrySendEvent("skins_offer_error",
                             {{"discountPrice", prices.DiscountPrice()}, {"regularPrice", prices.RegularPrice()}});
}

// The id is taken by value because the coroutine still needs it after the store sheet closes, when
// the caller's string may be gone.
Task<bool> BundleService::BuyAsync(std::string bundleId, bool discount, RewardShow show) {
    const BundleEntry* bundle = Get(bundleId);
    if (!bundle || !bundle->Enabled) {
        Log::Error("[Bundles] Buy({}) aborted - bundle is missing or disabled.", bundleId);
        co_return false;
    }
    if (IsOwned(bundleId)) {
        Log::Warning("[Bundles] Buy({}) ignored - already owned.", bundleId);
        co_return false;
    }
    // Index and product are read before the wait, while the entry pointer still holds; afterwards
    // just these copies and the id are used.
    const int priceIndex = bundle->PriceIndex(discount);
    _analytics->TrySendEvent("bundle_buy_clicked", {{"bundleId", bundleId}, {"priceIndex", int64_t{priceIndex}}});

    // The store pays the contents in one grant, so that a kill after its charge delivers them at the next start.
    RewardList rewards;
    // Props are not in the list: Grant unlocks them, or SyncOwnedBundleProps after a later payout.
    if (!bundle->SkinId.empty()) {
        auto skin = std::make_shared<SkinReward>();
        skin->SkinId = bundle->SkinId;
        rewards.push_back(std::move(skin));
    }
    for (const std::string& id : bundle->SwagIds) {
        auto item = std::make_shared<SwagItemReward>();
        item->ItemId = id;
        rewards.push_back(std::move(item));
    }
    const std::string product = ProductOf(*bundle, discount);
    const Sdk::StoreOutcome outcome = co_await _purchases->BuyAsync(product, std::move(rewards), std::move(show));
    if (outcome != Sdk::StoreOutcome::Purchased) co_return false;
    // A remote fetch during the sheet may have replaced the document: find the bundle again.
    if (!Get(bundleId)) co_return true;
    // The store's grant may have paid the skin and the items already. Grant checks items and props
    // before giving them, and adds the rest: the selected skin, the worn items and the events.
    Grant(bundleId, priceIndex);
    co_return true;
}

void BundleService::Grant(const std::string& bundleId, std::optional<int> priceIndex) {
    const BundleEntry* bundle = Get(bundleId);
    if (!bundle) {
        Log::Error("[Bundles] Grant({}) aborted - bundle is not in the remote config.", bundleId);
        return;
    }
    const BundleEntry entry = *bundle; // The grant's own events may replace the document.
    // The skin goes before the items, since it can bring an item of its own, which the item loop
    // must then find owned.
    if (!entry.SkinId.empty()) {
        _skins.ForceUnlock(entry.SkinId);
        _skins.Select(entry.SkinId, Source);
    }
    for (const std::string& prop : entry.PropIds)
        if (!_props.IsUnlocked(prop)) _props.UnlockProp(prop);
    // An item already owned (a skin's own item comes with the skin above) pays nothing, but is still granted: it
    // opens the inventory like any other.
    for (const std::string& id : entry.SwagIds)
        if (!_swag.IsOwned(id))
            _swag.GrantItem(id, Source);
        else if (_swag.Catalogue().GetById(id))
            _swag.UnlockByReward(Source);
    // Must come before the equip loop, which puts the bundle's items on. A skin that FindSkin does
    // not know skips this step, while TryEquip is still called for each item.
    if (const SkinConfig* skin = _skins.FindSkin(entry.SkinId)) _swag.WearOnly(skin->character, entry.SwagIds);
    for (const std::string& id : entry.SwagIds)
        _swag.TryEquip(id);
    // A grant that came with no price index is reported under the regular one.
    _analytics->TrySendEvent("bundle_granted", {{"bundleId", entry.Id},
                                                {"priceIndex", int64_t{priceIndex.value_or(entry.PriceIndex(false))}}});
    Log::Info("[Bundles] Granted {}: skin={}", entry.Id, entry.SkinId);
    // Ownership is settled by now, so the button can go if nothing is left for sale. Listeners of
    // OnBundleGranted run last and see the finished state.
    SyncLobbyFragment();
    OnBundleGranted.Raise(entry.Id);
}

void BundleService::ResetPurchase(const std::string& bundleId) {
    const BundleEntry* bundle = Get(bundleId);
    if (!bundle) {
        Log::Error("[Bundles] ResetPurchase({}) aborted - bundle is not in the remote config.", bundleId);
        return;
    }
    const BundleEntry entry = *bundle;
    // Locking the skin is enough to make IsOwned false, although the swag items stay, so an
    // enabled bundle is for sale again.
    if (!entry.SkinId.empty() && entry.SkinId != _skins.GetDefaultSkin().skinId) _skins.Lock(entry.SkinId);
    for (const std::string& prop : entry.PropIds)
        _props.LockProp(prop);
    SyncLobbyFragment();
    Log::Info("[Bundles] Purchase reset for {}: skin={}", entry.Id, entry.SkinId);
}

} // namespace Vostrelin
