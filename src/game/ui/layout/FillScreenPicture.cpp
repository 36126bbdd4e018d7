#include "game/ui/layout/FillScreenPicture.h"

#include "game/ui/layout/CanvasBounds.h"

namespace Vostrelin {

REGISTER_COMPONENT(FillScreenPicture);

void FillScreenPicture::Describe(Fields& f) {
    f("_followers", _followers);
}

void FillScreenPicture::OnCreate() {
    const UiRect& rect = GetRect();
    _authoredSize = rect.SizeDelta();
    const Vector2 centre = rect.AnchoredPosition() - _authoredSize * (rect.Pivot() - 0.5f);
    for (const Ref<UiRect>& follower : _followers)
        _followerOffsets.push_back(follower->AnchoredPosition() - centre);
}

void FillScreenPicture::Fit() {
    UiRect& rect = GetRect();
    const std::optional<Rect> canvas = CanvasInParentSpace(rect);
    if (!canvas || _authoredSize.y <= 0) return;

    const float scale = std::max(1.0f, canvas->height / _authoredSize.y);
    const Vector2 centre = canvas->Center() - rect.ParentRect()->LocalRect().Center();
    rect.SetSizeDelta(_authoredSize * scale);
    rect.SetAnchoredPosition(centre + rect.SizeDelta() * (rect.Pivot() - 0.5f));
    for (size_t i = 0; i < _followers.size(); ++i)
        if (_followers[i]) _followers[i]->SetAnchoredPosition(centre + scale * _followerOffsets[i]);
}

} // namespace Vostrelin
