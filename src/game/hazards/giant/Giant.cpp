/*
 * Runs the boss's script of steps and switches the boss between acting by itself and being a
 * puppet. The steps are built once from the settings and then awaited one after another: a single
 * pass outside a race, pass after pass within one. Patrol is a separate task, so stopping the
 * script leaves it running, and the callers that need the giant still cancel it themselves. Steps
 * report what they do through events, and the matching replica calls play the same steps on a
 * puppet by index.
 */
#include "game/hazards/giant/Giant.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Tweens.h"
#include "engine/physics/CharacterController.h"
#include "game/flight/PigController.h"
#include "game/hazards/giant/steps/ThrowAttackStep.h"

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
    f.Optional("_animator", _animator);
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
    // Kept in the post's space: a race, or the round's seed, may move the post before and after the first frame.
    _startPosition = GetNode().LocalPosition();
    _startRotation = GetNode().LocalRotation();
    if (_animator)
        _animator->ClipEventRaised.Subscribe(this, [this](const ClipEvent& event) {
            // The clip's integer is the enum's position, so 2 arrives as AttackFinished.
            // Reordering the enum would change the meaning of existing clips.
            if (event.name == ClipEventName) RaiseAnimationEvent(static_cast<AnimationEventType>(event.intParameter));
        });
    if (!_aiSettings) return;
    for (const auto& settings : _aiSettings->steps)
        if (settings) _steps.emplace_back(settings->CreateStep())->Init(*this);
}

void Giant::Start() {
    // Set before the puppet check, so a puppet that is released later knows it may start.
    // RestartForNextRacer and SetPuppet call this method again; before the first start they leave
    // it alone.
    _hasStarted = true;
    if (_isPuppet) return;
    StartPatrol();
    StartAiPipeline();
}

void Giant::Update() {
    // Comes first, so that the turn below aims at this frame's racer positions.
    RefreshRacers();
    if (_trackSpeed) FacePigSmooth(*_trackSpeed);
}

void Giant::StartAiPipeline() {
    if (!_steps.empty()) RunStepsAsync(_script.Restart(DestroyToken())).Forget();
}

Task<> Giant::RunStepsAsync(CancellationToken ct) {
    while (true) {
        for (const auto& step : _steps)
            co_await step->ExecuteAsync(ct);
        // Outside a race the script ends after one pass. In a race the giant lets go of its racer
        // and begins again a frame later; that wait also keeps a pass whose steps all finish at
        // once from looping within one frame.
        if (!_racers) co_return;
        _racers->Disengage();
        co_await NextFrame(ct);
    }
}

void Giant::StopAi() {
    if (_racers) _racers->Disengage();
    _script.Cancel();
    // The script is cancelled first, then each step undoes what it set, including steps that were
    // not running.
    for (const auto& step : _steps)
        step->Reset();
    _isMeleeActive = false;
    StopPigTracking();
    AnimationEventTriggered.Clear();
    for (const Emote& emote : _emotes)
        emote.Hide();
    ResumePatrol();
    // A patrol still under way sets the walk state again on its next moving frame.
    SetWalking(false);
    // A throw cut short after its release would leave the hand empty.
    ShowFakeProjectile(true);
}

void Giant::ResetAi() {
    if (_isPuppet) return;
    // In a race, a new attempt restarts the script only if the giant is engaged with its own pig.
    // Otherwise a fight with another racer would be cut short.
    if (_racers && !(HasTarget() && _pig && Target().Id == static_cast<const Object*>(&*_pig))) return;
    StopAi();
    if (_resetTransformOnRestart) {
        _turn.Cancel();
        SnapToStartPose();
        StartPatrol();
    }
    StartAiPipeline();
}

void Giant::SnapToStartPose() {
    const Ref<Node> post = GetNode().Parent();
    // Without a post the local pose is already the world pose.
    if (!post) return Teleport(_startPosition, _startRotation);
    Teleport(post->TransformPoint(_startPosition), post->Rotation() * _startRotation);
}

void Giant::RestartForNextRacer() {
    StopAi();
    // The turn and the patrol must end before the giant is put back, or they would go on moving it
    // from its start pose.
    _turn.Cancel();
    _patrol.Cancel();
    if (_racers) _racers->Forget();
    _verticalVelocity = 0;
    if (_animator) {
        _animator->Rebind();
        _animator->Evaluate(0);
    }
    SnapToStartPose();
    if (_hasStarted) Start();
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
    // Adds up the steps after this one, up to and including the first attack: a wait of 2 and then
    // an attack of 1.5 give 3.5. Without an attack it sums to the end of the list and does not
    // wrap round. A foreign step has index -1, so the loop starts at 0, stops at once and gives 0.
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
    // On a puppet the end of the attack itself puts the projectile back in the hand, before
    // subscribers hear of it.
    if (_isPuppet && type == AnimationEventType::AttackFinished) ShowFakeProjectile(true);
    AnimationEventTriggered.Raise(type);
}

void Giant::ShowFakeProjectile(bool show) const {
    if (_fakeProjectile) _fakeProjectile->SetActive(show);
}

void Giant::Emote::Hide() const {
    if (!node) return; // gone with a level that outlived the giant's script
    // Before the scale is restored, or a running tween could overwrite it.
    Tweens::Kill(*node);
    node->SetActive(false);
    node->SetLocalScale(scale);
}

Giant::Emote Giant::GetOrCreateEmote(const Template& source) {
    // There is one emote per source. It is returned by value, so a caller's copy survives growth
    // of the list.
    if (const auto found = std::ranges::find(_emotes, source, &Emote::source); found != _emotes.end()) return *found;
    const Ref<Node> node = InstantiateInactive(source, _emoteRoot ? _emoteRoot : Ref<Node>(GetNode()));
    node->SetLocalPosition(VectorZero);
    // The template's scale must be stored before the next line sets it to zero, as Hide restores
    // it from here.
    _emotes.push_back({source, node, node->LocalScale()});
    node->SetLocalScale(VectorZero);
    return _emotes.back();
}

void Giant::SetPuppet(bool puppet) {
    // Setting the same state again changes nothing, so a running script is not restarted. A real
    // change stops script and patrol, and Start then resumes them only for a giant that is no
    // longer a puppet, from where it stands.
    if (std::exchange(_isPuppet, puppet) == puppet) return;
    StopAi();
    _patrol.Cancel();
    _verticalVelocity = 0;
    if (_hasStarted) Start();
}

void Giant::ApplyPuppetPose(Vector3 position, Quaternion rotation, bool walking) const {
    if (!_isPuppet) return;
    GetNode().SetPositionAndRotation(position, rotation);
    SetWalking(walking);
}

void Giant::PlayReplicatedStep(int stepIndex) const {
    if (_isPuppet && StepAt(stepIndex)) StepAt(stepIndex)->PlayReplica();
}

void Giant::EndReplicatedStep(int stepIndex) const {
    if (_isPuppet && StepAt(stepIndex)) StepAt(stepIndex)->EndReplica();
}

void Giant::LaunchReplicatedProjectile(int stepIndex, Vector3 from, Vector3 target, float elapsed) const {
    // The cast gives null for an index out of range as well as for a step that is not a throw, so
    // both are ignored.
    auto* step = dynamic_cast<ThrowAttackStep*>(StepAt(stepIndex));
    if (_isPuppet && step) step->LaunchReplica(from, target, elapsed);
}

} // namespace Vostrelin
