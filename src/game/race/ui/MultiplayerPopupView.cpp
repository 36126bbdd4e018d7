#include "game/race/ui/MultiplayerPopupView.h"

#include "engine/ui/Text.h"

namespace Vostrelin {

std::string MultiplayerPopupView::Literal(std::string_view typed) {
    return "<noparse>" + std::string(typed) + "</noparse>";
}

void MultiplayerPopupView::SetShownText(Text& label, std::string_view text) {
    label.SetText(std::string(text));
    label.GetNode().SetActive(!text.empty());
}

} // namespace Vostrelin
