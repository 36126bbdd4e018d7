#pragma once

#include "engine/core/RandomGenerator.h"
#include "engine/ui/Sprite.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// The racers' avatars and the preset nickname of each. Avatar indices travel between devices, so entries are only
/// ever appended.
struct AvatarNicknameConfig {
    std::vector<Sprite> _avatars;
    /// Preset i belongs to avatar i.
    std::vector<std::string> _nicknames;

    void Describe(Fields& f);
    /// The avatar at `index` modulo their number, wrapping negative indices; empty when there are none.
    Sprite GetAvatar(int index) const;
};

/// What the relay and the other racers know a player by: 32 hexadecimal digits of the SHA-256 of the user id, which
/// logs the player in to the backend and so is never shown to anyone else.
std::string RaceIdOf(std::string_view userId);

/// Turns avatar indices into names, tells generated names from chosen ones, and draws a bot's identity.
class RaceIdentityGenerator {
public:
    static constexpr int Retries = 10;
    static constexpr int MaxTrophiesDelta = 1'000'000;

    RaceIdentityGenerator(const std::vector<std::string>& nicknames, int iconCount);

    int IconCount() const { return _iconCount; }
    /// The avatar's preset, or a guest name "Guest_01234" when it has none.
    std::string NicknameFor(int iconIndex, RandomGenerator& random) const;
    /// Absent, a guest name or a preset (ignoring case): a name the player did not choose.
    bool IsPreset(std::string_view nickname) const;
    /// An avatar that `taken` does not hold, or any when all are.
    int NextIconIndex(RandomGenerator& random, const std::vector<int>& taken) const;
    /// 16 hexadecimal digits, unique among `taken` as far as `Retries` tries allow.
    static std::string NextId(RandomGenerator& random, const std::vector<std::string>& taken);
    /// The people's average, rounded half to even, plus an offset between the deltas; at least 0.
    static int BotTrophies(const std::vector<int>& humanTrophies, int deltaMin, int deltaMax, RandomGenerator& random);

private:
    std::vector<std::string> _nicknames;
    int _iconCount;
};

} // namespace Vostrelin
