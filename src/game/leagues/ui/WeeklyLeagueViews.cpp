/*
 * Fills the widgets of the weekly-league screens from data the caller passes in, and starts or
 * hands back their small animations. Describe ties the fields to the template, then the bind
 * methods set texts, sprites and node visibility in one pass. The views keep no copy of the
 * standings or rewards, so a change there shows after another bind. The rewards view switches
 * between a reward list and a picture, and its box info works on whatever visuals the last bind
 * left in the visualizer.
 */
#include "game/leagues/ui/WeeklyLeagueViews.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/economy/rewards/RewardVisualizer.h"
#include "game/economy/rewards/Rewards.h"
#include "game/leagues/WeeklyLeaguesService.h"
#include "game/leagues/ui/WeeklyLeagueVisuals.h"
#include "game/leagues/ui/WeeklyLeaguesTweens.h"
#include "game/swag/info/SwagBoxInfoButton.h"

namespace Vostrelin {

REGISTER_COMPONENT(WeeklyLeagueCardView);
REGISTER_COMPONENT(WeeklyLeagueRowView);
REGISTER_COMPONENT(WeeklyLeagueRewardsView);
REGISTER_COMPONENT(WeeklyLeagueTrackItemView);
REGISTER_COMPONENT(WeeklyLeagueAvatarSlotView);

void WeeklyLeagueCardView::Describe(Fields& f) {
    f("_plate", _plate);
    f("_glow", _glow);
    f("_icon", _icon);
    f("_name", _name);
}

void WeeklyLeagueCardView::Bind(const std::string& name, const Sprite& icon, const Sprite& glow, Color color,
                                float iconScale) {
    _plate->SetColor(color);
    _icon->SetSprite(icon);
    _icon->GetNode().SetLocalScale(Vector3(iconScale));
    _glow->SetSprite(glow);
    // An empty glow sprite switches the node off, so a league without a glow does not keep the one
    // bound before it.
    _glow->GetNode().SetActive(static_cast<bool>(glow));
    _name->SetText(name);
}

void WeeklyLeagueRowView::Describe(Fields& f) {
    // The body and its fade group may be missing from a template; Reveal checks the body before it
    // uses either.
    f.Optional("_body", _body);
    f.Optional("_bodyGroup", _bodyGroup);
    f("_place", _place);
    f("_medal", _medal);
    f("_upRoot", _upRoot);
    f("_upText", _upText);
    f("_downRoot", _downRoot);
    f("_downText", _downText);
    f("_avatar", _avatar);
    f("_nickname", _nickname);
    f("_meters", _meters);
    f("_playerHighlight", _playerHighlight);
}

void WeeklyLeagueRowView::Bind(const WeeklyLeagueParticipant& row, const std::string& nickname, const Sprite& avatar) {
    // Places that have no medal give an empty sprite, and that one result decides between medal
    // and number, so exactly one of the two is shown.
    const Sprite medal = WeeklyLeagueIcons::Shared().Medal(row.Place);
    _medal->SetSprite(medal);
    _medal->GetNode().SetActive(static_cast<bool>(medal));
    _place->GetNode().SetActive(!medal);
    _place->SetText(std::to_string(row.Place));
    // A positive change is a climb: 3 shows the up node with "3", -2 shows the down node with "2",
    // and 0 hides both. The text of a hidden node is still written, sign and all, but is not seen.
    _upRoot->SetActive(row.PlaceChange > 0);
    _upText->SetText(std::to_string(row.PlaceChange));
    _downRoot->SetActive(row.PlaceChange < 0);
    _downText->SetText(std::to_string(-row.PlaceChange));
    _avatar->SetSprite(avatar);
    // Turns off the image alone and leaves its node active, unlike the medal, whose whole node is
    // hidden.
    _avatar->SetEnabled(static_cast<bool>(avatar));
    // Names come from other players: shown as typed, never as markup.
    _nickname->SetText("<noparse>" + nickname + "</noparse>");
    _meters->SetText(WeeklyLeagueTexts::Meters(row.Meters));
    _playerHighlight->SetActive(row.IsPlayer());
}

// Gives the caller a tween in both cases: without a body it is a sequence with nothing added, so a
// list of rows can be chained without asking which of them can move.
Tween WeeklyLeagueRowView::Reveal(float duration) {
    if (!_body) return WeeklyLeaguesTweens::Sequence(GetNode());
    // A reveal still running on the body is stopped first, otherwise two tweens would set its
    // position at once.
    Tweens::Kill(*_body);
    return WeeklyLeaguesTweens::SlideIn(*_body, _bodyGroup.Get(), Vector2(140, 0), duration);
}

void WeeklyLeagueRewardsView::Describe(Fields& f) {
    f("_title", _title);
    f("_rewards", _rewards);
    f("_empty", _empty);
    f.Optional("_picture", _picture);
    f.Optional("_pictureGlow", _pictureGlow);
    f.Optional("_singleScale", _singleScale);
    f.Optional("_infoScales", _infoScales);
    f.Optional("_infoPositions", _infoPositions);
}

// Shows the reward list and hides the picture that BindPicture may have left. The order matters:
// Setup has to fill the visuals before their icons are replaced, and the lone-icon and info-button
// steps work on those finished visuals.
void WeeklyLeagueRewardsView::Bind(const std::string& title, const RewardList& rewards,
                                   const std::function<Sprite(const IReward&)>& icon) {
    _title->SetText(title);
    if (_picture) _picture->GetNode().SetActive(false);
    if (_pictureGlow) _pictureGlow->GetNode().SetActive(false);
    // Null rewards are dropped before the emptiness test, so a list of nothing but nulls shows the
    // empty state too.
    RewardList shown;
    for (const RewardPtr& reward : rewards)
        if (reward) shown.push_back(reward);
    _empty->SetActive(shown.empty());
    _rewards->GetNode().SetActive(!shown.empty());
    if (shown.empty()) {
        // Clears the visualizer as well as hiding it, so BindBoxInfo does not come upon the
        // rewards of an earlier bind.
        _rewards->Clear();
        return;
    }
    RewardsVisualizationSettings settings{.Tier = IconTier::Single};
    settings.AmountFormatter = [](const IReward& reward, double amount) {
        // A single item gets no number, while currency is written even at 1. The empty string also
        // matters further down, where it marks a lone reward as having no amount beside it.
        if (amount == 1 && !reward.As<CurrencyReward>()) return std::string();
        return PriceFormatterUtility::FormatPrice(amount, " ");
    };
    _rewards->Setup(shown, settings);
    // The callback may be unset, and may return an empty sprite for a reward; in both cases the
    // visualizer's own icon stays.
    if (icon)
        for (const Ref<VisualizedReward>& visual : _rewards->Rewards())
            if (visual && visual->Reward())
                if (const Sprite sprite = icon(*visual->Reward())) {
                    visual->Icon().SetSprite(sprite);
                    // The visual is switched on explicitly, so a reward whose icon comes from the
                    // callback is shown even if its node was inactive.
                    visual->GetNode().SetActive(true);
                }
    if (const auto& visuals = _rewards->Rewards();
        visuals.size() == 1 && visuals.front() && visuals.front()->AmountText().GetText().empty()) {
        Node& lone = visuals.front()->Icon().GetNode();
        lone.SetLocalScale(lone.LocalScale() * _singleScale);
    }
    const auto& visuals = _rewards->Rewards();
    // Both lists are needed; if either is missing from the template, the info buttons keep the
    // size and place they have.
    if (_infoScales.empty() || _infoPositions.empty()) return;
    const size_t count = visuals.size();
    const float scale = _infoScales[std::min(count, _infoScales.size()) - 1];
    const Vector2 position = _infoPositions[std::min(count, _infoPositions.size()) - 1];
    for (const Ref<VisualizedReward>& visual : visuals) {
        SwagBoxInfoButton* info =
            visual ? visual->GetNode().GetInChildren<SwagBoxInfoButton>(Search::IncludeInactive) : nullptr;
        if (!info) continue;
        UiRect& rect = UiRect::Of(info->GetNode());
        rect.SetSizeDelta(rect.SizeDelta() * scale);
        rect.SetAnchoredPosition(position);
    }
}

// The counterpart of Bind: it clears and hides the rewards and the empty state, so one view can go
// from one mode to the other without leftovers.
void WeeklyLeagueRewardsView::BindPicture(const std::string& title, const Sprite& picture, const Sprite& glow) {
    _title->SetText(title);
    _empty->SetActive(false);
    _rewards->Clear();
    _rewards->GetNode().SetActive(false);
    if (_pictureGlow) {
        _pictureGlow->SetSprite(glow);
        // The glow needs the picture too: a glow sprite with an empty picture stays hidden.
        _pictureGlow->GetNode().SetActive(picture && glow);
    }
    if (_picture) {
        _picture->SetSprite(picture);
        _picture->GetNode().SetActive(static_cast<bool>(picture));
    }
}

// Call it after Bind, since it walks the visuals present at that moment. Inactive children are
// searched as well, so a button that is hidden now can still be found and bound.
void WeeklyLeagueRewardsView::BindBoxInfo(const SwagBoxService& swagBoxService, Ref<SwagBoxInfoBubble> bubble) {
    for (const Ref<VisualizedReward>& visual : _rewards->Rewards()) {
        if (!visual) continue;
        SwagBoxInfoButton* info = visual->GetNode().GetInChildren<SwagBoxInfoButton>(Search::IncludeInactive);
        if (!info) continue;
        // A visual without a reward, or with one that is not a box, binds no box type.
        const auto* box = visual->Reward() ? visual->Reward()->As<SwagBoxReward>() : nullptr;
        info->Bind(box ? std::optional(box->BoxType) : std::nullopt, swagBoxService, bubble);
    }
}

void WeeklyLeagueTrackItemView::Describe(Fields& f) {
    f("_plate", _plate);
    f("_icon", _icon);
    f("_name", _name);
    f("_passedMark", _passedMark);
    f("_currentMark", _currentMark);
    f("_glow", _glow);
}

void WeeklyLeagueTrackItemView::Bind(const std::string& name, const Sprite& icon, Color color, float iconScale,
                                     bool passed, bool current) {
    // An empty icon leaves the current sprite in place, unlike the card, which takes whatever it
    // is given.
    if (icon) _icon->SetSprite(icon);
    _plate->SetColor(color);
    _name->SetText(name);
    _passedMark->SetActive(passed);
    _currentMark->SetActive(current);
    _glow->SetActive(current);
    // The current league stands out by 15 percent: a scale of 0.8 becomes 0.92 for it and stays
    // 0.8 for the others. The scale is set outright, so binding again does not add up.
    _icon->GetNode().SetLocalScale(Vector3(iconScale * (current ? 1.15f : 1)));
}

Node* WeeklyLeagueTrackItemView::Glow() const {
    // Tests the node's own active flag, which Bind sets from `current`; a hidden parent does not
    // turn the answer into null.
    return _glow && _glow->IsActiveSelf() ? &*_glow : nullptr;
}

void WeeklyLeagueAvatarSlotView::Describe(Fields& f) {
    f("_portrait", _portrait);
    f("_photo", _photo);
    f("_unknown", _unknown);
}

void WeeklyLeagueAvatarSlotView::SetUnknown() {
    _photo->SetActive(false);
    _unknown->SetActive(true);
}

// Undoes SetUnknown: the photo and the unknown mark swap, so one of them is active after either
// call. An empty portrait still makes the swap, but with its image turned off.
void WeeklyLeagueAvatarSlotView::Reveal(const Sprite& portrait) {
    _portrait->SetSprite(portrait);
    _portrait->SetEnabled(static_cast<bool>(portrait));
    _photo->SetActive(true);
    _unknown->SetActive(false);
    WeeklyLeaguesTweens::Punch(GetNode(), 0.22f, 0.4f);
}

} // namespace Vostrelin
