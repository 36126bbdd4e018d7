/*
 * Shows what the controller hands over: a title, a picture and a coin amount. Setup and the
 * countdown both write the amount through one method, so the text keeps the same format while it
 * falls.
 */
#include "game/levels/ui/WelcomeNewCityPopupView.h"

#include "engine/animation/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/text/PriceFormatterUtility.h"

namespace Vostrelin {

REGISTER_COMPONENT(WelcomeNewCityPopupView);

void WelcomeNewCityPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_titleText", _titleText);
    f("_picture", _picture);
    f("_rewardContainer", _rewardContainer);
    f("_amountText", _amountText);
}

void WelcomeNewCityPopupView::OnCreate() {
    PopupView::OnCreate();
    // The close button serves as the claim button, so the popup's own closing is turned off and
    // left to the controller.
    SetCloseEnabled(false);
}

void WelcomeNewCityPopupView::SetTitle(std::string title) {
    _titleText->SetText(std::move(title));
}

void WelcomeNewCityPopupView::SetPicture(const std::string& sprite) {
    // An empty name leaves the picture as it is.
    if (!sprite.empty()) _picture->SetSprite(Sprite(sprite));
}

void WelcomeNewCityPopupView::Setup(double coins) {
    _rewardContainer->SetActive(coins > 0);
    ShowAmount(coins);
}

void WelcomeNewCityPopupView::ShowAmount(double coins) {
    // The tween passes fractions, so they are rounded first; halves go to the even number, 2.5 to
    // 2 and 3.5 to 4.
    _amountText->SetText(PriceFormatterUtility::FormatPrice(RoundHalfEven(coins)));
}

void WelcomeNewCityPopupView::CountDownRewardText(double from, float duration) {
    // The callback uses this view, so the tween is linked to it and must not outlive it.
    Tweens::Value(from, 0, duration, [this](double coins) { ShowAmount(coins); }).SetEase(Ease::Linear).SetLink(*this);
}

Vector3 WelcomeNewCityPopupView::RewardSpawnPoint() const {
    return _rewardContainer->Position();
}

} // namespace Vostrelin
