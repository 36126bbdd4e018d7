/*
 * Draws the race overlay: a status line, a countdown and arrows at the screen's edge that point to
 * racers out of view. Create builds the nodes in code, and the texts come from a font template
 * when one is given. Indicators are made on first use, kept by id and then only moved, shown or
 * hidden. ShowIndicator is meant to be called again as things move: it projects the world
 * position, lets Place choose the spot on the edge and LabelClear keep the names apart.
 */
#include "game/race/ui/MultiplayerHud.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/race/ui/MultiplayerPopupView.h"
#include "game/race/ui/RaceBarMarker.h"

#include <cmath>

namespace Vostrelin {

REGISTER_COMPONENT(MultiplayerHud);

namespace {

constexpr Vector2 Centre{0.5f, 0.5f};
constexpr float OutlineSize = 94.5f;
constexpr float ArrowAspect = 0.85f;
constexpr float CountdownStartScale = 1.8f;
constexpr float CountdownPopSeconds = 0.35f;

UiRect& Centred(Node& node, Vector2 position, Vector2 size) {
    UiRect& rect = node.GetOrAdd<UiRect>();
    rect.SetAnchors(Centre, Centre);
    rect.SetPivot(Centre);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// Skips an empty reference and a state that is already right, so the node is switched only on a
// real change.
void SetShown(const Ref<Text>& text, bool shown) {
    if (text && text->GetNode().IsActiveSelf() != shown) text->GetNode().SetActive(shown);
}

} // namespace

Ref<MultiplayerHud> MultiplayerHud::Create(Ref<Node> screenLayer, const Template& font) {
    if (!screenLayer) return {};
    const Ref<Node> root = Node::Create("MultiplayerHud", screenLayer->Parent());
    // Placed right after the screen layer under the same parent, so it is drawn over that layer
    // and under later siblings.
    root->SetSiblingIndex(screenLayer->SiblingIndex() + 1);
    root->Add<UiRect>().Stretch();
    MultiplayerHud& hud = root->Add<MultiplayerHud>();
    hud._group = root->Add<CanvasGroup>();
    // The overlay covers the whole screen, so it must let touches through to the controls below.
    hud._group->SetBlocksRaycasts(false);
    hud._font = font;

    hud._indicatorLayer = Node::Create("Indicators", root);
    hud._indicatorLayer->Add<UiRect>().Stretch();

    hud._status = hud.MakeText("Status", *root, 46);
    UiRect& status = hud._status->GetRect();
    // Anchored along the top edge, so the width follows the parent: the -80 below makes it 80
    // narrower, 1000 in a parent 1080 wide. Its centre sits 360 below the top.
    status.SetAnchors({0, 1}, {1, 1});
    status.SetPivot(Centre);
    status.SetAnchoredPosition({0, -360});
    status.SetSizeDelta({-80, 140});
    hud._status->SetAlignment(Alignment::Top);
    SetShown(hud._status, false);

    hud._countdown = hud.MakeText("Countdown", *root, 166);
    Centred(hud._countdown->GetNode(), {0, 120}, {900, 500});
    SetShown(hud._countdown, false);
    return hud;
}

Ref<Text> MultiplayerHud::MakeText(std::string name, Node& parent, float size) {
    // Without a font template a bare node is made. GetOrAdd below then serves both cases, using
    // the template's Text if it has one.
    const Ref<Node> node = _font ? Instantiate(_font, parent) : Node::Create(name, parent);
    node->SetName(std::move(name));
    Text& text = node->GetOrAdd<Text>();
    text.SetFontSize(size);
    text.SetColor(Color::White);
    text.SetWrap(true);
    text.SetRaycastTarget(false);
    return text;
}

void MultiplayerHud::OnDestroy() {
    _countdownPop.Kill();
}

void MultiplayerHud::SetVisible(bool visible) {
    GetNode().SetActive(visible);
}

void MultiplayerHud::SetFaded(bool faded, float seconds) {
    // A fade still running would go on changing the alpha against the new target.
    Tweens::Kill(*_group);
    const float alpha = faded ? 0.0f : 1.0f;
    if (seconds <= 0)
        _group->SetAlpha(alpha);
    else
        Tweens::Fade(*_group, alpha, seconds).SetUnscaled().SetTarget(*_group);
}

void MultiplayerHud::SetStatus(std::optional<std::string> text) {
    // No text and an empty text are treated alike: both hide the line.
    const std::string shown = text.value_or("");
    _status->SetText(shown);
    SetShown(_status, !shown.empty());
}

void MultiplayerHud::ShowCountdown(std::string_view text) {
    // The previous pop is stopped first, or two tweens would scale the same node.
    _countdownPop.Kill();
    if (text.empty()) {
        SetShown(_countdown, false);
        return;
    }
    SetShown(_countdown, true);
    _countdown->SetText(std::string(text));
    Node& node = _countdown->GetNode();
    node.SetLocalScale(Vector3(CountdownStartScale));
    // Shrinks from 1.8 to 1 in 0.35 s. OutBack overshoots, so the text dips a little below its
    // normal size before settling. Unscaled time keeps it running when the game's time is slowed
    // or stopped.
    _countdownPop = Tweens::Scale(node, 1.0f, CountdownPopSeconds).SetEase(Ease::OutBack).SetUnscaled().SetLink(node);
}

// Gives no placement for a point inside the view, which needs no arrow. Otherwise it takes a
// direction from the screen's centre and stretches it to the edge, less the margin. On a screen
// 1000 by 2000, a viewport point of (1.5, 0.5) gives the direction (1000, 0), so x ends at 500
// less the margin. The angle is 0 - 90 = -90, which turns an arrow drawn pointing up to the right.
std::optional<MultiplayerHud::Placement> MultiplayerHud::Place(Vector3 viewport, Vector3 local, Vector2 size) {
    const bool inFront = viewport.z > 0;
    if (inFront && viewport.x >= 0 && viewport.x <= 1 && viewport.y >= 0 && viewport.y <= 1) return std::nullopt;
    // Behind the camera a projected point comes out mirrored, so the camera's local position is
    // used instead. Its vertical part is never above zero, which sends the arrow to the lower
    // half: a local (3, 1, -4) gives (3, -5).
    Vector2 direction = inFront ? Vector2((viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y)
                                : Vector2(local.x, -(std::abs(local.z) + std::abs(local.y)));
    // Too short a direction cannot be normalized or divided by, so the arrow points straight down.
    if (Dot(direction, direction) < 0.01f) direction = {0, -1};
    // On a rectangle the same distance inside every edge of the screen.
    float scale = Infinity;
    // The smaller of the two scales wins, which is the edge met first. An axis with almost no
    // movement is left out, since it would mean dividing by nearly zero.
    if (std::abs(direction.x) > 0.001f)
        scale = std::min(scale, (size.x / 2 - IndicatorEdgeMargin) / std::abs(direction.x));
    if (std::abs(direction.y) > 0.001f)
        scale = std::min(scale, (size.y / 2 - IndicatorEdgeMargin) / std::abs(direction.y));
    // The name goes towards the middle of the screen.
    return Placement{.Position = direction * scale,
                     .ArrowDegrees = std::atan2(direction.y, direction.x) * RadToDeg - 90,
                     .LabelOffset = -IndicatorLabelInset * Normalized(direction)};
}

MultiplayerHud::Indicator& MultiplayerHud::IndicatorFor(const std::string& id, const std::string& name, Color color) {
    if (const auto found = _indicators.find(id); found != _indicators.end()) {
        Indicator& indicator = found->second;
        // The label is rewritten only when the name has changed. The colour is applied when the
        // indicator is made, and later calls leave it alone.
        if (indicator.Name != name) {
            indicator.Name = name;
            indicator.Label->SetText(MultiplayerPopupView::Literal(name));
        }
        return indicator;
    }
    const Ref<Node> root = Node::Create("Indicator " + name, _indicatorLayer);
    Indicator indicator{.Root = Centred(*root, {0, 0}, {0, 0}), .Name = name};
    const Ref<Node> arrow = Node::Create("Arrow", root);
    indicator.Arrow = Centred(*arrow, {0, 0}, {0, 0});
    // The outline is created first and is the larger one, so the fill lies over it and leaves a
    // rim.
    for (const auto& [part, side, tint] :
         {std::tuple{"Outline", OutlineSize, IndicatorOutlineColor}, std::tuple{"Fill", IndicatorSize, color}}) {
        const Ref<Node> triangle = Node::Create(part, arrow);
        Centred(*triangle, {0, 0}, {side, side * ArrowAspect});
        TriangleGraphic& graphic = triangle->Add<TriangleGraphic>();
        graphic.SetColor(tint);
        graphic.SetRaycastTarget(false);
    }
    // Attached to the root and not to the arrow, so the name stays upright while the arrow turns.
    indicator.Label = MakeText("Name", *root, 40);
    Centred(indicator.Label->GetNode(), {0, 0}, IndicatorLabelSize);
    indicator.Label->SetWrap(false);
    indicator.Label->SetColor(color);
    indicator.Label->SetText(MultiplayerPopupView::Literal(name));
    // Hidden until ShowIndicator has found a place for it.
    root->SetActive(false);
    return _indicators.emplace(id, std::move(indicator)).first->second;
}

void MultiplayerHud::ShowIndicator(const std::string& id, const std::string& name, Color color, Vector3 worldPosition) {
    Indicator& indicator = IndicatorFor(id, name, color);
    Node& root = indicator.Root->GetNode();
    Camera* camera = Camera::Main();
    if (!camera) {
        root.SetActive(false);
        return;
    }
    const Vector3 viewport = camera->WorldToViewportPoint(worldPosition);
    const Vector3 local = camera->GetNode().InverseTransformPoint(worldPosition);
    const std::optional<Placement> placement = Place(viewport, local, UiRect::Of(GetNode()).Size());
    if (!placement) {
        root.SetActive(false);
        return;
    }
    indicator.Root->SetAnchoredPosition(placement->Position);
    indicator.Arrow->GetNode().SetLocalRotation(Euler(0, 0, placement->ArrowDegrees));
    // Collects the names now shown by other indicators. A label's position is relative to its
    // root, so the two are added to compare them in one space.
    std::vector<Vector2> others;
    for (const auto& [otherId, other] : _indicators)
        if (otherId != id && other.Root && other.Root->GetNode().IsActiveSelf())
            others.push_back(other.Root->AnchoredPosition() + other.Label->GetRect().AnchoredPosition());
    // LabelClear answers in the layer's space, and taking the arrow's position off again turns
    // that into an offset from the root.
    indicator.Label->GetRect().SetAnchoredPosition(LabelClear(placement->Position, placement->LabelOffset, others) -
                                                   placement->Position);
    root.SetActive(true);
}

Vector2 MultiplayerHud::LabelClear(Vector2 arrow, Vector2 offset, const std::vector<Vector2>& others) {
    // Towards the middle of the screen, a line at a time, until it covers no other name.
    const float step = arrow.y > 0 ? -IndicatorLabelSize.y : IndicatorLabelSize.y;
    Vector2 label = arrow + offset;
    // Two names collide only when they are closer than one label size on both axes. If one other
    // name lies exactly on this one, the first pass moves it by a line's height, and the second
    // finds the distance no longer smaller and stops. The count keeps the loop finite.
    for (size_t moves = 0; moves <= others.size(); ++moves) {
        const bool covers = std::ranges::any_of(others, [&](Vector2 other) {
            return std::abs(other.x - label.x) < IndicatorLabelSize.x &&
                   std::abs(other.y - label.y) < IndicatorLabelSize.y;
        });
        if (!covers) break;
        label.y += step;
    }
    return label;
}

// Only hides the nodes, so the next ShowIndicator for this id reuses them. An unknown id is
// ignored.
void MultiplayerHud::HideIndicator(const std::string& id) {
    if (const auto found = _indicators.find(id); found != _indicators.end())
        if (found->second.Root) found->second.Root->GetNode().SetActive(false);
}

void MultiplayerHud::HideIndicators() {
    for (auto& [id, indicator] : _indicators)
        if (indicator.Root) indicator.Root->GetNode().SetActive(false);
}

} // namespace Vostrelin
