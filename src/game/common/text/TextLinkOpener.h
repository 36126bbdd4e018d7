#pragma once

#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Opens the link that is tapped in a label in the player's browser.
class TextLinkOpener : public Component, public PointerHandler {
public:
    Ref<Text> textLabel;

    void OnPointerClick(const PointerEvent& event) override;
    void Describe(Fields& f) override;
};

} // namespace Vostrelin
