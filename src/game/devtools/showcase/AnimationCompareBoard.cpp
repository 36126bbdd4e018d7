/*
 * Builds a board of trigger buttons for comparing how several characters animate. Start takes the
 * first assigned character as the reference, gathers the triggers of all characters and sorts them
 * into three groups by who has them. Triggers the reference knows go under the gameplay root, the
 * rest under the showcase root, and the headers show the counts. Each button calls Fire, which
 * resets every character that has a controller and then sets the trigger on those that know it.
 */
#include "game/devtools/showcase/AnimationCompareBoard.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Strings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Fonts.h"
#include "game/common/Collections.h"

namespace Vostrelin {

REGISTER_COMPONENT(AnimationCompareBoard);

void AnimationCompareBoard::Describe(Fields& f) {
    f("_characters", _characters);
    // The roots and headers may be left unset: CreateButton then makes no button and SetHeader
    // does nothing, while the counts still include every trigger.
    f.Optional("_gameplayRoot", _gameplayRoot);
    f.Optional("_showcaseRoot", _showcaseRoot);
    f.Optional("_bottomHeader", _bottomHeader);
    f.Optional("_topHeader", _topHeader);
    f("_fontSize", _fontSize);
    f("_missingColor", _missingColor);
    f("_sharedColor", _sharedColor);
}

std::optional<std::string> AnimationCompareBoard::ResolveFont() {
    return GetSystem<Fonts>().MainFaceName();
}

bool AnimationCompareBoard::HasTrigger(const Animator* animator, std::string_view trigger) {
    return animator && animator->HasTrigger(trigger);
}

/// The character's own root: the topmost node below the scene's root.
std::string AnimationCompareBoard::DisplayName(const Animator& animator) {
    const Node* node = &animator.GetNode();
    // Stops at the node whose parent has no parent. For Scene/Pig/Body it climbs from Body to Pig
    // and returns "Pig"; for an animator on the root itself it returns the root's own name.
    while (node->ParentPointer() && node->ParentPointer()->ParentPointer())
        node = node->ParentPointer();
    return node->Name();
}

// The order of the character list matters: the first slot that is not empty decides which triggers
// count as lacking.
const Animator* AnimationCompareBoard::Reference() const {
    for (const Ref<Animator>& character : _characters)
        if (character) return character.Get();
    return nullptr;
}

std::vector<std::string> AnimationCompareBoard::AllTriggers() const {
    std::vector<std::string> names;
    // Characters often share triggers, so a name is added only if it is not there yet. Empty slots
    // and characters without a controller add nothing.
    for (const Ref<Animator>& character : _characters)
        if (character && character->Controller())
            for (const AnimatorParameter& parameter : character->Controller()->parameters)
                if (parameter.type == AnimatorParameterType::Trigger && !Contains(names, parameter.name))
                    names.push_back(parameter.name);
    std::ranges::sort(names);
    return names;
}

// An empty slot is skipped rather than counted as lacking, so an empty result means that every
// assigned character has the trigger.
std::vector<std::string> AnimationCompareBoard::MissingOn(std::string_view trigger) const {
    std::vector<std::string> lacking;
    for (const Ref<Animator>& character : _characters)
        if (character && !HasTrigger(character.Get(), trigger)) lacking.push_back(DisplayName(*character));
    return lacking;
}

// With reference A knowing jump and run, and B knowing jump and wave, jump is shared, run is red
// because B lacks it, and wave is lacking because A does. The headers then show 2 in all with 1
// red, and 1 lacking.
void AnimationCompareBoard::Start() {
    if (!ResolveFont()) Log::Warning("[AnimationCompareBoard] No font resolved, labels will be blank.");
    const Animator* reference = Reference();
    if (!reference) return Log::Warning("[AnimationCompareBoard] No characters assigned.");
    std::vector<std::string> red, shared, lacking;
    for (const std::string& trigger : AllTriggers())
        (!HasTrigger(reference, trigger) ? lacking : MissingOn(trigger).empty() ? shared : red).push_back(trigger);
    // Red ones are created before shared ones, so the differences come first under the same root.
    for (const std::string& trigger : red)
        CreateButton(trigger, _gameplayRoot);
    for (const std::string& trigger : shared)
        CreateButton(trigger, _gameplayRoot);
    for (const std::string& trigger : lacking)
        CreateButton(trigger, _showcaseRoot);
    SetHeader(_bottomHeader.Get(), fmt::format("{} — все {}, красных: {}", Strings::ToUpper(DisplayName(*reference)),
                                               red.size() + shared.size(), red.size()));
    SetHeader(_topHeader.Get(), fmt::format("Нет у {}  ({})", DisplayName(*reference), lacking.size()));
}

void AnimationCompareBoard::CreateButton(const std::string& trigger, Ref<Node> root) {
    if (!root) return;
    const std::vector<std::string> lacking = MissingOn(trigger);
    const Ref<Node> node = Node::Create(trigger, root);
    UiRect::Of(*node).SetSizeDelta({260, 70});
    node->Add<Image>().SetColor(lacking.empty() ? _sharedColor : _missingColor);
    // The trigger is captured by value because the parameter refers to a string in Start's local
    // lists, which are gone by the time of a tap.
    node->Add<Button>().clicked.Subscribe(this, [this, trigger] { Fire(trigger); });

    const Ref<Node> label = Node::Create("Label", node);
    UiRect::Of(*label).Stretch();
    Text& text = label->Add<Text>();
    // The second line is set at 55% of the font size but never below 10: 22 gives 12.1 and so 12,
    // while 16 gives 8.8, rounds to 9 and is raised to 10.
    const int suffixSize = std::max(10, static_cast<int>(RoundHalfEven(_fontSize * 0.55)));
    const std::string caption =
        lacking.empty() ? trigger
                        : fmt::format("{}\n<size={}>нет у {}</size>", trigger, suffixSize, fmt::join(lacking, ", "));
    // Bold, at the board's own size: a long list of names runs over the button rather than shrinking the trigger.
    text.SetText("<b>" + caption + "</b>");
    text.SetFontSize(static_cast<float>(_fontSize));
    text.SetAutoSize(false);
    // The label is stretched over the whole button, so it must not catch the taps meant for the
    // button beneath.
    text.SetRaycastTarget(false);
}

void AnimationCompareBoard::SetHeader(Text* header, const std::string& title) {
    if (header) header->SetText(title);
}

void AnimationCompareBoard::FireOn(Animator* animator, const std::string& trigger) {
    if (!animator || !animator->Controller()) return;
    // The reset comes before the trigger test, so a character that lacks the trigger also returns
    // to its default pose and stands there while the others play.
    animator->Rebind();
    animator->Evaluate(0);
    if (HasTrigger(animator, trigger)) animator->SetTrigger(trigger);
}

void AnimationCompareBoard::Fire(const std::string& trigger) {
    for (const Ref<Animator>& character : _characters)
        FireOn(character ? character.Get() : nullptr, trigger);
}

} // namespace Vostrelin
