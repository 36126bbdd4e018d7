#pragma once

#include "engine/core/RandomGenerator.h"
#include "game/common/Game.h"
#include "game/race/protocol/MultiplayerMessages.h"

namespace Vostrelin {

/// The player as the room layer sees them: the identity that the other racers are shown.
class IMultiplayerProfile {
public:
    virtual ~IMultiplayerProfile() = default;

    virtual std::string Nickname() = 0;
    virtual int IconIndex() = 0;
    /// What other racers see.
    virtual int RoomTrophies() const = 0;
    /// The outfit text of `PigLook`; empty while the racer's look is unknown.
    virtual std::string Look() = 0;
    /// One of the race cities, or 0 when there are none.
    virtual int PickRaceCity(RandomGenerator& random) const = 0;
    virtual std::vector<int> RaceCities() const = 0;
    virtual int PickPigLevel(int city, RandomGenerator& random) = 0;
    /// An index into the city's wings, -1 for the city's own.
    virtual int PickRaceWings(int city, RandomGenerator& random) = 0;
    virtual int AfterFirstFinishSeconds() const = 0;
    virtual int RaceMaxSeconds() const = 0;
    virtual float QuickRaceWaitSeconds() const = 0;
    virtual float QuickRaceBotJoinChance() const = 0;
    /// A bot whose avatar, id and name no seat has, with trophies near the people's.
    virtual BotSeat CreateBot(RandomGenerator& random, const std::vector<RosterEntry>& humans,
                              const std::vector<RosterEntry>& seats) = 0;
    /// Nickname, avatar or trophies.
    Event<> OnIdentityChanged;
};

} // namespace Vostrelin
