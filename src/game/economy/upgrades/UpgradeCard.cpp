/*
 * Shows one upgrade category in the lobby and passes the player's choices on to the upgrade
 * controller. Init stores the services and subscribes; after that, events of the controller, the
 * balance and the clock lead to Refresh, which looks the track up again and redraws the level and
 * both offers from the controller's answers. Clicks and finished videos go the other way, with the
 * card handed along as the view of the purchase. OnUpgradePurchased plays the result and completes
 * the caller's source. Until Init has run there is no controller, and Refresh does nothing.
 */
#include "game/economy/upgrades/UpgradeCard.h"

#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/common/ads/IAdService.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/device/time/TimeService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/RvButton.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/widgets/AffordableButtonImages.h"

namespace Vostrelin {

// This type and the next serve only as template arguments in OnRubyClick, so a declaration is
// enough.
class NewShopPopup;

class LobbyState;

REGISTER_COMPONENT(UpgradeCard);

namespace {

const Color UnaffordableColor{253 / 255.0f, 163 / 255.0f, 138 / 255.0f, 1};

// Sets the colour on every call, so a price that was tinted turns white again once the balance
// suffices.
void ShowPrice(Text& label, std::string price, bool affordable) {
    label.SetText(std::move(price));
    label.SetColor(affordable ? Color{1, 1, 1, 1} : UnaffordableColor);
}

} // namespace

// Only the animator is optional, which is why the code tests it before use and relies on the other
// references being there.
void UpgradeCard::Describe(Fields& f) {
    f("_upgradeCategory", _upgradeCategory);
    f("_colorPoints", _colorPoints);
    f("_imagePaint", _imagePaint);
    f("_imageLocked", _imageLocked);
    f("_clickButton", _clickButton);
    f("_buyButtonImages", _buyButtonImages);
    f("_priceText", _priceText);
    f("_levelText", _levelText);
    f.Optional("_animator", _animator);
    f("_mainImage", _mainImage);
    f("_rubyButton", _rubyButton);
    f("_rubyPriceText", _rubyPriceText);
    f("_rvButton", _rvButton);
    f("_rvCounterText", _rvCounterText);
    f("_rvLimitBadge", _rvLimitBadge);
    f("_deltaLockLabel", _deltaLockLabel);
}

Image& UpgradeCard::MainImage() const {
    return *_mainImage;
}

Button& UpgradeCard::ClickButton() const {
    return *_clickButton;
}

void UpgradeCard::Init(UpgradeController& upgradeController, CurrencyService& currencyService,
                       PopupService& popupService) {
    // Must come before the pointers change: Unbind unsubscribes from the services that are stored
    // now, and an earlier controller could no longer be reached afterwards.
    Unbind();
    _upgradeController = &upgradeController;
    _currencyService = &currencyService;
    _popupService = &popupService;

    upgradeController.OnPigSet.Subscribe(this, &UpgradeCard::Refresh);
    upgradeController.OnPremiumChanged.Subscribe(this, &UpgradeCard::Refresh);
    upgradeController.OnUpgradeApplied.Subscribe(this, &UpgradeCard::OnAnyUpgradeApplied);
    currencyService.OnCurrencyChanged.Subscribe(this, &UpgradeCard::OnCurrencyChanged);
    _timeService->OnSecondPassedOnce.Subscribe(this, &UpgradeCard::OnSecondPassed);
    _clickButton->clicked.Subscribe(this, &UpgradeCard::OnClick);
    _rubyButton->clicked.Subscribe(this, &UpgradeCard::OnRubyClick);

    // The callback holds a Ref instead of a bare this, because a video can outlast the card; its
    // result is then dropped.
    const auto onFinished = [card = Ref(*this)](bool rewarded) {
        if (card) card->OnRvRewarded(rewarded);
    };
    _rvButton->Setup(RVPlacement::UpgradeRv, onFinished, RvRestoreInfo::UpgradeRv(EnumName(_upgradeCategory)));
    Refresh();
}

void UpgradeCard::OnDisable() {
    Unbind();
}

void UpgradeCard::Unbind() {
    // Init sets the controller and the currency service together, so this one test covers both. A
    // card disabled before its first Init has nothing to unsubscribe.
    if (!_upgradeController) return;
    _upgradeController->OnPigSet.Unsubscribe(this);
    _upgradeController->OnPremiumChanged.Unsubscribe(this);
    _upgradeController->OnUpgradeApplied.Unsubscribe(this);
    _currencyService->OnCurrencyChanged.Unsubscribe(this);
    _timeService->OnSecondPassedOnce.Unsubscribe(this);
}

void UpgradeCard::Refresh() {
    if (!_upgradeController) return;
    // Looked up on every refresh because a change of pig brings other tracks. Without a matching
    // track the pointer becomes null, the card keeps what it last showed, and the click handlers
    // test for it.
    _trackConfig = _upgradeController->GetTrackByCategory(_upgradeCategory);
    if (!_trackConfig) return;

    const bool unlocked = _upgradeController->CanUpgradeByDelta(*_trackConfig);
    _deltaLockLabel->SetActive(!unlocked);
    ShowLevel(_upgradeController->GetPigLevel(*_trackConfig));
    ShowCoinOffer(unlocked);
    ShowPremiumOffer(unlocked);
}

// Paints as many points as the level has beyond the last full row. With 5 points, level 7 gives 7
// % 5 = 2 painted points, while level 5 gives 0 and shows an empty row. With no points the loop
// body never runs, so there is no division by zero.
void UpgradeCard::ShowLevel(int level) {
    _levelText->SetText(std::to_string(level));
    for (size_t i = 0; i < _colorPoints.size(); ++i)
        _colorPoints[i]->SetSprite(i < static_cast<size_t>(level) % _colorPoints.size() ? _imagePaint : _imageLocked);
}

void UpgradeCard::ShowCoinOffer(bool unlocked) {
    const bool affordable = _upgradeController->CanAfford(*_trackConfig);
    const double price = _upgradeController->GetUpgradeCost(*_trackConfig);
    ShowPrice(*_priceText, PriceFormatterUtility::FormatPrice(price) + " <sprite=3>", affordable);
    _buyButtonImages->GetNode().SetActive(unlocked);
    _buyButtonImages->SetAffordable(affordable);
    _clickButton->SetInteractable(unlocked && affordable);
}

// Chooses between rubies and a video. The video is offered only when the card is unlocked, rubies
// are short, an ad can be shown and the controller still grants video upgrades. The ruby button
// stays active beneath that offer, but it takes no clicks and its price is hidden.
void UpgradeCard::ShowPremiumOffer(bool unlocked) {
    const bool affordable = _upgradeController->CanAffordRubies();
    // Remembered so that OnSecondPassed can tell when the answer differs from what the card shows.
    _rvAvailable = _adService->CanShowRv();
    // A locked card would refuse the upgrade after its video was watched.
    const bool offersVideo = unlocked && _rvAvailable && !affordable && _upgradeController->CanRvUpgrade();

    _rubyButton->GetNode().SetActive(unlocked);
    _rubyButton->SetInteractable(!offersVideo);
    _rubyPriceText->GetNode().SetActive(!offersVideo);
    ShowPrice(*_rubyPriceText, fmt::format("<sprite=0> {}", _upgradeController->GetRubyUpgradeCost()), affordable);

    _rvButton->SetVisible(offersVideo);
    // A negative limit means unlimited, so the badge appears only for a positive one.
    _rvLimitBadge->SetActive(offersVideo && _upgradeController->RvUpgradeLimit() > 0);
    _rvCounterText->SetText(std::to_string(_upgradeController->RvUpgradesRemaining()));
}

// A heroic level takes its text from the track, so the card must have found its track by then. The
// animation is started without waiting, and the new level and prices are shown while it plays.
void UpgradeCard::OnUpgradePurchased(CompletionSource<> animTcs, int pigLevel) {
    const bool heroic = UpgradeTrackConfig::IsHeroicLevel(pigLevel);
    if (heroic) {
        _upgradeController->PlayHeroicEffect(_upgradeCategory);
        CardUpgradedHeroic.Raise(_trackConfig->GetHeroicText(pigLevel));
    }
    PlayUpgradeAnimation(heroic, animTcs).Forget();
    Refresh();
}

Task<> UpgradeCard::PlayUpgradeAnimation(bool heroic, CompletionSource<> animTcs) {
    // Whatever becomes of the card: the interface stays locked until this.
    const ScopeExit complete([animTcs] { animTcs.TrySetResult(); });
    Audio::Play(heroic ? "LevelUp" : "Upgrade");
    if (_animator) {
        _animator->Play("Upgrade Card");
        co_await NextFrame();
        // The length is read a frame after Play, so that the animator can first enter the new
        // state. The animator is tested again because it may have gone during that frame; a length
        // of 0 skips the wait.
        if (const float length = _animator ? _animator->CurrentState().length : 0; length > 0) co_await Delay(length);
    }
    if (heroic) co_await _upgradeController->WaitForHeroicAnimationAsync();
}

void UpgradeCard::OnClick() {
    if (!_trackConfig) return Log::Warning("[UpgradeCard] Track not ready for {}", EnumName(_upgradeCategory));
    if (!_upgradeController->TryUpgrade(*_trackConfig, this)) Refuse();
}

void UpgradeCard::OnRubyClick() {
    // A missing track ends the click quietly, and so does a successful purchase. A refused
    // purchase goes on to the shop.
    if (!_trackConfig || _upgradeController->TryUpgradeWithRubies(*_trackConfig, this)) return;
    _popupService->ShowScheduled(Type::Of<NewShopPopup>(), PopupShowData().AddAllowedState<LobbyState>());
}

void UpgradeCard::Refuse() {
    if (_animator) _animator->Play("Upgrade Card Fail");
    Audio::Play("Denied");
}

void UpgradeCard::OnRvRewarded(bool rewarded) {
    if (rewarded && _trackConfig) _upgradeController->ApplyRvUpgrade(*_trackConfig, this);
}

// Other currencies change neither price colour nor offer, so they cause no redraw.
void UpgradeCard::OnCurrencyChanged(Currency currency, double, double) {
    if (currency == Currency::Coins || currency == Currency::Rubies) Refresh();
}

// Redraws for other categories too, because a level gained there can lift or set this card's lock.
void UpgradeCard::OnAnyUpgradeApplied(const UpgradeTrackConfig&, int, int) {
    Refresh();
}

// Asks about ads every second, but redraws only when the answer has changed. While rubies suffice
// no video is offered, so the ad service is not asked at all.
void UpgradeCard::OnSecondPassed() {
    if (!_upgradeController->CanAffordRubies() && _adService->CanShowRv() != _rvAvailable) Refresh();
}

} // namespace Vostrelin
