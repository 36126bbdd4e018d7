/*
 * Draws a long list with a small pool of rows, working out from the scroll position which indices
 * should hold one. Setup must come first, as it gives the content, the row maker and the lookup of
 * a row's body; Show then sets the count and the binder, and scrolling leads to UpdateRows. After
 * Show, a pooled row is either in _rowsByIndex under the index it shows or in _free, and
 * UpdateRows moves rows between the two. Places are set on the row itself and slides move the
 * body's x, so scrolling and animation do not disturb each other.
 */
#include "game/ui/widgets/RowRecycler.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/LayoutGroup.h"

#include <cmath>

namespace Vostrelin {

void RowRecycler::Describe(Fields& f) {
    f("_rowHeight", RowHeight);
    f("_spacing", Spacing);
    f("_bufferRows", BufferRows);
    f("_enterSeconds", EnterSeconds);
    f("_enterStepSeconds", EnterStepSeconds);
    f("_exitSeconds", ExitSeconds);
    f("_exitStepSeconds", ExitStepSeconds);
    f("_scrollToMeSeconds", ScrollToSeconds);
    f.Optional("_enterEase", EnterEase);
    f.Optional("_exitEase", ExitEase);
    f.Optional("_scrollToMeEase", ScrollToEase);
}

void RowRecycler::Setup(Ref<ScrollView> scroll, Ref<UiRect> content, MakeRow make, BodyOf body) {
    _scroll = scroll;
    _content = content;
    _make = std::move(make);
    _body = std::move(body);
    if (!_content) return;
    // An active layout group would overwrite the places that UpdateRows gives the rows.
    if (LayoutGroup* group = _content->GetNode().Get<LayoutGroup>()) group->SetEnabled(false);
    // With anchors and pivot at the top, the content's y is 0 at the start of the list and grows
    // as it scrolls, so ScrollY can read it directly.
    _content->SetAnchors({0, 1}, {1, 1});
    _content->SetPivot({0.5f, 1});
    for (const Ref<Node>& child : _content->GetNode().Children())
        _pool.push_back(child);
    // The callback holds a plain pointer to this object, which must stay at its address while the
    // subscription lasts.
    if (_scroll) _scroll->scrolled.Subscribe(&_content->GetNode(), [this](Vector2) { UpdateRows(); });
}

float RowRecycler::ViewportHeight() const {
    if (_scroll) return _scroll->Viewport().Height();
    // Without a scroll view, the content's parent serves as the viewport.
    if (_content && _content->GetNode().Parent()) return UiRect::Of(*_content->GetNode().Parent()).Height();
    return 0;
}

float RowRecycler::ViewportWidth() const {
    if (_scroll) return _scroll->Viewport().Width();
    return _content ? _content->Width() : 0;
}

float RowRecycler::ScrollY() const {
    return _content ? _content->AnchoredPosition().y : 0;
}

// Both ends are clamped to existing rows, and an empty list gives {0, 0}. With a stride of 124, a
// viewport of 800 and y at 300, the first is floor(300 / 124) = 2 and the last floor(1100 / 124) =
// 8.
std::pair<int, int> RowRecycler::RangeAt(float y) const {
    const int top = std::max(_count - 1, 0);
    return {std::clamp(static_cast<int>(std::floor(y / Stride())), 0, top),
            std::clamp(static_cast<int>(std::floor((ViewportHeight() + y) / Stride())), 0, top)};
}

// Leaves equal space above and below the row: index 10 with stride 124 and a viewport of 800 gives
// 1240 - 344 = 896. The clamp keeps the ends of the list from pulling away from the viewport, and
// content shorter than it stays at 0.
float RowRecycler::FocusY(int index) const {
    const float h = ViewportHeight();
    return std::clamp(Stride() * static_cast<float>(index) - (h - RowHeight) / 2, 0.0f,
                      std::max(ContentHeight() - h, 0.0f));
}

std::pair<int, int> RowRecycler::ShownRange() const {
    return RangeAt(ScrollY());
}

std::pair<int, int> RowRecycler::RangeAround(int index) const {
    return RangeAt(FocusY(index));
}

void RowRecycler::GrowPool() {
    // One row more than fits, because a scrolled viewport can cut a row at both ends, plus the
    // buffer on each side: a height of 800 and stride 124 give 7 + 1 + 4 = 12.
    const int target = std::min(_count, static_cast<int>(std::ceil(ViewportHeight() / Stride())) + 1 + 2 * BufferRows);
    while (static_cast<int>(_pool.size()) < target) {
        const Ref<Node> row = _make();
        // When the maker gives nothing, the list carries on with the rows it has.
        if (!row) return;
        row->SetName(fmt::format("{} {}", row->Name(), _pool.size() + 1));
        _pool.push_back(row);
        FreeRow(*row);
    }
}

// Adds the row to _free without checking for duplicates, so a row must not be there or bound
// already. The body's y is kept, as slides use x alone.
void RowRecycler::FreeRow(Node& row) {
    UiRect& rect = UiRect::Of(row);
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, RowHeight});
    UiRect& body = _body(row);
    body.SetAnchoredPosition({0, body.AnchoredPosition().y});
    _free.emplace_back(row);
}

void RowRecycler::Show(int count, int focusIndex, BindRow bind) {
    if (!_content) return;
    KillTweens();
    _scrollTween.Kill();
    // The count goes first: ContentHeight, GrowPool and FocusY all depend on it.
    _count = std::max(0, count);
    _bind = std::move(bind);
    _content->SetSizeDelta({0, ContentHeight()});
    // Both lists are emptied before the pool is freed again, or a row could be handed out for two
    // indices.
    _rowsByIndex.clear();
    _free.clear();
    for (const Ref<Node>& row : _pool)
        if (row) FreeRow(*row);
    GrowPool();
    if (_scroll) _scroll->StopMovement();
    _content->SetAnchoredPosition({_content->AnchoredPosition().x, FocusY(focusIndex)});
    // A clamped first index is never -1, so this gets UpdateRows past its early return even when
    // the same rows are in view.
    _first = -1;
    UpdateRows();
}

// Rows already bound keep their index and are not bound again; a count that is not larger is
// ignored.
void RowRecycler::Grow(int count) {
    if (!_content || count <= _count) return;
    _count = count;
    _content->SetSizeDelta({0, ContentHeight()});
    GrowPool();
    _first = -1;
    UpdateRows();
}

void RowRecycler::UpdateRows() {
    if (!_bind || !_content) return;
    const int first =
        std::clamp(static_cast<int>(std::floor(ScrollY() / Stride())) - BufferRows, 0, std::max(_count - 1, 0));
    // The last index follows from the first, the count and the pool size, and Show and Grow reset
    // _first after changing those.
    if (first == _first) return;
    _first = first;
    // An empty list gives -1 here, so all bound rows are released and none is taken.
    const int last = std::min(_count - 1, first + static_cast<int>(_pool.size()) - 1);
    // Indices are gathered first because erasing from the map inside its own loop would invalidate
    // the iterator.
    std::vector<int> gone;
    for (const auto& [index, row] : _rowsByIndex)
        if (index < first || index > last) gone.push_back(index);
    for (const int index : gone) {
        _free.push_back(_rowsByIndex[index]);
        _rowsByIndex.erase(index);
    }
    for (int index = first; index <= last && !_free.empty(); ++index) {
        if (_rowsByIndex.contains(index)) continue;
        const Ref<Node> row = _free.back();
        _free.pop_back();
        _rowsByIndex[index] = row;
        // A row taken over in the middle of a slide comes to rest in its new place.
        UiRect& body = _body(*row);
        Tweens::Kill(body);
        body.SetAnchoredPosition({0, body.AnchoredPosition().y});
        UiRect::Of(*row).SetAnchoredPosition({0, -Stride() * static_cast<float>(index)});
        row->SetActive(true);
        _bind(*row, index);
    }
    // Switching off comes after the handout, so a row that goes straight to a new index is not
    // turned off and on again.
    for (const Ref<Node>& row : _free)
        if (row) row->SetActive(false);
    if (_count >= 1) RangeShown.Raise(first, last);
}

void RowRecycler::Rebind(const std::set<int>& indices) {
    for (const int index : indices)
        if (const auto found = _rowsByIndex.find(index); found != _rowsByIndex.end() && found->second && _bind)
            _bind(*found->second, index);
}

void RowRecycler::RebindAll() {
    // The loop runs over a copy, so a binder may cause rows to be reassigned, by calling Grow for
    // instance, without breaking it.
    for (const auto& [index, row] : std::map(_rowsByIndex))
        if (row && _bind) _bind(*row, index);
}

void RowRecycler::ScrollTo(int index) {
    if (!_content) return;
    if (_scroll) _scroll->StopMovement();
    // An earlier scroll still running would pull the content against the new one.
    _scrollTween.Kill();
    _scrollTween = Tweens::AnchoredMoveY(*_content, FocusY(index), ScrollToSeconds)
                       .SetEase(ScrollToEase)
                       .SetUnscaled()
                       .SetLink(*_content);
}

void RowRecycler::SetScrollEnabled(bool enabled) {
    if (!_scroll) return;
    _scroll->SetEnabled(enabled);
    _scroll->StopMovement();
}

void RowRecycler::PlayEnter() {
    const float w = ViewportWidth();
    if (w <= 0 || !_content) return;
    const int top = static_cast<int>(std::floor(ScrollY() / Stride()));
    for (const auto& [index, row] : _rowsByIndex) {
        UiRect& body = _body(*row);
        Tweens::Kill(body);
        body.SetAnchoredPosition({w, body.AnchoredPosition().y});
        // Rows start one step apart from the top visible one: with row 5 on top, row 7 waits 2 x
        // 0.06 = 0.12 seconds. Buffer rows above would get a negative delay, hence the floor of 0.
        _rowTweens.push_back(Tweens::AnchoredMoveX(body, 0, EnterSeconds)
                                 .SetDelay(EnterStepSeconds * static_cast<float>(std::max(0, index - top)))
                                 .SetEase(EnterEase)
                                 .SetUnscaled()
                                 .SetLink(*row));
    }
}

void RowRecycler::HideRowsRight() {
    // This has to run before the bodies are moved, since it puts them back at x 0.
    KillTweens();
    const float w = ViewportWidth();
    for (const auto& [index, row] : _rowsByIndex) {
        UiRect& body = _body(*row);
        body.SetAnchoredPosition({w, body.AnchoredPosition().y});
    }
}

Task<> RowRecycler::PlayExitAsync(CancellationToken ct) {
    SetScrollEnabled(false);
    _scrollTween.Kill();
    // A row still sliding in leaves from where it is, not from its place.
    StopRowTweens();
    const float w = ViewportWidth();
    const int last = ShownRange().second;
    float longest = 0;
    for (const auto& [index, row] : _rowsByIndex) {
        // The order is the reverse of entering: with row 9 last in view, row 7 waits 2 x 0.04 =
        // 0.08 seconds, and buffer rows below leave at once.
        const float delay = ExitStepSeconds * static_cast<float>(std::max(0, last - index));
        longest = std::max(longest, delay);
        _rowTweens.push_back(Tweens::AnchoredMoveX(_body(*row), w, ExitSeconds)
                                 .SetDelay(delay)
                                 .SetEase(ExitEase)
                                 .SetUnscaled()
                                 .SetLink(*row));
    }
    // Lasts until the row with the longest delay has finished its slide. The token reaches this
    // wait alone, so cancelling does not stop the slides.
    co_await DelayRealtime(longest + ExitSeconds, ct);
}

void RowRecycler::StopRowTweens() {
    for (const Tween& tween : _rowTweens)
        tween.Kill();
    _rowTweens.clear();
}

void RowRecycler::KillTweens() {
    StopRowTweens();
    // Goes through the whole pool, since a row freed in the middle of a slide can still have its
    // body off to the side.
    for (const Ref<Node>& row : _pool)
        if (row) {
            UiRect& body = _body(*row);
            body.SetAnchoredPosition({0, body.AnchoredPosition().y});
        }
}

} // namespace Vostrelin
