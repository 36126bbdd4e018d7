#include "game/ui/widgets/TextLinkHandler.h"

#include "engine/ui/Text.h"

namespace Vostrelin {

REGISTER_COMPONENT(TextLinkHandler);

void TextLinkHandler::OnPointerClick(const PointerEvent& event) {
    if (const auto link = GetNode().Require<Text>().LinkAt(event.position)) OnClickedOnLinkEvent.Raise(*link);
}

} // namespace Vostrelin
