/*
 * Checks what survives a trip through the race's binary messages and its stored room values. The
 * cases encode with a writer or spell the bytes out, sometimes cut or alter them, then decode and
 * compare. Messages share one reader, TryRead, which gives absent fields their defaults and
 * refuses a message whole when a value in it is unusable. The room values have a reader each,
 * which returns false on bad input.
 */
#include "game/race/protocol/MultiplayerMessages.h"

#include "engine/core/RandomGenerator.h"
#include "game/race/protocol/RaceRoomData.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace Vostrelin {
namespace {

using namespace Engine;
namespace M = MultiplayerMessages;

// Records a failure but still returns the message, so the calling test goes on to its other
// checks. Empty input has no first byte to print and is shown as -1.
MultiplayerMessage Read(const Bytes& bytes) {
    MultiplayerMessage message;
    EXPECT_TRUE(M::TryRead(bytes, message)) << "type " << (bytes.empty() ? -1 : bytes[0]);
    return message;
}

bool Refused(const Bytes& bytes) {
    MultiplayerMessage message;
    return !M::TryRead(bytes, message);
}

// Works on a copy, so the caller's message stays whole and can be cut again elsewhere. A size past
// the end would pad with zeros.
Bytes Cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

Bytes With(Bytes bytes, std::initializer_list<uint8_t> more) {
    bytes.insert(bytes.end(), more);
    return bytes;
}

TEST(MultiplayerMessagesTest, FieldsAreCleanedClampedAndOptionalTrailingFieldsReadOnlyWhenPresent) {
    const MultiplayerMessage hello = Read(M::Hello("A very long nickname here", 300, 100000, ""));
    EXPECT_EQ(hello.Nickname, "A very long nick");
    EXPECT_EQ(hello.IconIndex, 255);
    EXPECT_EQ(hello.Trophies, 99999);
    EXPECT_FALSE(hello.Look);
    EXPECT_EQ(Read(M::Hello("Bob", -1, -5, "pig|2|hat")).Look, "pig|2|hat");
    // Kept are one byte of type, four of name (its length and three letters), one of icon and four
    // of trophies.
    EXPECT_FALSE(Read(Cut(M::Hello("Bob", 1, 5, "look"), 1 + 4 + 1 + 4)).Look) << "a hello without its look";

    const std::vector<RosterEntry> roster{{.Id = "a", .Nickname = "<Ann>", .Look = "x"}, {.Id = "b"}, {.Id = "c"}};
    Bytes state = M::RoomState(RoomPhase::Playing, 7, roster, 123);
    // The looks come after the whole roster and an absent one takes a single byte, so this drops
    // those of b and c while all three entries are still read.
    state.resize(state.size() - 2); // only the first look remains
    const MultiplayerMessage read = Read(state);
    EXPECT_EQ(read.Phase, RoomPhase::Playing);
    ASSERT_EQ(read.Roster.size(), 3u);
    EXPECT_EQ(read.Roster[0].Nickname, "Ann");
    EXPECT_EQ(read.Roster[0].Look, "x");
    EXPECT_FALSE(read.Roster[1].Look);

    const Bytes start = M::Start(3, {"p1", "bot"}, 40000, 12, 30, 180, 99, 2);
    // The optional tail is four bytes of placement seed, then two of wings. When only two bytes
    // are left they are the low half of the seed, 99, and are read as the wings.
    const size_t withoutOptional = start.size() - 6;
    EXPECT_EQ(Read(Cut(start, withoutOptional)).PlacementSeed, 0);
    EXPECT_EQ(Read(Cut(start, withoutOptional)).Wings, -1);
    EXPECT_EQ(Read(Cut(start, withoutOptional + 2)).Wings, 99) << "two bytes left are the wings";
    const MultiplayerMessage full = Read(start);
    EXPECT_EQ(full.City, 40000 - 65536) << "the city's low 16 bits, sign-extended";
    EXPECT_EQ(full.Wings, 2);
    EXPECT_EQ(full.Players, (std::vector<std::string>{"p1", "bot"}));

    std::vector<std::string> many(300, "id");
    EXPECT_EQ(Read(M::Dropped(1, many)).Players.size(), 255u);
    EXPECT_EQ(M::Left(), Bytes{0x0B});
    EXPECT_EQ(Read(With(M::Go(4, 5000), {1, 2, 3})).GoServerMs, 5000) << "bytes after the fields are ignored";
    EXPECT_TRUE(Read(Bytes{3, 7}).Ready) << "any non-zero bool is true";
}

TEST(MultiplayerMessagesTest, FieldsATypeDoesNotCarryStayAtTheirDefaultsAndRotationsArriveAsSent) {
    // The message already holds values, and reading has to reset the fields that the new type does
    // not carry, or a stale name would pass for a received one.
    MultiplayerMessage left;
    left.Wings = 5;
    left.Nickname = "stale";
    ASSERT_TRUE(M::TryRead(M::Left(), left));
    EXPECT_EQ(left.Type, MultiplayerMessageType::Left);
    EXPECT_EQ(left.Wings, 0) << "only a start without its wings reads them as none chosen";
    EXPECT_EQ(left.Nickname, "");
    EXPECT_EQ(left.PlacementSeed, 0);

    // Its length is about 1.0002, close enough to one to be passed on unchanged. The rotation of
    // length 1.2 below is scaled to one instead.
    const Quaternion nearlyUnit(0.9995f, 0.01f, 0.02f, 0.03f);
    const MultiplayerMessage bot = Read(M::BotPose({.Rotation = nearlyUnit}, {1, 2, 3}, nearlyUnit));
    EXPECT_EQ(bot.Pose.Rotation, nearlyUnit);
    EXPECT_EQ(bot.BodyRotation, nearlyUnit);
    EXPECT_NEAR(glm::length(Read(M::Pose({.Rotation = Quaternion(1.2f, 0, 0, 0)})).Pose.Rotation), 1, 1e-6);
}

TEST(MultiplayerMessagesTest, APeersMessageWithAnUnusableValueIsRefusedWhole) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    GhostPose pose{.Time = 1, .Position = {1, 2, 3}, .Velocity = {0, 0, 40}, .Flying = true};
    EXPECT_TRUE(Read(M::Pose(pose)).Pose.Flying);
    // Rows run from broken framing to values out of range. One string announces nine bytes and
    // brings one; in the next row each 0x80 says that another length byte follows, so the length
    // reaches a sixth.
    const struct {
        const char* what;
        Bytes message;
    } refused[] = {
        {"empty", {}},
        {"type 0", {0}},
        {"type 20", {20}},
        {"a cut go", Cut(M::Go(1, 2), 6)},
        {"a string that claims too much", {1, 9, 'a'}},
        {"a length of six bytes", {1, 0x80, 0x80, 0x80, 0x80, 0x80, 0}},
        {"a position that is not a number", M::Pose({.Position = {nan, 0, 0}})},
        {"an endless velocity", M::Pose({.Velocity = {0, infinity, 0}})},
        {"a far position", M::Pose({.Position = {0, 0, 5e7f}})},
        {"no rotation at all", M::Pose({.Rotation = Quaternion(0, 0, 0, 0)})},
        {"a progress past the end", M::Progress(1, 1, 1.5f)},
        {"a negative attempt", M::Progress(1, -3, 0.5f)},
        {"a flight of a year", M::Final(1, true, int64_t{365} * 24 * 3600 * 1000, 1)},
        {"a go at the end of time", M::Go(1, std::numeric_limits<int64_t>::max())},
        {"a giant thrown from nowhere", M::GiantThrow(1, 0, 0, 5, {nan, 0, 0}, {})},
        {"a finish in negative time", M::Results(1, {{.Id = "a", .FinishSeconds = -1}})},
        {"a round before the first", M::Loaded(-1)},
        {"a round that a new host could not count on from",
         M::RoomState(RoomPhase::Waiting, std::numeric_limits<int32_t>::max(), {{.Id = "a"}}, 0)},
        {"a start of a round past counting", M::Start(1'000'000'001, {"a"}, 0, 0, 30, 180, 0, 0)},
    };
    for (const auto& each : refused)
        EXPECT_TRUE(Refused(each.message)) << each.what;
    // Both ends of the round range are allowed: 0 and 1,000,000,000 pass, while -1 and
    // 1,000,000,001 are refused above.
    EXPECT_EQ(Read(M::Go(0, 5)).RoundId, 0);
    EXPECT_EQ(Read(M::Go(1'000'000'000, 5)).RoundId, 1'000'000'000);
}

TEST(MultiplayerMessagesTest, RandomAndTruncatedBytesNeverCrashAndNeverPassAnUnusableValue) {
    RandomGenerator random(11);
    const std::vector<Bytes> seeds{
        M::Hello("Bob", 3, 10, "look"),
        M::RoomState(RoomPhase::Waiting, 1, {{.Id = "a", .Nickname = "A", .Look = "l"}}, 9),
        M::Start(1, {"a", "b"}, 2, 3, 4, 5, 6, 7),
        M::Pose({.Time = 2, .Position = {1, 2, 3}}),
        M::BotPose({}, {4, 5, 6}, Quaternion()),
        M::GiantPoses(1, 2, {{.Index = 1, .Position = {1, 1, 1}, .Yaw = 3}}),
        M::GiantThrow(1, 2, 3, 4, {1, 1, 1}, {2, 2, 2}),
        M::Results(1, {{.Id = "a", .Nickname = "A", .FinishSeconds = 3, .Progress = 1}}),
    };
    const auto usable = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    for (int round = 0; round < 20000; ++round) {
        // Eight seeds and a cut in every third round share no factor, so over 24 rounds each seed
        // is cut once and altered twice.
        Bytes bytes = seeds[static_cast<size_t>(round) % seeds.size()];
        // Range leaves out its upper bound, hence the added one, which also lets a message stay
        // whole. The other rounds overwrite one to three bytes.
        if (round % 3 == 0)
            bytes.resize(static_cast<size_t>(random.Range(0, static_cast<int>(bytes.size()) + 1)));
        else
            for (int flips = random.Range(1, 4); flips > 0 && !bytes.empty(); --flips)
                bytes[static_cast<size_t>(random.Range(0, static_cast<int>(bytes.size())))] =
                    static_cast<uint8_t>(random.Range(0, 256));
        MultiplayerMessage message;
        if (!M::TryRead(bytes, message)) continue;
        ASSERT_TRUE(usable(message.Pose.Position) && usable(message.Pose.Velocity) && usable(message.BodyPosition));
        ASSERT_TRUE(std::isfinite(message.Pose.Time) && std::isfinite(message.Progress));
        // The tolerance is wide because a rotation slightly off unit length is passed on as sent.
        ASSERT_NEAR(glm::length(message.Pose.Rotation), 1, 1e-3);
        ASSERT_TRUE(message.Progress >= 0 && message.Progress <= 1);
        ASSERT_LE(std::abs(message.GoServerMs), int64_t{10'000'000'000'000});
    }
}

TEST(RaceRoomDataTest, ValuesReadBackOrGiveFalseAndNothing) {
    std::vector<BotSeat> bots;
    EXPECT_TRUE(RaceRoomData::TryReadBots(
        RaceRoomData::WriteBots({{.Id = "b1", .Nickname = "<Bot>", .IconIndex = 400, .Trophies = -3, .Seed = 9}}),
        bots));
    ASSERT_EQ(bots.size(), 1u);
    EXPECT_EQ(bots[0].Nickname, "Bot");
    EXPECT_EQ(bots[0].IconIndex, 255);
    EXPECT_EQ(bots[0].Trophies, 0);
    // The first byte has to be 1 and the second is the count, so {1, 0} is a valid empty list.
    EXPECT_FALSE(RaceRoomData::TryReadBots(Bytes{2, 0}, bots));
    EXPECT_TRUE(RaceRoomData::TryReadBots(Bytes{1, 0}, bots));
    EXPECT_EQ(RaceRoomData::WriteBots(std::vector<BotSeat>(300))[1], 255);

    std::vector<std::string> ids;
    const Bytes written = RaceRoomData::WriteIds({"one", "two", "three"});
    // The cut falls inside the last id. The two whole ids before it are not kept, since a failed
    // read leaves the list empty.
    EXPECT_FALSE(RaceRoomData::TryReadIds(Cut(written, written.size() - 2), ids));
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(RaceRoomData::TryReadIds(Bytes{0}, ids));

    int64_t ms = 5;
    int32_t city = 5;
    // Sizes must match exactly: seven bytes are one short of an int64, and the five below are one
    // too many for an int32.
    EXPECT_FALSE(RaceRoomData::TryReadMs(Bytes(7), ms));
    EXPECT_EQ(ms, 0);
    EXPECT_FALSE(RaceRoomData::TryReadInt(Bytes(5), city));
    EXPECT_TRUE(RaceRoomData::TryReadMs(RaceRoomData::WriteMs(-42), ms));
    EXPECT_EQ(ms, -42);
    std::optional<std::string> version;
    EXPECT_FALSE(RaceRoomData::TryReadText(Bytes{}, version));
    // 0xC3 opens a two-byte UTF-8 character that 0x28 cannot continue.
    EXPECT_FALSE(RaceRoomData::TryReadText(Bytes{0xC3, 0x28}, version));
    EXPECT_TRUE(RaceRoomData::TryReadText(RaceRoomData::WriteText("1.0.0"), version));
    EXPECT_EQ(version, "1.0.0");
}

TEST(RaceRoomDataTest, ALookIsReadPartByPart) {
    EXPECT_EQ(PigLook().ToString(), "|0|");
    // The level is read despite its spaces, the empty piece between the commas is dropped and the
    // fourth part is ignored.
    const PigLook look = PigLook::Parse("robo| 3 |hat,,cape|extra");
    EXPECT_EQ(look.SkinId, "robo");
    EXPECT_EQ(look.SkinLevel, 3);
    EXPECT_EQ(look.Swag, (std::vector<std::string>{"hat", "cape"}));
    EXPECT_EQ(PigLook::Parse("plain").SkinId, "plain");
    EXPECT_EQ(PigLook::Parse("a|x").SkinLevel, 0);
    EXPECT_FALSE(PigLook::Parse("").SkinId);
}

} // namespace
} // namespace Vostrelin
