#include "game/ui/layout/ScaleToFitRoom.h"

#include "engine/ui/UiRect.h"

namespace Vostrelin {

REGISTER_COMPONENT(ScaleToFitRoom);

void ScaleToFitRoom::Describe(Fields& f) {
    f("_maxScale", _maxScale);
    f("_linked", _linked);
}

float ScaleToFitRoom::OwnFit() const {
    const UiRect* parent = GetRect().ParentRect();
    if (!parent || parent->Width() <= 0 || GetRect().Width() <= 0) return _maxScale;
    return std::min(_maxScale, parent->Width() / GetRect().Width());
}

void ScaleToFitRoom::Arrange(int axis) {
    if (axis != 0) return;
    std::vector<ScaleToFitRoom*> together{this};
    for (const Ref<ScaleToFitRoom>& other : _linked)
        if (other && other->IsActiveAndEnabled()) together.push_back(other.Get());

    const float scale = std::ranges::min(together, {}, &ScaleToFitRoom::OwnFit)->OwnFit();
    for (ScaleToFitRoom* member : together)
        member->GetNode().SetLocalScale({scale, scale, 1});
}

} // namespace Vostrelin
