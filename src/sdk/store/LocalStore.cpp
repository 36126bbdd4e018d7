/*
 * Sells products without a real payment and keeps the proof in an append-only journal. Each line
 * of it is one JSON object whose "call" is either "purchase" or "finish"; the constructor replays
 * them into two lists in memory, and what is unfinished is the first list less the second. A
 * purchase looks up the product, opens the sheet, waits for the player's choice and the set delay,
 * then writes the receipt. The journal is written before memory changes, so the lists never hold a
 * sale or a finish that failed to reach the file.
 */
#include "sdk/store/LocalStore.h"

#include "engine/async/Waits.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/platform/Files.h"
#include "engine/scene/Template.h"
#include "sdk/store/StoreSheet.h"

namespace Sdk {

using namespace Engine;

namespace {
constexpr char JournalName[] = "store_receipts.jsonl";
}

void StoreProduct::Describe(Fields& f) {
    f("id", id);
    f("title", title);
    f("priceLabel", priceLabel);
    f("price", price);
    f("currencyCode", currencyCode);
    f("consumable", consumable);
}

// These names are also the journal's keys, so renaming one would leave the receipts already
// written unreadable under the new name.
void StoreReceipt::Describe(Fields& f) {
    f("transactionId", transactionId);
    f("productId", productId);
    f("price", price);
    f("currencyCode", currencyCode);
}

void LocalStoreSettings::Describe(Fields& f) {
    f("answer", answer);
    f("delaySeconds", delaySeconds);
    f("products", products);
}

// The settings are held by reference, so they must outlive the store, and a changed answer or
// delay counts for later purchases.
LocalStore::LocalStore(LocalStoreSettings& settings) : _settings(settings), _path(Files::DataPath(JournalName)) {
    ReadJournal();
}

/// A kill can tear only the last line, which is then no receipt: the store never charged for it.
void LocalStore::ReadJournal() {
    const std::optional<std::string> text = Files::Read(_path);
    // No journal to read means no receipts yet.
    if (!text) return;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        // The try is inside the loop, so a bad line costs only itself and the lines after it still
        // count.
        try {
            const Json entry = ParseJson(line, JournalName);
            const std::string call = entry.value("call", "");
            if (call == "purchase")
                _receipts.push_back(FromJson<StoreReceipt>(entry, JsonForm::General, JournalName));
            else if (call == "finish")
                _finished.push_back(entry.value("transactionId", ""));
        } catch (const std::exception& error) {
            Log::Warning("[LocalStore] A line of the receipts is unreadable and was skipped: {}", error.what());
        }
    }
    // The next line must not join a torn one.
    if (!text->empty() && text->back() != '\n') TryAppend(nullptr);
}

// A null line writes a bare line break, which closes a torn line.
bool LocalStore::TryAppend(const Json& line) {
    try {
        Files::Append(_path, line.is_null() ? std::string("\n") : DumpJson(line) + '\n');
        return true;
    } catch (const std::system_error& error) {
        Log::Warning("[LocalStore] {}", error.what());
        return false;
    }
}

const StoreProduct* LocalStore::Product(std::string_view productId) const {
    // The pointer leads into the settings' own list, and holds only until that list changes.
    const auto found = std::ranges::find(_settings.products, productId, &StoreProduct::id);
    return found == _settings.products.end() ? nullptr : &*found;
}

Task<StorePurchaseResult> LocalStore::PurchaseAsync(std::string productId) {
    const StoreProduct* product = Product(productId);
    if (!product) co_return {StoreOutcome::Failed, std::nullopt, "The store has no product '" + productId + "'."};
    // One sheet at a time: the flag is set before the first wait, so a second call made meanwhile
    // ends here.
    if (_sheetOpen) co_return {StoreOutcome::Failed, std::nullopt, "Another purchase is under way."};
    _sheetOpen = true;
    const Ref<StoreSheet> sheet = Instantiate<StoreSheet>(Template("ui/store/sheet"));
    // Runs however the coroutine ends, so the flag cannot stay set; the sheet may already be gone
    // by then.
    const ScopeExit close([this, sheet] {
        _sheetOpen = false;
        if (sheet) sheet->GetNode().Destroy();
    });
    sheet->Begin(*product);
    co_return co_await AnswerAsync(*product, sheet);
}

Task<StorePurchaseResult> LocalStore::AnswerAsync(StoreProduct product, Ref<StoreSheet> sheet) {
    // A sheet that vanishes also ends the wait, and counts as cancelled.
    co_await WaitUntil([sheet] { return !sheet || sheet->Chosen() != StoreSheet::Choice::None; });
    if (!sheet || sheet->Chosen() == StoreSheet::Choice::Cancel)
        co_return {StoreOutcome::Cancelled, std::nullopt, "The player cancelled."};

    sheet->ShowBusy();
    co_await DelayRealtime(_settings.delaySeconds);
    // Read after the delay, so an answer changed while the sheet is busy still applies.
    if (_settings.answer == StoreAnswer::Decline)
        co_return {StoreOutcome::Declined, std::nullopt, "The payment was declined."};
    if (_settings.answer == StoreAnswer::Fail)
        co_return {StoreOutcome::Failed, std::nullopt, "The store could not be reached."};

    // The count includes finished receipts: with two kept, the next id starts "local-3-", and the
    // ticks follow.
    StoreReceipt receipt{.transactionId = fmt::format("local-{}-{}", _receipts.size() + 1, DateTime::UtcNow().Ticks()),
                         .productId = product.id,
                         .price = product.price,
                         .currencyCode = product.currencyCode};
    Json line = ToJson(receipt);
    line["call"] = "purchase";
    line["time"] = DateTime::UtcNow().ToString("s");
    if (!TryAppend(line)) co_return {StoreOutcome::Failed, std::nullopt, "The receipt could not be kept."};
    _receipts.push_back(receipt);
    co_return {StoreOutcome::Purchased, std::move(receipt), {}};
}

std::vector<StoreReceipt> LocalStore::Unfinished() const {
    std::vector<StoreReceipt> open;
    for (const StoreReceipt& receipt : _receipts)
        if (std::ranges::find(_finished, receipt.transactionId) == _finished.end()) open.push_back(receipt);
    return open;
}

void LocalStore::Finish(const std::string& transactionId) {
    // Finishing twice adds no second line.
    if (std::ranges::find(_finished, transactionId) != _finished.end()) return;
    // If the write fails, the receipt stays unfinished and Finish can be called again.
    if (TryAppend({{"call", "finish"}, {"transactionId", transactionId}})) _finished.push_back(transactionId);
}

bool LocalStore::HasPurchased(std::string_view productId) const {
    // Finished receipts count too, since finishing never removes one from the list.
    return std::ranges::find(_receipts, productId, &StoreReceipt::productId) != _receipts.end();
}

} // namespace Sdk
