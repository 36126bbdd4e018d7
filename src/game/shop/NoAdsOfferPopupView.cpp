/*
 * Draws the no-ads offer: price, offline row, buy button and the row of reward cards, with special
 * treatment for the skin's card. LayoutRewardCards does the main work on cards the visualizer
 * already holds: it widens the row, restyles the skin's card, and adds the sparkles, the bounce
 * and the tag line. The width of the skin's name depends on the finished layout, so
 * FitSkinLabelAsync settles it a frame later. Clicks on the buy button, the skin icon and its info
 * badge are passed on as the view's own events.
 */
#include "game/shop/NoAdsOfferPopupView.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/core/Strings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/Layout.h"
#include "game/economy/rewards/RewardVisualizer.h"
#include "game/economy/rewards/Rewards.h"
#include "game/swag/skins/SkinConfig.h"
#include "game/ui/widgets/OfflineLock.h"

namespace Vostrelin {

REGISTER_COMPONENT(NoAdsOfferPopupView);

namespace {

constexpr Vector2 Centre{0.5f, 0.5f};

// A card may hold no reward, so that is tested before its kind.
bool ShowsSkin(const VisualizedReward& card) {
    return card.Reward() && card.Reward()->As<SkinReward>() != nullptr;
}

} // namespace

void SkinIconOverride::Describe(Fields& f) {
    f("skinId", skinId);
    f("icon", icon);
}

void NoAdsOfferPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f.Optional("_buyButton", _buyButton);
    f.Optional("_rewardVisualizer", _rewardVisualizer);
    f.Optional("_offlineRow", _offlineRow);
    f.Optional("_priceText", _priceText);
    f.Optional("_skinIconScale", _skinIconScale);
    f.Optional("_skinCardExtraWidth", _skinCardExtraWidth);
    f.Optional("_skinLabelExtraWidth", _skinLabelExtraWidth);
    f.Optional("_skinLabelMaxFontSize", _skinLabelMaxFontSize);
    f.Optional("_skinLabelGap", _skinLabelGap);
    f.Optional("_skinLabelFrameMargin", _skinLabelFrameMargin);
    f.Optional("_rewardLabelOffsetY", _rewardLabelOffsetY);
    f.Optional("_skinLabelOffsetY", _skinLabelOffsetY);
    f.Optional("_rewardsWidthWithoutSkin", _rewardsWidthWithoutSkin);
    f.Optional("_skinIconOverrides", _skinIconOverrides);
    f.Optional("_skinTagText", _skinTagText);
    f.Optional("_skinRarityFontSize", _skinRarityFontSize);
    f.Optional("_skinRarityOffsetY", _skinRarityOffsetY);
    f.Optional("_skinRarityDivider", _skinRarityDivider);
    f.Optional("_skinRarityDividerSize", _skinRarityDividerSize);
    f.Optional("_skinRarityDividerGap", _skinRarityDividerGap);
    f.Optional("_skinSparkleSprite", _skinSparkleSprite);
    f.Optional("_skinSparkleSpots", _skinSparkleSpots);
    f.Optional("_skinSparkleSize", _skinSparkleSize);
    f.Optional("_skinSparklePause", _skinSparklePause);
    f.Optional("_skinBounceHeight", _skinBounceHeight);
    f.Optional("_skinBounceSeconds", _skinBounceSeconds);
    f.Optional("_skinInfoSprite", _skinInfoSprite);
    f.Optional("_skinInfoSize", _skinInfoSize);
    f.Optional("_skinInfoOffset", _skinInfoOffset);
}

void NoAdsOfferPopupView::OnCreate() {
    PopupView::OnCreate();
    if (_buyButton) _buyButton->clicked.Subscribe(this, [this] { OnBuyClicked.Raise(); });
}

void NoAdsOfferPopupView::Construct() {
    if (_buyButton) OfflineLock::On(*_buyButton);
}

void NoAdsOfferPopupView::OnDestroy() {
    if (_buyButton) _buyButton->clicked.Unsubscribe(this);
}

// An override needs both a matching id and a picture. One that matches but has no icon falls back
// on the skin's preview.
Sprite NoAdsOfferPopupView::SkinIcon(const SkinConfig& skin) const {
    const auto found = std::ranges::find(_skinIconOverrides, skin.skinId, &SkinIconOverride::skinId);
    return found != _skinIconOverrides.end() && found->icon ? found->icon : skin.preview;
}

void NoAdsOfferPopupView::SetOffline(bool show) {
    if (_offlineRow) _offlineRow->SetActive(show);
}

// An empty label leaves the text already on the button, so the price never goes blank.
void NoAdsOfferPopupView::SetPrice(const std::string& label) {
    if (_priceText && !label.empty()) _priceText->SetText(label);
}

void NoAdsOfferPopupView::SetBuyButtonInteractable(bool interactable) {
    if (_buyButton) _buyButton->SetInteractable(interactable);
}

UiRect* NoAdsOfferPopupView::BuyButtonTransform() const {
    return _buyButton ? &UiRect::Of(_buyButton->GetNode()) : nullptr;
}

bool NoAdsOfferPopupView::IsBuyButtonInteractable() const {
    return _buyButton && _buyButton->Interactable();
}

// Offsets and the extra card width are added to the current values, so call this once for each set
// of cards. An empty skinIcon means the layout without a skin.
void NoAdsOfferPopupView::LayoutRewardCards(const Sprite& skinIcon, const std::string& skinName, Color rarityColor) {
    if (!_rewardVisualizer) return;
    UiRect& row = UiRect::Of(_rewardVisualizer->GetNode());
    // A negative width means not yet measured. It is read before the row is resized and then kept:
    // with a row of 600 and an extra of 80, every call gives 680, whereas measuring again would
    // give 760 on the second.
    if (_rewardsWidthWithSkin < 0) _rewardsWidthWithSkin = row.SizeDelta().x;
    const bool withSkin = static_cast<bool>(skinIcon);
    row.SetSizeAlong(0, withSkin ? _rewardsWidthWithSkin + _skinCardExtraWidth : _rewardsWidthWithoutSkin);
    Layout::Rebuild(row);

    const auto& cards = _rewardVisualizer->Rewards();
    for (size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i]) continue;
        VisualizedReward& card = *cards[i];
        const bool skinCard = ShowsSkin(card);
        UiRect& amount = UiRect::Of(card.AmountText().GetNode());
        // The skin's label and the other amounts have their own vertical offsets. The skin's label
        // gets its x replaced further down but keeps the y set here.
        amount.SetAnchoredPosition(amount.AnchoredPosition() +
                                   Vector2(0, skinCard ? _skinLabelOffsetY : _rewardLabelOffsetY));
        if (!skinCard || !withSkin) continue;

        // Passes the index and not the card, since the visualizer's list may have changed by the
        // next frame. The fitting waits that frame, so the styling below is in place when it
        // measures.
        FitSkinLabelAsync(i, DestroyToken()).Forget();
        Image& icon = card.Icon();
        icon.SetSprite(skinIcon);
        icon.SetPreserveAspect(true);
        icon.GetNode().SetLocalScale(Vector3(_skinIconScale));
        UiRect& cardRect = UiRect::Of(card.GetNode());
        cardRect.SetSizeAlong(0, cardRect.SizeDelta().x + _skinCardExtraWidth);
        card.OverrideText(Strings::ToUpper(skinName));
        card.GetNode().SetActive(true);

        Text& label = card.AmountText();
        const UiRect& iconRect = UiRect::Of(icon.GetNode());
        label.SetFontSize(_skinLabelMaxFontSize);
        label.SetAutoSize(true);
        label.SetAlignment(Alignment::Center);
        label.SetMargin({});
        // Horizontally the label takes over the icon's anchors and pivot, so it can share the
        // icon's x and stay centred on it; vertically it keeps its own. The size and position
        // follow, because both are relative to the anchors.
        amount.SetAnchors(Vector2(iconRect.AnchorMin().x, amount.AnchorMin().y),
                          Vector2(iconRect.AnchorMax().x, amount.AnchorMax().y));
        amount.SetPivot(Vector2(iconRect.Pivot().x, amount.Pivot().y));
        amount.SetSizeAlong(0, iconRect.Width() + _skinLabelExtraWidth);
        amount.SetAnchoredPosition(Vector2(iconRect.AnchoredPosition().x, amount.AnchoredPosition().y));

        HighlightSkin(card);
        AddRarityLine(card, rarityColor, _skinTagText);
    }
    Layout::Rebuild(row);
}

// Turns an x within a card's child into the row's coordinates, so that places in different cards
// can be compared. The child must sit directly in the card for the sum to hold.
float NoAdsOfferPopupView::RowX(const VisualizedReward& card, const UiRect& child, float localX) const {
    return card.GetNode().LocalPosition().x + child.GetNode().LocalPosition().x + localX;
}

/// Once the row is laid out, the skin's name takes the room between its neighbours' amounts and the frame.
Task<> NoAdsOfferPopupView::FitSkinLabelAsync(size_t index, CancellationToken ct) {
    co_await NextFrame(ct);
    // Brings pending layout up to date, as the measurements below read rects and positions.
    Layout::Flush();
    if (!_rewardVisualizer) co_return;
    const auto& cards = _rewardVisualizer->Rewards();
    if (index >= cards.size() || !cards[index]) co_return;
    const VisualizedReward& card = *cards[index];
    const UiRect& icon = UiRect::Of(card.Icon().GetNode());
    const float centre = RowX(card, icon, icon.LocalRect().Center().x);

    const UiRect* frame = UiRect::Of(_rewardVisualizer->GetNode()).ParentRect();
    const Rect bounds = frame ? frame->LocalRect() : UiRect::Of(_rewardVisualizer->GetNode()).LocalRect();
    const float rowOffset = frame ? _rewardVisualizer->GetNode().LocalPosition().x : 0;
    // Half the label's width, limited by the nearer side of the frame. The row offset moves the
    // centre from the row's coordinates into the frame's. With the centre at 100, no offset, a
    // frame from -300 to 300 and a margin of 10, the sides leave 400 and 200, so half is 190.
    float half = std::min(centre + rowOffset - bounds.x, bounds.XMax() - centre - rowOffset) - _skinLabelFrameMargin;
    float font = _skinLabelMaxFontSize;

    // Gives the near edge of a neighbour's amount as drawn: the text's preferred width, capped by
    // its rect. Missing and inactive cards set no limit. It also raises font to the neighbour's
    // size, so the label's font may be set only after both sides have been asked.
    const auto neighbourEdge = [&](size_t at, bool left) -> std::optional<float> {
        if (at >= cards.size() || !cards[at] || !cards[at]->GetNode().IsActive()) return std::nullopt;
        const Text& text = cards[at]->AmountText();
        const UiRect& rect = UiRect::Of(text.GetNode());
        const float width = std::min(text.PreferredWidth(), rect.Width());
        const float middle = RowX(*cards[at], rect, rect.LocalRect().Center().x);
        font = std::max(font, text.FontSize());
        return left ? middle + width / 2 : middle - width / 2;
    };
    // The first card has no left neighbour, and index - 1 would wrap round for 0. With the centre
    // at 100, a left edge at -20 and a gap of 10, half falls from 190 to 110, which makes the
    // label 220 wide.
    if (index > 0)
        if (const auto edge = neighbourEdge(index - 1, true)) half = std::min(half, centre - *edge - _skinLabelGap);
    if (const auto edge = neighbourEdge(index + 1, false)) half = std::min(half, *edge - _skinLabelGap - centre);

    Text& label = card.AmountText();
    // Neighbours that leave no room make half negative, so the width stops at 0.
    UiRect::Of(label.GetNode()).SetSizeAlong(0, std::max(0.0f, 2 * half));
    label.SetFontSize(font);
}

// Adds the sparkles, the endless bounce and the click targets. The bounce starts from the icon's
// current y, so the icon must be in its place before this is called.
void NoAdsOfferPopupView::HighlightSkin(VisualizedReward& card) {
    Node& icon = card.Icon().GetNode();
    if (_skinSparkleSprite) {
        for (size_t i = 0; i < _skinSparkleSpots.size(); ++i) {
            const Ref<Node> sparkle =
                AddImage("SkinSparkle", icon, _skinSparkleSprite, Vector2(_skinSparkleSize), _skinSparkleSpots[i]);
            // Starts at nothing, so the sparkle stays unseen through its first interval.
            sparkle->SetLocalScale(Vector3(0));
            Tweens::Sequence()
                .SetLink(*sparkle)
                .AppendInterval(static_cast<float>(i) * 0.55f + 0.4f)
                .Append(Tweens::Scale(*sparkle, 1, 0.3f).SetEase(Ease::OutBack))
                .Join(Tweens::LocalRotate(*sparkle, Vector3(0, 0, 90), 0.6f, RotateMode::LocalAxisAdd))
                .Append(Tweens::Scale(*sparkle, 0, 0.3f).SetEase(Ease::InBack))
                .AppendInterval(_skinSparklePause)
                .SetLoops(-1)
                .SetUnscaled();
        }
    }
    UiRect& iconRect = UiRect::Of(icon);
    Tweens::AnchoredMoveY(iconRect, iconRect.AnchoredPosition().y + _skinBounceHeight, _skinBounceSeconds)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetDelay(0.3f)
        .SetUnscaled();
    // The sparkles take no raycasts, so a tap on one still reaches the icon. The info badge is a
    // button of its own and raises the same event.
    MakeSkinButton(icon);
    if (_skinInfoSprite)
        MakeSkinButton(*AddImage("SkinInfo", icon, _skinInfoSprite, Vector2(_skinInfoSize), _skinInfoOffset));
}

// The offset is measured from the parent's centre. Raycasts are off by default so that decorations
// do not block what lies beneath; MakeSkinButton turns them on again where a click is wanted.
Ref<Node> NoAdsOfferPopupView::AddImage(const std::string& name, Node& parent, const Sprite& sprite, Vector2 size,
                                        Vector2 offset) {
    const Ref<Node> node = Node::Create(name, parent);
    UiRect& rect = node->Add<UiRect>();
    rect.SetAnchors(Centre, Centre);
    rect.SetPivot(Centre);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    Image& image = node->Add<Image>();
    // With no picture it draws a plain rectangle in its colour.
    if (sprite) image.SetSprite(sprite);
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return node;
}

void NoAdsOfferPopupView::MakeSkinButton(Node& image) {
    if (Image* graphic = image.Get<Image>()) graphic->SetRaycastTarget(true);
    // It keeps still under the finger: the icon's bounce is its only motion.
    Button& button = image.GetOrAdd<Button>();
    button.SetSquash(0);
    button.clicked.Subscribe(this, [this] { OnSkinClicked.Raise(); });
}

// Hangs a line from the top centre of the amount label, with the text in the middle and a divider
// on either side. As a child of the label it moves along with it. An empty name adds nothing.
void NoAdsOfferPopupView::AddRarityLine(VisualizedReward& card, Color color, const std::string& rarityName) {
    if (rarityName.empty()) return;
    Node& amount = card.AmountText().GetNode();
    const Ref<Node> line = Node::Create("SkinRarity", amount);
    UiRect& lineRect = line->Add<UiRect>();
    lineRect.SetAnchors(Vector2(0.5f, 1), Vector2(0.5f, 1));
    lineRect.SetPivot(Centre);
    lineRect.SetAnchoredPosition(Vector2(0, _skinRarityOffsetY));
    lineRect.SetSizeDelta(Vector2(0, _skinRarityFontSize));

    const Ref<Node> textNode = Node::Create("Text", *line);
    UiRect& textRect = textNode->Add<UiRect>();
    Text& text = textNode->Add<Text>();
    text.SetFontSize(_skinRarityFontSize);
    text.SetWrap(false);
    text.SetAlignment(Alignment::Center);
    text.SetRaycastTarget(false);
    text.SetColor(color);
    text.SetOutline(4);
    text.SetText("<b>" + Strings::ToUpper(rarityName) + "</b>");
    // Measured after the font size, wrapping and text are set, since all of them affect the width.
    const float width = text.PreferredWidth();
    textRect.SetSizeDelta(Vector2(width, _skinRarityFontSize));

    // Distance from the line's centre to each divider's centre. With text 120 wide, a gap of 10
    // and a divider 40 wide it is 60 + 10 + 20 = 90, so the dividers sit at -90 and 90 and their
    // inner ends stay 10 clear of the text.
    const float x = width / 2 + _skinRarityDividerGap + _skinRarityDividerSize.x / 2;
    for (const float side : {-1.0f, 1.0f}) {
        const Ref<Node> divider = AddImage("Divider", *line, _skinRarityDivider, _skinRarityDividerSize, {side * x, 0});
        divider->Require<Image>().SetColor(color);
    }
}

} // namespace Vostrelin
