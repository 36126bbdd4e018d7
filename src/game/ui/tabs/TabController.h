#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// One section of a tabbed scroll.
class TabController : public Component {
public:
    const std::string& Id() const { return _id; }
    /// Items stack in call order, above the divider.
    void AddItem(Node& item);

    void Describe(Fields& f) override;

private:
    std::string _id;
    Ref<Node> _divider;
};

} // namespace Vostrelin
