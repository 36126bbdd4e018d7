#include "game/swag/popups/SwagItemPreviewPopupController.h"

#include "engine/core/Strings.h"
#include "game/analytics/AnalyticsService.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/popups/SwagItemPreviewPopupView.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagItemPreviewPopupController);

namespace {
constexpr float AfterSellDelay = 0.6f;
}

void SwagItemPreviewPopupController::Setup(const SwagBoxItemConfig& item, std::string source) {
    _item = &item;
    _source = std::move(source);
}

Task<> SwagItemPreviewPopupController::OnShow(CancellationToken) {
    if (!_item) return {};
    auto info = SwagInventoryItemInfo::Of(*_item, *_swag);
    // Under the name stands the slot, or the item's type for one worn in none.
    if (!_item->Slot()) info.SlotTitle = Strings::ToUpper(EnumName(_item->itemType));
    GetView<SwagItemPreviewPopupView>().Setup(info, [this] {
        if (!std::exchange(_selling, true)) SellAsync(DestroyToken()).Forget();
    });
    _analytics->TrySendEvent("swag_item_preview_open", {{"itemName", _item->id},
                                                        {"itemRarity", _item->rarity},
                                                        {"itemType", _item->itemType},
                                                        {"equipped", info.Equipped},
                                                        {"source", _source}});
    return {};
}

Task<> SwagItemPreviewPopupController::SellAsync(CancellationToken ct) {
    if (const int rubies = _swag->Sell(_item->id); rubies > 0) {
        const VisualizationPayload flight{.SpawnWorldPosition = GetView<SwagItemPreviewPopupView>().LockForSale(),
                                          .ExactParticleCount = rubies};
        co_await _displayService->AddCurrencyVisualized(Currency::Rubies, rubies, flight, CurrencySource::SwagSell);
        co_await Delay(AfterSellDelay, ct);
    }
    Close();
}

} // namespace Vostrelin
