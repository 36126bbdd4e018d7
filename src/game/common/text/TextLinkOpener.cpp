/*
 * Opens the link under a tap on the label; a tap that hits no link does nothing.
 */
#include "game/common/text/TextLinkOpener.h"

#include "engine/platform/Application.h"

namespace Vostrelin {

REGISTER_COMPONENT(TextLinkOpener);

void TextLinkOpener::Describe(Fields& f) {
    f("textLabel", textLabel);
}

void TextLinkOpener::OnPointerClick(const PointerEvent& event) {
    if (const auto link = textLabel->LinkAt(event.position)) {
        // A link that does not begin with "http" gets the scheme put in front.
        Application::Current().OpenUrl(link->starts_with("http") ? *link : "http://" + *link);
    }
}

} // namespace Vostrelin
