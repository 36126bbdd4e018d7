/*
 * Loads an animation controller from a document that names parameters and states, and replaces
 * those names with indices. The document is first read whole into plain entries; a linker then
 * declares the parameters, adds the states and adds the transitions, in that order, because each
 * step looks up what the earlier ones stored. Written transitions come first in the result,
 * followed by those derived from the states' own "trigger" and "next". The lookups by name serve
 * both the linker and callers outside.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <sstream>

namespace Engine {
namespace {

using Condition = AnimatorController::Condition;

struct StateEntry {
    Asset<AnimationClip> clip;
    std::vector<AnimatorController::Motion> clips;
    std::string blend, trigger, next;
    float speed = 1;
    std::optional<float> fade;

    // A state written as a bare string is taken as its clip, and the other fields keep their
    // defaults. Any other form is read as a record through Describe.
    void Read(const Reader& reader) {
        if (reader.IsString()) return reader.Read(clip);
        reader.ReadRecord(this, Detail::DescribeRecord<StateEntry>);
    }

    void Describe(Fields& f) {
        f.Optional("clip", clip);
        f("clips", clips);
        f("blend", blend);
        f("trigger", trigger);
        f("next", next);
        f("speed", speed);
        f("fade", fade);
        // "blend" and "clips" must come together, and "clip" excludes "clips". A state with none
        // of the three passes and ends up without motions.
        f.Require(blend.empty() == clips.empty() && !(clip && !clips.empty()),
                  "a state has a clip, or a blend with clips");
    }
};

struct TransitionEntry {
    std::string from, to;
    std::vector<std::string> when;
    std::optional<float> exit, fade;

    void Describe(Fields& f) {
        f("from", from);
        f("to", to);
        f("when", when);
        f("exit", exit);
        f("fade", fade);
        // The test is whether "exit" was given, not its value, so an exit of 0 is enough.
        f.Require(!when.empty() || exit, "a transition needs \"when\" or \"exit\"");
    }
};

/// A controller as it is written, with names in place of indices.
struct ControllerDocument {
    std::vector<std::string> floats, ints, bools, triggers;
    OrderedMap<std::string, StateEntry> states;
    std::vector<TransitionEntry> transitions;
    // Used for states without a fade of their own, which in turn pass theirs on to the transitions
    // that lead to them.
    float fade = 0.15f;

    void Describe(Fields& f) {
        f("floats", floats);
        f("ints", ints);
        f("bools", bools);
        f("triggers", triggers);
        f("states", states);
        f("transitions", transitions);
        f("fade", fade);
        f.Require(!states.empty(), "a controller needs a state");
    }
};

/// Turns the names of a document into indices.
struct Linker {
    AnimatorController& controller;
    const Reader& place;

    void Declare(const std::vector<std::string>& names, AnimatorParameterType type) const {
        for (const std::string& name : names)
            controller.parameters.push_back({name, type});
    }

    // Resolves a name or ends the load with an error, so callers may use the index unchecked.
    std::size_t Parameter(const std::string& name) const {
        if (const auto index = controller.FindParameter(name)) return *index;
        place.Fail("there is no parameter \"" + name + '"');
    }

    std::size_t State(const std::string& name) const {
        if (const auto index = controller.FindState(name)) return *index;
        place.Fail("there is no state \"" + name + '"');
    }

    // Accepts three forms: "!Grounded" becomes Grounded == 0, "Grounded" becomes Grounded != 0,
    // and "Speed > 3" becomes a comparison with a number.
    Condition ParseCondition(const std::string& text) const {
        using enum Condition::Test;
        if (text.starts_with('!')) return {Parameter(text.substr(1)), Equal, 0};
        if (text.find_first_of("<>=") == text.npos) {
            // A bare name that is not yet known is declared as a trigger on the spot, so it need
            // not be listed. The other two forms need a parameter that exists.
            if (!controller.FindParameter(text)) Declare({text}, AnimatorParameterType::Trigger);
            return {Parameter(text), NotEqual, 0};
        }
        const OrderedMap<std::string, Condition::Test> tests{
            {"==", Equal}, {"!=", NotEqual}, {"<", Less}, {">", Greater}};
        std::string name, test;
        float operand = 0;
        // The parts are split at whitespace: "Speed > 3" gives "Speed", ">" and 3, while "Speed>3"
        // is read as one name and fails.
        if (!(std::istringstream(text) >> name >> test >> operand) || !tests.contains(test))
            place.Fail("expected a comparison such as \"Speed > 3\", not \"" + text + '"');
        return {Parameter(name), *tests.Find(test), operand};
    }

    void AddState(const std::string& name, const StateEntry& entry, float defaultFade) const {
        AnimatorController::State state{name, entry.clips, std::nullopt, entry.speed, entry.fade.value_or(defaultFade)};
        // A single clip becomes one motion at 0 with no blend parameter, so later code deals with
        // motions only. Describe has ruled out that "clips" is filled as well.
        if (entry.clip) state.motions.push_back({0, entry.clip});
        if (!entry.blend.empty()) state.blendParameter = Parameter(entry.blend);
        // State::motions must be in order of `at`. The stable sort keeps motions with equal values
        // in the order in which they were written.
        std::ranges::stable_sort(state.motions, {}, &AnimatorController::Motion::at);
        controller.states.push_back(std::move(state));
    }

    // The states must all be in place by now: both ends are looked up by name, and a missing fade
    // is taken from the target state.
    void AddTransition(const TransitionEntry& entry) const {
        const std::size_t to = State(entry.to);
        AnimatorController::Transition transition{
            std::nullopt, to, {}, entry.exit, entry.fade.value_or(controller.states[to].fade), std::nullopt};
        if (!entry.from.empty()) transition.from = State(entry.from);
        for (const std::string& text : entry.when) {
            // The reference is used only before the next emplace_back, which may move the
            // conditions elsewhere.
            const Condition& condition = transition.conditions.emplace_back(ParseCondition(text));
            // The first condition of the form "other than 0" is noted. "Jump" and "Speed != 0"
            // both qualify, whereas "Speed > 0" does not.
            if (!transition.needs && condition.test == Condition::Test::NotEqual && condition.operand == 0)
                transition.needs = condition.parameter;
        }
        controller.transitions.push_back(std::move(transition));
    }
};

template <class Item>
std::optional<std::size_t> IndexOfName(const std::vector<Item>& items, std::string_view name) {
    // A linear search; with duplicate names the first one wins.
    const auto found = std::ranges::find(items, name, &Item::name);
    return found == items.end() ? std::nullopt : std::optional<std::size_t>(found - items.begin());
}

} // namespace

void AnimatorController::Motion::Describe(Fields& f) {
    f("at", at);
    f("clip", clip);
}

bool AnimatorController::Condition::Holds(float value) const {
    switch (test) {
    case Test::Equal: return value == operand;
    case Test::NotEqual: return value != operand;
    case Test::Less: return value < operand;
    case Test::Greater: return value > operand;
    }
    // Reached only if `test` holds a value outside the enum.
    return false;
}

std::optional<std::size_t> AnimatorController::FindParameter(std::string_view parameterName) const {
    return IndexOfName(parameters, parameterName);
}
std::optional<std::size_t> AnimatorController::FindState(std::string_view stateName) const {
    return IndexOfName(states, stateName);
}

// Lists each clip once, in order of first use, even when several states or motions share it.
std::vector<Asset<AnimationClip>> AnimatorController::Clips() const {
    std::vector<Asset<AnimationClip>> clips;
    for (const State& state : states)
        for (const Motion& motion : state.motions)
            if (std::ranges::find(clips, motion.clip) == clips.end()) clips.push_back(motion.clip);
    return clips;
}

// Appends to the controller's lists without clearing them, so it expects them to be empty.
void AnimatorController::Read(const Reader& reader) {
    name = reader.Source();
    const auto document = reader.As<ControllerDocument>();
    const Linker linker{*this, reader};
    // Declared parameters get their indices in this order; triggers that first turn up in a
    // condition are added behind them. A blend parameter is looked up while states are added, so
    // it has to be in one of these four lists.
    linker.Declare(document.floats, AnimatorParameterType::Float);
    linker.Declare(document.ints, AnimatorParameterType::Int);
    linker.Declare(document.bools, AnimatorParameterType::Bool);
    linker.Declare(document.triggers, AnimatorParameterType::Trigger);
    // All states go in before the first transition, since a transition may lead to a state further
    // down the document.
    for (const auto& [stateName, entry] : document.states)
        linker.AddState(stateName, entry, document.fade);
    for (const TransitionEntry& entry : document.transitions)
        linker.AddTransition(entry);
    for (const auto& [stateName, entry] : document.states) {
        // The empty `from` lets the trigger lead here from any state. Its text goes through
        // ParseCondition, so a comparison works as well as a name.
        if (!entry.trigger.empty()) linker.AddTransition({{}, stateName, {entry.trigger}, {}, {}});
        // "next" has no conditions, only an exit time of 1. Both kinds leave the fade empty and so
        // use that of the target state.
        if (!entry.next.empty()) linker.AddTransition({stateName, entry.next, {}, 1.0f, {}});
    }
}

} // namespace Engine
