#pragma once

#include "engine/scene/Node.h"
#include "sdk/store/IStore.h"

namespace Sdk {

/// What the stand-in answers when the player taps Buy.
enum class StoreAnswer { Pay, Decline, Fail };

struct LocalStoreSettings {
    StoreAnswer answer = StoreAnswer::Pay;
    /// From the tap on Buy to the answer.
    double delaySeconds = 0.8;
    std::vector<StoreProduct> products;

    void Describe(Engine::Fields& f);
};

/// A store that charges nobody: its sheet names the product and its price, and receipts go to a journal of JSON
/// lines in the data folder, "store_receipts.jsonl".
class LocalStore final : public IStore {
public:
    explicit LocalStore(LocalStoreSettings& settings);

    const StoreProduct* Product(std::string_view productId) const override;
    Engine::Task<StorePurchaseResult> PurchaseAsync(std::string productId) override;
    std::vector<StoreReceipt> Unfinished() const override;
    void Finish(const std::string& transactionId) override;
    bool HasPurchased(std::string_view productId) const override;

    /// Tests and the driver change the answer here; the settings file gives the first one.
    StoreAnswer& Answer() { return _settings.answer; }

private:
    void ReadJournal();
    /// Whether the line reached the disk.
    bool TryAppend(const Engine::Json& line);
    Engine::Task<StorePurchaseResult> AnswerAsync(StoreProduct product, Engine::Ref<class StoreSheet> sheet);

    LocalStoreSettings& _settings;
    std::filesystem::path _path;
    std::vector<StoreReceipt> _receipts;
    std::vector<std::string> _finished;
    bool _sheetOpen = false;
};

} // namespace Sdk
