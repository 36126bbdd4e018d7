/*
 * Runs the shop cards that are claimed for free or for a rewarded ad, along with their row of dots
 * for remaining claims. Setup checks the item against FreeResourcesService, then subscribes to its
 * changes, and RefreshVisuals picks the look for cooldown, free claim or ad claim from the
 * service's current state. A claim locks the buttons, waits for TryPurchase and unlocks them if
 * the card still exists. ShopClaimCard holds the shared part; ShopFreeResourceItem adds the
 * first-ad bonus and ShopSwagBoxItem opens a popup after the claim.
 */
#include "game/shop/ShopFreeResourceItems.h"

#include "engine/core/Format.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Strings.h"
#include "game/common/ads/RvRestoreInfo.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/device/time/TimeService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/economy/rewards/RvButton.h"
#include "game/shop/FreeResourcesService.h"
#include "game/swag/SwagBoxPopupController.h"
#include "game/swag/SwagBoxService.h"
#include "game/tutorial/TutorialButton.h"
#include "game/ui/icons/IconService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

REGISTER_COMPONENT(ShopFreeResourceDot);
REGISTER_COMPONENT(ShopFreeResourceDotsView);
REGISTER_COMPONENT(ShopFreeResourceItem);
REGISTER_COMPONENT(ShopSwagBoxItem);

namespace {

/// 2:05:09 from an hour on, else 59:59.
std::string ClockText(TimeSpan span) {
    if (span.TotalHours() >= 1) return fmt::format("{}:{:02}:{:02}", span.Hours(), span.Minutes(), span.Seconds());
    return fmt::format("{:02}:{:02}", span.Minutes(), span.Seconds());
}

} // namespace

void ShopFreeResourceDot::Describe(Fields& f) {
    f.Optional("_onVisual", _onVisual);
    f.Optional("_offVisual", _offVisual);
}

void ShopFreeResourceDot::SetOn(bool on) {
    if (_onVisual) _onVisual->SetActive(on);
    if (_offVisual) _offVisual->SetActive(!on);
}

void ShopFreeResourceDotsView::Describe(Fields& f) {
    f.Optional("_root", _root);
    f("_dotPrefab", _dotPrefab);
}

void ShopFreeResourceDotsView::Setup(FreeResourcesService& service, std::string id) {
    // Setup can run again on the same view. The subscription is made only the first time, and its
    // callback reads _id when it fires, so it follows the latest id.
    const bool first = !_service;
    _service = &service;
    _id = std::move(id);
    _maxPurchases = service.GetMaxPurchases(_id);
    SpawnDots();
    Refresh();
    if (first)
        service.OnEntryChanged.Subscribe(this, [this](const std::string& changed) {
            if (changed == _id) Refresh();
        });
}

void ShopFreeResourceDotsView::SpawnDots() {
    // Each dot is checked before use, as it may already have been destroyed along with its parent.
    for (auto dot = _dots.rbegin(); dot != _dots.rend(); ++dot)
        if (*dot) (*dot)->GetNode().Destroy();
    _dots.clear();
    // A row of dots says nothing about a single claim, so with a maximum of 1 the whole node is
    // hidden and no dots are made; a maximum of 3 makes three.
    GetNode().SetActive(_maxPurchases > 1);
    if (_maxPurchases <= 1) return;
    Node& root = _root ? *_root : GetNode();
    for (int i = 0; i < _maxPurchases; ++i)
        _dots.push_back(Instantiate<ShopFreeResourceDot>(_dotPrefab, root));
}

void ShopFreeResourceDotsView::Refresh() {
    if (!_service) return;
    // The maximum can change while the card is open, and the number of dots has to follow before
    // they are lit.
    if (const int max = _service->GetMaxPurchases(_id); max != _maxPurchases) {
        _maxPurchases = max;
        SpawnDots();
    }
    const int remaining = _service->GetRemaining(_id);
    // Lights dots from the first on: with 2 of 3 claims remaining, dots 0 and 1 are on and dot 2
    // is off. The cast keeps the comparison signed, so a negative count would light none.
    for (size_t i = 0; i < _dots.size(); ++i)
        if (_dots[i]) _dots[i]->SetOn(static_cast<int>(i) < remaining);
}

void ShopFreeResourceDotsView::OnDestroy() {
    if (_service) _service->OnEntryChanged.Unsubscribe(this);
}

void ShopClaimCard::Describe(Fields& f) {
    DefaultNewShopItem::Describe(f);
    f.Optional("_freeButton", _freeButton);
    f.Optional("_rvButton", _rvButton);
    f.Optional("_activeVisuals", _activeVisuals);
    f("_inactiveImage", _inactiveImage);
    f.Optional("_cooldownVisuals", _cooldownVisuals);
    f.Optional("_timerLabel", _timerLabel);
    f.Optional("_dotsView", _dotsView);
}

// Returns false before any subscription is made if the item cannot be shown. A missing id or
// config entry is logged as an error, while a locked item is refused without one. The unlock check
// stands before the base Setup, so a locked card is not filled in.
bool ShopClaimCard::SetupClaim(const ShopItemPtr& info, const RewardList& rewards, const char* tag) {
    const auto* typed = Expect<ShopFreeResourceItemInfo>(info);
    if (!typed) return false;
    if (typed->UniqueId.empty()) {
        Log::Error("[{}] Missing UniqueId on '{}'.", tag, info->Type());
        return false;
    }
    if (!_free->HasConfig(typed->UniqueId)) {
        Log::Error("[{}] No FreeResources remote config entry for '{}'.", tag, typed->UniqueId);
        return false;
    }
    if (!_free->IsUnlocked(typed->UniqueId) || !DefaultNewShopItem::Setup(info, rewards)) return false;
    const Sprite grey = _iconService->GetBw(info->Icon);
    _inactiveImage->SetSprite(grey);
    // Without a grey version of the icon the image is switched off instead of being drawn with an
    // empty sprite.
    _inactiveImage->SetEnabled(static_cast<bool>(grey));
    if (_dotsView) _dotsView->Setup(*_free, typed->UniqueId);
    if (_rvButton) _rvButton->Setup(RVPlacement::ShopFreeResource);
    _free->OnEntryChanged.Subscribe(this, [this](const std::string& id) {
        if (id == Id()) RefreshVisuals();
    });
    // The countdown is rewritten each second only while the cooldown visuals are showing; at other
    // times the label is not seen.
    _time->OnSecondPassedOnce.Subscribe(this, [this] {
        if (_cooldownVisuals && _cooldownVisuals->IsActive()) UpdateTimerLabel();
    });
    // Tells OnDestroy that there are subscriptions to remove; a card whose setup was refused has
    // none.
    _subscribed = true;
    // An earlier OnEnable returns at once while there is no item info, so the buttons are
    // connected here.
    OnEnable();
    return true;
}

std::vector<Button*> ShopClaimCard::ClaimButtons() const {
    std::vector<Button*> buttons;
    if (_freeButton) buttons.push_back(_freeButton.Get());
    if (_rvButton) buttons.push_back(&_rvButton->Button());
    return buttons;
}

void ShopClaimCard::SetClaimButtonsInteractable(bool interactable) {
    for (Button* button : ClaimButtons())
        button->SetInteractable(interactable);
}

void ShopClaimCard::RestoreButtons() {
    for (Button* button : ClaimButtons())
        ResetButton(button);
}

void ShopClaimCard::OnEnable() {
    if (!_info) return;
    for (Button* button : ClaimButtons()) {
        // OnEnable can run twice without an OnDisable between, once from SetupClaim. Removing the
        // old handler first keeps one click from starting two purchases.
        button->clicked.Unsubscribe(this);
        button->clicked.Subscribe(this, &ShopClaimCard::TriggerPurchase);
    }
}

void ShopClaimCard::OnDisable() {
    for (Button* button : ClaimButtons())
        button->clicked.Unsubscribe(this);
}

void ShopClaimCard::OnDestroy() {
    if (!_subscribed) return;
    _free->OnEntryChanged.Unsubscribe(this);
    _time->OnSecondPassedOnce.Unsubscribe(this);
}

void ShopClaimCard::RefreshVisuals() {
    if (!_info) return;
    // The three looks exclude each other: on cooldown both claim buttons are hidden, otherwise the
    // free button shows if the next claim is free, and the ad button shows if it is not.
    const bool cooldown = _free->IsOnCooldown(Id());
    if (_activeVisuals) _activeVisuals->SetActive(!cooldown);
    if (_cooldownVisuals) _cooldownVisuals->SetActive(cooldown);
    const bool free = !cooldown && _free->IsNextPurchaseFree(Id());
    if (_freeButton) _freeButton->GetNode().SetActive(free);
    if (_rvButton) {
        _rvButton->SetVisible(!cooldown && !free);
        if (!cooldown && !free) _rvButton->RefreshVisuals();
    }
    // Fills the countdown at once, so that it does not show an old time until the next second
    // passes.
    if (cooldown) UpdateTimerLabel();
}

void ShopClaimCard::UpdateTimerLabel() {
    if (_timerLabel && _info) _timerLabel->SetText(ClockText(_free->GetTimeUntilReset(Id())));
}

void ShopFreeResourceItem::Describe(Fields& f) {
    ShopClaimCard::Describe(f);
    f.Optional("_firstRvBonusVisuals", _firstRvBonusVisuals);
    f.Optional("_firstRvBonusRvButton", _firstRvBonusRvButton);
    f.Optional("_firstRvBonusAmountText", _firstRvBonusAmountText);
    f.Optional("_crossedOutAmountText", _crossedOutAmountText);
    f.Optional("_firstRvBonusPercentText", _firstRvBonusPercentText);
    f.Optional("_firstRvBonusPercentFormat", _firstRvBonusPercentFormat);
}

bool ShopFreeResourceItem::Setup(const ShopItemPtr& info, const RewardList& rewards) {
    if (!_free->IsEnabled(FreeResourceType::Shop)) return false;
    const auto* typed = dynamic_cast<const ShopFreeResourceItemInfo*>(info.get());
    // The service's own rewards for this id take precedence. The rewards passed in are used only
    // when the service has none or an empty list.
    const RewardList* band = typed ? _free->GetRewards(typed->UniqueId) : nullptr;
    // The service's list is cloned, so the card does not share reward objects with it. Success
    // also proves that the info has the expected type, which the use of typed further down relies
    // on.
    if (!SetupClaim(info, band && !band->empty() ? CloneRewards(*band) : rewards, "ShopFreeResourceItem")) return false;
    if (_firstRvBonusRvButton) _firstRvBonusRvButton->Setup(RVPlacement::ShopFreeResource);
    // A tutorial lifts the whole card above its dim, so that the amount beside the button is seen too.
    if (_freeButton)
        TutorialButton::Bind(*_freeButton, FreeButtonTutorialId(typed->UniqueId), *Services())
            .SetOverlayRoot(Ref<Node>(GetNode()));
    _currency->OnCurrencyChanged.Subscribe(this, [this](Currency currency, double, double) {
        if (currency == Currency::Coins) RefreshVisuals();
    });
    RefreshVisuals();
    return true;
}

std::vector<Button*> ShopFreeResourceItem::ClaimButtons() const {
    std::vector<Button*> buttons = ShopClaimCard::ClaimButtons();
    if (_firstRvBonusRvButton) buttons.push_back(&_firstRvBonusRvButton->Button());
    return buttons;
}

void ShopFreeResourceItem::RefreshVisuals() {
    // The base goes first because it turns the active visuals on whenever there is no cooldown;
    // the lines below turn them off again if the bonus look replaces them.
    ShopClaimCard::RefreshVisuals();
    if (!_info) return;
    const bool cooldown = _free->IsOnCooldown(Id());
    // The bonus belongs to an ad claim, so a cooldown or a free next claim rules it out, as does a
    // card without bonus visuals.
    const bool bonus =
        !cooldown && !_free->IsNextPurchaseFree(Id()) && _firstRvBonusVisuals && _free->IsFirstRvBonusPending(Id());
    double boosted = 0, crossedOut = 0;
    int percent = 0;
    // If the two amounts make no sensible discount, the card falls back to its ordinary look
    // instead of showing a wrong percentage.
    const bool showBonus = bonus && TryGetFirstRvBonusNumbers(boosted, crossedOut, percent);
    if (_firstRvBonusVisuals) _firstRvBonusVisuals->SetActive(showBonus);
    if (_activeVisuals) _activeVisuals->SetActive(!cooldown && !showBonus);
    if (showBonus && _firstRvBonusRvButton) _firstRvBonusRvButton->RefreshVisuals();
    // Has to follow the switching of the visuals, because RefreshAmountText reads from them
    // whether the bonus is shown.
    if (!cooldown) RefreshAmountText();
}

void ShopFreeResourceItem::RefreshAmountText() {
    if (!_amountText || !_info) return;
    _amountText->SetText(FormatAmount(_free->GetDisplayRewardAmount(Id())));
    double boosted = 0, crossedOut = 0;
    int percent = 0;
    if (!_firstRvBonusVisuals || !_firstRvBonusVisuals->IsActiveSelf() ||
        !TryGetFirstRvBonusNumbers(boosted, crossedOut, percent))
        return;
    if (_firstRvBonusAmountText) _firstRvBonusAmountText->SetText(FormatAmount(boosted));
    if (_crossedOutAmountText) _crossedOutAmountText->SetText(FormatAmount(crossedOut));
    // The format may hold a backslash followed by the letter n as two characters; they are turned
    // into a real line break before the percentage goes in.
    if (_firstRvBonusPercentText)
        _firstRvBonusPercentText->SetText(Format(Strings::Replace(_firstRvBonusPercentFormat, "\\n", "\n"), percent));
}

// Writes both amounts even when it returns false, so callers must use them only on true.
bool ShopFreeResourceItem::TryGetFirstRvBonusNumbers(double& boosted, double& crossedOut, int& percent) {
    boosted = _free->GetDisplayRewardAmount(Id());
    crossedOut = _free->GetCrossedOutDisplayAmount(Id());
    percent = 0;
    // A bonus needs a positive old amount that is smaller than the boosted one; this also keeps
    // the division below away from zero.
    if (crossedOut <= 0 || crossedOut >= boosted) return false;
    // The percentage is the gain's share of the boosted amount, not of the old one: 150 against
    // 100 gives 33, not 50.
    const auto share = static_cast<float>((boosted - crossedOut) / boosted * 100);
    // Halves round to the even number, so 200 against 175 is 12.5 and becomes 12. The clamp keeps
    // a tiny gain from reading 0 and a huge one from reading 100: 1000 against 999 shows 1.
    percent = std::clamp(static_cast<int>(RoundHalfEven(share)), 1, 99);
    return true;
}

std::string ShopFreeResourceItem::FormatAmount(double amount) {
    // Zero or less gives an empty text, which leaves the label blank.
    return amount <= 0 ? std::string() : Strings::ToUpper(PriceFormatterUtility::FormatPrice(amount, " "));
}

Task<> ShopFreeResourceItem::HandlePurchaseAsync() {
    // The card can be destroyed while the purchase is awaited. The reference is tested before the
    // buttons are touched again, and the id is copied so that the log lines do not need the card.
    const Ref<ShopFreeResourceItem> self(*this);
    const std::string id = Id();
    // Stays in force until the purchase has ended, so that further taps cannot start a second
    // claim.
    SetClaimButtonsInteractable(false);
    try {
        const bool ok = co_await _free->TryPurchase(id, RVPlacement::ShopFreeResource, DestroyToken(),
                                                    _inactiveImage->GetNode().Position());
        if (ok)
            Log::Info("[NewShop] Free-resource purchase succeeded for '{}'.", id);
        else
            Log::Info("[NewShop] Free-resource purchase cancelled or failed for '{}'.", id);
    } catch (const std::exception& error) {
        Log::Error("[NewShop] Free-resource purchase error for '{}': {}", id, error.what());
    }
    // Reached after success, refusal and a caught error alike, so the buttons do not stay locked
    // on a living card.
    if (self) RestoreButtons();
}

bool ShopSwagBoxItem::Setup(const ShopItemPtr& info, const RewardList& rewards) {
    if (!_swag->IsUnlocked() || !SetupClaim(info, rewards, "ShopSwagBoxItem")) return false;
    RefreshVisuals();
    return true;
}

SwagBoxType ShopSwagBoxItem::BoxType() const {
    const auto* box = InfoAs<ShopSwagBoxItemInfo>();
    // Falls back to the Swag type when the info is not that of a swag box.
    return box ? box->BoxType : SwagBoxType::Swag;
}

Task<> ShopSwagBoxItem::HandlePurchaseAsync() {
    const Ref<ShopSwagBoxItem> self(*this);
    const std::string id = Id();
    // Taken before the first wait, so the purchase and the popup are both cancelled by the same
    // token when the card is destroyed.
    const CancellationToken token = DestroyToken();
    SetClaimButtonsInteractable(false);
    try {
        // The restore info carries the id and the box type along with the ad request. The popup
        // opens only after TryPurchase has returned true.
        if (!co_await _free->TryPurchase(id, RVPlacement::ShopFreeResource, token, std::nullopt,
                                         RvRestoreInfo::SwagBox(id, static_cast<int>(BoxType()))))
            Log::Info("[NewShop] Swag box purchase cancelled or failed for '{}'.", id);
        else
            co_await OpenSwagBoxPopupAsync(token);
    } catch (const Cancelled&) {
    } catch (const std::exception& error) {
        Log::Error("[NewShop] Swag box purchase error for '{}': {}", id, error.what());
    }
    if (self) RestoreButtons();
}

/// The popup rolls the box as it shows and hands its items over itself; a claim already made stays made.
Task<> ShopSwagBoxItem::OpenSwagBoxPopupAsync(CancellationToken ct) {
    if (!_swag->CanOpenBox()) {
        Log::Warning("[NewShop] Swag box has nothing to give for '{}' (feature locked or no boxes configured).", Id());
        co_return;
    }
    const auto [handle, popup] = _popups->PrepareModal<SwagBoxPopupController>();
    // The type and origin are set between preparing and opening, since the popup needs to know the
    // box by the time it shows.
    popup->Setup(BoxType(), SwagBoxOrigin{"shop"});
    co_await _popups->OpenPreparedModal(popup, ct);
    // Waiting for the popup to close keeps the card's claim buttons locked for as long as it is
    // open.
    co_await handle.Closed().WithCancellation(ct);
}

} // namespace Vostrelin
