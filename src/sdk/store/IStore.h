#pragma once

#include "engine/async/Task.h"
#include "engine/json/Fields.h"

namespace Sdk {

/// One product of the store's catalogue.
struct StoreProduct {
    std::string id;
    std::string title;
    /// As the player is charged, in the player's own currency: "$0.99".
    std::string priceLabel;
    double price = 0;
    std::string currencyCode = "USD";
    /// A consumable can be bought again; anything else is owned once, and restored from the receipts.
    bool consumable = true;

    void Describe(Engine::Fields& f);
};

/// Proof that the store has charged the player for one product.
struct StoreReceipt {
    std::string transactionId;
    std::string productId;
    double price = 0;
    std::string currencyCode;

    void Describe(Engine::Fields& f);
};

enum class StoreOutcome { Purchased, Cancelled, Declined, Failed };

struct StorePurchaseResult {
    StoreOutcome outcome = StoreOutcome::Failed;
    std::optional<StoreReceipt> receipt; ///< only when purchased
    std::string message;                 ///< why it did not go through
};

/// The platform's store. A purchase opens its sheet; once paid, the receipt stays unfinished until the game has
/// delivered the product and calls `Finish`, so that a purchase which the game did not live to deliver is
/// handed over again at the next start.
class IStore {
public:
    virtual ~IStore() = default;
    /// Null for a product that the catalogue does not list.
    virtual const StoreProduct* Product(std::string_view productId) const = 0;
    /// Ends when the player has paid, cancelled, or the store has said no.
    virtual Engine::Task<StorePurchaseResult> PurchaseAsync(std::string productId) = 0;
    /// Paid, and not yet finished, oldest first.
    virtual std::vector<StoreReceipt> Unfinished() const = 0;
    virtual void Finish(const std::string& transactionId) = 0;
    /// Whether the player has ever paid for the product: a non-consumable is theirs for good.
    virtual bool HasPurchased(std::string_view productId) const = 0;
};

} // namespace Sdk
