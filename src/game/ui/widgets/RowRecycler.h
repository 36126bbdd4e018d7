#pragma once

#include "engine/animation/Tween.h"
#include "game/common/Game.h"

namespace Engine {
class ScrollView;
class UiRect;
} // namespace Engine

namespace Vostrelin {

/// A scrolling list of any length drawn by a small pool of rows: only the rows near the viewport are bound, and a
/// row that scrolls out is bound again to one that scrolls in. Row i sits at the height -(row height + spacing) x i
/// of the content, across its width. Rows slide in from the right and out to it through their bodies, so that a
/// row's own place never moves while it animates.
///
///     _rows.Setup(_scroll, _content, [this] { return MakeRow(); }, [](Node& row) -> UiRect& { ... });
///     _rows.Show(count, focusIndex, [this](Node& row, int index) { Bind(row, index); });
class RowRecycler {
public:
    using MakeRow = std::function<Ref<Node>()>;
    using BodyOf = std::function<UiRect&(Node&)>;
    using BindRow = std::function<void(Node&, int)>;

    float RowHeight = 112;
    float Spacing = 12;
    int BufferRows = 2;
    float EnterSeconds = 0.35f;
    float EnterStepSeconds = 0.06f;
    float ExitSeconds = 0.25f;
    float ExitStepSeconds = 0.04f;
    float ScrollToSeconds = 1;
    Ease EnterEase = Ease::OutCubic;
    Ease ExitEase = Ease::InCubic;
    Ease ScrollToEase = Ease::InOutCubic;

    /// The settings, as the view's template gives them.
    void Describe(Fields& f);
    /// Takes over the rows already under `content`, inactive ones too, and places them itself in place of any layout
    /// group there.
    void Setup(Ref<ScrollView> scroll, Ref<UiRect> content, MakeRow make, BodyOf body);
    bool IsReady() const { return static_cast<bool>(_content); }

    /// Lays out `count` rows scrolled so that `focusIndex` is centred, and binds the visible ones.
    void Show(int count, int focusIndex, BindRow bind);
    /// More rows at the end; the scroll position stays.
    void Grow(int count);
    /// Binds these indices again where a row shows them.
    void Rebind(const std::set<int>& indices);
    void RebindAll();
    int Count() const { return _count; }

    std::pair<int, int> ShownRange() const;
    /// The rows visible while `index` is centred.
    std::pair<int, int> RangeAround(int index) const;
    void ScrollTo(int index);
    void SetScrollEnabled(bool enabled);

    void PlayEnter();
    /// Moves the bound rows just out of sight on the right, to slide in later.
    void HideRowsRight();
    /// Slides the bound rows out, the bottom one first, and leaves the scrolling off until the next `Show`.
    Task<> PlayExitAsync(CancellationToken ct);
    /// Puts every row's body back in its place.
    void KillTweens();
    void KillScrollTween() { _scrollTween.Kill(); }

    /// The bound rows changed: first and last index, buffer rows included.
    Event<int, int> RangeShown;

private:
    float Stride() const { return RowHeight + Spacing; }
    float ViewportHeight() const;
    float ViewportWidth() const;
    float ContentHeight() const { return std::max(0.0f, Stride() * static_cast<float>(_count) - Spacing); }
    float ScrollY() const;
    std::pair<int, int> RangeAt(float y) const;
    float FocusY(int index) const;
    void GrowPool();
    void FreeRow(Node& row);
    /// Binds the rows near the viewport; only when the first of them changes.
    void UpdateRows();
    /// Stops the rows' slides where they are.
    void StopRowTweens();

    Ref<ScrollView> _scroll;
    Ref<UiRect> _content;
    MakeRow _make;
    BodyOf _body;
    BindRow _bind;
    std::vector<Ref<Node>> _pool;
    std::map<int, Ref<Node>> _rowsByIndex;
    std::vector<Ref<Node>> _free;
    std::vector<Tween> _rowTweens;
    Tween _scrollTween;
    int _count = 0;
    int _first = -1;
};

} // namespace Vostrelin
