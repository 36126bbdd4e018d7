#pragma once

namespace Vostrelin::MultiplayerInputFilter {

/// An ASCII letter, an ASCII digit or the underscore.
constexpr bool IsNicknameCharacter(char32_t c) {
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

/// What a nickname field lets the player type: nickname characters, and the line break that submits.
constexpr bool AcceptOnlyNicknameCharacters(char32_t c) {
    return IsNicknameCharacter(c) || c == '\n';
}

/// A character that the game's fonts (their fallbacks included) can draw; never a control character.
bool IsDrawable(char32_t c);

/// What a free-text field of the races (room names, searches) lets the player type: drawable characters, and the
/// line break that submits.
bool AcceptOnlyDrawable(char32_t c);

} // namespace Vostrelin::MultiplayerInputFilter
