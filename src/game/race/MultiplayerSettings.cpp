/*
 * Both name rules share one filter that walks UTF-8 text character by character, and they differ
 * only in their limit; trophies are clamped to 0..99999.
 */
#include "game/race/MultiplayerSettings.h"

#include "engine/core/Strings.h"

#include <algorithm>

namespace Vostrelin::MultiplayerSettings {

namespace {

std::string Clean(std::string_view name, int maxLength) {
    std::string kept;
    int units = 0;
    for (size_t at = 0; at < name.size();) {
        const auto lead = static_cast<unsigned char>(name[at]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const int width = length == 4 ? 2 : 1; // UTF-16 units
        const std::string_view character = name.substr(at, length);
        at += length;
        if (lead < 0x20 || lead == 0x7F || lead == '<' || lead == '>') continue;
        // Stops at the first character that does not fit: with 15 of 16 units used, an emoji needs
        // 2 and ends the name, even if a narrower character follows it.
        if (units + width > maxLength) break;
        kept += character;
        units += width;
    }
    return Engine::Strings::Trim(kept);
}

} // namespace

std::string SanitizeRoomName(std::string_view name) {
    return Clean(name, RoomNameMaxLength);
}

std::string SanitizeNickname(std::string_view nickname) {
    return Clean(nickname, NicknameMaxLength);
}

int ShownTrophies(int trophies) {
    return std::clamp(trophies, 0, MaxShownTrophies);
}

} // namespace Vostrelin::MultiplayerSettings
