/*
 * Declares a button's pop-up bubble as three nested components: the bubble keeps rows, and a row
 * keeps reward cells. Data goes down through SetContent and Bind, along with the callbacks that
 * say how a reward looks, and the Reveal tweens come back up to join one sequence.
 */
#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/race/leaderboard/SeasonRewardRow.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
class UiRect;
} // namespace Engine

namespace Vostrelin {

using RewardIconOf = std::function<Sprite(const IReward&)>;
using RewardAmountOf = std::function<std::string(const IReward&)>;

/// One reward of a line: its icon and amount.
class SeasonInfoReward final : public Component {
public:
    void Describe(Fields& f) override;
    void Bind(const Sprite& icon, const std::string& amount);
    Tween Reveal();

private:
    Ref<Image> _icon;
    Ref<Text> _amount;
};

/// What one range of places earns: a medal for a single top place, else "Top {0}", and its rewards.
class SeasonInfoRow final : public Component {
public:
    static constexpr float ItemStagger = 0.07f;

    void Describe(Fields& f) override;
    void Bind(const SeasonRewardRow& row, const RewardIconOf& icon, const RewardAmountOf& amount, bool separator);
    TweenSequence Reveal();

private:
    Ref<CanvasGroup> _group;
    Ref<UiRect> _place;
    Ref<Image> _medal;
    Ref<Text> _placeText;
    // May be unset; shown only beside the text form, never with a medal.
    Ref<Node> _topIcon;
    std::string _topFormat = "Top {0}";
    // Indexed by place minus one, so the order of the sprites matters.
    std::vector<Sprite> _medalSprites;
    Template _itemTemplate;
    Ref<Node> _itemsRoot;
    Ref<Node> _separator;
    // Only grows; cells from _itemCount on are inactive.
    std::vector<Ref<SeasonInfoReward>> _items;
    int _itemCount = 0;
};

/// The header's button that opens a speech bubble of the season's rewards by place.
class SeasonInfoBubble final : public Component {
public:
    static constexpr float OpenDuration = 0.4f;
    static constexpr float CloseDuration = 0.15f;
    static constexpr float RowStagger = 0.1f;

    void Describe(Fields& f) override;
    void SetContent(const std::string& title, const std::vector<SeasonRewardRow>& rows, RewardIconOf icon,
                    RewardAmountOf amount);
    void Open();
    void Close();
    bool IsOpen() const { return _open; }

private:
    void OnCreate() override;
    void OnDisable() override;
    void FillLines();

    Ref<Button> _button;
    Ref<UiRect> _bubbleAnchor;
    Ref<UiRect> _bubble;
    Ref<CanvasGroup> _bubbleGroup;
    Ref<Button> _dismiss;
    Ref<Text> _title;
    Template _rowTemplate;
    Ref<Node> _rowsRoot;
    Ref<Node> _infoIcon;
    std::vector<Ref<SeasonInfoRow>> _rows;
    // Holds just the rows with at least one non-null reward, which Open relies on to refuse an
    // empty bubble.
    std::vector<SeasonRewardRow> _content;
    RewardIconOf _icon;
    RewardAmountOf _amount;
    TweenSequence _sequence;
    // False as soon as Close begins, while the panel is still fading out.
    bool _open = false;
    // The panel's own scale, taken once in OnCreate; the animations multiply it.
    Vector3 _bubbleScale{1, 1, 1};
};

} // namespace Vostrelin
