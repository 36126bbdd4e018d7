/*
 * Turns an offer and its price into the look of the showcase's button bar and passes taps on as
 * events. SetOffer stores the offer, sets the button's state, picks the regular or the discount
 * node and fills the labels that go with it. SetBannerInset works apart from that: it lifts the
 * bottom strip above the banner and corrects the nitro button for the part of the lift its anchors
 * do not give.
 */
#include "game/shop/bundles/BuyScenePresenter.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/shop/BundleService.h"
#include "game/shop/bundles/ShowcaseNitroButton.h"
#include "game/ui/widgets/AffordableButtonImages.h"
#include "game/ui/widgets/OfflineLock.h"

namespace Vostrelin {

REGISTER_COMPONENT(BuyScenePresenter);

void BuyScenePresenter::Describe(Fields& f) {
    f.Optional("_buyButton", _buyButton);
    f.Optional("_backButton", _backButton);
    f.Optional("_buyButtonImages", _buyButtonImages);
    f("_priceTexts", _priceTexts);
    f.Optional("_regularState", _regularState);
    f.Optional("_discountState", _discountState);
    f.Optional("_fullPriceText", _fullPriceText);
    f.Optional("_discountPriceText", _discountPriceText);
    f.Optional("_discountBadgeText", _discountBadgeText);
    f("_priceFormat", _priceFormat);
    f("_chooseLabel", _chooseLabel);
    f("_activeLabel", _activeLabel);
    f.Optional("_bannerSafeArea", _bannerSafeArea);
}

void BuyScenePresenter::Construct() {
    if (_buyButton) {
        // The exemption below reads _offer when it is asked, so it follows later SetOffer calls
        // without being set again.
        _buyButton->clicked.Subscribe(this, [this] { OnBuyPressed.Raise(); });
        // Choosing a skin that is owned works offline; taking an offer does not.
        OfflineLock::On(*_buyButton).Exempt = [this] { return _offer != ShowcaseOffer::Buy; };
    }
    if (_backButton) _backButton->clicked.Subscribe(this, [this] { OnBackPressed.Raise(); });
}

void BuyScenePresenter::OnDestroy() {
    if (_buyButton) _buyButton->clicked.Unsubscribe(this);
    if (_backButton) _backButton->clicked.Unsubscribe(this);
}

void BuyScenePresenter::SetTakesTaps(bool takes) {
    GetNode().Require<CanvasGroup>().SetInteractable(takes);
}

bool BuyScenePresenter::TakesTaps() const {
    return CanvasGroup::AllowInteraction(GetNode());
}

void BuyScenePresenter::SetOffer(ShowcaseOffer offer, const BundleBuyPriceView& price) {
    _offer = offer;
    const bool takes = offer == ShowcaseOffer::Buy || offer == ShowcaseOffer::Choose;
    if (_buyButton) {
        // Hidden removes the button, while Active leaves it in view but takes its taps away and
        // gives it the unaffordable look.
        _buyButton->GetNode().SetActive(offer != ShowcaseOffer::Hidden);
        _buyButton->SetInteractable(takes);
    }
    if (_buyButtonImages) _buyButtonImages->SetAffordable(takes);

    // A discount in the price counts only while the skin is for sale; an owned or active skin gets
    // the regular node even if the price still carries one.
    const bool discounted = offer == ShowcaseOffer::Buy && price.Discount;
    if (_regularState) _regularState->SetActive(!discounted);
    if (_discountState) _discountState->SetActive(discounted);

    switch (offer) {
    case ShowcaseOffer::Buy:
        // The two layouts have separate texts, so only those of the node in view are written. The
        // old price goes in bare, the one to pay through the format.
        if (!discounted) return SetMainLabels(Format(price.PayLabel));
        if (_fullPriceText) _fullPriceText->SetText(price.WasLabel);
        if (_discountPriceText) _discountPriceText->SetText(Format(price.PayLabel));
        if (_discountBadgeText) _discountBadgeText->SetText(fmt::format("SAVE\n{}%", price.DiscountPercent));
        return;
    case ShowcaseOffer::Active: return SetMainLabels(_activeLabel);
    case ShowcaseOffer::Choose: return SetMainLabels(_chooseLabel);
    case ShowcaseOffer::Hidden: return;
    }
}

void BuyScenePresenter::SetPrice(const std::string& price) {
    SetMainLabels(Format(price));
}

std::string BuyScenePresenter::Format(const std::string& price) const {
    // Fills the first placeholder only: "<voffset=5>Buy {0}" with "4.99" gives "<voffset=5>Buy
    // 4.99". A format without a placeholder yields the bare price.
    const std::size_t at = _priceFormat.find("{0}");
    if (at == std::string::npos) return price;
    std::string text = _priceFormat;
    return text.replace(at, 3, price);
}

void BuyScenePresenter::SetMainLabels(const std::string& label) {
    for (const Ref<Text>& text : _priceTexts)
        if (text) text->SetText(label);
}

void BuyScenePresenter::SetBannerInset(float bannerInsetPx) {
    if (!_bannerSafeArea) return;
    const Canvas* root = _bannerSafeArea->RootCanvas();
    const float scale = root && root->ScaleFactor() > 0 ? root->ScaleFactor() : 1;
    // Offsets are in canvas units, so the pixels are divided by the canvas scale: 150 pixels at a
    // scale of 1.5 lift the strip by 100. A negative inset counts as none.
    const float inset = std::max(bannerInsetPx, 0.0f) / scale;
    _bannerSafeArea->SetOffsetMin({_bannerSafeArea->OffsetMin().x, inset});

    // The button is looked up once and its resting position kept, so that later insets replace one
    // another instead of adding up.
    if (!_testNitro) {
        const auto* button = _bannerSafeArea->GetNode().GetInChildren<ShowcaseNitroButton>(Search::IncludeInactive);
        if (!button) return;
        _testNitro = &UiRect::Of(button->GetNode());
        _testNitroRestPos = _testNitro->AnchoredPosition();
    }
    // Anchored at the bottom it rides with the strip already; anchored higher it moves by that share.
    const float share = (_testNitro->AnchorMin().y + _testNitro->AnchorMax().y) / 2;
    // With both anchors at 0.5 and an inset of 100, raising the strip's lower edge carries the
    // anchor up by 50, and this adds the other 50.
    _testNitro->SetAnchoredPosition({_testNitroRestPos.x, _testNitroRestPos.y + inset * share});
}

} // namespace Vostrelin
