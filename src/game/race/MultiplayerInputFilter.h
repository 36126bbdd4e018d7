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

} // namespace Vostrelin::MultiplayerInputFilter
