#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipDriver.h"

namespace Engine {

struct AnimatorStateInfo {
    std::string name;
    float length = 0;         ///< Seconds of one play at the state's own speed.
    float normalizedTime = 0; ///< Counts plays: 1 is the end of the first.
    bool loop = false;
};

/// Plays the states of a controller, moving between them by its rules or on command. Parameters act at the next
/// evaluation; triggers wait until a transition takes them, and are taken in the order they were set.
/// Deactivating the node starts it afresh; disabling the component only pauses it.
/// A name that the controller lacks is warned about once and otherwise ignored.
class Animator : public ClipDriver {
public:
    const Asset<AnimatorController>& Controller() const { return _controller; }
    /// Another controller starts afresh; the same one again changes nothing.
    void SetController(Asset<AnimatorController> controller);
    /// Back to the start of the default state, with every parameter cleared.
    void Rebind();

    void SetTrigger(std::string_view name);
    /// Says nothing about an unknown name.
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value) { SetFloat(name, value ? 1 : 0); }
    void SetInteger(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetFloat(std::string_view name, float value);
    /// Moves towards `value`, closing about two thirds of the gap in `dampTime`.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    /// Also tells whether a trigger is waiting.
    bool GetBool(std::string_view name) const { return GetFloat(name) != 0; }
    int GetInteger(std::string_view name) const { return RoundToInt(GetFloat(name)); }
    float GetFloat(std::string_view name) const;
    /// Where a parameter is kept, to set it in every frame without looking up its name. It holds until the
    /// controller changes. Empty, after the usual warning, when the controller lacks the name.
    std::optional<std::size_t> ParameterIndex(std::string_view name) { return KnownParameter(name); }
    /// An empty index changes nothing.
    void SetFloatAt(std::optional<std::size_t> index, float value) {
        if (index) _values.at(*index) = value;
    }
    void SetBoolAt(std::optional<std::size_t> index, bool value) { SetFloatAt(index, value ? 1 : 0); }
    bool HasParameter(std::string_view name) const { return _controller && _controller->FindParameter(name); }
    bool HasTrigger(std::string_view name) const;

    bool HasState(std::string_view name) const { return _controller && _controller->FindState(name); }
    void Play(std::string_view state, float normalizedTime = 0);
    void CrossFade(std::string_view state, float seconds);
    /// During a transition, the state being left.
    AnimatorStateInfo CurrentState() const;
    /// The state being entered; its name is empty outside a transition.
    AnimatorStateInfo NextState() const;
    bool IsInState(std::string_view name) const { return CurrentState().name == name; }
    bool IsInTransition() const { return _layers.size() > 1; }
    /// The clip with the most weight in the current state, or null.
    const AnimationClip* CurrentClip() const;

    /// Plays a clip in place of the controller, which stands still until StopClip.
    void PlayClip(Asset<AnimationClip> clip);
    void StopClip() { _soloClip = {}; }
    bool IsPlayingClip() const { return static_cast<bool>(_soloClip); }

    void Describe(Fields& f) override;

private:
    /// A state that is playing, and fading in over those before it.
    struct Layer {
        std::size_t state = 0;
        Stretch lastStep;
        float fadeSeconds = 0, fadeElapsed = 0;

        float Opacity() const { return fadeElapsed >= fadeSeconds ? 1 : SmoothStep(0, 1, fadeElapsed / fadeSeconds); }
    };
    /// The one or two clips that a state plays now. An empty state has none. They point into the controller's
    /// motions, which sparing the copies of the assets keeps cheap in every frame.
    struct Blend {
        const Asset<AnimationClip>* major = nullptr;
        const Asset<AnimationClip>* minor = nullptr;
        float minorShare = 0;

        const AnimationClip* Major() const { return major ? major->Get() : nullptr; }
        float Length() const { return Major() ? Lerp((*major)->length, (*minor)->length, minorShare) : 1; }
    };

    bool Step(float seconds) override;
    void OnCreate() override { BindClips(); }
    void OnDisable() override;

    void BindClips();
    void Enter(std::size_t state, float fadeSeconds, float normalizedTime);
    void TakeTransition();
    bool CanTake(const AnimatorController::Transition& transition) const;
    float TriggerOrder(const AnimatorController::Transition& transition) const;
    void AdvanceLayers(float seconds);
    void MixLayers();
    Blend BlendOf(const Layer& layer) const;
    AnimatorStateInfo InfoOf(const Layer& layer) const;
    std::optional<std::size_t> Known(std::optional<std::size_t> index, std::string_view kind, std::string_view name);
    std::optional<std::size_t> KnownParameter(std::string_view name);
    std::optional<std::size_t> KnownState(std::string_view name);

    Asset<AnimatorController> _controller;
    std::vector<float> _values; ///< One for each parameter. A waiting trigger holds its place in the order of setting.
    float _triggersSet = 0;
    std::vector<Layer> _layers; ///< Empty only without a controller.
    Asset<AnimationClip> _soloClip;
    double _soloPlays = 0;
    std::vector<std::string> _warnedNames;
};

} // namespace Engine
