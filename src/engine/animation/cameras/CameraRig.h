#pragma once

#include "engine/animation/cameras/CameraBrain.h"
#include "engine/core/Runtime.h"

namespace Engine {

/// A jolt of the picture: a swing along `direction`, in the camera's own axes, that dies away.
struct CameraImpulse {
    Vector3 direction{0.05f, -0.15f, 0}; ///< Its length is the swing at strength 1.
    float seconds = 0.4f;
    float frequency = 11; ///< Swings a second.
};

/// Runs a game's virtual cameras and then its brains, in scaled time, after the late updates.
class CameraRig final : public System {
public:
    /// Has the last word on every blend. `from` is null when the outgoing camera has been destroyed.
    using BlendOverride =
        std::function<CameraBlend(const VirtualCamera* from, const VirtualCamera& to, CameraBlend blend)>;

    static CameraRig& Current() { return GetSystem<CameraRig>(); }

    /// A pointer, so that whoever borrows the hook can tell whether it is still theirs.
    std::shared_ptr<const BlendOverride> blendOverride;

    /// The first enabled brain, or null.
    CameraBrain* Brain() const { return _brains.empty() ? nullptr : _brains.front(); }
    /// The enabled camera with the highest priority; `live` wins a tie.
    VirtualCamera* TopCamera(const VirtualCamera* live) const;

    void AddImpulse(const CameraImpulse& impulse) { _impulses.push_back({impulse}); }
    Vector3 ImpulseOffset() const;

    void Run(Phase phase) override;

private:
    friend class CameraBrain;
    friend class VirtualCamera;

    struct RunningImpulse {
        CameraImpulse shape;
        float elapsed = 0;
    };

    std::vector<VirtualCamera*> _cameras; ///< Enabled ones, as are the brains.
    std::vector<CameraBrain*> _brains;
    std::vector<RunningImpulse> _impulses;
};

} // namespace Engine
