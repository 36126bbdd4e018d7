/*
 * Sets a label's text and, if its node is active, rebuilds the parent rect's layout; an empty
 * reference is ignored.
 */
#include "game/common/text/TextLayoutUtility.h"

namespace Vostrelin {

void TextLayoutUtility::SetTextAndRebuild(const Ref<Text>& label, std::string text) {
    if (!label) return;
    label->SetText(std::move(text));
    if (!label->GetNode().IsActive()) return;
    if (UiRect* parent = label->GetRect().ParentRect()) Layout::Rebuild(*parent);
}

} // namespace Vostrelin
