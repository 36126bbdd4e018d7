#pragma once

#include "engine/ui/PointerHandler.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Reports taps on the links of its node's text.
class TextLinkHandler : public Component, public PointerHandler {
public:
    Event<const std::string&> OnClickedOnLinkEvent;

private:
    void OnPointerClick(const PointerEvent& event) override;
};

} // namespace Vostrelin
