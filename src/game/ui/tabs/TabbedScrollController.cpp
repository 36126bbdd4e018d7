#include "game/ui/tabs/TabbedScrollController.h"

#include "engine/ui/UiRect.h"
#include "engine/ui/layout/Layout.h"

namespace Vostrelin {
REGISTER_COMPONENT(TabbedScrollController);

void TabbedScrollController::Describe(Fields& f) {
    f("_scrollView", _scrollView);
    f("_tabs", _tabs);
    f("_tabButtons", _tabButtons);
}

Task<> TabbedScrollController::InitializeAsync(CancellationToken ct) {
    if (std::exchange(_initialized, true)) co_return;
    BindButtons();
    co_await EndOfFrame(ct);
    Layout::Rebuild(_scrollView->Content());
    _scrollView->SetVerticalNormalizedPosition(1);
    ComputeTabPositions();
    _scrollView->scrolled.Subscribe(this, [this] { SyncToScroll(); });
    _scrollView->Viewport().sizeChanged.Subscribe(this, &TabbedScrollController::RefreshTabPositions);
}

void TabbedScrollController::RefreshTabPositions() {
    RefreshAsync(_refresh.Restart(DestroyToken())).Forget();
}

Task<> TabbedScrollController::RefreshAsync(CancellationToken ct) {
    co_await NextFrame(ct);
    co_await EndOfFrame(ct);
    Layout::Rebuild(_scrollView->Content());
    co_await EndOfFrame(ct);
    ComputeTabPositions();
}

Ref<TabController> TabbedScrollController::GetTabById(std::string_view id) const {
    const auto found =
        std::ranges::find_if(_tabs, [id](const Ref<TabController>& tab) { return tab && tab->Id() == id; });
    return found == _tabs.end() ? nullptr : *found;
}

void TabbedScrollController::BindButtons() {
    _orderedButtons.assign(_tabs.size(), nullptr);
    for (size_t i = 0; i < _tabs.size(); ++i) {
        for (const Ref<TabButtonController>& button : _tabButtons)
            if (!button->Id().empty() && button->Id() == _tabs[i]->Id()) _orderedButtons[i] = button;
        if (_orderedButtons[i]) _orderedButtons[i]->Clicked().Subscribe(this, [this, i] { OnTabClicked(i); });
    }
}

void TabbedScrollController::ComputeTabPositions() {
    const UiRect& content = _scrollView->Content();
    const float scrollable = content.Height() - _scrollView->Viewport().Height();
    _tabNormalizedPositions.assign(_tabs.size(), 1);
    for (size_t i = 0; i < _tabs.size() && scrollable > 0; ++i) {
        if (!_tabs[i]) continue;
        const Vector3 topLeft = UiRect::Of(_tabs[i]->GetNode()).WorldCorners()[1];
        const float fromTop = content.LocalRect().YMax() - content.GetNode().InverseTransformPoint(topLeft).y;
        _tabNormalizedPositions[i] = 1 - Clamp01(fromTop / scrollable);
    }
    SyncToScroll();
}

void TabbedScrollController::OnTabClicked(size_t index) {
    if (index >= _tabNormalizedPositions.size()) return;
    _scrollView->SetVerticalNormalizedPosition(_tabNormalizedPositions[index]);
    _clickedPosition = _scrollView->VerticalNormalizedPosition();
    SetActiveTab(index);
}

void TabbedScrollController::SyncToScroll() {
    constexpr float Slack = 0.001f;
    const float position = _scrollView->VerticalNormalizedPosition();
    if (std::exchange(_clickedPosition, std::nullopt) == position) return;
    size_t passed = 0;
    while (passed < _tabNormalizedPositions.size() && position <= _tabNormalizedPositions[passed] + Slack)
        ++passed;
    SetActiveTab(passed > 0 ? passed - 1 : 0);
}

void TabbedScrollController::SetActiveTab(size_t index) {
    for (size_t i = 0; i < _orderedButtons.size(); ++i)
        if (_orderedButtons[i]) _orderedButtons[i]->SetActiveNoNotify(i == index);
}

} // namespace Vostrelin
