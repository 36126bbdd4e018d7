/*
 * Links tab buttons to sections of a scroll in both directions. Initialization pairs them by id,
 * lets the layout settle and records the scroll position that brings each section to the top. A
 * click then scrolls to the recorded position, and scrolling looks up which section has reached
 * the top and lights its button. The recorded positions go stale when the layout changes, until a
 * refresh computes them again.
 */
#include "game/ui/tabs/TabbedScrollController.h"

#include "engine/ui/UiRect.h"
#include "engine/ui/layout/Layout.h"

#include <unordered_map>

namespace Vostrelin {
REGISTER_COMPONENT(TabbedScrollController);

void TabbedScrollController::Describe(Fields& f) {
    ElementController::Describe(f);
    f("_tabs", _tabs);
    f("_tabButtons", _tabButtons);
}

void TabbedScrollController::OnDestroy() {
    _initialized = false;
    if (HasView()) View().OnScrollValueChanged.Unsubscribe(this);
}

Task<> TabbedScrollController::InitializeAsync(CancellationToken ct) {
    // Set before the first wait, so an overlapping call returns at once, without waiting for the
    // first to finish.
    if (std::exchange(_initialized, true)) co_return;
    BuildButtonMap();
    co_await AfterLateUpdate(ct);
    co_await EndOfFrame(ct);
    if (UiRect* content = View().Content()) Layout::Rebuild(*content);
    View().ScrollToPosition(1);
    co_await EndOfFrame(ct);
    ComputeTabPositions();
    // Subscribed only now, so the jump to the top above does not look up positions that are not
    // there yet.
    View().OnScrollValueChanged.Subscribe(this, [this] {
        if (!_suppressScrollCallback) SyncToScroll();
    });
    if (UiRect* viewport = View().Viewport())
        viewport->sizeChanged.Subscribe(this, &TabbedScrollController::RefreshTabPositions);
}

void TabbedScrollController::RefreshTabPositions() {
    // Restarting drops a refresh that is still waiting, so a burst of size changes ends in one
    // computation.
    RefreshAsync(_refresh.Restart(DestroyToken())).Forget();
}

Task<> TabbedScrollController::RefreshAsync(CancellationToken ct) {
    co_await NextFrame(ct);
    co_await EndOfFrame(ct);
    if (UiRect* content = View().Content()) Layout::Rebuild(*content);
    co_await EndOfFrame(ct);
    ComputeTabPositions();
}

Ref<TabController> TabbedScrollController::GetTabById(std::string_view id) const {
    const auto found =
        std::ranges::find_if(_tabs, [id](const Ref<TabController>& tab) { return tab && tab->Id() == id; });
    return found == _tabs.end() ? nullptr : *found;
}

void TabbedScrollController::SetInertia(bool enabled) {
    if (!HasView()) return;
    if (ScrollView* scroll = View().Scroll()) scroll->inertia = enabled;
}

void TabbedScrollController::BuildButtonMap() {
    // A tab without a button keeps its null slot, so indices still match the tabs.
    _orderedButtons.assign(_tabs.size(), nullptr);
    std::unordered_map<std::string_view, Ref<TabButtonController>> byId;
    // When two buttons share an id, the later one wins.
    for (const Ref<TabButtonController>& button : _tabButtons)
        if (button && !button->Id().empty()) byId.insert_or_assign(button->Id(), button);
    for (size_t i = 0; i < _tabs.size(); ++i) {
        if (!_tabs[i] || _tabs[i]->Id().empty()) continue;
        const auto found = byId.find(_tabs[i]->Id());
        if (found == byId.end()) continue;
        _orderedButtons[i] = found->second;
        found->second->Clicked.Subscribe(this, [this, i] { OnTabClicked(i); });
    }
}

void TabbedScrollController::ComputeTabPositions() {
    if (!HasView() || !View().Content() || !View().Viewport()) return;
    const UiRect& content = *View().Content();
    // How far the content can travel. When it fits the viewport, nothing can scroll and the
    // positions stay 1.
    const float scrollable = content.Height() - View().Viewport()->Height();
    _tabNormalizedPositions.assign(_tabs.size(), 1);
    for (size_t i = 0; i < _tabs.size() && scrollable > 0; ++i) {
        if (!_tabs[i]) continue;
        const Vector3 topLeft = UiRect::Of(_tabs[i]->GetNode()).WorldCorners()[1];
        // Measured in the content's own space, so the current scroll offset does not matter. With
        // content 3000 high and a viewport of 1000, a tab 500 down gives 0.25 and position 0.75;
        // one 2500 down gives 1.25, capped to 1, and position 0.
        const float fromTop =
            (content.LocalRect().YMax() - content.GetNode().InverseTransformPoint(topLeft).y) / scrollable;
        _tabNormalizedPositions[i] = fromTop < 0 ? 1 : 1 - std::min(fromTop, 1.0f);
    }
    SyncToScroll();
}

void TabbedScrollController::OnTabClicked(size_t index) {
    // Buttons are live before the positions are computed; a click that early is ignored.
    if (index >= _tabNormalizedPositions.size()) return;
    _suppressScrollCallback = true;
    View().ScrollToPosition(_tabNormalizedPositions[index]);
    _suppressScrollCallback = false;
    // Tabs near the end can share position 0, where the scroll lookup would light the last of them
    // instead of the clicked one.
    SetActiveTab(index);
}

void TabbedScrollController::SyncToScroll() {
    constexpr float Slack = 0.001f;
    const ScrollView* scroll = HasView() ? View().Scroll() : nullptr;
    const float position = scroll ? scroll->VerticalNormalizedPosition() : 1;
    size_t passed = 0;
    // Relies on positions that fall from top to bottom. With 1, 0.75 and 0.2, a scroll at 0.5
    // passes two, so index 1 is lit. The slack absorbs rounding when the scroll rests on a tab's
    // position.
    while (passed < _tabNormalizedPositions.size() && position <= _tabNormalizedPositions[passed] + Slack)
        ++passed;
    SetActiveTab(passed > 0 ? passed - 1 : 0);
}

void TabbedScrollController::SetActiveTab(size_t index) {
    for (size_t i = 0; i < _orderedButtons.size(); ++i)
        if (_orderedButtons[i]) _orderedButtons[i]->SetActiveNoNotify(i == index);
}

} // namespace Vostrelin
