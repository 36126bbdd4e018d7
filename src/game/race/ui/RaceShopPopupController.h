#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/economy/rewards/IReward.h"
#include "game/race/ui/MultiplayerPopupView.h"
#include "game/ui/popups/PopupController.h"

#include <deque>

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class CurrencyDisplay;
class CurrencyDisplayService;
class CurrencyService;
class IRemoteConfigProvider;
class MultiplayerPopups;
class RaceAnalytics;
class RewardGrant;
class RewardResolver;
class RewardService;
class SkinsService;
class SwagBoxService;
enum class Currency;

/// One offer of the remote document "race_shop".
struct RaceShopOffer {
    int Price = 0;
    RewardPtr Reward;
    /// Empty for the built-in title and accent.
    std::string Title;
    std::string Color;

    void Describe(Fields& f);
};

struct RaceShopConfig {
    std::vector<RaceShopOffer> Offers;

    void Describe(Fields& f);
    /// Rubies, a swag box, a mog box and the robo skin.
    static RaceShopConfig Default();
};

/// One slot of the shop: title, icon on its glow, amount, and the price on the buy button.
class RaceShopOfferView final : public Component {
public:
    static constexpr Color NotEnoughPriceColor = Color::FromBytes(253, 163, 138);

    void Describe(Fields& f) override;
    void Bind(const std::string& title, const Sprite& icon, Color glow, const std::string& amount, int price);
    /// An offer that the balance cannot pay has a button that cannot be pressed, on the face of a refusal.
    void SetAffordable(bool affordable);
    Node& IconTransform() const;

    Event<> BuyClicked;

private:
    void OnCreate() override;

    Ref<Text> _title;
    Ref<Image> _icon;
    Ref<Image> _glow;
    Ref<Text> _amount;
    Ref<Text> _price;
    Ref<Button> _buyButton;
    Ref<Image> _buyFace;
    /// The style that overrides the face's own while the offer cannot be paid.
    std::string _notEnoughFace = "disabled";
    std::string _buyStyle;
};

class RaceShopPopupView final : public MultiplayerPopupView {
public:
    void Describe(Fields& f) override;

    int OfferCount() const { return static_cast<int>(_offers.size()); }
    void ShowOffer(int index, const std::string& title, const Sprite& icon, Color glow, const std::string& amount,
                   int price);
    void HideOffer(int index);
    void SetOfferAffordable(int index, bool affordable);
    Node& OfferIcon(int index) const;
    void SetBalance(int dollars);
    /// The banner's counter shows that currency at that balance, and slides down into view.
    void ShowCurrencyBanner(Currency currency, double balance);
    /// Slides the banner up out of view.
    void HideCurrencyBanner();
    /// Stops the slide that runs, and moves the banner to that height.
    void SlideBanner(float y, Ease ease);
    /// The banner's height in view and out of it.
    float BannerShownY() const { return _bannerShownY; }
    float BannerHiddenY() const { return _bannerHiddenY; }

    Event<int> BuyClicked;

    static constexpr float BannerSlideSeconds = 0.35f;
    /// Above the top, beyond the banner's own height.
    static constexpr float BannerHiddenMargin = 40;

private:
    void OnCreate() override;

    std::vector<Ref<RaceShopOfferView>> _offers;
    Ref<Text> _balanceText;
    Ref<CurrencyDisplay> _currencyBanner;
    float _bannerShownY = 0;
    float _bannerHiddenY = 0;
    Tween _bannerSlide;
};

/// Sells the offers of "race_shop" for race dollars: rubies and other currencies, swag boxes and skins. A purchase
/// spends its price in the batch that grants its reward, so that a kill neither loses the dollars nor pays twice.
class RaceShopPopupController final : public PopupController {
public:
    static constexpr float GlowAlpha = 0.85f;
    static constexpr char SwagBoxTitle[] = "swag <color=#{}>box</color>";
    static constexpr char MogBoxTitle[] = "mog <color=#{}>box</color>";
    static constexpr char SkinTitleFormat[] = "<color=#{}>{}</color> skin";
    static constexpr char MessageHeader[] = "SHOP";
    static constexpr float BannerHoldSeconds = 0.6f;

    int Dollars() const;
    bool IsOwnedSkin(const RaceShopOffer& offer) const;
    static Color AccentOf(const RaceShopOffer& offer);
    std::string TitleOf(const RaceShopOffer& offer, Color accent) const;
    Sprite IconOf(const IReward& reward) const;
    RewardPtr AsInventoryItem(const RewardPtr& reward) const;
    static std::string RefusalText(std::string_view reason);

private:
    void Construct() override;
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    void HandleBuy(int slot);
    Task<> BuyAsync(int slot, RaceShopOffer offer);
    /// Flies the bought currencies into the banner one after another, then hides it.
    Task<> RunBannerAsync();
    void Refuse(int slot, const RaceShopOffer& offer, std::string_view reason);
    void ShowBalance();
    void HandleCurrencyChanged(Currency currency, double before, double after);
    RaceShopPopupView& View() const { return GetView<RaceShopPopupView>(); }

    Injected<IRemoteConfigProvider> _config{*this};
    Injected<CurrencyService> _currency{*this};
    Injected<CurrencyDisplayService> _displays{*this};
    Injected<RewardService> _rewards{*this};
    Injected<RewardGrant> _grant{*this};
    Injected<RewardResolver> _resolver{*this};
    Injected<SkinsService> _skins{*this};
    Injected<SwagBoxService> _swag{*this};
    Injected<MultiplayerPopups> _popups{*this};
    Injected<RaceAnalytics> _analytics{*this};
    RaceShopConfig _shop;
    std::vector<RaceShopOffer> _shown;

    /// A currency already credited, whose counters wait for its flight from the offer's icon.
    struct BannerFlight {
        Currency currency;
        double amount;
        double before;
        Vector3 from;
    };
    std::deque<BannerFlight> _bannerFlights;
    bool _bannerRunning = false;
};

} // namespace Vostrelin
