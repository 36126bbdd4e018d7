/*
 * Shows the helicopter and launches its missiles, while HelicopterRoute decides where it is and
 * when it fires. The route sets a rotor target, which Update approaches gradually and hands to the
 * rotors. Each launch takes the next mount and hides the dummy there, until ResetMounts starts the
 * count again.
 */
#include "game/hazards/helicopter/HelicopterUnit.h"

#include "game/hazards/helicopter/HelicopterMissile.h"

namespace Vostrelin {

REGISTER_COMPONENT(HelicopterRotor);

void HelicopterRotor::Describe(Fields& f) {
    f("_maxSpeed", _maxSpeed);
    f("_clockwise", _clockwise);
    f("_localAxis", _localAxis);
}

void HelicopterRotor::Update() {
    const float degrees = (_clockwise ? _maxSpeed : -_maxSpeed) * Speed01 * Time::DeltaTime();
    // Multiplying on the right turns the rotor about its own axis, however the helicopter is
    // tilted.
    GetNode().SetLocalRotation(GetNode().LocalRotation() * AngleAxis(degrees, _localAxis));
}

REGISTER_COMPONENT(HelicopterUnit);

void HelicopterUnit::Describe(Fields& f) {
    f.Optional("_model", _model);
    f("_rotors", _rotors);
    f("_missileTemplate", _missileTemplate);
    f("_missileMounts", _missileMounts);
    f("_mountedMissiles", _mountedMissiles);
    f("_rotorResponse", _rotorResponse);
}

void HelicopterUnit::Update() {
    // At a response of 0.8, going from 0.35 to 1 takes about 0.8 s.
    _rotor01 = MoveTowards(_rotor01, _rotorTarget01, _rotorResponse * Time::DeltaTime());
    for (const auto& rotor : _rotors)
        if (rotor) rotor->Speed01 = _rotor01;
}

Ref<HelicopterMissile>
HelicopterUnit::FireMissile(Vector3 direction, std::function<void(HelicopterMissile&)> onFinished, Ref<Node> target) {
    if (!_missileTemplate) return nullptr;
    // Mounts are reused in turn but dummies are not: with two of each, a third missile leaves from
    // the first mount and hides nothing.
    const Node& mount = _missileMounts.empty() ? GetNode() : *_missileMounts[_nextMount % _missileMounts.size()];
    if (_nextMount < _mountedMissiles.size() && _mountedMissiles[_nextMount])
        _mountedMissiles[_nextMount]->SetActive(false);
    ++_nextMount;

    const Ref<Node> node = Instantiate(_missileTemplate, mount.Position(), LookRotation(direction));
    // Only position and rotation were taken from the mount, so its world scale is applied here.
    node->SetLocalScale(node->LocalScale() * mount.WorldScale());
    auto& missile = node->Require<HelicopterMissile>();
    missile.Launch(direction, std::move(onFinished), std::move(target));
    return missile;
}

void HelicopterUnit::SetRotorTarget(float target01, bool instant) {
    _rotorTarget01 = Clamp01(target01);
    if (instant) _rotor01 = _rotorTarget01;
}

void HelicopterUnit::SetBob(Vector3 localOffset, float rollDeg) {
    if (!_model) return;
    // Stored once, before the first offset; reading it later would take the bob into the rest pose
    // and make the model drift.
    if (!_modelRest) _modelRest = {_model->LocalPosition(), _model->LocalRotation()};
    _model->SetLocalPosition(_modelRest->first + localOffset);
    _model->SetLocalRotation(_modelRest->second * Euler(0, 0, rollDeg));
}

void HelicopterUnit::ResetMounts() {
    _nextMount = 0;
    for (const auto& dummy : _mountedMissiles)
        if (dummy) dummy->SetActive(true);
    SetBob(VectorZero, 0);
}

} // namespace Vostrelin
