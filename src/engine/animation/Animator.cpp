/*
 * Plays an animator controller's states through ClipDriver. Each step takes at most one
 * transition, then advances the playing layers, then mixes them. The layers run from the oldest
 * state to the newest, which fades in over the others and is the one that transitions are judged
 * by. Parameters of all types share one list of floats, indexed as in the controller. While a solo
 * clip is set, the step plays only that and leaves the layers as they are.
 */
#include "engine/animation/Animator.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <ranges>

namespace Engine {

REGISTER_COMPONENT(Animator);

void Animator::SetController(Asset<AnimatorController> controller) {
    if (controller == _controller) return;
    _controller = std::move(controller);
    BindClips();
    Rebind();
}

// The single fresh layer has state 0, so the controller's first state is the default one. Its fade
// of 0 seconds makes it opaque from the start.
void Animator::Rebind() {
    _values.assign(_controller ? _controller->parameters.size() : 0, 0);
    _layers.assign(_controller ? 1 : 0, {});
    _triggersSet = 0;
}

void Animator::SetTrigger(std::string_view name) {
    // The value is a serial number: the first trigger set gets 1, the next 2, and 0 means not set.
    // Setting a waiting trigger again moves it to the back of the order.
    SetFloat(name, ++_triggersSet);
}

void Animator::ResetTrigger(std::string_view name) {
    if (HasParameter(name)) SetFloat(name, 0);
}

bool Animator::HasTrigger(std::string_view name) const {
    const auto index = _controller ? _controller->FindParameter(name) : std::nullopt;
    return index && _controller->parameters[*index].type == AnimatorParameterType::Trigger;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const auto index = KnownParameter(name)) _values[*index] = value;
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    // A damp time of 0 or less jumps straight to the value, which also avoids dividing by zero.
    SetFloat(name, dampTime > 0 ? Lerp(GetFloat(name), value, DampFactor(1 / dampTime, deltaTime)) : value);
}

float Animator::GetFloat(std::string_view name) const {
    return HasParameter(name) ? _values[*_controller->FindParameter(name)] : 0;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (const auto index = KnownState(state)) Enter(*index, 0, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float seconds) {
    if (const auto index = KnownState(state)) Enter(*index, seconds, 0);
}

AnimatorStateInfo Animator::CurrentState() const {
    return _layers.empty() ? AnimatorStateInfo{} : InfoOf(_layers.front());
}
AnimatorStateInfo Animator::NextState() const {
    return IsInTransition() ? InfoOf(_layers.back()) : AnimatorStateInfo{};
}

const AnimationClip* Animator::CurrentClip() const {
    if (_soloClip || _layers.empty()) return _soloClip.Get();
    return BlendOf(_layers.front()).Major();
}

void Animator::PlayClip(Asset<AnimationClip> clip) {
    _soloClip = std::move(clip);
    _soloPlays = 0;
}

void Animator::Describe(Fields& f) {
    ClipDriver::Describe(f);
    f.Optional("controller", _controller);
    // The values and layers hold indices and sizes of the controller, so they have to be made anew
    // for the one just read.
    if (f.IsReading()) Rebind();
}

bool Animator::Step(float seconds) {
    if (_soloClip) {
        // Progress is counted in plays, not seconds: half a second of a clip of 2 seconds adds
        // 0.25. The exchange yields the count before this step, where the stretch for the events
        // begins.
        const double before = std::exchange(_soloPlays, _soloPlays + seconds / _soloClip->length);
        PassEvents(*_soloClip, {before, _soloPlays});
        Mix(_soloClip, _soloPlays, 1);
        return true;
    }
    if (!_controller) return false;
    // Comes first, so that exit times are judged by the stretch of the previous step, and a state
    // entered now already moves by this one.
    TakeTransition();
    AdvanceLayers(seconds);
    MixLayers();
    return true;
}

void Animator::OnDisable() {
    ClipDriver::OnDisable();
    if (!GetNode().IsActive()) Rebind();
}

// All at once and early, while the nodes are still at rest.
void Animator::BindClips() {
    if (!_controller) return;
    for (const Asset<AnimationClip>& clip : _controller->Clips())
        Bind(clip);
}

void Animator::Enter(std::size_t state, float fadeSeconds, float normalizedTime) {
    // Without a fade the new state replaces all others at once. With one, they stay beneath it
    // until AdvanceLayers finds it opaque.
    if (fadeSeconds <= 0) _layers.clear();
    _layers.push_back({state, {normalizedTime, normalizedTime}, fadeSeconds});
}

void Animator::TakeTransition() {
    const AnimatorController::Transition* chosen = nullptr;
    // The strict comparison lets the earlier rule win a tie. Rules without a trigger count as
    // Infinity, so one with a waiting trigger goes before them wherever it is listed.
    for (const auto& transition : _controller->transitions)
        if (CanTake(transition) && (!chosen || TriggerOrder(transition) < TriggerOrder(*chosen))) chosen = &transition;
    if (!chosen) return;
    // Uses up each trigger among the rule's conditions, not just the one that decided the order.
    // Other triggers go on waiting.
    for (const auto& condition : chosen->conditions)
        if (_controller->parameters[condition.parameter].type == AnimatorParameterType::Trigger)
            _values[condition.parameter] = 0;
    Enter(chosen->to, chosen->fade, 0);
}

bool Animator::CanTake(const AnimatorController::Transition& transition) const {
    const Layer& layer = _layers.back();
    // A rule without a source state fits any state, as it is then compared with the layer's own.
    if (transition.from.value_or(layer.state) != layer.state) return false;
    if (transition.needs && _values[*transition.needs] == 0) return false;
    if (!std::ranges::all_of(transition.conditions, [&](const auto& c) { return c.Holds(_values[c.parameter]); }))
        return false;
    // Without a trigger to use up, a rule for any state would restart its own state in every frame.
    if (!transition.from && transition.to == layer.state && TriggerOrder(transition) == Infinity) return false;
    if (!transition.exitTime) return true;

    // With an exit time of 0.75, a step from 1.7 to 1.8 becomes 0.95 to 1.05. The ceiling rises
    // from 1 to 2, so a looping clip may leave; in the next step, 1.05 to 1.15, it may not. A clip
    // that does not loop may leave at any time after the moment. The test for above 0 keeps a loop
    // from leaving in a play before the exit time's own.
    const double from = layer.lastStep.from - *transition.exitTime, to = layer.lastStep.to - *transition.exitTime;
    const AnimationClip* clip = BlendOf(layer).Major();
    return to > 0 && (!(clip && clip->loop) || std::ceil(from) < std::ceil(to));
}

float Animator::TriggerOrder(const AnimatorController::Transition& transition) const {
    for (const auto& condition : transition.conditions)
        if (_controller->parameters[condition.parameter].type == AnimatorParameterType::Trigger)
            return _values[condition.parameter];
    return Infinity;
}

void Animator::AdvanceLayers(float seconds) {
    for (Layer& layer : _layers) {
        const Blend blend = BlendOf(layer);
        const float stateSpeed = _controller->states[layer.state].speed;
        // A state at speed 2 with a clip of 1 second moves 0.2 plays in 0.1 seconds. A negative
        // speed counts upwards as well; MixLayers passes the direction on. A state without clips
        // has length 1, so the division holds.
        layer.lastStep = {layer.lastStep.to, layer.lastStep.to + seconds * std::abs(stateSpeed) / blend.Length()};
        layer.fadeElapsed += std::abs(seconds);
        // Events come from the heavier clip of a blend only, so that two blended clips do not both
        // report theirs. States that stand still or run backwards pass none.
        if (blend.Major() && stateSpeed > 0) PassEvents(*blend.Major(), layer.lastStep);
    }
    // A layer that has faded in hides all before it. The first always has.
    auto opaque = _layers.end();
    // Searches back from the newest layer and stops at the first layer at the latest. This relies
    // on there being at least one layer.
    while ((--opaque)->Opacity() < 1) {
    }
    _layers.erase(_layers.begin(), opaque);
}

void Animator::MixLayers() {
    float remaining = 1;
    // Goes from the newest layer down, each taking its share of what is left. With a new layer at
    // opacity 0.25 over an opaque one, the weights are 0.25 and 0.75; the opaque first layer makes
    // them add up to 1.
    for (auto layer = _layers.rbegin(); layer != _layers.rend(); ++layer) {
        const float weight = remaining * layer->Opacity();
        remaining -= weight;
        const Blend blend = BlendOf(*layer);
        const bool reversed = _controller->states[layer->state].speed < 0;
        if (blend.Major()) Mix(*blend.major, layer->lastStep.to, weight * (1 - blend.minorShare), reversed);
        if (blend.minorShare > 0) Mix(*blend.minor, layer->lastStep.to, weight * blend.minorShare, reversed);
    }
}

Animator::Blend Animator::BlendOf(const Layer& layer) const {
    const AnimatorController::State& state = _controller->states[layer.state];
    if (state.motions.empty()) return {};
    const float value = state.blendParameter ? _values[*state.blendParameter] : 0;
    // Needs the motions in ascending order of their positions. With motions at 0 and 2, a value of
    // 0.5 gives a share of 0.25 and the lower clip leads; 1.5 gives 0.75, so the upper clip leads
    // and the lower keeps 0.25. A value beyond either end finds the same motion on both sides.
    const auto above = std::ranges::upper_bound(state.motions, value, {}, &AnimatorController::Motion::at);
    const auto& low = above == state.motions.begin() ? *above : *std::prev(above);
    const auto& high = above == state.motions.end() ? low : *above;
    const float share = InverseLerp(low.at, high.at, value);
    return share <= 0.5f ? Blend{&low.clip, &high.clip, share} : Blend{&high.clip, &low.clip, 1 - share};
}

AnimatorStateInfo Animator::InfoOf(const Layer& layer) const {
    const AnimatorController::State& state = _controller->states[layer.state];
    const Blend blend = BlendOf(layer);
    // A clip of 1 second at speed -2 reports 0.5 seconds. At speed 0 the clip's own length stands
    // in, as there is nothing to divide by.
    const float length = state.speed == 0 ? blend.Length() : blend.Length() / std::abs(state.speed);
    return {state.name, length, static_cast<float>(layer.lastStep.to), blend.Major() && blend.Major()->loop};
}

std::optional<std::size_t> Animator::Known(std::optional<std::size_t> index, std::string_view kind,
                                           std::string_view name) {
    // Parameters and states share the list of names, so a name missing as both is reported only
    // for the first.
    if (!index && std::ranges::find(_warnedNames, name) == _warnedNames.end()) {
        _warnedNames.emplace_back(name);
        Log::Warning("The animator of {} has no {} '{}'", GetNode().Path(), kind, name);
    }
    return index;
}

std::optional<std::size_t> Animator::KnownParameter(std::string_view name) {
    return Known(_controller ? _controller->FindParameter(name) : std::nullopt, "parameter", name);
}

std::optional<std::size_t> Animator::KnownState(std::string_view name) {
    return Known(_controller ? _controller->FindState(name) : std::nullopt, "state", name);
}

} // namespace Engine
