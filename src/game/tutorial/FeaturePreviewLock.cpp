/*
 * Switches a lobby widget between its locked and its open look, and puts a message in front of the
 * interface on request. `SetLocked` stores the level, toggles the node lists and has `Tint`
 * recolour the graphics below the node; `ShowUnlockLevel` and `ShowMessage` share one message
 * view, which `FrontMessage` creates on first use.
 */
#include "game/tutorial/FeaturePreviewLock.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/ui/widgets/FeatureLockedMessageView.h"
#include "game/ui/widgets/GreyedOutLook.h"

namespace Vostrelin {
REGISTER_COMPONENT(FeaturePreviewLock);

void FeaturePreviewLock::Describe(Fields& f) {
    f.Optional("_messagePrefab", _messagePrefab);
    f("_lockedOnly", _lockedOnly);
    f("_keptInColour", _keptInColour);
    f("_unlockedOnly", _unlockedOnly);
    f.Optional("_levelText", _levelText);
    f("_lockedTextTint", _lockedTextTint);
}

// Nodes and colours change only when the state flips. As `_locked` starts false, a first call with
// false leaves them as the template has them, while the level text is refreshed on each call.
void FeaturePreviewLock::SetLocked(bool locked, int unlockLevel, bool showLevel) {
    _unlockLevel = unlockLevel;
    if (_levelText) _levelText->SetText(fmt::format("LEVEL {}", unlockLevel));
    if (std::exchange(_locked, locked) != locked) {
        for (const Ref<Node>& node : _lockedOnly)
            node->SetActive(locked);
        for (const Ref<Node>& node : _unlockedOnly)
            node->SetActive(!locked);
        Tint();
    }
    // After the locked-only nodes, among which the caption may be.
    if (_levelText) _levelText->GetNode().SetActive(showLevel && HasUnlockLevel());
}

void FeaturePreviewLock::Tint() {
    // Restoring first keeps the tint from compounding: a channel of 1 goes to 0.7 under the
    // default tint, and a second tint starts from 1 again instead of giving 0.49.
    for (const auto& [text, colour] : std::exchange(_textColours, {}))
        if (text) text->SetColor(colour);
    for (Graphic* graphic : GetNode().GetAllInChildren<Graphic>(Search::IncludeInactive)) {
        const auto holdsGraphic = [&](const Ref<Node>& node) { return graphic->GetNode().IsChildOf(*node); };
        if (std::ranges::any_of(_lockedOnly, holdsGraphic) || std::ranges::any_of(_keptInColour, holdsGraphic))
            continue;
        auto* text = dynamic_cast<Text*>(graphic);
        if (!text) {
            graphic->SetGreyscale(_locked ? 1 : 0);
        } else if (_locked) {
            _textColours.emplace_back(*text, text->GetColor());
            text->SetColor(text->GetColor() * _lockedTextTint);
        }
    }
}

FeatureLockedMessageView* FeaturePreviewLock::FrontMessage() {
    if (!_message) {
        const Canvas* canvas = UiRect::Of(GetNode()).RootCanvas();
        if (!_messagePrefab || !canvas) return nullptr;
        _message = Instantiate<FeatureLockedMessageView>(_messagePrefab, canvas->GetNode());
    }
    // The last sibling draws in front, so a reused message also covers what joined the canvas
    // after it.
    _message->GetNode().SetAsLastSibling();
    return _message.Get();
}

void FeaturePreviewLock::ShowUnlockLevel() {
    if (!HasUnlockLevel()) return;
    if (FeatureLockedMessageView* message = FrontMessage()) message->Show(_unlockLevel);
}

void FeaturePreviewLock::ShowMessage(std::string text) {
    if (FeatureLockedMessageView* message = FrontMessage()) message->Show(std::move(text));
}

void FeaturePreviewLock::Shake() {
    GetNode().GetOrAdd<GreyedOutLook>().Shake();
}

void FeaturePreviewLock::OnDestroy() {
    // The message hangs under the root canvas and not under this node, so it would outlive the
    // widget.
    if (_message) _message->GetNode().Destroy();
}

} // namespace Vostrelin
