/*
 * Gives racers the identity others see: an id hashed from the user id, an avatar, a nickname and,
 * for bots, a made-up id and a trophy count. Avatar indices are wrapped into the list's range, so
 * an index from another device still finds an entry. Draws come from the caller's generator, so
 * the same generator state gives the same result.
 */
#include "game/race/RaceIdentity.h"

#include "engine/core/Crypto.h"
#include "engine/core/Strings.h"
#include "game/common/Collections.h"
#include "game/rules/MultiplayerSettings.h"

#include <fmt/format.h>

#include <cmath>
#include <numeric>

namespace Vostrelin {

std::string RaceIdOf(std::string_view userId) {
    return Crypto::ToHex(Crypto::Sha256(userId)).substr(0, 32);
}

namespace {

// The remainder of a negative index is negative in C++, hence the second step: with 5 entries, -1
// gives -1, then 4. `count` must be positive; callers rule out an empty list first.
int Wrap(int index, int count) {
    return ((index % count) + count) % count;
}

// Six characters of prefix and five digits make 11; checking the length first keeps `substr(6)` in
// range.
bool IsGuestName(std::string_view name) {
    return name.size() == 11 && name.starts_with("Guest_") &&
           std::ranges::all_of(name.substr(6), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

void AvatarNicknameConfig::Describe(Fields& f) {
    f("_avatars", _avatars);
    f("_nicknames", _nicknames);
}

Sprite AvatarNicknameConfig::GetAvatar(int index) const {
    if (_avatars.empty()) return {};
    return _avatars[static_cast<size_t>(Wrap(index, static_cast<int>(_avatars.size())))];
}

RaceIdentityGenerator::RaceIdentityGenerator(const std::vector<std::string>& nicknames, int iconCount)
    : _iconCount(std::max(1, iconCount)) {
    // Empty names are kept too, so that preset i stays with avatar i.
    for (const std::string& nickname : nicknames)
        _nicknames.push_back(MultiplayerSettings::SanitizeNickname(nickname));
}

std::string RaceIdentityGenerator::NicknameFor(int iconIndex, RandomGenerator& random) const {
    if (!_nicknames.empty()) {
        const std::string& preset =
            _nicknames[static_cast<size_t>(Wrap(iconIndex, static_cast<int>(_nicknames.size())))];
        if (!preset.empty()) return preset;
    }
    return fmt::format("Guest_{:05}", random.Range(0, 99999));
}

bool RaceIdentityGenerator::IsPreset(std::string_view nickname) const {
    if (nickname.empty() || IsGuestName(nickname)) return true;
    return std::ranges::any_of(
        _nicknames, [nickname](const std::string& preset) { return Strings::EqualsIgnoreCase(preset, nickname); });
}

// Listing the free icons first needs just one draw: 4 icons with 1 and 3 taken leave 0 and 2.
int RaceIdentityGenerator::NextIconIndex(RandomGenerator& random, const std::vector<int>& taken) const {
    std::vector<int> candidates;
    for (int icon = 0; icon < _iconCount; ++icon)
        if (!Contains(taken, icon)) candidates.push_back(icon);
    if (candidates.empty()) return random.Range(0, _iconCount);
    return candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))];
}

std::string RaceIdentityGenerator::NextId(RandomGenerator& random, const std::vector<std::string>& taken) {
    constexpr std::string_view Digits = "0123456789ABCDEF";
    std::string candidate;
    for (int retry = 0;; ++retry) {
        candidate.clear();
        for (int i = 0; i < 16; ++i)
            candidate.push_back(Digits[static_cast<size_t>(random.Range(0, 16))]);
        // Tries 0 to 9 are checked against `taken`; the eleventh candidate is returned unchecked,
        // so the loop ends.
        if (retry >= Retries || !Contains(taken, candidate)) return candidate;
    }
}

int RaceIdentityGenerator::BotTrophies(const std::vector<int>& humanTrophies, int deltaMin, int deltaMax,
                                       RandomGenerator& random) {
    const double average = humanTrophies.empty() ? 0
                                                 : std::accumulate(humanTrophies.begin(), humanTrophies.end(), 0.0) /
                                                       static_cast<double>(humanTrophies.size());
    // The deltas may come in either order: 20 and -10 give -10 to 20.
    const int low = std::clamp(std::min(deltaMin, deltaMax), -MaxTrophiesDelta, MaxTrophiesDelta);
    const int high = std::clamp(std::max(deltaMin, deltaMax), -MaxTrophiesDelta, MaxTrophiesDelta);
    const int offset = random.Range(low, high + 1);
    const auto base = static_cast<int64_t>(std::nearbyint(average));
    // The sum is made in 64 bits, so a high average plus the offset cannot overflow before the
    // clamp. Trophies 100 and 101 average 100.5, round to 100, and an offset of 5 gives 105.
    return static_cast<int>(std::clamp<int64_t>(base + offset, 0, INT32_MAX));
}

} // namespace Vostrelin
