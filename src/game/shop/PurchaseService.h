#pragma once

#include "game/economy/rewards/RewardGrant.h"
#include "game/saving/AbstractService.h"
#include "sdk/store/IStore.h"

namespace Vostrelin {

class AdPersonalizationService;
class SaveFailureNotice;
class UserService;

/// A purchase that the store has completed.
struct StorePurchase {
    std::string productId;
    double price = 0;
    std::string currencyCode;
    std::string transactionId;
};

/// What a purchase pays, saved before the store's sheet opens, so that a purchase which the game did not live to
/// deliver pays the same at the next start.
struct PendingOrder {
    std::string ProductId;
    RewardList Rewards;

    void Describe(Fields& f);
};

struct PurchaseData {
    /// The store's transactions that have been paid out, whether or not the store has heard so yet.
    std::vector<std::string> Delivered;
    std::vector<PendingOrder> Pending;

    void Describe(Fields& f);
};

/// Everything that is sold for money goes through here: it opens the store, pays out the receipt in full, in one
/// batch with the records that say it was paid, and tells the reports and the ad pressure of it.
class PurchaseService final : public AbstractService<PurchaseData> {
public:
    /// The store product of the no-ads perk: owned once, and restored from the receipts.
    static constexpr char NoAdsProductId[] = "no_ads";

    PurchaseService(Sdk::IStore& store, UserService& user, AdPersonalizationService& adPressure, RewardGrant& grant,
                    SaveFailureNotice& saveFailures);
    ~PurchaseService() override;

    Task<> PostInitialize(CancellationToken ct) override;

    /// Empty for a product that the store does not sell.
    std::string PriceLabel(std::string_view productId) const;
    /// Empty for a product that the store does not sell.
    std::optional<double> PriceAmount(std::string_view productId) const;
    bool IsKnownProduct(std::string_view productId) const { return _store.Product(productId) != nullptr; }
    /// Whether it was ever paid for, in this install or, through the receipts, an earlier one.
    bool HasPurchased(std::string_view productId) const;
    bool IsPurchasing() const { return _purchasing; }

    /// Opens the store's sheet. When paid, `rewards` are granted in full, and the task ends once they have been shown.
    Task<Sdk::StoreOutcome> BuyAsync(std::string productId, RewardList rewards, RewardShow show = {});
    /// Pays out what the store charged for and the game did not deliver, when the lobby is idle.
    Task<> DeliverUnfinishedAsync();

    /// With the product's id, once it is the player's.
    Event<const std::string&> OnItemPurchased;
    Event<const StorePurchase&> OnPurchaseRevenueReported;
    /// With the product's id, after its rewards were granted.
    Event<const std::string&> PaidOfferRewardsGranted;

private:
    Task<> DeliverAsync(Sdk::StoreReceipt receipt, RewardList rewards, RewardShow show);
    void RecordDelivery(const Sdk::StoreReceipt& receipt);
    void RestoreNonConsumables();
    /// What the store charged for while the disk refused its delivery, as soon as the disk takes a write again.
    Task<> DeliverKeptAsync();

    Sdk::IStore& _store;
    UserService& _user;
    AdPersonalizationService& _adPressure;
    RewardGrant& _grant;
    SaveFailureNotice& _saveFailures;
    bool _purchasing = false;
    std::vector<Sdk::StoreReceipt> _kept;
};

} // namespace Vostrelin
