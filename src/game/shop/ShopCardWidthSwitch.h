#pragma once

#include "engine/ui/UiRect.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// A rectangle's layout: its anchors and its corners' offsets from them.
struct WideRect {
    Ref<UiRect> Rect;
    Vector2 AnchorMin{0.5f};
    Vector2 AnchorMax{0.5f};
    Vector2 OffsetMin{0};
    Vector2 OffsetMax{0};

    void Describe(Fields& f);
    void ApplyTo() const;
};

/// Shows a card's narrow or wide content by the width the layout gave it, and lays out its rectangles to match.
/// The narrow layout is the one the card was made with; the wide one is listed. Nothing is touched until the
/// width crosses the threshold.
class ShopCardWidthSwitch final : public Component {
public:
    bool IsWide() const { return _isWide.value_or(false); }

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void LateUpdate() override { Refresh(); }
    void Refresh();

    Ref<Node> _narrow;
    Ref<Node> _wide;
    // Inclusive: a card this wide counts as wide.
    float _wideFrom = 330;
    std::vector<WideRect> _wideRects;
    Ref<UiRect> _rect;
    std::vector<WideRect> _narrowRects;
    std::optional<bool> _isWide;
};

} // namespace Vostrelin
