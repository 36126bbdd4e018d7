/*
 * Draws a table row, a podium place and the marker of a changed rank. A row first picks which of
 * its nested views to write into, the ordinary one or the player's variant, then colours and fills
 * that view. The podium place simply copies its values into its texts and image. The marker runs
 * one tween sequence at a time, shared by both directions, and drops it when the component is
 * disabled.
 */
#include "game/arena/ui/ArenaLeaguesViews.h"

#include "engine/animation/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace Vostrelin {

REGISTER_COMPONENT(ArenaLeaguesUserView);
REGISTER_COMPONENT(ArenaLeaguesPedestalView);
REGISTER_COMPONENT(RankStatusView);

// The place, nickname and coins texts are required and written unchecked. The other references may
// be missing, and the methods below test them before use.
void ArenaLeaguesUserView::Describe(Fields& f) {
    f("_numberText", _numberText);
    f.Optional("_avatarImage", _avatarImage);
    f("_nicknameText", _nicknameText);
    f("_coinsText", _coinsText);
    f.Optional("_levelText", _levelText);
    f.Optional("_backgroundMainImage", _backgroundMainImage);
    f.Optional("_backgroundAdditionalImage", _backgroundAdditionalImage);
    f.Optional("_backgroundCoinsImage", _backgroundCoinsImage);
    f.Optional("_backgroundLevelImage", _backgroundLevelImage);
    f.Optional("_youHolder", _youHolder);
    f.Optional("_evenMainBackground", _evenMainBackground);
    f.Optional("_evenNumberColor", _evenNumberColor);
    f.Optional("_evenCoinsColor", _evenCoinsColor);
    f.Optional("_evenNicknameTextMaterial", _evenNicknameTextMaterial);
    f.Optional("_oddMainBackground", _oddMainBackground);
    f.Optional("_oddNumberColor", _oddNumberColor);
    f.Optional("_oddCoinsColor", _oddCoinsColor);
    f.Optional("_oddNicknameTextMaterial", _oddNicknameTextMaterial);
    f.Optional("_defaultRoot", _defaultRoot);
    f.Optional("_userVariant", _userVariant);
}

// Returns the view to write into, which may not be this one, so callers must use the result and
// not their own fields. For the player it switches the variant on and the default root off, then
// repeats the step inside the variant, until a view has no variant or names itself. For anyone
// else it does the reverse on this view and stays there. Both directions are set explicitly
// because a recycled row may have shown the player just before.
ArenaLeaguesUserView& ArenaLeaguesUserView::Variant(bool isUser) {
    ArenaLeaguesUserView* view = this;
    while (view->_userVariant && view->_userVariant.Get() != view) {
        view->_userVariant->GetNode().SetActive(isUser);
        if (view->_defaultRoot) view->_defaultRoot->SetActive(!isUser);
        if (!isUser) break;
        view = view->_userVariant.Get();
    }
    return *view;
}

void ArenaLeaguesUserView::Fill(const LeagueUser& user, int place) {
    _numberText->SetText(std::to_string(place));
    if (_avatarImage) _avatarImage->SetSprite(user.Avatar);
    _nicknameText->SetText(user.Name);
    _coinsText->SetText(std::to_string(user.Coins));
    if (_levelText) _levelText->SetText(std::to_string(user.Experience));
}

// The look follows the place and not the cell, so a user keeps the same stripe whichever recycled
// row draws it: place 1 is odd, place 2 even. Both looks are written in full on each bind, as the
// cell may still carry the other one. The player's row skips this and keeps its variant's own
// look.
void ArenaLeaguesUserView::ConfigureCell(const LeagueUser& user, int place) {
    ArenaLeaguesUserView& view = Variant(user.IsUser);
    if (!user.IsUser) {
        const bool even = place % 2 == 0;
        if (view._backgroundMainImage)
            view._backgroundMainImage->SetSprite(even ? view._evenMainBackground : view._oddMainBackground);
        if (view._backgroundAdditionalImage)
            view._backgroundAdditionalImage->SetColor(even ? view._evenNumberColor : view._oddNumberColor);
        if (view._backgroundCoinsImage)
            view._backgroundCoinsImage->SetColor(even ? view._evenCoinsColor : view._oddCoinsColor);
        // The level's background keeps its colour.
        if (const auto& material = even ? view._evenNicknameTextMaterial : view._oddNicknameTextMaterial)
            material->ApplyTo(*view._nicknameText);
    }
    if (view._youHolder) view._youHolder->SetActive(user.IsUser);
    view.Fill(user, place);
}

// The player's variant is chosen whatever user.IsUser says. Without a look the texts are still
// filled and the colours stay as they are.
void ArenaLeaguesUserView::SetUserVisual(const LeagueUser& user, int place, const ArenaLeagueDataEntry* look) {
    ArenaLeaguesUserView& view = Variant(true);
    view.Fill(user, place);
    if (!look) return;
    if (view._backgroundMainImage && look->MainUserBackground)
        view._backgroundMainImage->SetSprite(look->MainUserBackground);
    if (view._backgroundAdditionalImage) view._backgroundAdditionalImage->SetColor(look->MainUserNumberBackgroundColor);
    if (view._backgroundCoinsImage) view._backgroundCoinsImage->SetColor(look->MainUserCoinsBackgroundColor);
    // The level's background shares the coins' colour; the look is not asked for a separate one.
    if (view._backgroundLevelImage) view._backgroundLevelImage->SetColor(look->MainUserCoinsBackgroundColor);
    if (look->UserTextsMaterial)
        for (const Ref<Text>& text : {view._nicknameText, view._numberText, view._coinsText, view._levelText})
            if (text) look->UserTextsMaterial->ApplyTo(*text);
}

void ArenaLeaguesPedestalView::Describe(Fields& f) {
    f.Optional("_avatarImage", _avatarImage);
    f("_nicknameText", _nicknameText);
    f("_coinsText", _coinsText);
}

void ArenaLeaguesPedestalView::SetPedestalVisual(const Sprite& avatar, const std::string& nickname, uint64_t coins) {
    if (_avatarImage) _avatarImage->SetSprite(avatar);
    _nicknameText->SetText(nickname);
    _coinsText->SetText(std::to_string(coins));
}

void RankStatusView::Describe(Fields& f) {
    f("_rankUpFadeGroup", _rankUpFadeGroup);
    f("_rankUpTransform", _rankUpTransform);
    f("_rankDownFadeGroup", _rankDownFadeGroup);
    f("_rankDownTransform", _rankDownTransform);
    f.Optional("_floatDuration", _floatDuration);
    f.Optional("_fadeDuration", _fadeDuration);
    f.Optional("_floatDistance", _floatDistance);
    f.Optional("_floatOutEase", _floatOutEase);
}

// Both markers start hidden, so neither shows until an animation switches it on.
void RankStatusView::OnEnable() {
    for (const Ref<CanvasGroup>& group : {_rankUpFadeGroup, _rankDownFadeGroup}) {
        if (!group) continue;
        group->SetAlpha(0);
        group->GetNode().SetActive(false);
    }
}

// Clearing the sequence after stopping it makes IsAnimating return false from here on.
void RankStatusView::OnDisable() {
    if (_rankChangeTween) _rankChangeTween->Kill();
    _rankChangeTween.reset();
}

bool RankStatusView::IsAnimating() const {
    return _rankChangeTween && _rankChangeTween->IsActive();
}

void RankStatusView::AnimateRankUp() {
    AnimateRank(*_rankUpTransform, *_rankUpFadeGroup, 1);
}

void RankStatusView::AnimateRankDown() {
    AnimateRank(*_rankDownTransform, *_rankDownFadeGroup, -1);
}

// Direction is 1 for up and -1 for down. With a distance of 60, a float time of 0.6 and a fade
// time of 0.5, the marker moves from 0 to 60 in 0.6 s while fading in over 0.5 s. It then drifts
// on to 60 + 60 * 0.8 = 108 in 0.5 s, with the fade-out taking the first 0.25 s. Downwards the
// stops are -60 and -108.
void RankStatusView::AnimateRank(UiRect& target, CanvasGroup& group, float direction) {
    target.GetNode().SetActive(true);
    group.GetNode().SetActive(true);
    // The running sequence is stopped before position and alpha are reset; otherwise it could
    // write its own values over the new start.
    if (_rankChangeTween) _rankChangeTween->Kill();
    target.SetAnchoredPosition({0, 0});
    group.SetAlpha(0);
    const float rise = _floatDistance * direction;
    _rankChangeTween =
        Tweens::Sequence()
            .SetLink(*this)
            .Append(Tweens::AnchoredMoveY(target, rise, _floatDuration).SetEase(Ease::Linear))
            .Join(Tweens::Fade(group, 1, _fadeDuration))
            .Append(Tweens::AnchoredMoveY(target, rise + _floatDistance * 0.8f * direction, _fadeDuration)
                        .SetEase(_floatOutEase)
                        .OnComplete([group = Ref<CanvasGroup>(group)] {
                            // The callback holds its own reference and tests it, since the group
                            // may be gone when the tween ends.
                            if (!group) return;
                            group->SetAlpha(0);
                            group->GetNode().SetActive(false);
                        }))
            .Join(Tweens::Fade(group, 0, _fadeDuration * 0.5f).SetEase(Ease::InExpo));
}

} // namespace Vostrelin
