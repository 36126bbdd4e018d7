/*
 * Starts animator states through triggers, bools or a direct play, and turns their length into a
 * wait that a caller can await. The trigger functions share one path: set the trigger, let the
 * animator settle briefly, then wait for the current clip. `WaitForStateAsync` polls frame by
 * frame instead, against deadlines in real time. The animator may be destroyed during a wait, so
 * the polling loops test the reference again before each use.
 */
#include "game/common/scene/AnimatorExtensions.h"

namespace Vostrelin::AnimatorExtensions {

namespace {

constexpr double ReachTimeoutSeconds = 2;
constexpr double PlayGraceSeconds = 1;
constexpr double TriggerSettleSeconds = 0.01;

// Waits the clip's full length, however much of it has already played, and after any running
// transition. The length is read up front, so nothing touches the animator once the waiting has
// begun except the guarded check in the predicate. Without an animator or a clip it returns at
// once.
Task<> WaitForCurrentClip(Ref<Animator> animator, CancellationToken ct) {
    if (!animator || !animator->CurrentClip()) co_return;
    const float length = animator->CurrentClip()->length;
    if (animator->IsInTransition())
        co_await WaitWhile([animator] { return animator && animator->IsInTransition(); }, ct);
    co_await Delay(length, ct);
}

Task<> TriggerAndWait(Ref<Animator> animator, std::string triggerName, CancellationToken ct, bool endFrameFirst) {
    animator->SetTrigger(triggerName);
    if (endFrameFirst) co_await EndOfFrame(ct);
    co_await Delay(TriggerSettleSeconds);
    co_await WaitForCurrentClip(animator, ct);
}

} // namespace

std::vector<AnimatorParameter> GetParametersOfType(const Animator& animator, AnimatorParameterType parameterType) {
    std::vector<AnimatorParameter> found;
    if (const AnimatorController* controller = animator.Controller().Get())
        for (const AnimatorParameter& parameter : controller->parameters)
            if (parameter.type == parameterType) found.push_back(parameter);
    return found;
}

std::vector<std::string> GetParameterNamesOfType(const Animator& animator, AnimatorParameterType parameterType) {
    std::vector<std::string> names;
    for (const AnimatorParameter& parameter : GetParametersOfType(animator, parameterType))
        names.push_back(parameter.name);
    return names;
}

std::vector<std::string> GetAllTriggerNames(const Animator& animator) {
    return GetParameterNamesOfType(animator, AnimatorParameterType::Trigger);
}

void ResetAllTriggers(Animator& animator) {
    for (const std::string& trigger : GetAllTriggerNames(animator))
        animator.ResetTrigger(trigger);
}

Task<> SetBoolAsync(Ref<Animator> animator, std::string name, bool value, CancellationToken ct) {
    animator->SetBool(name, value);
    // A whole frame, so that the animator has taken the bool even when this is called from an update.
    co_await NextFrame(ct);
    co_await Delay(animator->CurrentState().length, ct);
}

// `normalizedTime` counts in lengths of the state, so a `duration` of 0.5 gives true through the
// first half of it. During a transition the state's name is not looked at.
bool HasAnimationStatePlaying(const Animator& animator, std::string_view stateName, float duration) {
    return animator.IsInTransition() ||
           (animator.IsInState(stateName) && animator.CurrentState().normalizedTime <= duration);
}

// Both deadlines use real time, so an animator that stands still cannot hold the caller for good.
// The first frame is let pass before looking, so that a change asked for just now can take effect.
Task<> WaitForStateAsync(Ref<Animator> animator, std::string stateName, CancellationToken ct) {
    const double reachDeadline = Time::RealtimeSinceStartup() + ReachTimeoutSeconds;
    co_await NextFrame(ct);
    while (animator && !animator->IsInState(stateName)) {
        if (Time::RealtimeSinceStartup() > reachDeadline) {
            Log::Warning("[AnimatorExtensions] '{}' did not reach state '{}' in {} s — not waiting any longer.",
                         animator->GetNode().Name(), stateName, ReachTimeoutSeconds);
            co_return;
        }
        co_await NextFrame(ct);
    }
    if (!animator) co_return;

    // The length can be read only now that the state is the current one. With a state of 1.5 s the
    // second loop ends after about 2.5 s at the latest, or sooner when the state is left.
    const double playDeadline = Time::RealtimeSinceStartup() + animator->CurrentState().length + PlayGraceSeconds;
    while (animator && animator->IsInState(stateName) && animator->CurrentState().normalizedTime < 1 &&
           Time::RealtimeSinceStartup() < playDeadline)
        co_await NextFrame(ct);
}

Task<> PlayAsync(Ref<Animator> animator, std::string stateName, float duration, CancellationToken ct) {
    if (!animator) co_return;
    animator->Play(stateName);
    co_await Yield(ct);
    if (!animator) co_return;
    const AnimatorStateInfo state = animator->CurrentState();
    // A state of 1.2 s with a `duration` of -0.2 waits 1 s, and a looping one with 3 waits 3 s.
    // The clamp keeps a large negative `duration` from giving a negative delay.
    co_await Delay(std::max(state.loop ? duration : state.length + duration, 0.0f), ct);
}

Task<> PlayAsync(Ref<Animator> animator, std::string stateName, CancellationToken ct) {
    // With 0, a looping state is not waited for beyond the yield.
    return PlayAsync(std::move(animator), std::move(stateName), 0, std::move(ct));
}

Task<> SetTriggerAsync(Ref<Animator> animator, std::string triggerName, CancellationToken ct, Ref<Component> sender) {
    // `Settled` hands the result back as an outcome instead of throwing it here, so a failure ends
    // in the log. The sender counts only as present or absent.
    const Outcome<> outcome = co_await TriggerAndWait(animator, triggerName, ct, static_cast<bool>(sender)).Settled();
    if (outcome.Failed()) Log::Exception(outcome.Error());
}

Task<> SetTriggerByStateNameAsync(Ref<Animator> animator, std::string triggerName, CancellationToken ct) {
    if (!animator) co_return;
    animator->SetTrigger(triggerName);
    co_await Delay(TriggerSettleSeconds, ct);
    if (ct.IsCancelled() || !animator) co_return;
    // A destroyed animator also satisfies the condition, as otherwise this wait could end only by
    // cancellation.
    co_await WaitUntil([animator, triggerName] { return !animator || animator->IsInState(triggerName); }, ct);
    if (!ct.IsCancelled()) co_await WaitForCurrentClip(animator, ct);
}

} // namespace Vostrelin::AnimatorExtensions
