/*
 * Animates a mesh by rewriting its vertices. OnCreate takes a private copy of the mesh, picks the
 * span and up axes and draws random timing. LateUpdate switches between flapping and gliding,
 * eases a weight between the two and hands Deform one angle. Deform starts from the untouched
 * source each time, so errors do not add up.
 */
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Bends the wings of its mesh up and down: it flaps a while, then glides. Both halves turn together, mirrored about
/// the middle, more towards the tips; the body, within `_wingRootFraction` of the middle, stays still.
class WingFlapDeformer final : public Component {
public:
    // Each value but Auto, less one, is the index of a Vector3 coordinate.
    enum class Axis { Auto = 0, X = 1, Y = 2, Z = 3 };

    void Describe(Fields& f) override;

private:
    void OnCreate() override {
        auto* renderer = GetNode().Get<MeshRenderer>();
        if (!renderer) renderer = GetNode().GetInChildren<MeshRenderer>(Search::IncludeInactive);
        if (!renderer || !renderer->GetMesh()) {
            Log::Warning("[WingFlap] {}: не знайдено Mesh Filter — махати нічим.", GetNode().Name());
            SetEnabled(false);
            return;
        }
        _source = renderer->GetMesh();
        // Other users of the source mesh must not be bent along with this one.
        _mesh = std::make_shared<Mesh>(*_source);
        _mesh->coarser.reset();
        // Deform needs one normal for each position.
        if (_mesh->normals.size() != _mesh->positions.size()) _mesh->RecalculateNormals();
        _sourceNormals = _mesh->normals;
        renderer->SetMesh(_mesh);

        const Vector3 size = _source->bounds.Size();
        // By default the longest side is the span and the shortest is up: a box of 4 by 1 by 2
        // gives X and Y.
        _sa = _spanAxis != Axis::Auto              ? int(_spanAxis) - 1
              : size.z > size.x && size.z > size.y ? 2
              : size.y > size.x                    ? 1
                                                   : 0;
        _ua = _upAxis != Axis::Auto                ? int(_upAxis) - 1
              : size.z < size.x && size.z < size.y ? 2
              : size.y < size.x                    ? 1
                                                   : 0;
        // Deform needs two different axes. A cube picks X for both, and so gets Y as up.
        if (_ua == _sa) _ua = (_sa + 1) % 3;
        _center = _source->bounds.center[_sa];
        const float half = size[_sa] / 2;
        _root = half * _wingRootFraction;
        // The lower limit keeps the division in Deform finite when the root takes up the whole
        // half.
        _wingLength = std::max(half - _root, 0.001f);

        // Random phase and cycle keep several birds from flapping in step.
        _phase = Random::Value() * 2 * Pi;
        _flapping = Random::Value() < 0.5f;
        _currentGlide = _glideSeconds + Random::Value() * _glideRandom;
        _cycleTimer = Random::Value() * (_flapping ? _flapSeconds : _currentGlide);
        _weight = _flapping ? 1 : 0;
    }

    void LateUpdate() override {
        _cycleTimer += Time::DeltaTime();
        if (_flapping && _cycleTimer >= _flapSeconds) {
            _flapping = false;
            _cycleTimer = 0;
            _currentGlide = _glideSeconds + Random::Value() * _glideRandom;
        } else if (!_flapping && _cycleTimer >= _currentGlide) {
            _flapping = true;
            _cycleTimer = 0;
        }
        // A full change between gliding and flapping takes _blendSeconds.
        _weight = MoveTowards(_weight, _flapping ? 1 : 0, Time::DeltaTime() / std::max(_blendSeconds, 0.01f));
        if (_weight <= 0.001f) {
            // At rest the mesh shows its own shape again, once.
            if (std::exchange(_dirty, false)) {
                _mesh->positions = _source->positions;
                _mesh->normals = _sourceNormals;
                _mesh->MarkChanged();
            }
            return;
        }
        const Camera* camera = Camera::Main();
        // Far from the camera the mesh keeps its last shape, though the timers above run on. A
        // limit of zero or less switches this off.
        if (camera && _maxUpdateDistance > 0 &&
            Distance(camera->GetNode().Position(), GetNode().Position()) > _maxUpdateDistance)
            return;
        // The sine follows the clock and not the cycle, so a glide fades the swing out and in
        // without restarting its phase.
        Deform(_weight * _amplitudeDeg * DegToRad * std::sin(_phase + Time::Now() * _flapsPerSecond * 2 * Pi));
    }

    void Deform(float rootAngle) {
        for (size_t i = 0; i < _source->positions.size(); ++i) {
            Vector3 point = _source->positions[i];
            Vector3 normal = _sourceNormals[i];
            const float s = point[_sa], h = point[_ua], dist = std::abs(s - _center);
            if (dist > _root) {
                const float g = s > _center ? 1.0f : -1.0f, t = dist - _root;
                // The root turns by rootAngle and the tip by 1 + _bend times as much: at a bend of
                // 0.5, 35 degrees becomes 52.5.
                const float angle = (_bend * t / _wingLength + 1) * rootAngle;
                const float cos = std::cos(angle), sin = std::sin(angle);
                // A turn about the wing's root. g mirrors one side, so a positive angle raises
                // both wings.
                point[_sa] = _center + g * (_root + t * cos - h * sin);
                point[_ua] = t * sin + h * cos;
                // The normal gets the same turn, mirrored into the wing's own side and back.
                const float a = g * normal[_sa], b = normal[_ua];
                normal[_sa] = g * (a * cos - b * sin);
                normal[_ua] = a * sin + b * cos;
            }
            _mesh->positions[i] = point;
            _mesh->normals[i] = normal;
        }
        _mesh->MarkChanged();
        // Tells LateUpdate that there is a bent shape to undo at rest.
        _dirty = true;
    }

    Axis _spanAxis = Axis::Auto;
    Axis _upAxis = Axis::Auto;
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
    // Kept apart from _source, whose own normals may not match its positions in number.
    std::vector<Vector3> _sourceNormals;
    std::shared_ptr<Mesh> _mesh; ///< its own copy, which goes with it
    // Indexes of the span and up coordinates, set once in OnCreate.
    int _sa = 0, _ua = 1;
    // Measured along the span in the mesh's own space: a half span of 2 with a root fraction of
    // 0.15 gives a _root of 0.3 and a _wingLength of 1.7.
    float _center = 0, _root = 0, _wingLength = 0.001f;
    float _phase = 0, _cycleTimer = 0, _currentGlide = 0, _weight = 0;
    bool _flapping = false;
    bool _dirty = false;
};

REGISTER_COMPONENT(WingFlapDeformer);

void WingFlapDeformer::Describe(Fields& f) {
    f("_spanAxis", _spanAxis);
    f("_upAxis", _upAxis);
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
