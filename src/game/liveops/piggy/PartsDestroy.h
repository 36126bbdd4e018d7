#pragma once

#include "game/common/Game.h"
#include "game/common/Range.h"

namespace Vostrelin {

/// One piece of a breakable model. It rests until the break, then flies and spins on its own, falling as it goes.
class PartDestroy final : public Component {
public:
    /// Gravity in the model's own units a second squared, since the pieces live at the scale of the screen.
    static constexpr float Gravity = 9.81f;

    void SetVelocities(Vector3 angularVelocity, Vector3 linearVelocity);
    /// Lets the piece fall with the velocities that it has.
    void OffPhysics() { _flying = true; }
    bool IsFlying() const { return _flying; }
    Vector3 LinearVelocity() const { return _linearVelocity; }
    Vector3 AngularVelocity() const { return _angularVelocity; }

    void Describe(Fields&) override {}

private:
    void Update() override;

    bool _flying = false;
    Vector3 _angularVelocity{0};
    Vector3 _linearVelocity{0};
};

/// Breaks a model into its pieces: each is pushed out from the middle with a spin, shrinks after a while and is
/// switched off. The pieces' first poses are kept, so that the model can be put back together.
class SimplePartsDestroy final : public Component {
public:
    /// Ends when every piece has shrunk; a second call during a break does nothing.
    Task<> StartParts(Ref<Node> newParent);
    Task<> DelayDestroy(Ref<PartDestroy> piece, float waitDelay, bool isScaleAnimation);
    /// Once no break runs.
    Task<> ResetParts();
    void SetActive(bool active) { GetNode().SetActive(active); }
    void CollectParts();
    bool IsReady() const { return _isReady; }
    const std::vector<Ref<PartDestroy>>& Parts() const { return _parts; }

    void Describe(Fields& f) override;

private:
    std::vector<Ref<PartDestroy>> _parts;
    bool _turnOffPart = true;
    Range<float> _angularVelocity{-180, 180};
    Range<float> _angularVelocityPower{2, 10};
    Range<float> _velocityPower{2, 6};
    Range<float> _timeDelay{0.1f, 0.6f};
    float _timeCoefficient = 3;
    Vector3 _directionOffset{0, 1.7f, 0};
    Vector3 _startLocalScale{100};
    Vector3 _endLocalScale{0};
    std::optional<std::vector<Vector3>> _startPositions;
    std::vector<Quaternion> _startRotations;
    bool _isReady = true;
    bool _unparentChild = false;
};

} // namespace Vostrelin
