/*
 * Runs the no-ads offer: it works out which skin and bonuses to offer, fills the view, and carries
 * a purchase through the store. OfferedSkin is asked afresh on show, on a skin click and on
 * buying, so the cards, the preview and the grant each follow the player's skins at that moment.
 * Rewards are built in two ways, one list for the cards and another for what the store pays. View
 * events are subscribed in OnShow and dropped in OnHide.
 */
#include "game/shop/NoAdsOfferPopupController.h"

#include "engine/ui/UiRect.h"
#include "game/ads/AdRemoteConfigHolder.h"
#include "game/ads/AdService.h"
#include "game/analytics/AnalyticsService.h"
#include "game/economy/rewards/RewardPreview.h"
#include "game/economy/rewards/RewardVisualizer.h"
#include "game/economy/rewards/Rewards.h"
#include "game/shop/NoAdsOfferPopupView.h"
#include "game/shop/PurchaseService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/popups/SwagItemPreviewPopupController.h"
#include "game/swag/skins/SkinsService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

REGISTER_COMPONENT(NoAdsOfferPopupController);

namespace {

constexpr char PreviewSource[] = "noads_offer";

} // namespace

const SkinConfig* NoAdsOfferPopupController::OfferedSkin() const {
    const std::string id = _config->NoAdsPopupSkin();
    if (id.empty() || _skins->IsUnlocked(id)) return nullptr;
    return _skins->FindSkin(id);
}

// Looks at the amount alone, so an entry that names a skin and also has an amount still pays its
// currency here, though BuildDisplayRewards shows no currency card for it.
RewardList NoAdsOfferPopupController::BuildBonusRewards() const {
    RewardList rewards;
    for (const NoAdsRewardEntry& entry : _config->NoAdsRewards())
        if (entry.Amount > 0) rewards.push_back(MakeReward(entry.Currency, entry.Amount));
    return rewards;
}

RewardList NoAdsOfferPopupController::BuildDisplayRewards(const SkinConfig* skin) const {
    RewardList rewards;
    bool skinShown = false;
    for (const NoAdsRewardEntry& entry : _config->NoAdsRewards()) {
        if (!entry.Skin.empty()) {
            // The exchange lets through the first skin entry and no later one. The card carries
            // the skin passed in, not the id in the entry: with Coins 100, skin A, skin B and an
            // offered skin C, the cards are Coins 100 and C. When no skin is offered, skin entries
            // give no card.
            if (skin && !std::exchange(skinShown, true)) {
                auto reward = std::make_shared<SkinReward>();
                reward->SkinId = skin->skinId;
                rewards.push_back(std::move(reward));
            }
        } else if (entry.Amount >= 1) {
            rewards.push_back(MakeReward(entry.Currency, entry.Amount));
        }
    }
    return rewards;
}

// The perk comes first, then the bonuses, then the skin. A skin with a swag item adds two rewards,
// the item and the skin itself; one without adds just the skin. A skin unlocked since the popup
// opened is left out.
RewardList NoAdsOfferPopupController::BuildPurchaseRewards() const {
    RewardList rewards{std::make_shared<NoAdsReward>()};
    std::ranges::move(BuildBonusRewards(), std::back_inserter(rewards));
    if (const SkinConfig* skin = OfferedSkin()) {
        if (const SwagBoxItemConfig* item = _swag->SkinItemFor(*skin)) {
            auto reward = std::make_shared<SwagItemReward>();
            reward->ItemId = item->id;
            rewards.push_back(std::move(reward));
        }
        auto reward = std::make_shared<SkinReward>();
        reward->SkinId = skin->skinId;
        rewards.push_back(std::move(reward));
    }
    return rewards;
}

Task<> NoAdsOfferPopupController::OnShow(CancellationToken) {
    auto* view = GetNode().Get<NoAdsOfferPopupView>();
    if (!view) return {};
    const SkinConfig* skin = OfferedSkin();
    if (RewardVisualizer* visualizer = view->GetRewardVisualizer()) {
        // The visualizer has to be set up before LayoutRewardCards, which works on the cards it
        // holds.
        visualizer->Setup(BuildDisplayRewards(skin));
        // White stands in when there is no skin or the skin has no swag item to take a rarity
        // from.
        Color rarity = Color::White;
        if (skin)
            if (const SwagBoxItemConfig* item = _swag->SkinItemFor(*skin))
                rarity = _catalogue->GetBackgroundColor(item->rarity);
        view->LayoutRewardCards(skin ? view->SkinIcon(*skin) : Sprite(), skin ? skin->displayName : "", rarity);
    }
    view->SetOffline(_config->NoAdsPlayOffline());
    view->SetPrice(_purchases->PriceLabel(_config->NoAdsPopupBundle()));
    view->OnBuyClicked.Subscribe(this, &NoAdsOfferPopupController::OnBuyClicked);
    view->OnSkinClicked.Subscribe(this, &NoAdsOfferPopupController::OnSkinClicked);
    _ads->MarkNoAdsPopupShown();
    _analytics->TrySendEvent("noads_popup_shown");
    return {};
}

Task<> NoAdsOfferPopupController::OnHide(CancellationToken) {
    if (auto* view = GetNode().Get<NoAdsOfferPopupView>()) {
        view->OnBuyClicked.Unsubscribe(this);
        view->OnSkinClicked.Unsubscribe(this);
    }
    return {};
}

void NoAdsOfferPopupController::OnSkinClicked() {
    const SkinConfig* skin = OfferedSkin();
    if (!skin || _skinPreviewOpen) return;
    ShowSkinPreviewAsync(skin->skinId).Forget();
}

// The id is taken by value so that the coroutine owns it across its waits. The flag is set for as
// long as a preview is open, which makes OnSkinClicked ignore further clicks.
Task<> NoAdsOfferPopupController::ShowSkinPreviewAsync(std::string skinId) {
    _skinPreviewOpen = true;
    // Clears the flag on every way out, including a failure, or the skin could not be previewed
    // again.
    const ScopeExit done([this] { _skinPreviewOpen = false; });
    const SkinConfig* skin = _skins->FindSkin(skinId);
    if (!skin) co_return;
    const SwagBoxItemConfig* item = _swag->SkinItemFor(*skin);
    // Without a swag item there is no item popup to fill, so a plain preview with picture and name
    // is shown instead.
    if (!item) co_return co_await RewardPreview::ShowAsync(*_popups, skin->preview, skin->displayName);
    auto [handle, popup] = _popups->PrepareModal<SwagItemPreviewPopupController>();
    popup->Setup(*item, PreviewSource);
    co_await _popups->OpenPreparedModal(popup);
    // Waiting for the close, and not just for the opening, keeps the flag set while the preview is
    // on screen.
    co_await handle.Closed();
}

void NoAdsOfferPopupController::OnBuyClicked() {
    OnBuyClickedAsync(DestroyToken()).Forget();
}

/// The store pays the perk and every bonus in one grant, so a kill or a closed popup loses none of it. Until the
/// store has answered, neither buying again nor closing is possible; a purchase that did not happen, or whose grant
/// failed (the disk refused it, and the store's receipt pays it out later), frees both.
Task<> NoAdsOfferPopupController::OnBuyClickedAsync(CancellationToken ct) {
    const Ref<NoAdsOfferPopupView> view(GetView<NoAdsOfferPopupView>());
    // Holds the view by value and tests it on each call, since the view may be gone by the time
    // the store answers.
    const auto lock = [view](bool locked) {
        if (!view) return;
        view->SetBuyButtonInteractable(!locked);
        view->SetCloseInteractable(!locked);
    };
    lock(true);
    bool purchased = false;
    // Frees the buttons on every exit before purchased is set: failure, cancellation, or a store
    // outcome other than Purchased. After a purchase they stay locked while the popup closes. It
    // refers to purchased and lock, so it must be declared after both.
    const ScopeExit unlock([&] {
        if (!purchased) lock(false);
    });
    RewardShow show{.ct = ct};
    if (const UiRect* button = view->BuyButtonTransform()) show.spawn = button->GetNode().Position();
    // Settled hands a failure back as an outcome and not as an exception, so it can be logged
    // below. Cancellation is thrown on first, as it is no failed payment.
    const Outcome<Sdk::StoreOutcome> outcome =
        co_await _purchases->BuyAsync(_config->NoAdsPopupBundle(), BuildPurchaseRewards(), show).Settled();
    outcome.ThrowIfCancelled();
    // The save's own notice has told the player.
    if (outcome.Failed()) co_return Log::Warning("[NoAds] The purchase was not paid out: {}", outcome.Message());
    if (outcome.Value() != Sdk::StoreOutcome::Purchased) co_return;
    purchased = true;
    _analytics->TrySendEvent("noads_purchase_completed");
    Close();
}

} // namespace Vostrelin
