/*
 * Implements the concrete shop cards: those priced in a game currency, those sold through the
 * store, a no-ads offer and a card for the running bonus promo. The first three reuse the default
 * card's purchase flow and replace parts of it: currency cards spend from the balance, while store
 * cards hand the rewards to the purchase service. The promo card sells nothing itself and follows
 * the promo's state and a one-second tick. Cards that take themselves out of the layout collect
 * their ancestors first, hide, and then have those laid out again.
 */
#include "game/shop/NewShopItems.h"

#include "engine/core/Format.h"
#include "engine/core/NumberFormat.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/layout/Layout.h"
#include "game/device/time/TimeService.h"
#include "game/device/user/UserService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/liveops/BonusPromoPopupController.h"
#include "game/liveops/BonusPromoService.h"
#include "game/shop/PurchaseService.h"
#include "game/ui/icons/IconService.h"
#include "game/ui/widgets/OfflineLock.h"

namespace Vostrelin {

REGISTER_COMPONENT(NewShopCurrencyItem);
REGISTER_COMPONENT(NewShopIAPItem);
REGISTER_COMPONENT(NewShopNoAdsItem);
REGISTER_COMPONENT(BonusPromoShopItem);

// Climbs from the parent, so the node itself is left out. An ancestor without a UiRect is not
// listed, but the climb goes on past it.
std::vector<Ref<Node>> RectAncestorsOf(const Node& node) {
    std::vector<Ref<Node>> ancestors;
    for (Node* parent = node.ParentPointer(); parent; parent = parent->ParentPointer())
        if (parent->Get<UiRect>()) ancestors.emplace_back(*parent);
    return ancestors;
}

void RebuildAncestors(const std::vector<Ref<Node>>& ancestors) {
    // Working from the inside out lets an outer layout build on inner ones that are already
    // settled. An ancestor destroyed in the meantime is skipped.
    for (const Ref<Node>& ancestor : ancestors)
        if (ancestor) Layout::Rebuild(ancestor->Require<UiRect>());
}

void PricedShopItem::Describe(Fields& f) {
    DefaultNewShopItem::Describe(f);
    f.Optional("_priceText", _priceText);
    f.Optional("_priceFormat", _priceFormat);
    f.Optional("_unaffordablePriceColor", _unaffordablePriceColor);
}

void PricedShopItem::WatchPrice() {
    // Taken before the first tint, since this is the colour restored when the balance suffices. A
    // second call on a tinted label would make the tint the normal colour.
    if (_priceText) _priceColor = _priceText->GetColor();
    _currency->OnCurrencyChanged.Subscribe(this, [this](Currency currency, double, double) {
        // Changes in other currencies cannot alter this card's tint.
        if (currency == PriceCurrency()) RefreshAffordability();
    });
    RefreshAffordability();
}

std::string PricedShopItem::GetBuyButtonText() const {
    return Format(_priceFormat, FormatNumber(Price()));
}

void PricedShopItem::SetBuyButtonText(const std::string& text) {
    if (!_priceText) return;
    _priceText->SetText(text);
    // The currency's icon is the label's only sprite, so it has index 0, the one a sprite=0 tag in
    // the format refers to.
    _priceText->SetSprites({_iconService->Get(PriceCurrency())});
}

void PricedShopItem::RefreshAffordability() {
    if (!_priceText) return;
    // An exact match is enough: a price of 50 keeps its colour at a balance of 50 and is tinted at
    // 49.
    _priceText->SetColor(_currency->GetBalance(PriceCurrency()) >= Price() ? _priceColor : _unaffordablePriceColor);
}

void PricedShopItem::OnDestroy() {
    // The handler captures this, so it has to be removed before the card is gone.
    _currency->OnCurrencyChanged.Unsubscribe(this);
}

bool NewShopCurrencyItem::Setup(const ShopItemPtr& info, const RewardList& rewards) {
    const auto* typed = Expect<NewShopCurrencyItemInfo>(info);
    // A wrong class or a price of 0 or less drops the card before the base builds its button text.
    // Price and PriceCurrency lean on this and dereference their cast unchecked.
    if (!typed || typed->Price <= 0 || !DefaultNewShopItem::Setup(info, rewards)) return false;
    WatchPrice();
    return true;
}

Currency NewShopCurrencyItem::PriceCurrency() const {
    return InfoAs<NewShopCurrencyItemInfo>()->PriceCurrency;
}

double NewShopCurrencyItem::Price() const {
    return InfoAs<NewShopCurrencyItemInfo>()->Price;
}

bool NewShopCurrencyItem::TryPay() {
    // Called by the base flow inside its batch; false makes that flow return with nothing granted.
    return _currency->TrySpend(PriceCurrency(), Price(), CurrencySource::Shop);
}

void NewShopIAPItem::Describe(Fields& f) {
    DefaultNewShopItem::Describe(f);
    f.Optional("_priceText", _priceText);
}

bool NewShopIAPItem::Setup(const ShopItemPtr& info, const RewardList& rewards) {
    const auto* typed = Expect<NewShopIAPItemInfo>(info);
    if (!typed) return false;
    // Refused before the base setup, which would ask for a price label for this product.
    if (!_purchases->IsKnownProduct(typed->ProductId)) {
        Log::Warning("[NewShop] The store sells no product '{}' for '{}'.", typed->ProductId, info->Type());
        return false;
    }
    return DefaultNewShopItem::Setup(info, rewards);
}

void NewShopIAPItem::OnEnable() {
    DefaultNewShopItem::OnEnable();
    OfflineLock::On(*this);
}

std::string NewShopIAPItem::GetBuyButtonText() const {
    const auto* typed = InfoAs<NewShopIAPItemInfo>();
    return typed ? _purchases->PriceLabel(typed->ProductId) : std::string();
}

void NewShopIAPItem::SetBuyButtonText(const std::string& text) {
    if (_priceText) _priceText->SetText(text);
}

// Replaces the base version altogether, so TryPay and OnPaid play no part here: BuyAsync receives
// the rewards along with the product.
Task<bool> NewShopIAPItem::PayAndGrantAsync(RewardList work, RewardShow show) {
    // A copy, so the id does not depend on the card while the purchase is pending.
    const std::string productId = InfoAs<NewShopIAPItemInfo>()->ProductId;
    const Ref<NewShopIAPItem> self(*this);
    const Sdk::StoreOutcome outcome = co_await _purchases->BuyAsync(productId, std::move(work), std::move(show));
    // Any other outcome counts as not bought, so the caller skips the enhancements' final step.
    if (outcome != Sdk::StoreOutcome::Purchased) co_return false;
    // The card may be gone by now. The purchase still counts, and only the card's own follow-up is
    // left out.
    if (self) OnPostPurchase();
    co_return true;
}

bool NewShopNoAdsItem::Setup(const ShopItemPtr& info, const RewardList& rewards) {
    // The flag is tested first, so a user who already owns the offer gets no card and the product
    // is not looked up.
    return !_user->Data().NoAdsPurchased && NewShopIAPItem::Setup(info, rewards);
}

void NewShopNoAdsItem::OnPostPurchase() {
    std::vector<Ref<Node>> ancestors = RectAncestorsOf(GetNode());
    GetNode().SetActive(false);
    RelayoutNextFrameAsync(std::move(ancestors)).Forget();
}

// Takes the list by value so that the coroutine owns it across the wait; the card itself is not
// used after NextFrame.
Task<> NewShopNoAdsItem::RelayoutNextFrameAsync(std::vector<Ref<Node>> ancestors) {
    co_await NextFrame();
    RebuildAncestors(ancestors);
}

void BonusPromoShopItem::Describe(Fields& f) {
    NewShopItemBase::Describe(f);
    f.Optional("_timerLabel", _timerLabel);
    f("_rewardIcon", _rewardIcon);
    f("_rewardAmount", _rewardAmount);
}

bool BonusPromoShopItem::Setup(const ShopItemPtr& info, const RewardList&) {
    // The entry is checked for its class but not kept. A promo that is not running drops the card
    // before anything is subscribed.
    if (!Expect<BonusPromoShopItemInfo>(info) || !_promo->IsActive()) return false;
    _promo->OnActiveStateChanged.Subscribe(this, &BonusPromoShopItem::OnPromoChanged);
    _time->OnSecondPassedOnce.Subscribe(this, &BonusPromoShopItem::UpdateTimer);
    // The rewards come from the promo service; the list passed to Setup is ignored.
    const RewardList rewards = _promo->ResolvePromoRewards();
    // The first currency reward is the one shown; nulls and other kinds are passed over.
    const auto found = std::ranges::find_if(rewards, [](const RewardPtr& r) { return r && r->As<CurrencyReward>(); });
    // A promo without a currency bonus shows none, rather than a blank icon.
    const auto* bonus = found == rewards.end() ? nullptr : (*found)->As<CurrencyReward>();
    _rewardIcon->GetNode().SetActive(bonus != nullptr);
    _rewardAmount->GetNode().SetActive(bonus != nullptr);
    if (bonus) {
        _rewardIcon->SetSprite(_icons->Get(bonus->Currency, IconTier::Pile));
        _rewardAmount->SetText("x" + FormatNumber(bonus->Amount));
    }
    // Fills the label at once rather than at the next tick.
    UpdateTimer();
    return true;
}

void BonusPromoShopItem::UpdateTimer() {
    if (!_timerLabel) return;
    const TimeSpan left = _promo->RemainingTime();
    _timerLabel->SetText("End in: " + BonusPromoPopupView::FormatRemaining(left));
}

void BonusPromoShopItem::OnPromoChanged(bool active) {
    if (active) return;
    _promo->OnActiveStateChanged.Unsubscribe(this);
    // A hidden card needs no countdown, so the tick is dropped along with the promo's own event.
    _time->OnSecondPassedOnce.Unsubscribe(this);
    const std::vector<Ref<Node>> ancestors = RectAncestorsOf(GetNode());
    GetNode().SetActive(false);
    RebuildAncestors(ancestors);
}

void BonusPromoShopItem::OnDestroy() {
    // Needed when the card is destroyed while the promo still runs; after OnPromoChanged has
    // hidden it, both subscriptions are already gone.
    _promo->OnActiveStateChanged.Unsubscribe(this);
    _time->OnSecondPassedOnce.Unsubscribe(this);
}

} // namespace Vostrelin
