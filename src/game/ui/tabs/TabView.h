#pragma once

#include "game/ui/widgets/ElementController.h"

namespace Vostrelin {

/// The graphics of one section of a tabbed scroll.
class TabView : public ElementView {
public:
    /// The section's closing separator, or null.
    Node* Divider() const { return _divider.Get(); }

    void Describe(Fields& f) override;

private:
    Ref<Node> _divider;
};

} // namespace Vostrelin
