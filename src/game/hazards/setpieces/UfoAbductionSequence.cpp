/*
 * Runs a set piece as one coroutine: fly in along the spline, hover, open a beam, move the cow up
 * or down it, close the beam and fly out. OnCreate must come first, since it builds the beam and
 * the cow's pivot that the other methods use. ResetState then rests everything and renews the
 * token that SequenceRoutine runs under, started either by the trigger or by LoopRoutine. The
 * saucer's position, hover time and ground point are shared, so the steps must follow each other
 * and never overlap.
 */
#include "engine/animation/SplinePath.h"
#include "engine/core/Ease.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/hazards/PigAwareProp.h"
#include "game/levels/city/ExcludeFromAutoInstancing.h"

#include <numbers>

namespace Vostrelin {

/// A saucer that flies in along its path, hovers, opens a beam down to the ground and lifts a cow up into itself or
/// sets one down, then closes the beam and flies off.
class UfoAbductionSequence final : public PigAwareProp, public TriggerListener {
public:
    enum class Mode { Abduct, Drop };
    enum class StartMode { PigEntersTrigger, AutoLoop };

    // Puts the scene back to its start and restarts the token source before anything else, so that
    // the next run gets a fresh token tied to this node's destruction. It needs OnCreate to have
    // run, as ShowBeam uses the beam node without a check. In AutoLoop the next run starts from
    // here; otherwise clearing _triggered arms the trigger again.
    void ResetState() override {
        const CancellationToken ct = _routine.Restart(DestroyToken());
        _triggered = false;
        ShowBeam(false);
        if (_spline && _ufo) {
            _ufo->SetActive(true);
            _ufo->SetPositionAndRotation(_spline->Position(0), UfoOffset());
        }
        if (_lift) {
            for (RigidBody* body : _cowBodies)
                body->SetKinematic(true);
            RestCow();
        }
        if (_startMode == StartMode::AutoLoop && IsActiveAndEnabled()) LoopRoutine(ct).Forget();
    }
    void Describe(Fields& f) override;

private:
    using Step = std::function<void(float progress)>;

    static constexpr int ConeSegments = 32;

    void OnCreate() override {
        if (auto* collider = GetNode().Get<Collider>()) collider->SetTrigger(true);
        // They move: the instancer must leave them be.
        for (const Ref<Node>& moving : {_ufo, _cow})
            if (moving) ExcludeFromAutoInstancing::Mark(*moving);
        // An empty mask would let the ground ray hit nothing, so it stands for the Ground layer.
        if (_groundMask.bits == 0) _groundMask = LayerMask::Named("Ground");
        if (_cow) MakeLiftPivot();
        BuildBeam();
    }

    /// The cow turns and scales about its visual centre: it moves under a pivot put there.
    void MakeLiftPivot() {
        // The pivot becomes a sibling of the cow first and its parent afterwards. The start pose
        // is read from the pivot once it is in place, because RestPivot writes that pose back to
        // the pivot and not to the cow.
        _lift = Node::Create(_cow->Name() + "_LiftPivot", _cow->Parent());
        _lift->SetLocalScale(Vector3(1));
        _lift->SetPositionAndRotation(VisualCenter(*_cow), NoRotation);
        _cow->SetParent(_lift);
        _cowParent = _lift->Parent();
        _cowStartLocalPos = _lift->LocalPosition();
        // This is a world rotation, while the position and scale beside it are local; RestPivot
        // must write each back in the same space.
        _cowStartRot = _lift->Rotation();
        _cowStartScale = _lift->LocalScale();
        _cowBodies = _cow->GetAllInChildren<RigidBody>(Search::IncludeInactive);
        for (RigidBody* body : _cowBodies) {
            body->SetKinematic(true);
            body->SetUseGravity(false);
        }
    }

    // Merges the world boxes of all renderers below the root and takes the middle of the result,
    // not the mean of the separate centres. Boxes spanning 0 to 2 and 1 to 5 on an axis merge into
    // 0 to 5, with the centre at 2.5. Without a renderer the root's own position is used.
    static Vector3 VisualCenter(const Node& root) {
        std::optional<Bounds> all;
        for (const Renderer* renderer : root.GetAllInChildren<Renderer>(Search::IncludeInactive)) {
            const Bounds bounds = renderer->WorldBounds();
            if (all)
                all->Encapsulate(bounds);
            else
                all = bounds;
        }
        return all ? all->center : root.Position();
    }

    // Worked out anew on each call, so the spot follows a parent that moves. Without a parent the
    // local position already is the world one.
    Vector3 CowStartPos() const {
        return _cowParent ? _cowParent->TransformPoint(_cowStartLocalPos) : _cowStartLocalPos;
    }

    void RestPivot() const {
        _lift->SetLocalPosition(_cowStartLocalPos);
        _lift->SetRotation(_cowStartRot);
        _lift->SetLocalScale(_cowStartScale);
    }

    /// As it stands before a run: on its spot to be lifted, or up in the saucer to be set down.
    void RestCow() const {
        RestPivot();
        _cow->SetActive(_mode == Mode::Abduct);
    }

    void BuildBeam() {
        _beamNode = Node::Create("UfoBeam_" + GetNode().Name(), GetNode());
        _beamNode->SetLayer(GetNode().Layer());
        _beamRenderer = &_beamNode->Add<MeshRenderer>();
        _beamRenderer->castShadows = false;
        _beamRenderer->receiveShadows = false;
        _coneMesh = BuildConeMesh(ConeSegments);
        _beamRenderer->SetMesh(_coneMesh);
        if (_beamMaterial) {
            _beamRenderer->material = *_beamMaterial;
        } else {
            // Seen from inside as well as outside, the cone has to be double-sided, and as a
            // transparent surface it must not write depth, or it would hide transparent things
            // drawn after it.
            Material& material = _beamRenderer->material;
            material.blend = BlendMode::Transparent;
            material.unlit = true;
            material.doubleSided = true;
            material.depthWrite = false;
        }
        SetBeamColor(_beamColor);
        ShowBeam(false);
    }

    // Builds an open tube without caps: vertices 0 to n-1 are the top ring and n to 2n-1 the
    // bottom ring. With 32 segments that gives 64 vertices and 192 indices.
    std::shared_ptr<Mesh> BuildConeMesh(int segments) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "UfoBeamCone";
        _coneSegments = segments;
        mesh->positions.resize(2 * segments);
        mesh->uvs.resize(2 * segments);
        for (int j = 0; j < segments; ++j) {
            // The modulo closes the tube: with 32 segments, column 31 joins back to column 0.
            const int g = (j + 1) % segments;
            const float u = static_cast<float>(j) / static_cast<float>(segments);
            mesh->uvs[j] = {u, 1};
            mesh->uvs[segments + j] = {u, 0};
            for (const int index : {j, segments + j, g, g, segments + j, segments + g})
                mesh->indices.push_back(static_cast<std::uint32_t>(index));
        }
        // UpdateConeRadii writes through _coneMesh and _coneSegments, so both must be set before
        // it is called, ahead of the same assignment in BuildBeam.
        _coneMesh = mesh;
        UpdateConeRadii(1, 1);
        mesh->RecalculateNormals();
        mesh->MarkChanged();
        return mesh;
    }

    // Rewrites the positions only; indices and texture coordinates stay valid because the vertex
    // order is unchanged. The bottom ring lies at y = -1, which lets SetBeam set the beam's depth
    // through the y scale alone.
    void UpdateConeRadii(float top, float bottom) const {
        const int n = _coneSegments;
        for (int j = 0; j < n; ++j) {
            const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(n);
            const Vector3 ring(std::cos(angle), 0, std::sin(angle));
            _coneMesh->positions[j] = ring * top;
            _coneMesh->positions[n + j] = ring * bottom - Axis::Up;
        }
        _coneMesh->MarkChanged();
    }

    void SetBeamColor(Color c) const { _beamRenderer->material.color = c; }

    void ShowBeam(bool shown) const {
        _beamNode->SetActive(shown);
        if (_beamSpeaker) _beamSpeaker->SetActive(shown);
    }

    Vector3 BeamOrigin() const { return _ufo->Position() - Axis::Up * _beamOriginOffset; }

    /// The beam opened by `k` from the saucer down to the ground, pulsing.
    void SetBeam(float k) const {
        if (!_ufo) return;
        const Vector3 origin = BeamOrigin();
        _beamNode->SetPositionAndRotation(origin, NoRotation);
        // The inner minimum keeps a depth even if the ground is level with the saucer or above it;
        // the outer one keeps the scale above zero when the beam is shut. With the origin 12 above
        // the ground and k = 0.5, the scale is 6.
        _beamNode->SetLocalScale({1, std::max(std::max(origin.y - _groundPos.y, 0.1f) * k, 0.01f), 1});
        // The top ring keeps its width and the bottom one spreads as the beam opens: with radii
        // 1.5 and 8, k = 0.5 gives a bottom radius of 4.75.
        UpdateConeRadii(_beamTopRadius, Lerp(_beamTopRadius, _beamBottomRadius, Clamp01(k)));
        // The pulse swings between 0.6 and 1, about once a second. It multiplies the alpha of a
        // copy, so _beamColor itself never fades.
        const float pulse = 0.6f + 0.4f * Clamp01(0.5f + 0.5f * std::sin(6 * Time::Now()));
        Color color = _beamColor;
        color.a *= pulse * k;
        SetBeamColor(color);
    }

    // The ray starts 2 above the point, so ground level with the point or slightly above it is
    // still found. On a miss the height of the cow's start spot is used, and without a cow a point
    // 50 below.
    Vector3 FindGround(Vector3 from) const {
        if (const auto hit =
                Physics::Raycast(from + Axis::Up * 2.0f, Axis::Down, 2000, {_groundMask, Triggers::Ignore}))
            return hit->point;
        if (_lift) return WithY(from, CowStartPos().y);
        return from - Axis::Up * 50.0f;
    }

    Quaternion UfoOffset() const { return Euler(_ufoRotationOffset.x, _ufoRotationOffset.y, _ufoRotationOffset.z); }

    void OnTriggerEnter(Collider& other) override {
        // TryHookPlayer comes last so that it is asked only while the trigger is armed. _triggered
        // then holds until ResetState, which allows one run per reset however many colliders
        // enter.
        if (_startMode != StartMode::PigEntersTrigger || _triggered || !TryHookPlayer(other)) return;
        _triggered = true;
        Log::Info("[UfoAbduction] {}: свиня в тригері → старт ({}), об'єкт: {}", GetNode().Name(), EnumName(_mode),
                  _lift ? _cow->Name() : "НЕМАЄ");
        SequenceRoutine(_routine.Token()).Forget();
    }

    // Repeats the sequence until the token ends it. With the default timings a round takes about
    // 12 seconds: 9 for the sequence and 3 for the delay. The check up front matters, because
    // SequenceRoutine would return at once without a spline or saucer.
    Task<> LoopRoutine(CancellationToken ct) {
        if (!_spline || !_ufo) co_return;
        for (;;) {
            co_await SequenceRoutine(ct);
            co_await Delay(_loopDelay, ct);
            // Restores by hand what a run changes. Calling ResetState here would start a second
            // loop. The saucer may have been hidden by _hideAtEnd, and the cow has been hidden or
            // set down.
            ShowBeam(false);
            _ufo->SetActive(true);
            _ufo->SetPosition(_spline->Position(0));
            if (_lift) RestCow();
        }
    }

    Task<> SequenceRoutine(CancellationToken ct) {
        if (!_spline || !_ufo) co_return;
        // The setting counts from 1 and the spline from 0, so 2 means index 1. A setting of 0 or
        // less falls on the first point, and one that is too large on the last.
        const double hover = _spline->FractionOfPoint(Clamp(_hoverPoint - 1, 0, _spline->PointCount() - 1));
        _hoverPos = _spline->Position(hover);
        _groundPos = FindGround(_hoverPos);
        _ufo->SetActive(true);
        co_await FlyAlong(0, hover, _flyInDuration, ct);

        // Starting the bob at time zero, where its sine is zero, lets the saucer pass from the
        // path into the hover without a jump.
        _hoverTime = 0;
        co_await HoverFor(_beamDelay, {}, ct);
        ShowBeam(true);
        co_await HoverFor(_beamGrowTime, [this](float k) { SetBeam(k); }, ct);

        const bool abduct = _mode == Mode::Abduct;
        // Both modes share the loop below; dropping only swaps the two scales and the two end
        // points.
        const float fromScale = abduct ? 1 : _cowEndScale, toScale = abduct ? _cowEndScale : 1;
        if (_lift) {
            _cow->SetActive(true);
            _lift->SetPosition(abduct ? CowStartPos() : BeamOrigin());
            _lift->SetLocalScale(_cowStartScale * fromScale);
        }
        // A duration of zero skips the loop, so the division by it inside is never reached.
        for (float t = 0; t < _suckDuration; t += Time::DeltaTime()) {
            HoverStep();
            SetBeam(1);
            if (_lift) {
                const float u = Clamp01(t / _suckDuration);
                // Lifting starts slowly and speeds up, setting down starts fast and slows. Halfway
                // through, e is 0.25 when lifting and 0.75 when dropping, and with an end scale of
                // 0.15 the cow has 0.7875 of its size either way.
                const float e = abduct ? u * u : 1 - (1 - u) * (1 - u);
                // Both ends are read again each frame because the beam's origin bobs with the
                // saucer.
                const Vector3 start = abduct ? CowStartPos() : BeamOrigin(),
                              end = abduct ? BeamOrigin() : CowStartPos();
                _lift->SetPositionAndRotation(Lerp(start, end, e),
                                              AngleAxis(_cowSpinSpeed * t, Axis::Up) * _cowStartRot);
                _lift->SetLocalScale(_cowStartScale * Lerp(fromScale, toScale, e));
            }
            co_await NextFrame(ct);
        }
        // The loop stops before it draws u = 1, and the spin may end at any angle. A lifted cow is
        // hidden at this point, and a dropped one is put exactly into its start pose.
        if (_lift) {
            if (abduct)
                _cow->SetActive(false);
            else
                RestPivot();
        }
        co_await HoverFor(_beamGrowTime, [this](float k) { SetBeam(1 - k); }, ct);

        ShowBeam(false);
        co_await FlyAlong(hover, 1, _flyOutDuration, ct);
        if (_hideAtEnd) _ufo->SetActive(false);
    }

    // Moves the saucer between two fractions of the path with a smooth start and stop. From 0 to
    // 0.4, a quarter of the time gives s = 0.15625 and so the fraction 0.0625. The velocity comes
    // from the last two positions and serves only the tilt.
    Task<> FlyAlong(double from, double to, float duration, CancellationToken ct) {
        Vector3 previous = _ufo->Position();
        for (float t = 0; t < duration; t += Time::DeltaTime()) {
            const double s = SmoothStep(0, 1, Clamp01(t / duration));
            const Vector3 position = _spline->Position(from + (to - from) * s);
            const Vector3 velocity = (position - previous) / std::max(Time::DeltaTime(), 0.0001f);
            previous = position;
            _ufo->SetPosition(position);
            ApplySpinAndTilt(velocity);
            co_await NextFrame(ct);
        }
        // The loop ends just short of the target, or does not run at all for a zero duration, so
        // the end point is set explicitly.
        _ufo->SetPosition(_spline->Position(to));
    }

    // Holds the hover for a time and passes the progress to onStep, which may be empty. The
    // closing call with 1 comes even for a zero duration, so the beam always ends fully open or
    // fully shut unless the wait is cancelled.
    Task<> HoverFor(float duration, Step onStep, CancellationToken ct) {
        for (float t = 0; t < duration; t += Time::DeltaTime()) {
            HoverStep();
            if (onStep) onStep(Clamp01(t / std::max(duration, 0.0001f)));
            co_await NextFrame(ct);
        }
        if (onStep) onStep(1);
    }

    // Must run once per frame while hovering. _hoverTime carries on through the beam and lift
    // phases, so the bob does not restart between them.
    void HoverStep() {
        _hoverTime += Time::DeltaTime();
        _ufo->SetPosition(_hoverPos + Axis::Up * (_hoverBob * std::sin(2.2f * _hoverTime)));
        ApplySpinAndTilt(VectorZero);
    }

    /// Spins the saucer, and leans it into its flight, fully from this speed.
    void ApplySpinAndTilt(Vector3 velocity) {
        constexpr float FullTiltSpeed = 20;
        _spin += _spinSpeed * Time::DeltaTime();
        Quaternion tilt = NoRotation;
        const float speed = Length(WithY(velocity, 0));
        // Below a speed of 0.1 there is no steady direction to divide by, so the saucer levels
        // out. At 10, half of FullTiltSpeed, a _tiltDeg of 12 gives 6 degrees.
        if (speed * speed > 0.01f && _tiltDeg > 0)
            tilt = AngleAxis(std::min(speed / FullTiltSpeed, 1.0f) * _tiltDeg,
                             Cross(Axis::Up, WithY(velocity, 0) / speed));
        // The tilt is applied last, in world space. Placed inside the spin, the lean would turn
        // round with the saucer.
        const Quaternion target = tilt * AngleAxis(_spin, Axis::Up) * UfoOffset();
        _ufo->SetRotation(Slerp(_ufo->Rotation(), target, DampFactor(8, Time::DeltaTime())));
    }

    Mode _mode = Mode::Abduct;
    StartMode _startMode = StartMode::PigEntersTrigger;
    float _loopDelay = 3;
    Ref<SplinePath> _spline;
    Ref<Node> _ufo;
    Vector3 _ufoRotationOffset = VectorZero; ///< Euler degrees.
    Ref<Node> _cow;
    int _hoverPoint = 2; ///< Counted from 1.
    float _flyInDuration = 3;
    float _flyOutDuration = 3;
    float _spinSpeed = 120;
    float _tiltDeg = 12;
    float _hoverBob = 0.6f;
    bool _hideAtEnd = true;
    float _suckDuration = 2;
    float _beamDelay = 0.3f;
    float _beamGrowTime = 0.35f;
    float _beamTopRadius = 1.5f;
    float _beamBottomRadius = 8;
    float _beamOriginOffset = 0.5f;
    Color _beamColor{0.4f, 1, 0.6f, 0.35f};
    std::optional<Material> _beamMaterial; ///< Copied for the beam; without one, a translucent unlit one.
    Ref<Node> _beamSpeaker;                ///< The node whose source sounds while the beam shows.
    LayerMask _groundMask{0};
    float _cowSpinSpeed = 200;
    float _cowEndScale = 0.15f;

    bool _triggered = false;
    CancellationSource _routine;
    float _spin = 0;
    // Null when no cow is set, so a check of this pivot stands for a check of the cow throughout.
    Ref<Node> _lift; ///< The pivot at the cow's visual centre, which every motion of the cow moves.
    Ref<Node> _cowParent;
    Vector3 _cowStartLocalPos = VectorZero;
    Quaternion _cowStartRot = NoRotation;
    Vector3 _cowStartScale{1};
    std::vector<RigidBody*> _cowBodies;
    Ref<Node> _beamNode;
    MeshRenderer* _beamRenderer = nullptr;
    std::shared_ptr<Mesh> _coneMesh; ///< A cone 1 deep from its top ring, rewritten as the beam opens.
    int _coneSegments = 0;
    // This and _groundPos are set at the start of each sequence, before the hover steps and
    // SetBeam read them.
    Vector3 _hoverPos = VectorZero;
    Vector3 _groundPos = VectorZero;
    float _hoverTime = 0;
};

REGISTER_COMPONENT(UfoAbductionSequence);

void UfoAbductionSequence::Describe(Fields& f) {
    // Lists the settings alone; the run-time state from _triggered onwards stays out.
    f("_mode", _mode);
    f("_startMode", _startMode);
    f("_loopDelay", _loopDelay);
    f("_spline", _spline);
    f("_ufo", _ufo);
    f("_ufoRotationOffset", _ufoRotationOffset);
    f("_cow", _cow);
    f("_hoverPoint", _hoverPoint);
    f("_flyInDuration", _flyInDuration);
    f("_flyOutDuration", _flyOutDuration);
    f("_spinSpeed", _spinSpeed);
    f("_tiltDeg", _tiltDeg);
    f("_hoverBob", _hoverBob);
    f("_hideAtEnd", _hideAtEnd);
    f("_suckDuration", _suckDuration);
    f("_beamDelay", _beamDelay);
    f("_beamGrowTime", _beamGrowTime);
    f("_beamTopRadius", _beamTopRadius);
    f("_beamBottomRadius", _beamBottomRadius);
    f("_beamOriginOffset", _beamOriginOffset);
    f("_beamColor", _beamColor);
    f("_beamMaterial", _beamMaterial);
    f("_beamSpeaker", _beamSpeaker);
    f("_groundMask", _groundMask);
    f("_cowSpinSpeed", _cowSpinSpeed);
    f("_cowEndScale", _cowEndScale);
}

} // namespace Vostrelin
