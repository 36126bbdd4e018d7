#pragma once

#include "engine/ui/controls/ScrollView.h"
#include "game/ui/widgets/ElementController.h"

namespace Vostrelin {

/// The scroll of a tabbed scroll.
class TabbedScrollView : public ElementView {
public:
    /// The scroll's normalised position, whenever it changes.
    Event<Vector2> OnScrollValueChanged;

    /// Null without a scroll.
    ScrollView* Scroll() const { return _scrollView.Get(); }
    UiRect* Content() const { return _scrollView ? &_scrollView->Content() : nullptr; }
    UiRect* Viewport() const { return _scrollView ? &_scrollView->Viewport() : nullptr; }
    /// At once, without animation: 1 shows the top of the content.
    void ScrollToPosition(float normalizedPosition);

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void OnDestroy() override;

    Ref<ScrollView> _scrollView;
};

} // namespace Vostrelin
