#pragma once

#include "engine/ui/Text.h"
#include "game/common/Game.h"

namespace Vostrelin::TextLayoutUtility {

/// Sets the text and has the layout around the label follow at once, not at the end of the frame.
void SetTextAndRebuild(const Ref<Text>& label, std::string text);

} // namespace Vostrelin::TextLayoutUtility
