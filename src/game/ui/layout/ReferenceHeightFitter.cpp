/*
 * Gives content a fixed layout height and a uniform scale that matches its parent, reapplied each
 * late update.
 */
#include "game/ui/layout/ReferenceHeightFitter.h"

#include "engine/ui/UiRect.h"

namespace Vostrelin {

REGISTER_COMPONENT(ReferenceHeightFitter);

void ReferenceHeightFitter::Describe(Fields& f) {
    f("_referenceHeight", _referenceHeight);
}

void ReferenceHeightFitter::Fit() {
    constexpr Vector2 Centre{0.5f, 0.5f};
    UiRect& rect = GetRect();
    const UiRect* parent = rect.ParentRect();
    if (!parent || parent->Height() <= 0) return;

    // A parent of 600 by 960 with reference 1920 gives 0.5, hence a layout size of 1200 by 1920.
    const float scale = parent->Height() / _referenceHeight;
    rect.SetAnchors(Centre, Centre);
    rect.SetPivot(Centre);
    rect.SetSizeDelta({parent->Width() / scale, _referenceHeight});
    GetNode().SetLocalScale({scale, scale, 1});
}

} // namespace Vostrelin
