/*
 * Tests single characters for text fields, turning away control characters and those that the
 * fonts lack.
 */
#include "game/race/MultiplayerInputFilter.h"

#include "engine/ui/Text.h"

namespace Vostrelin::MultiplayerInputFilter {

bool IsDrawable(char32_t c) {
    const bool control = c < 0x20 || (c >= 0x7f && c < 0xa0);
    return !control && Engine::Text::HasCharacter(c);
}

bool AcceptOnlyDrawable(char32_t c) {
    // The line break is itself a control character, so it has to be let through by name.
    return c == '\n' || IsDrawable(c);
}

} // namespace Vostrelin::MultiplayerInputFilter
