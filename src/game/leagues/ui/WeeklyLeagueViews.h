#pragma once

#include "engine/animation/Tweens.h"
#include "engine/ui/Sprite.h"
#include "game/common/Game.h"
#include "game/economy/rewards/IReward.h"

namespace Engine {
class CanvasGroup;
class Image;
class Text;
class UiRect;
} // namespace Engine

namespace Vostrelin {

class RewardVisualizer;
class SwagBoxInfoBubble;
class SwagBoxService;
struct WeeklyLeagueParticipant;

/// A league's shield on its coloured plate, with its name.
class WeeklyLeagueCardView final : public Component {
public:
    void Describe(Fields& f) override;
    void Bind(const std::string& name, const Sprite& icon, const Sprite& glow, Color color, float iconScale);

private:
    Ref<Image> _plate;
    Ref<Image> _glow;
    Ref<Image> _icon;
    Ref<Text> _name;
};

/// One row of the standings.
class WeeklyLeagueRowView final : public Component {
public:
    void Describe(Fields& f) override;
    void Bind(const WeeklyLeagueParticipant& row, const std::string& nickname, const Sprite& avatar);
    Tween Reveal(float duration);

private:
    /// What slides in when the row is revealed, and what fades in with it; without a body the row stands still.
    Ref<UiRect> _body;
    Ref<CanvasGroup> _bodyGroup;
    Ref<Text> _place;
    Ref<Image> _medal;
    Ref<Node> _upRoot;
    Ref<Text> _upText;
    Ref<Node> _downRoot;
    Ref<Text> _downText;
    Ref<Image> _avatar;
    Ref<Text> _nickname;
    Ref<Text> _meters;
    Ref<Node> _playerHighlight;
};

/// The rewards of a range of places, or a picture of the next league.
class WeeklyLeagueRewardsView final : public Component {
public:
    void Describe(Fields& f) override;
    void Bind(const std::string& title, const RewardList& rewards, const std::function<Sprite(const IReward&)>& icon);
    void BindPicture(const std::string& title, const Sprite& picture, const Sprite& glow);
    /// The info button of each reward shown tells the chances of its box; on any other reward it hides.
    void BindBoxInfo(const SwagBoxService& swagBoxService, Ref<SwagBoxInfoBubble> bubble);

private:
    Ref<Text> _title;
    Ref<RewardVisualizer> _rewards;
    Ref<Node> _empty;
    Ref<Image> _picture;
    Ref<Image> _pictureGlow;
    /// The icon of a lone reward that has no amount beside it grows by this.
    float _singleScale = 1;
    /// By the number of rewards shown (the last entry for more): how big the box info buttons are, and where.
    std::vector<float> _infoScales;
    std::vector<Vector2> _infoPositions;
};

/// A league on the ladder across the popup's top.
class WeeklyLeagueTrackItemView final : public Component {
public:
    void Describe(Fields& f) override;
    void Bind(const std::string& name, const Sprite& icon, Color color, float iconScale, bool passed, bool current);
    /// Null when it shows none.
    Node* Glow() const;

private:
    Ref<Image> _plate;
    Ref<Image> _icon;
    Ref<Text> _name;
    Ref<Node> _passedMark;
    Ref<Node> _currentMark;
    Ref<Node> _glow;
};

/// An opponent's place in the matchmaking ring.
class WeeklyLeagueAvatarSlotView final : public Component {
public:
    void Describe(Fields& f) override;
    void SetUnknown();
    void Reveal(const Sprite& portrait);

private:
    Ref<Image> _portrait;
    Ref<Node> _photo;
    Ref<Node> _unknown;
};

} // namespace Vostrelin
