#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/content/Content.h"

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
};

/// The states of an Animator and the rules for moving between them; the format is in docs/content.md.
/// Parameters and states are referred to by their index here. The first state is the default.
struct AnimatorController {
    /// A clip, and the value of the blend parameter at which it plays alone.
    struct Motion {
        float at = 0;
        Asset<AnimationClip> clip;

        void Describe(Fields& f);
    };

    struct State {
        std::string name;
        std::vector<Motion> motions; ///< In order of `at`; none holds the rest pose.
        std::optional<std::size_t> blendParameter;
        float speed = 1; ///< Below 0 plays backward, without events.
        float fade = 0;
    };

    struct Condition {
        enum class Test { Equal, NotEqual, Less, Greater };

        std::size_t parameter = 0;
        Test test = Test::NotEqual;
        float operand = 0;

        bool Holds(float value) const;
    };

    struct Transition {
        std::optional<std::size_t> from; ///< Empty: any state.
        std::size_t to = 0;
        std::vector<Condition> conditions;
        std::optional<float> exitTime;
        float fade = 0;
        /// A parameter that one of the conditions needs to be other than 0, such as a trigger: while it is 0, the
        /// rule is ruled out without reading its conditions.
        std::optional<std::size_t> needs;
    };

    std::string name; ///< The path of its document.
    std::vector<AnimatorParameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;

    std::optional<std::size_t> FindParameter(std::string_view parameterName) const;
    std::optional<std::size_t> FindState(std::string_view stateName) const;
    std::vector<Asset<AnimationClip>> Clips() const;

    void Read(const Reader& reader);
};

} // namespace Engine
