#include "game/hazards/giant/Giant.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Tweens.h"
#include "engine/physics/CharacterController.h"
#include "game/flight/PigController.h"

namespace Vostrelin {

REGISTER_COMPONENT(Giant);

void Giant::Describe(Fields& f) {
    f.Optional("_pointA", _pointA);
    f.Optional("_pointB", _pointB);
    f("_moveSpeed", _moveSpeed);
    f("_stoppingDistance", _stoppingDistance);
    f("_stuckTimeout", _stuckTimeout);
    f("_waitTimeMin", _waitTimeMin);
    f("_waitTimeMax", _waitTimeMax);
    f("_animator", _animator);
    f("_walkStateName", _walkStateName);
    f.Optional("_aiSettings", _aiSettings);
    f("_resetTransformOnRestart", _resetTransformOnRestart);
    f.Optional("_emoteRoot", _emoteRoot);
    f.Optional("_iconOverride", _iconOverride);
    f("_hitCutoffZOffset", _hitCutoffZOffset);
    f.Optional("_projectileSpawnPoint", _projectileSpawnPoint);
    f.Optional("_fakeProjectile", _fakeProjectile);
}

void Giant::OnCreate() {
    _controller = GetNode().Require<CharacterController>();
    _startPosition = GetNode().Position();
    _startRotation = GetNode().Rotation();
    _animator->ClipEventRaised.Subscribe(this, [this](const ClipEvent& event) {
        if (event.name == ClipEventName) RaiseAnimationEvent(static_cast<AnimationEventType>(event.intParameter));
    });
    if (!_aiSettings) return;
    for (const auto& settings : _aiSettings->steps)
        if (settings) _steps.emplace_back(settings->CreateStep())->Init(*this);
}

void Giant::Start() {
    _hasStarted = true;
    if (_isPuppet) return;
    StartPatrol();
    StartAiPipeline();
}

void Giant::Update() {
    if (_trackSpeed) FacePigSmooth(*_trackSpeed);
}

void Giant::StartAiPipeline() {
    if (!_steps.empty()) RunStepsAsync(_script.Restart(DestroyToken())).Forget();
}

Task<> Giant::RunStepsAsync(CancellationToken ct) {
    for (const auto& step : _steps)
        co_await step->ExecuteAsync(ct);
}

void Giant::StopAi() {
    _script.Cancel();
    for (const auto& step : _steps)
        step->Reset();
    _isMeleeActive = false;
    StopPigTracking();
    AnimationEventTriggered.Clear();
    for (const Emote& emote : _emotes)
        emote.Hide();
    ResumePatrol();
    SetWalking(false);
    // A throw cut short after its release would leave the hand empty.
    ShowFakeProjectile(true);
}

void Giant::ResetAi() {
    if (_isPuppet) return;
    StopAi();
    if (_resetTransformOnRestart) {
        _turn.Cancel();
        SnapToStartPose();
        StartPatrol();
    }
    StartAiPipeline();
}

int Giant::IndexOfStep(const GiantAiStep& step) const {
    const auto found = std::ranges::find_if(_steps, [&](const auto& each) { return each.get() == &step; });
    return found == _steps.end() ? -1 : static_cast<int>(found - _steps.begin());
}

GiantAiStep* Giant::StepAt(int index) const {
    return index >= 0 && index < std::ssize(_steps) ? _steps[static_cast<size_t>(index)].get() : nullptr;
}

float Giant::SecondsToStrikeAfter(const GiantAiStep& step) const {
    float seconds = 0;
    for (int index = IndexOfStep(step) + 1; index > 0 && StepAt(index); ++index) {
        seconds += StepAt(index)->SecondsToStrike();
        if (StepAt(index)->IsAttack()) break;
    }
    return seconds;
}

void Giant::ReportStep(GiantAiStep& step) const {
    if (!_isPuppet) StepPlayed.Raise(step);
}

void Giant::ReportStepEnded(GiantAiStep& step) const {
    if (!_isPuppet) StepEnded.Raise(step);
}

void Giant::ReportLaunch(GiantAiStep& step, Vector3 from, Vector3 target) const {
    if (!_isPuppet) ProjectileLaunched.Raise(step, from, target);
}

void Giant::RaiseAnimationEvent(AnimationEventType type) const {
    if (_isPuppet && type == AnimationEventType::AttackFinished) ShowFakeProjectile(true);
    AnimationEventTriggered.Raise(type);
}

void Giant::ShowFakeProjectile(bool show) const {
    if (_fakeProjectile) _fakeProjectile->SetActive(show);
}

void Giant::Emote::Hide() const {
    Tweens::Kill(*node);
    node->SetActive(false);
    node->SetLocalScale(scale);
}

Giant::Emote Giant::GetOrCreateEmote(const Template& source) {
    if (const auto found = std::ranges::find(_emotes, source, &Emote::source); found != _emotes.end()) return *found;
    const Ref<Node> node = InstantiateInactive(source, _emoteRoot ? _emoteRoot : Ref<Node>(GetNode()));
    node->SetLocalPosition(VectorZero);
    _emotes.push_back({source, node, node->LocalScale()});
    return _emotes.back();
}

void Giant::SetPuppet(bool puppet) {
    if (std::exchange(_isPuppet, puppet) == puppet) return;
    StopAi();
    _patrol.Cancel();
    _verticalVelocity = 0;
    if (_hasStarted) Start();
}

} // namespace Vostrelin
