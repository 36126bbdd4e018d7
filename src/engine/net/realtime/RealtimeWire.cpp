/*
 * Writes rooms, members and lobby entries into frames and reads them back, and derives the ids and
 * the proof of a sign-in. Fields carry no names, so each `Write` and its `Read` go through the
 * same fields in the same order; a field moved on one side alone shifts all that the other reads
 * after it.
 */
#include "engine/net/realtime/RealtimeWire.h"

#include "engine/core/Crypto.h"

namespace Engine {
namespace {

std::string_view View(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// Each kind of sign-in digests its id behind a tag of its own, so that no id of one kind is the digest of the other.
std::string PublishedId(std::string_view tag, std::string_view id) {
    // Keeps the first 32 of the digest's 64 hex digits, which is 16 of its 32 bytes. The newline
    // ends the tag, which holds none itself, so tag and id cannot run into each other.
    constexpr std::size_t Digits = 32;
    return Crypto::ToHex(Crypto::Sha256(std::string(tag) + '\n' + std::string(id))).substr(0, Digits);
}

} // namespace

std::string RealtimeAnonymousId(std::string_view given) {
    return PublishedId("anonymous", given);
}

std::string RealtimeSignedInId(std::string_view userId) {
    return PublishedId("signed in", userId);
}

Bytes RealtimeSignInMessage(const Bytes& challenge, std::string_view appId, std::string_view appVersion,
                            std::string_view region, std::string_view userId) {
    RealtimeWriter message;
    // The fixed text sets this message apart from anything else put under the same key. Both ends
    // must build the same bytes, so the order of the fields is part of the proof.
    message.Text("relay sign-in");
    message.Blob(challenge);
    for (const std::string_view field : {appId, appVersion, region, userId})
        message.Text(field);
    return message.Take();
}

std::string RealtimeSignInProof(std::string_view tokenDigest, const Bytes& message) {
    return Crypto::ToHex(Crypto::HmacSha256(tokenDigest, View(message)));
}

void RealtimeRoomArgs::Write(RealtimeWriter& writer) const {
    writer.Text(roomId);
    writer.Text(lobby);
    writer.Bool(visible);
    writer.Bool(open);
    writer.I32(maxPlayers);
    writer.Properties(properties);
    writer.Texts(lobbyKeys);
    writer.Text(password);
}

RealtimeRoomArgs RealtimeRoomArgs::Read(RealtimeReader& reader) {
    RealtimeRoomArgs args;
    args.roomId = reader.Text();
    args.lobby = reader.Text();
    args.visible = reader.Bool();
    args.open = reader.Bool();
    args.maxPlayers = reader.I32();
    args.properties = reader.Properties();
    args.lobbyKeys = reader.Texts();
    args.password = reader.Text();
    return args;
}

void RealtimeMember::Write(RealtimeWriter& writer) const {
    writer.I32(number);
    writer.Text(userId);
    writer.Text(nickname);
}

RealtimeMember RealtimeMember::Read(RealtimeReader& reader) {
    RealtimeMember member;
    member.number = reader.I32();
    member.userId = reader.Text();
    member.nickname = reader.Text();
    return member;
}

void RealtimeRoomEntry::Write(RealtimeWriter& writer) const {
    writer.Text(roomId);
    writer.Bool(removed);
    // An entry that is gone ends here, and `Read` stops at the same point. Otherwise it would take
    // the bytes of the next entry for this one's counts.
    if (removed) return;
    writer.I32(memberCount);
    writer.I32(maxPlayers);
    writer.Bool(open);
    writer.Properties(properties);
}

RealtimeRoomEntry RealtimeRoomEntry::Read(RealtimeReader& reader) {
    RealtimeRoomEntry entry;
    entry.roomId = reader.Text();
    entry.removed = reader.Bool();
    if (entry.removed) return entry;
    entry.memberCount = reader.I32();
    entry.maxPlayers = reader.I32();
    entry.open = reader.Bool();
    entry.properties = reader.Properties();
    return entry;
}

RealtimeWriter StartFrame(RealtimeFrame type) {
    RealtimeWriter writer;
    writer.U8(static_cast<std::uint8_t>(type));
    return writer;
}

} // namespace Engine
