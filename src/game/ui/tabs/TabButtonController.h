#pragma once

#include "engine/ui/controls/Button.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// The button that jumps to the section with the same id.
class TabButtonController : public Component {
public:
    const std::string& Id() const { return _id; }
    Event<>& Clicked() { return _button->clicked; }
    void SetActiveNoNotify(bool active) { _activeIndicator->SetActive(active); }

    void Describe(Fields& f) override;

private:
    std::string _id;
    Ref<Button> _button;
    Ref<Node> _activeIndicator;
};

} // namespace Vostrelin
