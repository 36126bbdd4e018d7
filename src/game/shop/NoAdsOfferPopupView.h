#pragma once

#include "engine/ui/Sprite.h"
#include "game/ui/popups/PopupView.h"

namespace Engine {
class Button;
class Text;
class UiRect;
} // namespace Engine

namespace Vostrelin {

class RewardVisualizer;
class VisualizedReward;
struct SkinConfig;

/// A skin whose card shows another picture than the skin's preview.
struct SkinIconOverride {
    std::string skinId;
    Sprite icon;

    void Describe(Fields& f);
};

/// The no-ads offer: a card for each bonus, the offered skin's card made bigger and tappable, and the promise of
/// offline play.
class NoAdsOfferPopupView final : public PopupView {
public:
    RewardVisualizer* GetRewardVisualizer() const { return _rewardVisualizer.Get(); }
    Sprite SkinIcon(const SkinConfig& skin) const;
    /// An empty icon lays the cards out without a skin.
    void LayoutRewardCards(const Sprite& skinIcon, const std::string& skinName, Color rarityColor);
    void SetOffline(bool show);
    /// The store's price, on the buy button.
    void SetPrice(const std::string& label);
    void SetBuyButtonInteractable(bool interactable);
    bool IsBuyButtonInteractable() const;
    UiRect* BuyButtonTransform() const;

    Event<> OnSkinClicked;
    Event<> OnBuyClicked;

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void Construct() override;
    void OnDestroy() override;

    Task<> FitSkinLabelAsync(size_t index, CancellationToken ct);
    void HighlightSkin(VisualizedReward& card);
    void AddRarityLine(VisualizedReward& card, Color color, const std::string& rarityName);
    Ref<Node> AddImage(const std::string& name, Node& parent, const Sprite& sprite, Vector2 size, Vector2 offset);
    void MakeSkinButton(Node& image);
    /// `localX` in `child`'s own space, as an x in the row's.
    float RowX(const VisualizedReward& card, const UiRect& child, float localX) const;

    Ref<Button> _buyButton;
    Ref<RewardVisualizer> _rewardVisualizer;
    Ref<Node> _offlineRow;
    Ref<Text> _priceText;
    float _skinIconScale = 1.4f;
    float _skinCardExtraWidth = 40;
    float _skinLabelExtraWidth = 130;
    float _skinLabelMaxFontSize = 40;
    float _skinLabelGap = 30;
    float _skinLabelFrameMargin = 60;
    float _rewardLabelOffsetY = -8;
    float _skinLabelOffsetY = -8;
    float _rewardsWidthWithoutSkin = 300;
    std::vector<SkinIconOverride> _skinIconOverrides;
    std::string _skinTagText = "SKIN";
    float _skinRarityFontSize = 26;
    float _skinRarityOffsetY = 14;
    Sprite _skinRarityDivider;
    Vector2 _skinRarityDividerSize{40, 4};
    float _skinRarityDividerGap = 10;
    Sprite _skinSparkleSprite;
    std::vector<Vector2> _skinSparkleSpots{{-62, 40}, {66, -8}, {-48, -50}};
    float _skinSparkleSize = 26;
    float _skinSparklePause = 1.6f;
    float _skinBounceHeight = 5;
    float _skinBounceSeconds = 1.1f;
    Sprite _skinInfoSprite;
    float _skinInfoSize = 36;
    Vector2 _skinInfoOffset{72, -58};

    float _rewardsWidthWithSkin = -1;
};

} // namespace Vostrelin
