#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class HelicopterMissile;

/// One rotor; its unit sets how fast it spins.
class HelicopterRotor final : public Component {
public:
    float Speed01 = 1;

    void Describe(Fields& f) override;

private:
    void Update() override;

    float _maxSpeed = 1100;
    bool _clockwise = true;
    Vector3 _localAxis = Axis::Up;
};

/// The helicopter that one sees: model, rotors and missile mounts.
class HelicopterUnit final : public Component {
public:
    /// Without a target the missile flies straight; none without a missile template.
    Ref<HelicopterMissile> FireMissile(Vector3 direction, std::function<void(HelicopterMissile&)> onFinished,
                                       Ref<Node> target);
    void SetRotorTarget(float target01, bool instant);
    /// Offsets the model from its own pose, as it was first found.
    void SetBob(Vector3 localOffset, float rollDeg);
    void ResetMounts();
    void Describe(Fields& f) override;

private:
    void Update() override;

    Ref<Node> _model; ///< Bobs about its pose at rest.
    std::vector<Ref<HelicopterRotor>> _rotors;
    Template _missileTemplate;
    std::vector<Ref<Node>> _missileMounts;
    std::vector<Ref<Node>> _mountedMissiles; ///< Dummies, hidden one by one.
    float _rotorResponse = 0.8f;

    size_t _nextMount = 0;
    float _rotor01 = 1;
    float _rotorTarget01 = 1;
    std::optional<std::pair<Vector3, Quaternion>> _modelRest;
};

} // namespace Vostrelin
