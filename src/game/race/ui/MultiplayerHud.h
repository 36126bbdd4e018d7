#pragma once

#include "engine/animation/Tween.h"
#include "game/common/Game.h"

namespace Engine {
class CanvasGroup;
class Text;
class UiRect;
} // namespace Engine

namespace Vostrelin {

/// The race's heads-up layer above the screens: the status line, the countdown word, and an arrow at the screen's edge
/// towards every other racer out of view, with the racer's name beside it. The race match drives it.
class MultiplayerHud final : public Component {
public:
    static constexpr Color IndicatorOutlineColor{0, 0, 0, 0.6f};
    static constexpr float IndicatorEdgeMargin = 70;
    static constexpr float IndicatorSize = 70;
    static constexpr float IndicatorLabelInset = 85;
    static constexpr Vector2 IndicatorLabelSize{360, 60};

    /// Built beside the screen layer, above it; `font` is the template of the race's text. None without a layer.
    static Ref<MultiplayerHud> Create(Ref<Node> screenLayer, const Template& font);

    /// Where an indicator goes for a point at `viewport` (x, y in 0..1, z its depth) of a camera, on a HUD of `size`;
    /// none when the point is in view. `local` is the point in the camera's own space. The arrow stands 70 inside the
    /// screen's edge, pointing at the racer, and its name beside it towards the middle.
    struct Placement {
        Vector2 Position;
        float ArrowDegrees = 0;
        Vector2 LabelOffset;
    };
    static std::optional<Placement> Place(Vector3 viewport, Vector3 local, Vector2 size);
    /// Where a name at `offset` from its arrow goes so that it covers none of the names at `others`: moved towards the
    /// middle of the screen a line at a time. Every position is on the HUD.
    static Vector2 LabelClear(Vector2 arrow, Vector2 offset, const std::vector<Vector2>& others);

    void SetVisible(bool visible);
    void SetFaded(bool faded, float seconds);
    void SetStatus(std::optional<std::string> text);
    /// An empty word hides it.
    void ShowCountdown(std::string_view text);
    void ShowIndicator(const std::string& id, const std::string& name, Color color, Vector3 worldPosition);
    void HideIndicator(const std::string& id);
    void HideIndicators();

private:
    struct Indicator {
        Ref<UiRect> Root;
        Ref<UiRect> Arrow;
        Ref<Text> Label;
        std::string Name;
    };

    void OnDestroy() override;
    Ref<Text> MakeText(std::string name, Node& parent, float size);
    Indicator& IndicatorFor(const std::string& id, const std::string& name, Color color);

    std::map<std::string, Indicator> _indicators;
    Template _font;
    Ref<Node> _indicatorLayer;
    Ref<Text> _status;
    Ref<Text> _countdown;
    Ref<CanvasGroup> _group;
    Tween _countdownPop;
};

} // namespace Vostrelin
