#include "engine/animation/SplinePath.h"
#include "engine/core/Ease.h"
#include "engine/physics/Collision.h"
#include "engine/render/Renderer.h"
#include "game/hazards/PigAwareProp.h"

namespace Vostrelin {

/// A saucer that flies in, lifts a cow in its beam or sets one down, and flies off.
class UfoAbductionSequence final : public PigAwareProp, public TriggerListener {
public:
    enum class Mode { Abduct, Drop };
    enum class StartMode { PigEntersTrigger, AutoLoop };

    void ResetState() override {
        _triggered = false;
        Ready();
        const CancellationToken ct = _routine.Restart(DestroyToken());
        if (_startMode == StartMode::AutoLoop) LoopAsync(ct).Forget();
    }
    void Describe(Fields& f) override;

private:
    using Step = std::function<void(float progress)>;

    void OnCreate() override { _cowRest = _cow->Position(); }

    void OnTriggerEnter(Collider& other) override {
        if (_startMode != StartMode::PigEntersTrigger || _triggered || !TryHookPlayer(other)) return;
        _triggered = true;
        Log::Info("[UfoAbduction] {}: свиня в тригері → старт ({}), об'єкт: {}", GetNode().Name(), EnumName(_mode),
                  _cow->Name());
        SequenceAsync(_routine.Token()).Forget();
    }

    void Ready() const {
        _ufo->SetActive(true);
        _ufo->SetPosition(_spline->Position(0));
        SetBeam(0);
        PoseCow(0, 0);
        _cow->SetActive(_mode == Mode::Abduct);
    }

    Task<> LoopAsync(CancellationToken ct) {
        for (;; Ready()) {
            co_await SequenceAsync(ct);
            co_await Delay(_loopDelay, ct);
        }
    }

    Task<> SequenceAsync(CancellationToken ct) {
        const double hover = _spline->FractionOfPoint(Clamp(_hoverPoint - 1, 0, _spline->PointCount() - 1));
        co_await FlyAlong(0, hover, _flyInDuration, ct);
        _hoverPos = _ufo->Position();
        _hoverTime = 0;
        co_await HoverFor(_beamDelay, [](float) {}, ct);
        co_await HoverFor(_beamGrowTime, [this](float k) { SetBeam(k); }, ct);
        _cow->SetActive(true);
        co_await HoverFor(
            _suckDuration,
            [this](float u) {
                SetBeam(1);
                const float lift = _mode == Mode::Abduct ? u : 1 - u;
                PoseCow(lift * lift, u < 1 ? _cowSpinSpeed * u * _suckDuration : 0);
            },
            ct);
        _cow->SetActive(_mode == Mode::Drop);
        co_await HoverFor(_beamGrowTime, [this](float k) { SetBeam(1 - k); }, ct);
        co_await FlyAlong(hover, 1, _flyOutDuration, ct);
        _ufo->SetActive(!_hideAtEnd);
    }

    Task<> EachFrame(float duration, Step step, CancellationToken ct) {
        for (float t = 0; t < duration; t += Time::DeltaTime()) {
            step(t / duration);
            co_await NextFrame(ct);
        }
        step(1);
    }

    Task<> FlyAlong(double from, double to, float duration, CancellationToken ct) {
        return EachFrame(
            duration,
            [=, this](float u) {
                const Vector3 position = _spline->Position(from + (to - from) * SmoothStep(0, 1, u));
                ApplySpinAndTilt((position - _ufo->Position()) / std::max(Time::DeltaTime(), 0.0001f));
                _ufo->SetPosition(position);
            },
            ct);
    }

    Task<> HoverFor(float duration, Step step, CancellationToken ct) {
        return EachFrame(
            duration,
            [step, this](float u) {
                _hoverTime += Time::DeltaTime();
                _ufo->SetPosition(_hoverPos + Axis::Up * (_hoverBob * std::sin(2.2f * _hoverTime)));
                ApplySpinAndTilt(VectorZero);
                step(u);
            },
            ct);
    }

    void ApplySpinAndTilt(Vector3 velocity) {
        constexpr float FullTiltSpeed = 20;
        _spin += _spinSpeed * Time::DeltaTime();
        const Quaternion tilt =
            AngleAxis(Clamp01(Length(WithY(velocity, 0)) / FullTiltSpeed) * _tiltDeg, Cross(Axis::Up, velocity));
        _ufo->SetRotation(Slerp(_ufo->Rotation(), tilt * Euler(0, _spin, 0), DampFactor(8, Time::DeltaTime())));
    }

    void SetBeam(float open) const {
        Node& beam = _beam->GetNode();
        const float radius = _beamBottomRadius * open;
        beam.SetActive(open > 0);
        beam.SetPosition(_ufo->Position());
        beam.SetLocalScale({radius, (beam.Position().y - _cowRest.y) * open, radius});
        _beam->material.opacity = (0.8f + 0.2f * std::sin(6 * Time::Now())) * open;
    }

    void PoseCow(float lift, float yaw) const {
        _cow->SetPositionAndRotation(Lerp(_cowRest, _ufo->Position(), lift), Euler(0, yaw, 0));
        _cow->SetLocalScale(Vector3(Lerp(1, _cowEndScale, lift)));
    }

    Mode _mode = Mode::Abduct;
    StartMode _startMode = StartMode::PigEntersTrigger;
    float _loopDelay = 3;
    Ref<SplinePath> _spline;
    Ref<Node> _ufo;
    Ref<Node> _cow;      ///< The pivot that it turns and shrinks about, of scale 1.
    Ref<Renderer> _beam; ///< A cone that reaches 1 down, to a radius of 1.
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
    float _beamBottomRadius = 8;
    float _cowSpinSpeed = 200;
    float _cowEndScale = 0.15f;

    Vector3 _cowRest = VectorZero;
    Vector3 _hoverPos = VectorZero;
    float _hoverTime = 0, _spin = 0;
    bool _triggered = false;
    CancellationSource _routine;
};

REGISTER_COMPONENT(UfoAbductionSequence);

void UfoAbductionSequence::Describe(Fields& f) {
    f("_mode", _mode);
    f("_startMode", _startMode);
    f("_loopDelay", _loopDelay);
    f("_spline", _spline);
    f("_ufo", _ufo);
    f("_cow", _cow);
    f("_beam", _beam);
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
    f("_beamBottomRadius", _beamBottomRadius);
    f("_cowSpinSpeed", _cowSpinSpeed);
    f("_cowEndScale", _cowEndScale);
}

} // namespace Vostrelin
