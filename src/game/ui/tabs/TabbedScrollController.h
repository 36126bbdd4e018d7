#pragma once

#include "game/ui/tabs/TabButtonController.h"
#include "game/ui/tabs/TabController.h"
#include "game/ui/tabs/TabbedScrollView.h"

namespace Vostrelin {
/// A vertical scroll cut into sections, with buttons that jump to one and light up the one at the top.
class TabbedScrollController : public ElementController<TabbedScrollView> {
public:
    /// Call once the sections are filled. Later calls do nothing.
    Task<> InitializeAsync(CancellationToken ct);
    /// Null for an unknown id.
    Ref<TabController> GetTabById(std::string_view id) const;
    /// Off while the sections are being filled, so that the content does not drift.
    void SetInertia(bool enabled);
    /// Finds the sections' places again once the content has settled; it does not scroll. The view does it by itself
    /// when it changes size.
    void RefreshTabPositions();

    void Describe(Fields& f) override;

private:
    void OnDestroy() override;
    void BuildButtonMap();
    Task<> RefreshAsync(CancellationToken ct);
    void ComputeTabPositions();
    void OnTabClicked(size_t index);
    void SyncToScroll();
    void SetActiveTab(size_t index);

    /// From top to bottom.
    std::vector<Ref<TabController>> _tabs;
    std::vector<Ref<TabButtonController>> _tabButtons;

    // Both run parallel to the tabs. A position is the scroll's, with that tab at the top: 1 is the top of the content.
    std::vector<Ref<TabButtonController>> _orderedButtons;
    std::vector<float> _tabNormalizedPositions;
    /// While a click moves the scroll, so that the clicked tab stays lit rather than the one the scroll finds.
    bool _suppressScrollCallback = false;
    bool _initialized = false;
    CancellationSource _refresh;
};

} // namespace Vostrelin
