#pragma once

#include "engine/ui/UiComponent.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// A picture that covers the screen's full height, never smaller than it was made, keeping its aspect and its middle
/// on the screen's; its followers keep their places on it.
class FillScreenPicture final : public UiComponent {
public:
    void Describe(Fields& f) override { f.Optional("_followers", _followers); }
    void Fit();

private:
    void OnCreate() override;
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

    std::vector<Ref<UiRect>> _followers;
    Vector2 _authoredSize{0};
    Vector2 _authoredCentre{0};
    std::vector<Vector2> _followerOffsets;
};

/// Lays its content out at a reference height and scales it to its parent's height, over the parent's full width.
class ReferenceHeightFitter final : public UiComponent {
public:
    void Describe(Fields& f) override { f("_referenceHeight", _referenceHeight); }
    void Fit();

private:
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

    float _referenceHeight = 1920;
};

} // namespace Vostrelin
