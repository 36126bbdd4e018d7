/*
 * Shows a tooltip panel that springs open at a given position, lists one row for each item and
 * shrinks away on dismissal. Open fills the pooled rows and hands over to Place, which picks the
 * side and nudges the panel into the area of the component's node. A single sequence member
 * carries both the opening and the closing animation, so starting either one first kills what is
 * still running.
 */
#include "game/swag/info/SwagBoxInfoBubble.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/ui/layout/Layout.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagBoxInfoBubble);

namespace {
constexpr float OpenDuration = 0.4f, CloseDuration = 0.15f, RowStagger = 0.1f, ScreenMargin = 8;

// Adds up the overhang past both sides, and is 0 when the span fits. With bounds from 0 to 100, a
// width of 40 gives 20 at left 80 and 10 at left -10.
float OffScreen(float left, float width, const Rect& bounds) {
    return std::max(bounds.x - left, 0.0f) + std::max(left + width - bounds.XMax(), 0.0f);
}
} // namespace

void SwagBoxInfoBubble::Describe(Fields& f) {
    f("_bubble", _bubble);
    f("_bubbleGroup", _bubbleGroup);
    f("_background", _background);
    f("_dismiss", _dismiss);
    f("_title", _title);
    f("_rowTemplate", _rowTemplate);
}

void SwagBoxInfoBubble::OnCreate() {
    // Kept because Place overwrites the live pivot, and each opening must judge both sides from
    // the authored one.
    _pivotX = _bubble->Pivot().x;
    _dismiss->clicked.Subscribe(this, &SwagBoxInfoBubble::Close);
}

void SwagBoxInfoBubble::Open(Vector3 position, const Rows& rows, const SwagBoxesConfig& config) {
    if (_open || rows.empty()) return;
    _open = true;
    // A closing sequence still running would otherwise reach its callback and deactivate the panel
    // just opened.
    _sequence.Kill();
    Node& panel = _bubble->GetNode();
    _dismiss->GetNode().SetActive(true);
    panel.SetActive(true);
    _title->SetText(rows.size() == 1 ? "1 ITEM INSIDE" : fmt::format("{} ITEMS INSIDE", rows.size()));
    _sequence = Tweens::Sequence()
                    .SetUnscaled()
                    .SetLink(*this)
                    .Insert(0, Tweens::Scale(panel, 1.0f, OpenDuration).From(0.2f).SetEase(Ease::OutBack, 1.3f))
                    .Insert(0, Tweens::Fade(*_bubbleGroup, 1, 0.4f * OpenDuration).From(0.0f))
                    .Insert(0.05f, Tweens::Scale(_title->GetNode(), 1.0f, 0.3f).From(0.6f).SetEase(Ease::OutBack, 2));

    // Rows are made as a bubble first needs them, and kept for the next opening.
    while (_rows.size() < rows.size())
        _rows.push_back(Instantiate<SwagBoxInfoRow>(_rowTemplate, panel));
    for (size_t i = 0; i < _rows.size(); ++i)
        _rows[i]->GetNode().SetActive(i < rows.size());
    for (int i = 0; i < std::ssize(rows); ++i) {
        const Ref<SwagBoxInfoRow>& row = _rows[static_cast<size_t>(i)];
        row->Bind(i, rows[static_cast<size_t>(i)], config);
        // The delays stagger the rows: the third one, at index 2, starts at 0.32 seconds.
        _sequence.Insert(0.12f + RowStagger * static_cast<float>(i), row->Reveal());
    }
    // Place reads the panel's width, so the layout has to take in the new rows first.
    Layout::Rebuild(*_bubble);
    Place(position);
}

void SwagBoxInfoBubble::Place(Vector3 position) {
    const Rect area = UiRect::Of(GetNode()).LocalRect();
    const Vector3 anchor = GetNode().InverseTransformPoint(position);
    const float width = _bubble->Width();
    const auto leftEdge = [&](float pivot) { return anchor.x - pivot * width; };
    // The mirrored pivot wins only when it hangs out less, so a tie keeps the authored side. In an
    // area from 0 to 300, with width 200, pivot 0.2 and anchor 250, the left edge is 210 and 110
    // hang out; pivot 0.8 puts it at 90 and nothing does, so the bubble flips.
    const bool flip = OffScreen(leftEdge(1 - _pivotX), width, area) < OffScreen(leftEdge(_pivotX), width, area);
    const float pivot = flip ? 1 - _pivotX : _pivotX;
    const float left = leftEdge(pivot);
    // Pushes the panel inward until the margin of 8 is kept: a right edge at 296 in an area that
    // ends at 300 gives a shift of -4.
    const float shift =
        std::max(area.x + ScreenMargin - left, 0.0f) - std::max(left + width - area.XMax() + ScreenMargin, 0.0f);
    _bubble->SetPivot({pivot, _bubble->Pivot().y});
    // The tail points at the anchor from whichever side the bubble opens to.
    if (_background) _background->GetNode().SetLocalScale({flip ? -1.0f : 1.0f, 1, 1});
    _bubble->GetNode().SetLocalPosition({anchor.x + shift, anchor.y, 0});
}

void SwagBoxInfoBubble::Close() {
    if (!std::exchange(_open, false)) return;
    _dismiss->GetNode().SetActive(false);
    _sequence.Kill();
    _sequence = Tweens::Sequence()
                    .SetUnscaled()
                    .SetLink(*this)
                    .Append(Tweens::Scale(_bubble->GetNode(), 0.5f, CloseDuration).SetEase(Ease::InBack))
                    .Join(Tweens::Fade(*_bubbleGroup, 0, CloseDuration))
                    .AppendCallback([this] { _bubble->GetNode().SetActive(false); });
}

bool SwagBoxInfoBubble::CloseIfOpen() {
    if (!_open) return false;
    Close();
    return true;
}

// Cuts to the hidden state without the closing animation, as a disabled component needs.
void SwagBoxInfoBubble::Hide() {
    _sequence.Kill();
    if (!_bubble || !_dismiss) return;
    _open = false;
    _dismiss->GetNode().SetActive(false);
    _bubble->GetNode().SetActive(false);
}

} // namespace Vostrelin
