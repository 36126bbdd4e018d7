#pragma once

#include "engine/core/Math.h"
#include "engine/net/realtime/RealtimeValue.h"
#include "game/rules/RoomListing.h"

#include <optional>
#include <string>
#include <vector>

namespace Vostrelin {

enum class MultiplayerMessageType : uint8_t {
    None = 0,
    Hello = 1,
    RoomState = 2,
    SetReady = 3,
    Start = 4,
    Loaded = 5,
    Go = 6,
    Pose = 7,
    Progress = 8,
    Final = 9,
    Results = 10,
    Left = 11,
    Finished = 12,
    EndAt = 13,
    BotPose = 14,
    GiantPoses = 15,
    GiantStep = 16,
    GiantThrow = 17,
    GiantStepEnded = 18,
    Dropped = 19,
};

/// A racer's pig at one moment: seconds since the round's go on the sender's race clock, its pose, and its velocity
/// while it flies.
struct GhostPose {
    float Time = 0;
    Engine::Vector3 Position{0};
    Engine::Quaternion Rotation{};
    Engine::Vector3 Velocity{0};
    bool Flying = false;
};

struct GiantPose {
    int Index = 0;
    Engine::Vector3 Position{0};
    float Yaw = 0;
    bool Walking = false;
};

struct ResultEntry {
    std::string Id;
    std::string Nickname;
    bool Finished = false;
    float FinishSeconds = 0;
    float Progress = 0;
    bool Left = false;
};

/// A bot's seat in a room; it travels in the room data, not in a message.
struct BotSeat {
    std::string Id;
    std::string Nickname;
    int IconIndex = 0;
    int Trophies = 0;
    int Seed = 0;
};

/// One seat of a room, as the host's room state carries it.
struct RosterEntry {
    std::string Id;
    std::string Nickname;
    int32_t IconIndex = 0;
    int32_t Trophies = 0;
    std::optional<std::string> Look; ///< none for bots and unknown looks
    bool Ready = false;
};

/// Every field that any message carries; those that a type does not carry stay at their defaults.
struct MultiplayerMessage {
    MultiplayerMessageType Type = MultiplayerMessageType::None;
    std::string Nickname;
    int IconIndex = 0;
    int Trophies = 0;
    std::optional<std::string> Look;
    bool Ready = false;
    RoomPhase Phase = RoomPhase::Waiting;
    int RoundId = 0;
    std::vector<RosterEntry> Roster;
    int64_t RoundEndServerMs = 0;
    std::vector<std::string> Players;
    int City = 0;
    int PigLevel = 0;
    int AfterFirstFinishSeconds = 0;
    int RaceMaxSeconds = 0;
    int PlacementSeed = 0;
    int Wings = 0; ///< -1 (none chosen) when a start comes without it
    int64_t GoServerMs = 0;
    GhostPose Pose;
    Engine::Vector3 BodyPosition{0};
    Engine::Quaternion BodyRotation{};
    int Attempt = 0;
    float Progress = 0;
    bool Finished = false;
    int64_t BestFlightMs = 0;
    int64_t EndServerMs = 0;
    std::vector<ResultEntry> Results;
    int64_t GiantServerMs = 0;
    std::vector<GiantPose> GiantPoses;
    int GiantIndex = 0;
    int GiantStepIndex = 0;
    Engine::Vector3 ThrowFrom{0};
    Engine::Vector3 ThrowTarget{0};
};

/// Each game message that racers exchange in a room is one byte string: a type byte, then the type's fields in a
/// fixed order, little-endian. Readers stop after the fields they know, so that later builds may add trailing
/// fields. Peers are not trusted: a message whose floats are not finite, or whose times, counts or places are out of
/// range, is refused whole, so that nothing from another device reaches a transform or a sum unchecked.
namespace MultiplayerMessages {

inline constexpr int MaxListCount = 255;

Engine::Bytes Hello(std::string_view nickname, int iconIndex, int trophies, std::string_view look);
Engine::Bytes RoomState(RoomPhase phase, int roundId, const std::vector<RosterEntry>& roster, int64_t roundEndServerMs);
Engine::Bytes SetReady(bool ready);
Engine::Bytes Start(int roundId, const std::vector<std::string>& players, int city, int pigLevel,
                    int afterFirstFinishSeconds, int raceMaxSeconds, int placementSeed, int wings);
Engine::Bytes Loaded(int roundId);
Engine::Bytes Go(int roundId, int64_t goServerMs);
Engine::Bytes Pose(const GhostPose& pose);
Engine::Bytes Progress(int roundId, int attempt, float bestProgress);
Engine::Bytes Final(int roundId, bool finished, int64_t bestFlightMs, float bestProgress);
Engine::Bytes Results(int roundId, const std::vector<ResultEntry>& results);
Engine::Bytes Left();
Engine::Bytes Finished(int roundId, int64_t bestFlightMs);
Engine::Bytes EndAt(int roundId, int64_t endServerMs);
Engine::Bytes BotPose(const GhostPose& pose, Engine::Vector3 bodyPosition, Engine::Quaternion bodyRotation);
Engine::Bytes GiantPoses(int roundId, int64_t serverMs, const std::vector<GiantPose>& giants);
Engine::Bytes GiantStep(int roundId, int giantIndex, int stepIndex);
Engine::Bytes GiantThrow(int roundId, int giantIndex, int stepIndex, int64_t serverMs, Engine::Vector3 from,
                         Engine::Vector3 target);
Engine::Bytes GiantStepEnded(int roundId, int giantIndex, int stepIndex);
Engine::Bytes Dropped(int roundId, const std::vector<std::string>& ids);

/// False for anything but one whole known message within the bounds; `Type` then still holds the byte read.
bool TryRead(std::span<const uint8_t> buffer, MultiplayerMessage& message);

} // namespace MultiplayerMessages
} // namespace Vostrelin
