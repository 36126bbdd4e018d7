#pragma once

#include "game/common/Game.h"

namespace Engine {
class Image;
class ParticleSystem;
class Text;
} // namespace Engine

namespace Vostrelin {

class RewardsPopupItemView;

/// What the reward popups have in common (`ui/rewards/stage`): two lines, a box, confetti, and the rewards' cells.
class RewardStage final : public Component {
public:
    /// An empty line is left out. A long additional line is laid out as a wrapped paragraph in smaller type.
    void SetLines(const std::string& mainLine, const std::string& additionalLine, bool longAdditionalLine = false);
    void SetBox(bool show);
    /// Hidden until `ShowItemsAsync`. Null once the grid is full.
    Ref<RewardsPopupItemView> AddItem();

    void Celebrate();
    Task<> ShowItemsAsync();
    /// Ends when the last cell has played.
    Task<> AcquireItemsAsync();

    void Describe(Fields& f) override;

private:
    void WrapAdditionalLine();

    Ref<Text> _mainLine;
    Ref<Text> _additionalLine;
    Ref<Node> _box;
    Ref<Node> _grid;
    int _capacity = 9;
    Template _itemPrefab;
    std::vector<Ref<ParticleSystem>> _confetti;
    Vector2 _confettiScatter{0};
    float _itemsShowDelay = 0.3f;
    float _delayBetweenItemsShow = 0.15f;
    float _delayBetweenItemsAcquire = 0.4f;
    Vector2 _longAdditionalLineSize{820, 110};
    float _longAdditionalLineFontSize = 32.1f;
    /// Kept free on each side of the screen.
    float _longAdditionalLineSidePadding = 40;

    std::vector<Ref<RewardsPopupItemView>> _items;
    CancellationSource _showing;
};

} // namespace Vostrelin
