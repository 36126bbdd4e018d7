#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Bends the wings of its mesh, which spread along x, up and down: it flaps a while, then glides.
class WingFlapDeformer final : public Component {
public:
    void Describe(Fields& f) override;

private:
    void OnCreate() override {
        auto& renderer = GetNode().Require<MeshRenderer>();
        _source = renderer.GetMesh();
        _mesh = std::make_shared<Mesh>(*_source);
        _mesh->coarser.reset();
        renderer.SetMesh(_mesh);
        _phase = 2 * Pi * Random::Value();
        BeginPhase(Random::Chance(0.5f));
        _secondsLeft *= Random::Value();
        _weight = _flapping ? 1 : 0;
    }

    void BeginPhase(bool flapping) {
        _flapping = flapping;
        _secondsLeft = flapping ? _flapSeconds : _glideSeconds + Random::Value() * _glideRandom;
    }

    void LateUpdate() override {
        if ((_secondsLeft -= Time::DeltaTime()) <= 0) BeginPhase(!_flapping);
        _weight = MoveTowards(_weight, _flapping ? 1 : 0, Time::DeltaTime() / std::max(_blendSeconds, 0.01f));
        const Camera* camera = Camera::Main();
        if (camera && _maxUpdateDistance > 0 &&
            Distance(camera->GetNode().Position(), GetNode().Position()) > _maxUpdateDistance)
            return;
        const float angle = _weight * _amplitudeDeg * std::sin(_phase + Time::Now() * _flapsPerSecond * 2 * Pi);
        if (std::exchange(_shownAngle, angle) != angle) Deform(angle);
    }

    void Deform(float rootAngle) const {
        const float center = _source->bounds.center.x;
        const float root = _source->bounds.extents.x * _wingRootFraction;
        const float wingLength = std::max(_source->bounds.extents.x - root, 0.001f);
        for (size_t i = 0; i < _source->positions.size(); ++i) {
            const Vector3 point = _source->positions[i];
            const float side = Sign(point.x - center), along = std::abs(point.x - center) - root;
            if (along <= 0) continue;
            const Vector3 shoulder = Axis::Right * (center + side * root);
            const Quaternion turn = AngleAxis(side * rootAngle * (1 + _bend * along / wingLength), Axis::Forward);
            _mesh->positions[i] = shoulder + turn * (point - shoulder);
            if (!_source->normals.empty()) _mesh->normals[i] = turn * _source->normals[i];
        }
        _mesh->MarkChanged();
    }

    float _amplitudeDeg = 35;
    float _flapsPerSecond = 2.2f;
    float _wingRootFraction = 0.15f;
    float _bend = 0.5f;
    float _flapSeconds = 1.6f;
    float _glideSeconds = 3;
    float _glideRandom = 2.5f;
    float _blendSeconds = 0.4f;
    float _maxUpdateDistance = 600;

    std::shared_ptr<const Mesh> _source;
    std::shared_ptr<Mesh> _mesh;
    float _phase = 0, _secondsLeft = 0, _weight = 0, _shownAngle = 0;
    bool _flapping = false;
};

REGISTER_COMPONENT(WingFlapDeformer);

void WingFlapDeformer::Describe(Fields& f) {
    f("_amplitudeDeg", _amplitudeDeg);
    f("_flapsPerSecond", _flapsPerSecond);
    f("_wingRootFraction", _wingRootFraction);
    f("_bend", _bend);
    f("_flapSeconds", _flapSeconds);
    f("_glideSeconds", _glideSeconds);
    f("_glideRandom", _glideRandom);
    f("_blendSeconds", _blendSeconds);
    f("_maxUpdateDistance", _maxUpdateDistance);
}

} // namespace Vostrelin
