#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/arena/leagues/ArenaLeaguesData.h"
#include "game/common/Game.h"

namespace Engine {
class CanvasGroup;
class Image;
class Text;
class UiRect;
} // namespace Engine

namespace Vostrelin {

/// One row of the arena table, also the player's pinned row and the rows of the tournament's board.
class ArenaLeaguesUserView final : public Component {
public:
    void Describe(Fields& f) override;
    /// An ordinary row: odd and even places take turns in their looks; the player's row takes the other variant.
    void ConfigureCell(const LeagueUser& user, int place);
    /// The player's row in the league's own look.
    void SetUserVisual(const LeagueUser& user, int place, const ArenaLeagueDataEntry* look);

private:
    ArenaLeaguesUserView& Variant(bool isUser);
    void Fill(const LeagueUser& user, int place);

    Ref<Text> _numberText;
    Ref<Image> _avatarImage;
    Ref<Text> _nicknameText;
    Ref<Text> _coinsText;
    Ref<Text> _levelText;
    Ref<Image> _backgroundMainImage;
    Ref<Image> _backgroundAdditionalImage;
    Ref<Image> _backgroundCoinsImage;
    Ref<Image> _backgroundLevelImage; ///< keeps its colour but in the player's row
    Ref<Node> _youHolder;
    Sprite _evenMainBackground;
    Color _evenNumberColor{1, 1, 1, 1};
    Color _evenCoinsColor{1, 1, 1, 1};
    Sprite _oddMainBackground;
    Color _oddNumberColor{1, 1, 1, 1};
    Color _oddCoinsColor{1, 1, 1, 1};
    Ref<Node> _defaultRoot;
    Ref<ArenaLeaguesUserView> _userVariant;
};

/// One of the three podium places.
class ArenaLeaguesPedestalView final : public Component {
public:
    void Describe(Fields& f) override;
    void SetPedestalVisual(const Sprite& avatar, const std::string& nickname, uint64_t coins);

private:
    Ref<Image> _avatarImage;
    Ref<Text> _nicknameText;
    Ref<Text> _coinsText;
};

/// The arrow that floats up, or down, past the player's row when the place has changed.
class RankStatusView final : public Component {
public:
    void Describe(Fields& f) override;
    void AnimateRankUp();
    void AnimateRankDown();
    bool IsAnimating() const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void AnimateRank(UiRect& target, CanvasGroup& group, float direction);

    Ref<CanvasGroup> _rankUpFadeGroup;
    Ref<UiRect> _rankUpTransform;
    Ref<CanvasGroup> _rankDownFadeGroup;
    Ref<UiRect> _rankDownTransform;
    float _floatDuration = 0.6f;
    float _fadeDuration = 0.5f;
    float _floatDistance = 60;
    Ease _floatOutEase = Ease::OutCubic;
    std::optional<TweenSequence> _rankChangeTween;
};

} // namespace Vostrelin
