#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/common/Game.h"
#include "game/pet/battles/MogJudge.h"

namespace Engine {
class CanvasGroup;
class Texture;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

/// One category of a card's score: its name with the detail, a bar and the value.
class MogScoreRow final : public Component {
public:
    void Clear(std::string_view category);
    Tween Fill(std::string_view category, std::string_view detail, float value, float duration);

    void Describe(Fields& f) override;

private:
    Ref<Text> _label;
    Ref<Image> _fill;
    Ref<Text> _value;
};

/// One contestant of a looks battle: the pig on its stage, the name and face, the score rows, the counted total, the
/// judge's bubble and the verdict's mark.
class MogPlayerCard final : public Component {
public:
    static constexpr float CountSeconds = 1;
    static constexpr float TickSeconds = 0.05f;

    /// The size in pixels of the arena's picture.
    std::pair<int, int> ViewPixelSize() const;
    void Setup(std::string_view nickname, Sprite avatar, std::shared_ptr<Texture> view);
    /// `onTick` gets the share of the total counted so far; `onLanded` runs when the total has landed.
    Task<> RevealAsync(MogScore score, float rowSeconds, CancellationToken ct, std::function<void(float)> onTick,
                       std::function<void()> onLanded);
    void ShowJudge(std::string_view comment);
    void ShowVerdict(bool won);
    static std::string TotalText(float total);

    void Describe(Fields& f) override;

private:
    Ref<Image> _view;
    Ref<Image> _avatar;
    Ref<Text> _nickname;
    Ref<CanvasGroup> _scorePanel;
    Ref<Text> _totalText;
    Ref<Text> _rankText;
    std::vector<Ref<MogScoreRow>> _rows;
    Ref<CanvasGroup> _judgeBubble;
    Ref<Text> _judgeText;
    Ref<Node> _moggedStamp;
    Ref<Node> _winnerBadge;
    Color _moggedViewTint{0.55f, 0.5f, 0.5f, 1};
    Color _viewColor{1, 1, 1, 1};
};

} // namespace Vostrelin
