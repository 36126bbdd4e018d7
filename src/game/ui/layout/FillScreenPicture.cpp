/*
 * Fits content to the height of the screen or of a parent, in two components. Both refit on
 * enabling and in each late update, and write only values that differ, so a settled layout is left
 * alone.
 */
#include "game/ui/layout/FillScreenPicture.h"

#include "game/ui/layout/CanvasBounds.h"

namespace Vostrelin {

REGISTER_COMPONENT(FillScreenPicture);
REGISTER_COMPONENT(ReferenceHeightFitter);

// Has to run before the first Fit, which overwrites the size and position read here.
void FillScreenPicture::OnCreate() {
    const UiRect& rect = GetRect();
    _authoredSize = rect.SizeDelta();
    // Takes the pivot out: at x 10, width 100 and pivot 0, the centre is 10 + 50 = 60.
    _authoredCentre = rect.AnchoredPosition() - rect.SizeDelta() * (rect.Pivot() - 0.5f);
    _followerOffsets.clear();
    // An empty follower still gets an offset, to keep both lists in step by index.
    for (const Ref<UiRect>& follower : _followers)
        _followerOffsets.push_back(follower ? follower->AnchoredPosition() - _authoredCentre : Vector2(0));
}

void FillScreenPicture::Fit() {
    UiRect& rect = GetRect();
    if (_authoredSize.y <= 0) return;
    const std::optional<Engine::Rect> screen = CanvasInParentSpace(rect);
    if (!screen) return;
    // A picture 1000 high gets 1.5 on a screen of 1500, and stays at 1 on one of 800.
    const float k = std::max(1.0f, screen->height / _authoredSize.y);
    const Vector2 size = _authoredSize * k;
    if (!LayoutNear(rect.SizeDelta(), size)) rect.SetSizeDelta(size);
    const Engine::Rect parent = rect.ParentRect()->LocalRect();
    const Vector2 centre = screen->Center() - parent.Center();
    const Vector2 position = centre + size * (rect.Pivot() - 0.5f);
    if (!LayoutNear(rect.AnchoredPosition(), position)) rect.SetAnchoredPosition(position);
    for (size_t i = 0; i < _followers.size() && i < _followerOffsets.size(); ++i) {
        if (!_followers[i]) continue;
        // Followers move with the picture's scale but keep their own size.
        const Vector2 at = centre + k * _followerOffsets[i];
        if (!LayoutNear(_followers[i]->AnchoredPosition(), at)) _followers[i]->SetAnchoredPosition(at);
    }
}

void ReferenceHeightFitter::Fit() {
    UiRect& rect = GetRect();
    const UiRect* parent = rect.ParentRect();
    if (!parent || parent->Height() <= 0 || _referenceHeight <= 0) return;
    const Vector2 centre{0.5f, 0.5f};
    if (!LayoutNear(rect.AnchorMin(), centre) || !LayoutNear(rect.AnchorMax(), centre) ||
        !LayoutNear(rect.Pivot(), centre)) {
        rect.SetAnchors(centre, centre);
        rect.SetPivot(centre);
    }
    const float k = parent->Height() / _referenceHeight;
    // A parent of 1080 by 2400 with reference 1920 gives k = 1.25 and a size of 864 by 1920, which
    // scales back to 1080 by 2400.
    const Vector2 size{parent->Width() / k, _referenceHeight};
    if (rect.SizeDelta() != size) rect.SetSizeDelta(size);
    const Vector3 scale{k, k, 1};
    if (GetNode().LocalScale() != scale) GetNode().SetLocalScale(scale);
}

} // namespace Vostrelin
