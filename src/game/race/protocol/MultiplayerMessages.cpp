/*
 * Turns race messages into byte strings and back. A builder writes the type byte and then the
 * fields through a ProtocolWriter; TryRead checks that byte and hands the rest to ReadFields,
 * which must take the fields in the very order the builder wrote them. Nothing in the bytes names
 * a field, so a change of order or width has to be made on both sides at once. Range checks sit on
 * the reading side: builders write times, progress and poses as given, and a value beyond the
 * limits of ProtocolReader makes the receiver refuse the whole message.
 */
#include "game/race/protocol/MultiplayerMessages.h"

#include "engine/core/Strings.h"
#include "game/race/protocol/ProtocolBinary.h"
#include "game/rules/MultiplayerSettings.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace Vostrelin::MultiplayerMessages {

using namespace Engine;
using Type = MultiplayerMessageType;
using Writer = ProtocolWriter;
using Reader = ProtocolReader;
using Refused = ProtocolRefused;

namespace {

// Saturates where a bare cast would wrap: 300 becomes 255 instead of 44, and -1 becomes 0 instead
// of 255. Giant and step indexes go through it too.
uint8_t ClampIcon(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// Fills only the fields of `m.Type`, which the caller has set before. A short or out-of-range
// message throws Refused midway, with the fields read so far already in `m`.
void ReadFields(Reader& in, MultiplayerMessage& m) {
    using namespace MultiplayerSettings;
    switch (m.Type) {
    case Type::Hello:
        m.Nickname = SanitizeNickname(in.Text());
        m.IconIndex = in.U8();
        m.Trophies = ShownTrophies(in.I32());
        // A hello that ends after the trophies is valid and leaves the look unset, as an empty
        // look text does.
        if (in.HasMore()) m.Look = in.Look();
        return;
    case Type::RoomState: {
        // Any byte but 1 means Waiting, so an unknown phase cannot become an enum value that no
        // code expects.
        m.Phase = in.U8() == 1 ? RoomPhase::Playing : RoomPhase::Waiting;
        m.RoundId = in.RoundId();
        m.RoundEndServerMs = in.ServerMs();
        // The count is one byte, so a false one makes at most 255 entries before the reads run out
        // of bytes and throw.
        m.Roster.resize(in.U8());
        for (RosterEntry& entry : m.Roster) {
            entry.Id = in.Text();
            entry.Nickname = SanitizeNickname(in.Text());
            entry.Ready = in.Bool();
            entry.IconIndex = in.U8();
            entry.Trophies = ShownTrophies(in.I32());
        }
        // The looks follow the whole roster instead of sitting inside its entries, so a message
        // without them still reads. If two looks come for three seats, the third seat has none.
        for (size_t i = 0; i < m.Roster.size() && in.HasMore(); ++i)
            m.Roster[i].Look = in.Look();
        return;
    }
    case Type::SetReady: m.Ready = in.Bool(); return;
    case Type::Start:
        m.RoundId = in.RoundId();
        m.Players.resize(in.U8());
        for (std::string& id : m.Players)
            id = in.Text();
        m.City = in.I16();
        m.PigLevel = in.I16();
        // Both limits must lie within 0 to 86400 seconds; one second more refuses the start
        // instead of being clamped.
        m.AfterFirstFinishSeconds = Reader::InRange(in.I32(), 0, static_cast<int>(MaxRoundSeconds));
        m.RaceMaxSeconds = Reader::InRange(in.I32(), 0, static_cast<int>(MaxRoundSeconds));
        // A start that ends after the race time gives seed 0 and wings -1; one that ends after the
        // seed keeps the seed and gives wings -1.
        m.PlacementSeed = in.Remaining() >= 4 ? in.I32() : 0;
        m.Wings = in.Remaining() >= 2 ? in.I16() : -1;
        return;
    case Type::Loaded: m.RoundId = in.RoundId(); return;
    case Type::Go:
        m.RoundId = in.RoundId();
        m.GoServerMs = in.ServerMs();
        return;
    case Type::Pose: m.Pose = in.Pose(); return;
    case Type::Progress:
        m.RoundId = in.RoundId();
        m.Attempt = Reader::InRange(in.I32(), 0, std::numeric_limits<int32_t>::max());
        m.Progress = in.Within(0, 1);
        return;
    case Type::Final:
        m.RoundId = in.RoundId();
        m.Finished = in.Bool();
        // Checked even when `Finished` is false, so a sender without a flight must still give a
        // value from 0 to 86,400,000.
        m.BestFlightMs = in.FlightMs();
        m.Progress = in.Within(0, 1);
        return;
    case Type::Results:
        m.RoundId = in.RoundId();
        m.Results.resize(in.U8());
        for (ResultEntry& entry : m.Results) {
            entry.Id = in.Text();
            entry.Nickname = SanitizeNickname(in.Text());
            entry.Finished = in.Bool();
            entry.FinishSeconds = in.Within(0, MaxRoundSeconds);
            entry.Progress = in.Within(0, 1);
            entry.Left = in.Bool();
        }
        return;
    case Type::Left: return;
    case Type::Finished:
        m.RoundId = in.RoundId();
        m.BestFlightMs = in.FlightMs();
        return;
    case Type::EndAt:
        m.RoundId = in.RoundId();
        m.EndServerMs = in.ServerMs();
        return;
    case Type::BotPose:
        m.Pose = in.Pose();
        m.BodyPosition = in.Vector();
        m.BodyRotation = in.Rotation();
        return;
    case Type::GiantPoses:
        m.RoundId = in.RoundId();
        m.GiantServerMs = in.ServerMs();
        m.GiantPoses.resize(in.U8());
        for (GiantPose& giant : m.GiantPoses) {
            giant.Index = in.U8();
            giant.Position = in.Vector();
            giant.Yaw = in.F32();
            giant.Walking = in.Bool();
        }
        return;
    // Both types share one layout, which GiantStepMessage writes; a field added for one is added
    // for both.
    case Type::GiantStep:
    case Type::GiantStepEnded:
        m.RoundId = in.RoundId();
        m.GiantIndex = in.U8();
        m.GiantStepIndex = in.U8();
        return;
    case Type::GiantThrow:
        m.RoundId = in.RoundId();
        m.GiantIndex = in.U8();
        m.GiantStepIndex = in.U8();
        m.GiantServerMs = in.ServerMs();
        m.ThrowFrom = in.Vector();
        m.ThrowTarget = in.Vector();
        return;
    case Type::Dropped:
        m.RoundId = in.RoundId();
        m.Players.resize(in.U8());
        for (std::string& id : m.Players)
            id = in.Text();
        return;
    case Type::None: break;
    }
    // The known types return from their cases, so only a type without a case gets here, and it is
    // refused like a malformed message.
    throw Refused();
}

Bytes GiantStepMessage(Type type, int roundId, int giantIndex, int stepIndex) {
    Writer out(type);
    out.I32(roundId);
    out.U8(ClampIcon(giantIndex));
    out.U8(ClampIcon(stepIndex));
    return out.Take();
}

} // namespace

// The look is written even when empty, and the reader turns the empty text back into none.
Bytes Hello(std::string_view nickname, int iconIndex, int trophies, std::string_view look) {
    Writer out(Type::Hello);
    out.Text(MultiplayerSettings::SanitizeNickname(nickname));
    out.U8(ClampIcon(iconIndex));
    out.I32(MultiplayerSettings::ShownTrophies(trophies));
    out.Text(look);
    return out.Take();
}

// The phase goes out as its enum value and the reader looks for 1 as Playing, so that number is
// part of the format.
Bytes RoomState(RoomPhase phase, int roundId, const std::vector<RosterEntry>& roster, int64_t roundEndServerMs) {
    Writer out(Type::RoomState);
    out.U8(static_cast<uint8_t>(phase));
    out.I32(roundId);
    out.I64(roundEndServerMs);
    // Count writes the size byte and returns the capped number. The loops must run to it and not
    // to the roster's size: with 300 seats, 255 is written, and further entries would be read as
    // looks.
    const int count = out.Count(roster);
    for (int i = 0; i < count; ++i) {
        const RosterEntry& entry = roster[static_cast<size_t>(i)];
        out.Text(entry.Id);
        out.Text(MultiplayerSettings::SanitizeNickname(entry.Nickname));
        out.Bool(entry.Ready);
        out.U8(ClampIcon(entry.IconIndex));
        out.I32(MultiplayerSettings::ShownTrophies(entry.Trophies));
    }
    // A seat without a look writes an empty text, because the reader matches looks to seats by
    // position alone.
    for (int i = 0; i < count; ++i)
        out.Text(roster[static_cast<size_t>(i)].Look.value_or(""));
    return out.Take();
}

Bytes SetReady(bool ready) {
    Writer out(Type::SetReady);
    out.Bool(ready);
    return out.Take();
}

// City, pig level and wings must fit 16 signed bits: 40000 would arrive as -25536, while wings of
// -1 arrive intact. The seed and the wings stay last, in this order, because the reader lets a
// start end before either.
Bytes Start(int roundId, const std::vector<std::string>& players, int city, int pigLevel, int afterFirstFinishSeconds,
            int raceMaxSeconds, int placementSeed, int wings) {
    Writer out(Type::Start);
    out.I32(roundId);
    const int count = out.Count(players);
    for (int i = 0; i < count; ++i)
        out.Text(players[static_cast<size_t>(i)]);
    out.I16(city);
    out.I16(pigLevel);
    out.I32(afterFirstFinishSeconds);
    out.I32(raceMaxSeconds);
    out.I32(placementSeed);
    out.I16(wings);
    return out.Take();
}

Bytes Loaded(int roundId) {
    Writer out(Type::Loaded);
    out.I32(roundId);
    return out.Take();
}

Bytes Go(int roundId, int64_t goServerMs) {
    Writer out(Type::Go);
    out.I32(roundId);
    out.I64(goServerMs);
    return out.Take();
}

Bytes Pose(const GhostPose& pose) {
    Writer out(Type::Pose);
    out.Pose(pose);
    return out.Take();
}

// `bestProgress` must lie within 0 to 1 and `attempt` must not be negative: a progress of 1.01 is
// not clamped, and the receiver drops the message.
Bytes Progress(int roundId, int attempt, float bestProgress) {
    Writer out(Type::Progress);
    out.I32(roundId);
    out.I32(attempt);
    out.F32(bestProgress);
    return out.Take();
}

Bytes Final(int roundId, bool finished, int64_t bestFlightMs, float bestProgress) {
    Writer out(Type::Final);
    out.I32(roundId);
    out.Bool(finished);
    out.I64(bestFlightMs);
    out.F32(bestProgress);
    return out.Take();
}

Bytes Results(int roundId, const std::vector<ResultEntry>& results) {
    Writer out(Type::Results);
    out.I32(roundId);
    const int count = out.Count(results);
    for (int i = 0; i < count; ++i) {
        const ResultEntry& entry = results[static_cast<size_t>(i)];
        out.Text(entry.Id);
        out.Text(MultiplayerSettings::SanitizeNickname(entry.Nickname));
        out.Bool(entry.Finished);
        out.F32(entry.FinishSeconds);
        out.F32(entry.Progress);
        out.Bool(entry.Left);
    }
    return out.Take();
}

// The type byte is the whole message, so no writer is needed.
Bytes Left() {
    return {static_cast<uint8_t>(Type::Left)};
}

Bytes Finished(int roundId, int64_t bestFlightMs) {
    Writer out(Type::Finished);
    out.I32(roundId);
    out.I64(bestFlightMs);
    return out.Take();
}

Bytes EndAt(int roundId, int64_t endServerMs) {
    Writer out(Type::EndAt);
    out.I32(roundId);
    out.I64(endServerMs);
    return out.Take();
}

// The pose comes first, in the same layout as in a Pose message, and the body's own position and
// rotation follow it.
Bytes BotPose(const GhostPose& pose, Vector3 bodyPosition, Quaternion bodyRotation) {
    Writer out(Type::BotPose);
    out.Pose(pose);
    out.Vector(bodyPosition);
    out.Rotation(bodyRotation);
    return out.Take();
}

// One server time stands for the whole list, so the poses should be of the same moment.
Bytes GiantPoses(int roundId, int64_t serverMs, const std::vector<GiantPose>& giants) {
    Writer out(Type::GiantPoses);
    out.I32(roundId);
    out.I64(serverMs);
    const int count = out.Count(giants);
    for (int i = 0; i < count; ++i) {
        const GiantPose& giant = giants[static_cast<size_t>(i)];
        out.U8(ClampIcon(giant.Index));
        out.Vector(giant.Position);
        out.F32(giant.Yaw);
        out.Bool(giant.Walking);
    }
    return out.Take();
}

Bytes GiantStep(int roundId, int giantIndex, int stepIndex) {
    return GiantStepMessage(Type::GiantStep, roundId, giantIndex, stepIndex);
}

Bytes GiantThrow(int roundId, int giantIndex, int stepIndex, int64_t serverMs, Vector3 from, Vector3 target) {
    Writer out(Type::GiantThrow);
    out.I32(roundId);
    out.U8(ClampIcon(giantIndex));
    out.U8(ClampIcon(stepIndex));
    out.I64(serverMs);
    out.Vector(from);
    out.Vector(target);
    return out.Take();
}

Bytes GiantStepEnded(int roundId, int giantIndex, int stepIndex) {
    return GiantStepMessage(Type::GiantStepEnded, roundId, giantIndex, stepIndex);
}

Bytes Dropped(int roundId, const std::vector<std::string>& ids) {
    Writer out(Type::Dropped);
    out.I32(roundId);
    const int count = out.Count(ids);
    for (int i = 0; i < count; ++i)
        out.Text(ids[static_cast<size_t>(i)]);
    return out.Take();
}

// Look at the result before the fields: after a refusal the message may hold the part that was
// read before the fault.
bool TryRead(std::span<const uint8_t> buffer, MultiplayerMessage& message) {
    // Clears what an earlier message left, so a reused object shows defaults for fields that this
    // type does not carry.
    message = {};
    if (buffer.empty()) return false;
    message.Type = static_cast<Type>(buffer[0]);
    // The bounds follow the first and last values of MultiplayerMessageType. A new type 20 needs
    // this limit raised as well as a case in ReadFields, or it is refused here.
    if (buffer[0] < 1 || buffer[0] > 19) return false;
    Reader in(buffer.subspan(1));
    try {
        // Bytes left over after the known fields are not an error, which lets a longer message of
        // the same type still be read.
        ReadFields(in, message);
        return true;
    } catch (const Refused&) {
        return false;
    }
}

} // namespace Vostrelin::MultiplayerMessages
