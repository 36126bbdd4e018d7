#pragma once

#include "engine/ui/UiComponent.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Keeps a picture centred and at least as tall as the screen; its followers keep their places on it.
class FillScreenPicture : public UiComponent {
public:
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();

    std::vector<Ref<UiRect>> _followers;
    std::vector<Vector2> _followerOffsets;
    Vector2 _authoredSize{0};
};

} // namespace Vostrelin
