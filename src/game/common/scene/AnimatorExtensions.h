#pragma once

#include "engine/animation/Animator.h"
#include "game/common/Game.h"

namespace Vostrelin::AnimatorExtensions {

// Ways to start an animation and wait for it, in game time. Unless said otherwise, a wait ends normally when the
// animator is destroyed.

/// The controller's parameters of that type, in its order; none without a controller.
std::vector<AnimatorParameter> GetParametersOfType(const Animator& animator, AnimatorParameterType parameterType);
std::vector<std::string> GetParameterNamesOfType(const Animator& animator, AnimatorParameterType parameterType);
std::vector<std::string> GetAllTriggerNames(const Animator& animator);
void ResetAllTriggers(Animator& animator);

/// True during any transition, and in that state up to the normalised time `duration`.
bool HasAnimationStatePlaying(const Animator& animator, std::string_view stateName, float duration);

/// Waits for the state to be reached and played out. Gives up, with a warning, when it is not reached in two seconds.
Task<> WaitForStateAsync(Ref<Animator> animator, std::string stateName, CancellationToken ct = {});
/// Plays the state and waits for its length plus `duration`; for a looping state, only for `duration`.
Task<> PlayAsync(Ref<Animator> animator, std::string stateName, float duration, CancellationToken ct = {});
Task<> PlayAsync(Ref<Animator> animator, std::string stateName, CancellationToken ct = {});
/// Sets the trigger and waits for the clip that is then current; with a `sender`, it first lets this frame end.
/// Never fails, nor ends cancelled.
Task<> SetTriggerAsync(Ref<Animator> animator, std::string triggerName, CancellationToken ct = {},
                       Ref<Component> sender = {});
/// Sets the bool and waits, from the next frame, as long as the state then current lasts.
Task<> SetBoolAsync(Ref<Animator> animator, std::string name, bool value, CancellationToken ct = {});
/// Sets the trigger and waits, without a time limit, for the state of the same name to be reached and played.
Task<> SetTriggerByStateNameAsync(Ref<Animator> animator, std::string triggerName, CancellationToken ct = {});

} // namespace Vostrelin::AnimatorExtensions
