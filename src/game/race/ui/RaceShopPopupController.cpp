/*
 * Runs a shop popup that sells configured offers for Currency::MpDollar. Construct picks the offer
 * list and OnShow filters it into _shown; from then on one index serves as view slot, BuyClicked
 * argument and position in _shown. A slot's button raises the slot view's event, the popup view
 * forwards it with the index, and HandleBuy starts BuyAsync, which checks, spends and grants.
 * Plain currency purchases also queue in _bannerFlights, which one RunBannerAsync at a time plays
 * out. Balance changes come back through HandleCurrencyChanged and redraw which offers can be
 * paid.
 */
#include "game/race/ui/RaceShopPopupController.h"

#include "engine/animation/UiTweens.h"
#include "engine/core/Strings.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/common/Currency.h"
#include "game/config/IRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/display/CurrencyDisplay.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/economy/rewards/RewardGrant.h"
#include "game/economy/rewards/RewardResolver.h"
#include "game/economy/rewards/RewardService.h"
#include "game/race/RaceAnalytics.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/skins/SkinsService.h"

#include <cmath>

namespace Vostrelin {

REGISTER_COMPONENT(RaceShopOfferView);
REGISTER_COMPONENT(RaceShopPopupView);
REGISTER_COMPONENT(RaceShopPopupController);

void RaceShopOffer::Describe(Fields& f) {
    f("Price", Price);
    f("Reward", Reward);
    f("Title", Title);
    f("Color", Color);
}

void RaceShopConfig::Describe(Fields& f) {
    f("Offers", Offers);
}

// Used by Construct when the remote document gives no offers. Title and Color stay empty here, so
// TitleOf and AccentOf derive both from the reward's type.
RaceShopConfig RaceShopConfig::Default() {
    const auto box = [](SwagBoxType type) {
        auto reward = std::make_shared<SwagBoxReward>();
        reward->BoxType = type;
        return reward;
    };
    auto skin = std::make_shared<SkinReward>();
    skin->SkinId = "robo";
    return {.Offers = {{.Price = 20, .Reward = MakeReward(Currency::Rubies, 10)},
                       {.Price = 15, .Reward = box(SwagBoxType::Swag)},
                       {.Price = 50, .Reward = box(SwagBoxType::GigaMog)},
                       {.Price = 100, .Reward = skin}}};
}

// An offer's slot

void RaceShopOfferView::Describe(Fields& f) {
    f("_title", _title);
    f("_icon", _icon);
    f.Optional("_glow", _glow);
    f("_amount", _amount);
    f("_price", _price);
    f("_buyButton", _buyButton);
    f.Optional("_buyFace", _buyFace);
    f.Optional("_notEnoughFace", _notEnoughFace);
}

void RaceShopOfferView::OnCreate() {
    _buyButton->clicked.Subscribe(this, [this] { BuyClicked.Raise(); });
    // Keeps the face's own style before SetAffordable first replaces it, since that is what an
    // offer returns to once it can be paid again.
    if (_buyFace) _buyStyle = _buyFace->Style();
}

void RaceShopOfferView::Bind(const std::string& title, const Sprite& icon, Color glow, const std::string& amount,
                             int price) {
    _title->SetText(title);
    _icon->SetSprite(icon);
    // An empty sprite turns the image off, so a reused slot does not keep drawing a blank or
    // earlier icon.
    _icon->SetEnabled(static_cast<bool>(icon));
    if (_glow) _glow->SetColor(glow);
    _amount->SetText(amount);
    // OnShow passes an empty amount for a quantity of one; the whole node is then hidden, not just
    // its text.
    _amount->GetNode().SetActive(!amount.empty());
    _price->SetText(std::to_string(price));
}

void RaceShopOfferView::SetAffordable(bool affordable) {
    _buyButton->SetInteractable(affordable);
    if (_buyFace) _buyFace->SetStyle(affordable ? _buyStyle : _notEnoughFace);
    _price->SetColor(affordable ? Color::White : NotEnoughPriceColor);
}

Node& RaceShopOfferView::IconTransform() const {
    return _icon->GetNode();
}

// The popup's view

void RaceShopPopupView::Describe(Fields& f) {
    MultiplayerPopupView::Describe(f);
    f("_offers", _offers);
    f("_balanceText", _balanceText);
    f.Optional("_currencyBanner", _currencyBanner);
}

void RaceShopPopupView::OnCreate() {
    MultiplayerPopupView::OnCreate();
    // Each slot's argument-free event becomes one event with the slot's index. The index is
    // captured by value, because the loop variable is gone by the time of a click.
    for (size_t i = 0; i < _offers.size(); ++i)
        _offers[i]->BuyClicked.Subscribe(this, [this, i] { BuyClicked.Raise(static_cast<int>(i)); });
    if (!_currencyBanner) return;
    UiRect& banner = UiRect::Of(_currencyBanner->GetNode());
    // The layout's own position is the shown one, so it must be read before the banner is moved
    // away below.
    _bannerShownY = banner.AnchoredPosition().y;
    // Size times pivot is the distance from the banner's bottom edge to its pivot, so at this
    // height the bottom edge sits BannerHiddenMargin above the anchor. A banner 100 high at scale
    // 1 with pivot 0.5 gets 50 + 40 = 90.
    _bannerHiddenY =
        banner.Size().y * _currencyBanner->GetNode().LocalScale().y * banner.Pivot().y + BannerHiddenMargin;
    banner.SetAnchoredPosition({banner.AnchoredPosition().x, _bannerHiddenY});
}

void RaceShopPopupView::ShowOffer(int index, const std::string& title, const Sprite& icon, Color glow,
                                  const std::string& amount, int price) {
    RaceShopOfferView& offer = *_offers[static_cast<size_t>(index)];
    offer.GetNode().SetActive(true);
    offer.Bind(title, icon, glow, amount, price);
}

void RaceShopPopupView::HideOffer(int index) {
    _offers[static_cast<size_t>(index)]->GetNode().SetActive(false);
}

void RaceShopPopupView::SetOfferAffordable(int index, bool affordable) {
    _offers[static_cast<size_t>(index)]->SetAffordable(affordable);
}

Node& RaceShopPopupView::OfferIcon(int index) const {
    return _offers[static_cast<size_t>(index)]->IconTransform();
}

void RaceShopPopupView::SetBalance(int dollars) {
    _balanceText->SetText(std::to_string(dollars));
}

void RaceShopPopupView::ShowCurrencyBanner(Currency currency, double balance) {
    if (!_currencyBanner) return;
    _currencyBanner->SetCurrency(currency);
    _currencyBanner->SetFakeBalance(balance);
    SlideBanner(_bannerShownY, Ease::OutBack);
}

void RaceShopPopupView::HideCurrencyBanner() {
    if (_currencyBanner) SlideBanner(_bannerHiddenY, Ease::InBack);
}

void RaceShopPopupView::SlideBanner(float y, Ease ease) {
    if (!_currencyBanner) return;
    // A hide may still be running when the next purchase shows the banner. Without the kill, two
    // tweens would write the same y.
    _bannerSlide.Kill();
    _bannerSlide = Tweens::AnchoredMoveY(UiRect::Of(_currencyBanner->GetNode()), y, BannerSlideSeconds)
                       .SetEase(ease)
                       .SetLink(_currencyBanner->GetNode());
}

// The controller

void RaceShopPopupController::Construct() {
    // The document is read here and not in OnShow, so showing the popup again reuses the same
    // offers.
    const auto read = _config->TryGetRemoteConfig<RaceShopConfig>(RemoteConfigKeys::RaceShop);
    _shop = read && !read->Offers.empty() ? *read : RaceShopConfig::Default();
}

// The cast drops any fraction, so a balance of 19.9 counts as 19 and does not pay a price of 20.
// The label, the button state and the purchase check all use this number.
int RaceShopPopupController::Dollars() const {
    return static_cast<int>(_currency->GetBalance(Currency::MpDollar));
}

// False for an offer without a reward and for a reward that is not a skin, so just skins can drop
// out of the shop as owned.
bool RaceShopPopupController::IsOwnedSkin(const RaceShopOffer& offer) const {
    const auto* skin = offer.Reward ? offer.Reward->As<SkinReward>() : nullptr;
    return skin && _skins->IsUnlocked(skin->SkinId);
}

// The offer's own colour wins if it parses. Otherwise the reward's type decides: rubies, for
// example, give (255, 51, 77), other currencies a yellow, and an unrecognised or absent reward
// gives white.
Color RaceShopPopupController::AccentOf(const RaceShopOffer& offer) {
    if (const auto parsed = Color::Parse(offer.Color); parsed && !offer.Color.empty()) return *parsed;
    const IReward* reward = offer.Reward.get();
    if (const auto* currency = reward ? reward->As<CurrencyReward>() : nullptr)
        return currency->Currency == Currency::Rubies ? Color::FromBytes(255, 51, 77) : Color::FromBytes(255, 209, 51);
    if (const auto* box = reward ? reward->As<SwagBoxReward>() : nullptr)
        return box->BoxType == SwagBoxType::GigaMog ? Color::FromBytes(255, 201, 51) : Color::FromBytes(255, 79, 176);
    if (reward && reward->As<SkinReward>()) return Color::FromBytes(77, 255, 154);
    return Color::White;
}

// A configured title is returned as it is, without the accent. Built-in titles wrap one word in a
// colour tag, except for currencies, which show their enum name in lower case.
std::string RaceShopPopupController::TitleOf(const RaceShopOffer& offer, Color accent) const {
    if (!offer.Title.empty()) return offer.Title;
    const IReward* reward = offer.Reward.get();
    // The colour tags already contain the number sign, so the first character is skipped and six
    // digits are taken. The accent (255, 79, 176) gives the digits FF, 4F and B0, and alpha is
    // left out.
    const std::string hex = accent.ToHex().substr(1, 6);
    if (const auto* currency = reward ? reward->As<CurrencyReward>() : nullptr)
        return Strings::ToLower(EnumName(currency->Currency));
    if (const auto* box = reward ? reward->As<SwagBoxReward>() : nullptr)
        return fmt::format(fmt::runtime(box->BoxType == SwagBoxType::GigaMog ? MogBoxTitle : SwagBoxTitle), hex);
    if (const auto* skin = reward ? reward->As<SkinReward>() : nullptr) {
        // A skin that the service does not know still gets a title, made from its id.
        const SkinConfig* config = _skins->FindSkin(skin->SkinId);
        return fmt::format(SkinTitleFormat, hex, config ? config->displayName : skin->SkinId);
    }
    return {};
}

// Skins use their configured preview, or an empty sprite if the skin is unknown, which makes Bind
// switch the image off. Other rewards go through the resolver.
Sprite RaceShopPopupController::IconOf(const IReward& reward) const {
    if (const auto* skin = reward.As<SkinReward>()) {
        const SkinConfig* config = _skins->FindSkin(skin->SkinId);
        return config ? config->preview : Sprite();
    }
    const IconTier tier = reward.As<CurrencyReward>() ? IconTier::Pile : IconTier::Single;
    Sprite icon = _resolver->IconOf(reward, tier);
    // A currency without a pile icon falls back to its single one.
    return icon ? icon : _resolver->IconOf(reward, IconTier::Single);
}

// Looks for the catalogue item that carries the same skin, so that the purchase is granted as that
// item. A reward that is not a skin, or a skin without a catalogue item, comes back unchanged, so
// callers must still expect either type.
RewardPtr RaceShopPopupController::AsInventoryItem(const RewardPtr& reward) const {
    const auto* skin = reward ? reward->As<SkinReward>() : nullptr;
    if (!skin) return reward;
    for (const SwagBoxItemConfig& item : _swag->Catalogue().Items())
        if (item.IsSkinItem() && item.skin->skinId == skin->SkinId) {
            auto asItem = std::make_shared<SwagItemReward>();
            asItem->ItemId = item.id;
            return asItem;
        }
    return reward;
}

std::string RaceShopPopupController::RefusalText(std::string_view reason) {
    return reason == RaceAnalytics::ShopOwned ? "You already have this skin." : "You can't get this right now.";
}

// Rebuilds the slots on each show, so a skin unlocked since the last time is gone. With the four
// default offers, four slots and the skin owned, slots 0 to 2 are filled and slot 3 is hidden.
Task<> RaceShopPopupController::OnShow(CancellationToken) {
    _shown.clear();
    // Skipped offers take no slot, and the ones after them move up. Each entry of _shown has a
    // reward, which the code below and BuyAsync rely on when they dereference it. Offers beyond
    // the view's slots are dropped.
    for (const RaceShopOffer& offer : _shop.Offers)
        if (static_cast<int>(_shown.size()) < View().OfferCount() && offer.Reward && !IsOwnedSkin(offer))
            _shown.push_back(offer);
    for (int slot = 0; slot < View().OfferCount(); ++slot) {
        if (slot >= static_cast<int>(_shown.size())) {
            View().HideOffer(slot);
            continue;
        }
        const RaceShopOffer& offer = _shown[static_cast<size_t>(slot)];
        const Color accent = AccentOf(offer);
        // Ten rubies show "10", while an amount of exactly 1 is passed as an empty text and hides
        // the label.
        const double amount = offer.Reward->GetAmount();
        const Color glow{accent.r, accent.g, accent.b, GlowAlpha};
        View().ShowOffer(slot, TitleOf(offer, accent), IconOf(*offer.Reward), glow,
                         amount == 1 ? std::string() : fmt::format("{:.0f}", amount), offer.Price);
    }
    View().BuyClicked.Subscribe(this, &RaceShopPopupController::HandleBuy);
    _currency->OnCurrencyChanged.Subscribe(this, &RaceShopPopupController::HandleCurrencyChanged);
    // Needs _shown to be filled, since it compares the balance with each shown price.
    ShowBalance();
    _analytics->ShopOpened(Dollars(), static_cast<int>(_shown.size()));
    return {};
}

// Stops clicks and balance updates but cancels nothing: a purchase or banner already under way
// runs on to its end.
Task<> RaceShopPopupController::OnHide(CancellationToken) {
    View().BuyClicked.Unsubscribe(this);
    _currency->OnCurrencyChanged.Unsubscribe(this);
    return {};
}

void RaceShopPopupController::ShowBalance() {
    View().SetBalance(Dollars());
    for (size_t slot = 0; slot < _shown.size(); ++slot)
        View().SetOfferAffordable(static_cast<int>(slot), Dollars() >= _shown[slot].Price);
}

void RaceShopPopupController::HandleCurrencyChanged(Currency currency, double, double) {
    if (currency == Currency::MpDollar) ShowBalance();
}

// The range check covers view slots that have no offer behind them.
void RaceShopPopupController::HandleBuy(int slot) {
    if (slot < 0 || slot >= static_cast<int>(_shown.size())) return;
    BuyAsync(slot, _shown[static_cast<size_t>(slot)]).Forget();
}

// Analytics counts slots from 1, so slot 0 is reported as 1. Too few dollars is reported without a
// message, whereas the other reasons also open one.
void RaceShopPopupController::Refuse(int slot, const RaceShopOffer& offer, std::string_view reason) {
    _analytics->ShopRefused(slot + 1, offer.Reward.get(), offer.Price, Dollars(), reason);
    if (reason != RaceAnalytics::ShopNotEnough) _popups->ShowMessage(MessageHeader, RefusalText(reason));
}

// Takes the offer by value because the coroutine can outlast the _shown entry, which the next
// OnShow clears.
Task<> RaceShopPopupController::BuyAsync(int slot, RaceShopOffer offer) {
    // Ownership is checked again at the click, since a skin bought during this show stays in
    // _shown even though its slot is hidden.
    if (IsOwnedSkin(offer)) {
        Refuse(slot, offer, RaceAnalytics::ShopOwned);
        co_return;
    }
    // The converted reward is what gets checked and granted; analytics and the skin test below
    // keep using the offer's original one, whose type is still SkinReward.
    const RewardPtr reward = AsInventoryItem(offer.Reward);
    if (!_rewards->CanAcquire(reward)) {
        Refuse(slot, offer, RaceAnalytics::ShopCantAcquire);
        co_return;
    }
    const auto* currency = reward->As<CurrencyReward>();
    // Just a currency other than Nitro and without a Formula flies to the banner. Everything else
    // goes through AcquireReward.
    const bool banner = currency && currency->Currency != Currency::Nitro && !currency->Formula;
    // Read before the slot may be hidden and before the first wait, so the flight starts where the
    // player clicked.
    const Vector3 from = View().OfferIcon(slot).Position();
    Task<> granted;
    {
        // The price leaves in the batch that grants the reward: a kill leaves both or neither.
        Preferences::Batch batch;
        // The whole-number check comes first, so TrySpend is not called when it fails. Either
        // failure ends in the same refusal, and nothing has been granted by then.
        if (Dollars() < offer.Price ||
            !_currency->TrySpend(Currency::MpDollar, offer.Price, CurrencySource::RaceShop)) {
            batch.Commit();
            Refuse(slot, offer, RaceAnalytics::ShopNotEnough);
            co_return;
        }
        // Sent after the spend, so the reported balance is already reduced: 50 dollars and a price
        // of 20 report 30.
        _analytics->ShopPurchase(slot + 1, offer.Reward.get(), offer.Price, Dollars());
        // Hiding the slot keeps its entry in _shown, so the indexes of the other slots stay valid.
        if (banner) {
            // Credited at once; its counters hold the old balance until its flight lands in the banner.
            for (const CurrencyCredit& credit : _grant->Apply({reward}, CurrencySource::RaceShop).credits)
                _bannerFlights.push_back({credit.currency, credit.amount, credit.before, from});
        } else {
            // A skin is bought once; the shop offers it no more.
            if (offer.Reward->As<SkinReward>()) View().HideOffer(slot);
            // A handler applies its reward before its first wait, so inside the batch.
            granted = _rewards->AcquireReward(reward, {}, CurrencySource::RaceShop);
        }
        // The block has no co_await, so the coroutine cannot be suspended while the batch is open.
        // The grant is awaited only after this.
        batch.Commit();
    }
    // If a banner is already running, its loop picks up the flights queued above. A second runner
    // would compete for the same banner and queue.
    if (banner && !_bannerRunning) RunBannerAsync().Forget();
    co_await granted;
}

// Plays queued flights in order of purchase. Buying 10 rubies at a balance of 40 shows the banner
// at 40 and then flies 10 in; a purchase made meanwhile waits its turn.
Task<> RaceShopPopupController::RunBannerAsync() {
    _bannerRunning = true;
    // Runs however the coroutine ends. Flights still queued have their animation ended here, and
    // those already taken do so in the loop, so no flight is ended twice. Clearing the flag lets
    // the next purchase start a new runner.
    const ScopeExit ended([this] {
        for (const BannerFlight& flight : std::exchange(_bannerFlights, {}))
            _displays->EndAnimation(flight.currency);
        _bannerRunning = false;
        if (!IsDestroyed()) View().HideCurrencyBanner();
    });
    while (!_bannerFlights.empty()) {
        // Copied and removed before the wait, because purchases may add to the queue during it and
        // the cleanup above must not find this flight again.
        const BannerFlight flight = _bannerFlights.front();
        _bannerFlights.pop_front();
        const ScopeExit released([this, currency = flight.currency] { _displays->EndAnimation(currency); });
        // The popup may be destroyed while a flight is awaited, so the view is touched only after
        // this check.
        if (!IsDestroyed()) View().ShowCurrencyBanner(flight.currency, flight.before);
        co_await _displays->AddCurrencyVisualized(flight.currency, flight.amount,
                                                  {.SpawnWorldPosition = flight.from, .FakeBalance = flight.before},
                                                  CurrencySource::RaceShop);
        // Holds the banner so the new balance can be read. The queue is tested again afterwards,
        // so a purchase during the hold keeps the banner out.
        co_await DelayRealtime(BannerHoldSeconds);
    }
}

} // namespace Vostrelin
