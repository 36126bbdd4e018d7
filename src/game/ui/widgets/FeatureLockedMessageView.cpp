/*
 * Shows a message and plays its clip, then polls the clip each frame and hides the node once it
 * stops.
 */
#include "game/ui/widgets/FeatureLockedMessageView.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/ui/Text.h"

namespace Vostrelin {

REGISTER_COMPONENT(FeatureLockedMessageView);

void FeatureLockedMessageView::Describe(Fields& f) {
    f("_text", _text);
    f("_animation", _animation);
}

void FeatureLockedMessageView::Show(std::string text) {
    _text->SetText(std::move(text));
    GetNode().SetActive(true);
    _animation->Play();
}

void FeatureLockedMessageView::Show(int level) {
    Show(fmt::format("Unlocks from level {}", level));
}

void FeatureLockedMessageView::Update() {
    // The clip is the only timer, so a longer clip keeps the message up longer.
    if (!_animation->IsPlaying()) Hide();
}

} // namespace Vostrelin
