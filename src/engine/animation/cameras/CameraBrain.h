#pragma once

#include "engine/animation/cameras/VirtualCamera.h"
#include "engine/core/Curve.h"

namespace Engine {

class CameraRig;

/// How the picture goes over from one virtual camera to the next.
struct CameraBlend {
    float seconds = 1;
    Curve curve = Curve::EaseInOut();

    static CameraBlend Cut() { return {0}; }
    bool IsCut() const { return seconds <= 0; }

    void Describe(Fields& f);
};

/// Gives its node and Camera the shot of the enabled virtual camera with the highest priority, blending when that
/// changes. Among equals the live camera stays; otherwise the one enabled last wins.
class CameraBrain : public Component {
public:
    /// A blend between cameras whose nodes have these names; an empty name stands for any.
    struct CustomBlend {
        std::string from, to;
        CameraBlend blend;

        void Describe(Fields& f);
    };

    CameraBlend defaultBlend;
    std::vector<CustomBlend> customBlends; ///< The first that fits is used.

    Ref<VirtualCamera> LiveCamera() const { return _shots.empty() ? nullptr : _shots.back().camera; }
    bool IsBlending() const { return _shots.size() > 1; }

    void Describe(Fields& f) override;

private:
    friend class CameraRig;

    /// A camera blending in over the shots before it, which go on moving meanwhile.
    struct Shot {
        Ref<VirtualCamera> camera;
        CameraState state; ///< Stands in for a camera that is gone.
        CameraBlend blend;
        float elapsed = 0;
    };

    void OnEnable() override;
    void OnDisable() override;

    void Direct(const CameraRig& rig, float seconds);
    void SwitchTo(VirtualCamera& camera, const CameraRig& rig);
    CameraBlend AuthoredBlend(const VirtualCamera* from, const VirtualCamera& to) const;
    CameraState AdvanceShots(float seconds);

    std::vector<Shot> _shots;
};

} // namespace Engine
