#pragma once

#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Tells which link of its text was tapped, by the link's id.
class TextLinkHandler final : public Component, public PointerHandler {
public:
    Event<const std::string&> OnClickedOnLinkEvent;

    void OnPointerClick(const PointerEvent& event) override;
    void Describe(Fields& f) override { f.Optional("_textBox", _textBox); }

private:
    void OnCreate() override;

    Ref<Text> _textBox;
};

} // namespace Vostrelin
