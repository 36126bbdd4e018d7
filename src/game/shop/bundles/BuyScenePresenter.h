#pragma once

#include "game/common/Game.h"

namespace Engine {
class Button;
class Text;
class UiRect;
} // namespace Engine

namespace Vostrelin {

class AffordableButtonImages;
struct BundleBuyPriceView;

/// What the showcase's main button does for the skin shown.
enum class ShowcaseOffer { Hidden, Buy, Choose, Active };

/// The showcase's button bar: the buy button and its prices, the back button, and a bottom strip that keeps above
/// the banner. The buy state decides the offer; this only shows it and reports the taps.
class BuyScenePresenter final : public Component {
public:
    void SetOffer(ShowcaseOffer offer, const BundleBuyPriceView& price);
    /// In screen pixels.
    void SetBannerInset(float bannerInsetPx);
    void SetPrice(const std::string& price);
    /// While false, no control of the showcase takes a tap, and none turns grey.
    void SetTakesTaps(bool takes);
    bool TakesTaps() const;
    ShowcaseOffer Offer() const { return _offer; }
    Ref<Button> BackButton() const { return _backButton; }

    Event<> OnBuyPressed;
    Event<> OnBackPressed;

    void Describe(Fields& f) override;

private:
    void Construct() override;
    void OnDestroy() override;
    std::string Format(const std::string& price) const;
    void SetMainLabels(const std::string& label);

    Ref<Button> _buyButton;
    Ref<Button> _backButton;
    Ref<AffordableButtonImages> _buyButtonImages;
    std::vector<Ref<Text>> _priceTexts;
    Ref<Node> _regularState;
    Ref<Node> _discountState;
    Ref<Text> _fullPriceText;
    Ref<Text> _discountPriceText;
    Ref<Text> _discountBadgeText;
    std::string _priceFormat = "<voffset=5>Buy {0}";
    std::string _chooseLabel = "<voffset=5>Choose this";
    std::string _activeLabel = "<voffset=5>Active";
    Ref<UiRect> _bannerSafeArea;

    ShowcaseOffer _offer = ShowcaseOffer::Hidden;
    Ref<UiRect> _testNitro;
    Vector2 _testNitroRestPos{0};
};

} // namespace Vostrelin
