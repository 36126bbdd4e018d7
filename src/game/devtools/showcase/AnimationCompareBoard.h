#pragma once

#include "game/common/Game.h"

namespace Engine {
class Animator;
class Text;
} // namespace Engine

namespace Vostrelin {

/// For artists: a button for every animator trigger that any of the characters knows, coloured by whether some of
/// them lack it. A tap fires it on all of them at once, from their default pose, to compare the animations.
class AnimationCompareBoard final : public Component {
public:
    /// The face the labels are set in: the game's own typeface, or none when its file cannot be read, and then the
    /// labels stay blank.
    static std::optional<std::string> ResolveFont();
    static bool HasTrigger(const Animator* animator, std::string_view trigger);
    /// A character plays a trigger's animation exactly when its controller has the trigger.
    static bool PlaysAnimation(const Animator* animator, std::string_view trigger) {
        return HasTrigger(animator, trigger);
    }
    /// From the default pose: the animator is rebound and posed there, then the trigger is set where it exists.
    static void FireOn(Animator* animator, const std::string& trigger);
    static std::string DisplayName(const Animator& animator);

    /// Every trigger of every character, sorted.
    std::vector<std::string> AllTriggers() const;
    std::vector<std::string> MissingOn(std::string_view trigger) const;
    void Fire(const std::string& trigger);

    void Describe(Fields& f) override;

private:
    void Start() override;
    const Animator* Reference() const;
    void CreateButton(const std::string& trigger, Ref<Node> root);
    static void SetHeader(Text* header, const std::string& title);

    std::vector<Ref<Animator>> _characters;
    Ref<Node> _gameplayRoot;
    Ref<Node> _showcaseRoot;
    Ref<Text> _bottomHeader;
    Ref<Text> _topHeader;
    int _fontSize = 22;
    Color _missingColor{0.55f, 0.25f, 0.2f, 1};
    Color _sharedColor{0.2f, 0.45f, 0.3f, 1};
};

} // namespace Vostrelin
