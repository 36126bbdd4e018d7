/*
 * Buys products through the store, pays their rewards and keeps the records that prevent a receipt
 * from being paid twice. BuyAsync saves an order, waits for the store and hands the receipt to
 * DeliverAsync, which grants the rewards, records them through RecordDelivery and only then
 * finishes the transaction. DeliverUnfinishedAsync and DeliverKeptAsync take the same path for
 * receipts left from an earlier run or refused by the disk. All of them match a receipt to its
 * order by product id and to past payments by transaction id.
 */
#include "game/shop/PurchaseService.h"

#include "engine/platform/Preferences.h"
#include "game/ads/pressure/AdPersonalizationService.h"
#include "game/common/Collections.h"
#include "game/device/user/UserService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/ui/popups/SaveFailureNotice.h"

namespace Vostrelin {

void PendingOrder::Describe(Fields& f) {
    f("ProductId", ProductId);
    f("Rewards", Rewards);
    // An order pays what it says: an amount no wallet can hold comes from damage, and is held to the wallet's bounds.
    if (f.IsReading())
        for (const RewardPtr& reward : Rewards)
            if (auto* money = dynamic_cast<CurrencyReward*>(reward.get()))
                money->Amount = ClampBalance(money->Currency, money->Amount, "pending order");
}

void PurchaseData::Describe(Fields& f) {
    f("Delivered", Delivered);
    f("Pending", Pending);
}

PurchaseService::PurchaseService(Sdk::IStore& store, UserService& user, AdPersonalizationService& adPressure,
                                 RewardGrant& grant, SaveFailureNotice& saveFailures)
    : AbstractService("Purchases"), _store(store), _user(user), _adPressure(adPressure), _grant(grant),
      _saveFailures(saveFailures) {
    // The callback holds a bare pointer to this service, so the destructor has to remove it.
    _saveFailures.DiskTakesWritesAgain.Subscribe(this, [this] { DeliverKeptAsync().Forget(); });
}

PurchaseService::~PurchaseService() {
    _saveFailures.DiskTakesWritesAgain.Unsubscribe(this);
}

Task<> PurchaseService::PostInitialize(CancellationToken) {
    RestoreNonConsumables();
    return {};
}

void PurchaseService::RestoreNonConsumables() {
    // The flag is written once: with no receipt, or with the perk already on the user, there is
    // nothing to save.
    if (!_store.HasPurchased(NoAdsProductId) || _user.Data().NoAdsPurchased) return;
    Log::Info("[PurchaseService] No-ads restored from the store's receipts.");
    _user.Data().NoAdsPurchased = true;
    _user.Save();
}

std::string PurchaseService::PriceLabel(std::string_view productId) const {
    const Sdk::StoreProduct* product = _store.Product(productId);
    return product ? product->priceLabel : std::string();
}

std::optional<double> PurchaseService::PriceAmount(std::string_view productId) const {
    const Sdk::StoreProduct* product = _store.Product(productId);
    return product ? std::optional(product->price) : std::nullopt;
}

bool PurchaseService::HasPurchased(std::string_view productId) const {
    return _store.HasPurchased(productId);
}

Task<Sdk::StoreOutcome> PurchaseService::BuyAsync(std::string productId, RewardList rewards, RewardShow show) {
    // A second purchase is turned away before it can touch the orders of the one in progress.
    if (_purchasing) co_return Sdk::StoreOutcome::Failed;
    _purchasing = true;
    // Clears the flag on every way out, including an exception from a failed delivery; otherwise
    // no further purchase could start.
    const ScopeExit idle([this] { _purchasing = false; });

    // Keeps one order per product, since the lookups by product id take the first match.
    std::erase_if(Data().Pending, [&](const PendingOrder& order) { return order.ProductId == productId; });
    Data().Pending.push_back({productId, rewards});
    Save();

    const Sdk::StorePurchaseResult result = co_await _store.PurchaseAsync(productId);
    if (result.outcome != Sdk::StoreOutcome::Purchased) {
        Log::Info("[PurchaseService] '{}' was not bought ({}): {}", productId, EnumName(result.outcome),
                  result.message);
        std::erase_if(Data().Pending, [&](const PendingOrder& order) { return order.ProductId == productId; });
        Save();
        co_return result.outcome;
    }
    // The receipt must be present when the outcome is Purchased. If the grant fails, its error
    // leaves through this await and the caller gets no outcome.
    co_await DeliverAsync(*result.receipt, std::move(rewards), std::move(show));
    co_return Sdk::StoreOutcome::Purchased;
}

Task<> PurchaseService::DeliverUnfinishedAsync() {
    for (const Sdk::StoreReceipt& receipt : _store.Unfinished()) {
        // Paid out earlier, but the store still lists it: it is only finished, not granted again.
        if (Contains(Data().Delivered, receipt.transactionId)) {
            _store.Finish(receipt.transactionId);
            continue;
        }
        const auto order = std::ranges::find(Data().Pending, receipt.productId, &PendingOrder::ProductId);
        // Without an order the rewards are unknown, so the receipt stays unfinished and the loop
        // moves on to the next.
        if (order == Data().Pending.end()) {
            Log::Error("[PurchaseService] The store charged for '{}' ({}), but no order says what it pays.",
                       receipt.productId, receipt.transactionId);
            continue;
        }
        Log::Info("[PurchaseService] Delivering '{}' ({}), which was paid for before the game ended.",
                  receipt.productId, receipt.transactionId);
        // The rewards go in by value because RecordDelivery erases this order during the call. A
        // failed grant throws out of the loop, so the orders below are not cleared.
        co_await DeliverAsync(receipt, order->Rewards, {});
    }
    // Orders that the store never charged for.
    if (!Data().Pending.empty() && !_purchasing) {
        // An order of a purchase in progress has no receipt yet and would look uncharged, hence
        // the check of _purchasing.
        Data().Pending.clear();
        Save();
    }
}

Task<> PurchaseService::DeliverAsync(Sdk::StoreReceipt receipt, RewardList rewards, RewardShow show) {
    Log::Info("[PurchaseService] '{}' bought ({}).", receipt.productId, receipt.transactionId);
    // The callback may refer to the receipt because it is this coroutine's own parameter and lives
    // until the coroutine ends.
    const Task<> shown =
        _grant.GrantAsync(std::move(rewards), std::move(show), [this, &receipt] { RecordDelivery(receipt); });
    // The grant's batch has landed or failed before its first wait. A receipt whose grant the disk refused stays
    // unfinished, and is paid out once the disk takes a write again, or else at the next start.
    if (shown.Status() == TaskStatus::Failed) {
        // The same transaction can be refused more than once, so it is kept only if it is not in
        // the list yet.
        if (!FindBy(_kept, receipt.transactionId, &Sdk::StoreReceipt::transactionId)) _kept.push_back(receipt);
        _saveFailures.TellPurchaseKept();
        // Rethrows the grant's error, so that Finish and the event below are not reached.
        co_await shown;
    }
    // Finishing comes after the records have landed. If the game ends in between, the transaction
    // is found in Delivered at the next start and is finished without a second payout.
    _store.Finish(receipt.transactionId);
    PaidOfferRewardsGranted.Raise(receipt.productId);
    co_await shown;
}

Task<> PurchaseService::DeliverKeptAsync() {
    // The list is emptied first because DeliverAsync adds to _kept when the disk refuses again,
    // which would disturb a loop over the member itself.
    for (const Sdk::StoreReceipt& receipt : std::exchange(_kept, {})) {
        const auto order = std::ranges::find(Data().Pending, receipt.productId, &PendingOrder::ProductId);
        // Another delivery may have paid this receipt in the meantime, or its order may be gone;
        // either way there is nothing left to grant.
        if (Contains(Data().Delivered, receipt.transactionId) || order == Data().Pending.end()) continue;
        Log::Info("[PurchaseService] Delivering '{}' ({}), which waited for the disk.", receipt.productId,
                  receipt.transactionId);
        // Refused again, it is kept again.
        co_await DeliverAsync(receipt, order->Rewards, {}).Settled();
    }
}

/// Inside the grant's batch: whatever says that the purchase was paid out lands with the rewards.
void PurchaseService::RecordDelivery(const Sdk::StoreReceipt& receipt) {
    Data().Delivered.push_back(receipt.transactionId);
    std::erase_if(Data().Pending, [&](const PendingOrder& order) { return order.ProductId == receipt.productId; });
    Save();
    _user.Data().IsSpender = true;
    _user.Save();
    OnItemPurchased.Raise(receipt.productId);
    OnPurchaseRevenueReported.Raise({receipt.productId, receipt.price, receipt.currencyCode, receipt.transactionId});
    _adPressure.OnPurchase();
}

} // namespace Vostrelin
