#pragma once

#include "engine/render/effects/LineRenderer.h"
#include "game/common/Game.h"

namespace Vostrelin {

class SkinReferences;

/// Glasses that fire volleys of short bolts. Once the item hangs on a skin, each beam moves onto its eye (onto the
/// eye's laser mount where the skin has one) and the glasses between the eyes, and the props they would cover are
/// hidden until the last such item goes. A skin without the bones keeps the beams and glasses in the item.
class SwagEyeLasers : public Component {
public:
    /// A skin bone named as an eye bone and this is that eye's laser mount.
    static constexpr char MountSuffix[] = " Laser";

    struct Eye {
        Ref<Node> beam;
        std::string bone;
        /// On the eye bone, when the skin has no laser mount for it.
        Vector3 localPosition{0};
        /// The eye's front from its bone, in the aim frame and the aim bone's scale, without a laser mount.
        Vector3 face{0};

        void Describe(Fields& f);
    };

    /// Holds fire as if the pet were in its sty.
    bool HoldFire = false;
    /// Told to hold, or worn by the pet while it walks to its sty, sleeps there or comes back.
    bool Holding() const;

    void Describe(Fields& f) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void Mount();
    void WearGlasses(const Vector3& left, const Vector3& right, const Quaternion& aim);
    void OrientBeams();
    void RestoreCoveredProps();
    Task<> RestoreNextFrameAsync(std::vector<Ref<Node>> holders);
    Task<> FireLoopAsync(CancellationToken ct);
    Task<> ShootAsync(CancellationToken ct);
    void SetBeamsActive(bool active);

    std::vector<Eye> _eyes;
    float _scaleOnEye = 1;
    std::string _aimBone = "head";
    Vector3 _aimEuler{283.52f, 0, 180};
    Ref<Node> _glasses;
    Vector3 _glassesOffset{0};
    float _glassesScale = 1;
    std::vector<std::string> _hidesPropHolders;
    int _shots = 3;
    float _shotDuration = 0.15f;
    float _shotGap = 0.08f;
    float _startDelay = 0.5f;
    float _volleyInterval = 2.5f;
    float _boltLength = 0.6f;
    float _range = 3;
    float _width = 0.08f;

    std::optional<std::vector<Ref<LineRenderer>>> _lines;
    Ref<Node> _aim;
    Ref<SkinReferences> _skin;
    std::vector<Ref<Node>> _hiddenHolders;
    CancellationSource _firing;
};

} // namespace Vostrelin
