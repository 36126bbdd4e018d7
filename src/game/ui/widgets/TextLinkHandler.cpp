#include "game/ui/widgets/TextLinkHandler.h"

namespace Vostrelin {

REGISTER_COMPONENT(TextLinkHandler);

void TextLinkHandler::OnCreate() {
    if (Text* own = GetNode().Get<Text>()) _textBox = *own;
}

void TextLinkHandler::OnPointerClick(const PointerEvent& event) {
    // The text works out the camera of its canvas by itself.
    if (!_textBox) return;
    if (const std::optional<std::string> link = _textBox->LinkAt(event.position)) OnClickedOnLinkEvent.Raise(*link);
}

} // namespace Vostrelin
