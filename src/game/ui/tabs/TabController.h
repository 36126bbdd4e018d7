#pragma once

#include "game/ui/tabs/TabView.h"

namespace Vostrelin {

/// One section of a tabbed scroll.
class TabController : public ElementController<TabView> {
public:
    const std::string& Id() const { return _id; }
    /// Items stack in call order, above the divider.
    void AddItem(Node& item);

    void Describe(Fields& f) override;

private:
    std::string _id;
};

} // namespace Vostrelin
