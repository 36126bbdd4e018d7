/*
 * Cleans and fits the names an online race shows, builds room ids, and looks up city names, ghost
 * colours and the stored region. Clean is the base of the sanitizing functions; WithNumber and
 * UniqueNickname do not call it, so they take a nickname that has already been through it. The
 * region is the one value kept between calls, in the preferences.
 */
#include "game/rules/MultiplayerSettings.h"

#include "engine/core/Strings.h"
#include "engine/platform/Preferences.h"

#include <algorithm>
#include <array>

namespace Vostrelin::MultiplayerSettings {

using namespace Engine;

namespace {

// The position is the city's index, so a new name belongs at the end; moving one renames other
// cities.
constexpr std::array<std::string_view, 27> LocationNames = {
    "FARM",     "BONES ISLAND",   "PRISON",    "KITCHEN",    "FAST FOOD",    "90-S",    "BEACH",
    "NEW YORK", "LABORATORY",     "ICELAND",   "UNDERWATER", "DRACULA",      "STORAGE", "GRAVEYARD",
    "FANTASY",  "INTERNALS",      "MARS",      "SAW",        "BONES EARTH",  "WALL",    "RETRO CITY",
    "FACTORY",  "MAGICAL FOREST", "WILD WEST", "HAY HILLS",  "NEW DISTRICT", "CIRCUS"};

bool IsCleanedAway(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == '<' || c == '>';
}

} // namespace

std::string Clean(std::string_view text, int maxLength) {
    std::u32string kept;
    // Works on whole code points, so a multi-byte character is kept or dropped as one.
    for (const char32_t c : Strings::Decode(text))
        if (!IsCleanedAway(c)) kept.push_back(c);
    const std::string trimmed = Strings::Trim(Strings::Encode(kept));
    if (Strings::Utf16Length(trimmed) <= maxLength) return trimmed;
    // The cut can land just after a space: "ab cd" at 3 units leaves "ab " to trim.
    return Strings::Trim(Strings::CutUtf16(trimmed, maxLength));
}

std::string SanitizeNickname(std::string_view nickname) {
    return Clean(nickname, NicknameMaxLength);
}

std::string SanitizeRoomName(std::string_view name) {
    return Clean(name, RoomNameMaxLength);
}

std::string DefaultRoomName(std::string_view nickname) {
    return SanitizeRoomName(SanitizeNickname(nickname) + "'s room");
}

std::string WithNumber(std::string_view nickname, int number) {
    std::string suffix = " #" + std::to_string(number);
    // The space goes first, before any letter: 13 units with " #10" make 17, but "#10" brings them
    // to exactly 16 and the name stays whole.
    if (Strings::Utf16Length(nickname) + Strings::Utf16Length(suffix) > NicknameMaxLength) suffix.erase(0, 1);
    const int room = std::max(0, NicknameMaxLength - Strings::Utf16Length(suffix));
    std::string name(nickname);
    if (Strings::Utf16Length(name) > room) name = Strings::Trim(Strings::CutUtf16(name, room));
    return name + suffix;
}

std::string UniqueNickname(std::string_view nickname, const std::vector<std::string>& taken) {
    const auto isTaken = [&taken](std::string_view candidate) {
        return std::ranges::any_of(
            taken, [candidate](const std::string& t) { return Strings::EqualsIgnoreCase(t, candidate); });
    };
    std::string candidate(nickname);
    // Numbers the original nickname each time, so suffixes do not pile up. With "bob" and "BOB #2"
    // taken, "Bob" becomes "Bob #3".
    for (int n = 2; isTaken(candidate); ++n)
        candidate = WithNumber(nickname, n);
    return candidate;
}

bool IsFriendsCode(std::string_view code) {
    return code.size() == FriendsCodeLength && std::ranges::all_of(code, [](char c) { return c >= '0' && c <= '9'; });
}

std::string FriendsRoomId(std::string_view code) {
    return "g" + std::string(code);
}

std::string LegacyFriendsRoomId(std::string_view code) {
    return "f" + std::string(code);
}

std::string QuickRaceLobby(std::string_view appVersion) {
    return "race-" + std::string(appVersion);
}

int ShownTrophies(int trophies) {
    return std::clamp(trophies, 0, MaxShownTrophies);
}

Engine::Color GhostColor(int slot) {
    static constexpr std::array<Engine::Color, 9> GhostColors{{
        {0.55f, 0.9f, 1.0f, 1.0f},
        {1.0f, 0.72f, 0.3f, 1.0f},
        {0.6f, 1.0f, 0.55f, 1.0f},
        {1.0f, 0.55f, 0.8f, 1.0f},
        {0.8f, 0.65f, 1.0f, 1.0f},
        {1.0f, 1.0f, 0.5f, 1.0f},
        {0.5f, 1.0f, 0.9f, 1.0f},
        {1.0f, 0.6f, 0.5f, 1.0f},
        {0.75f, 0.85f, 0.95f, 1.0f},
    }};
    // The remainder is taken before abs, which keeps it within -8 to 8 and spares abs the lowest
    // int, whose negation overflows. Slot 10 and slot -1 both give entry 1.
    return GhostColors[static_cast<size_t>(std::abs(slot % static_cast<int>(GhostColors.size())))];
}

int LocationCount() {
    return static_cast<int>(LocationNames.size());
}

std::string LocationName(int index) {
    if (index >= 0 && index < static_cast<int>(LocationNames.size()))
        return std::string(LocationNames[static_cast<size_t>(index)]);
    // Widened before the addition, so the largest int does not overflow.
    return "CITY " + std::to_string(static_cast<int64_t>(index) + 1);
}

std::string Region() {
    const std::string stored = Preferences::GetString(PrefsRegion);
    return Strings::IsBlank(stored) ? DefaultRegion : stored;
}

void SetRegion(std::string_view region) {
    // Normalized on writing, because Region returns the stored text as it is; storing a blank
    // brings back the default.
    Preferences::SetString(PrefsRegion, Strings::ToLower(Strings::Trim(region)));
}

} // namespace Vostrelin::MultiplayerSettings
