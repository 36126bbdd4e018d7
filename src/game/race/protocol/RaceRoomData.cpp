/*
 * Codes the values kept in a room's data, and a pig's look as text. Unlike messages, these values
 * carry no type byte, so the caller must pair a reader with the writer of the same value. The
 * readers first reset their output and return false on data they cannot take, so an old value does
 * not survive a failed read.
 */
#include "game/race/protocol/RaceRoomData.h"

#include "engine/core/Strings.h"
#include "game/race/protocol/ProtocolBinary.h"
#include "game/rules/MultiplayerSettings.h"

namespace Vostrelin {

using namespace Engine;
using MultiplayerMessages::ProtocolReader;
using MultiplayerMessages::ProtocolRefused;
using MultiplayerMessages::ProtocolWriter;

namespace RaceRoomData {

Bytes WriteBots(const std::vector<BotSeat>& bots) {
    ProtocolWriter out;
    out.U8(BotsVersion);
    const int count = out.Count(bots);
    for (int i = 0; i < count; ++i) {
        const BotSeat& seat = bots[static_cast<size_t>(i)];
        out.Text(seat.Id);
        out.Text(MultiplayerSettings::SanitizeNickname(seat.Nickname));
        out.U8(static_cast<uint8_t>(std::clamp(seat.IconIndex, 0, 255)));
        // Negative trophies become 0 here and again on reading, so a seat never shows less than
        // none.
        out.I32(std::max(seat.Trophies, 0));
        out.I32(seat.Seed);
    }
    return out.Take();
}

// Data of another version is refused whole, so a change of the seat's layout needs a new
// BotsVersion.
bool TryReadBots(std::span<const uint8_t> data, std::vector<BotSeat>& bots) {
    bots.clear();
    if (data.empty() || data[0] != BotsVersion) return false;
    ProtocolReader in(data.subspan(1));
    try {
        // Seats are read into a local list and moved out at the end, so a fault in the third seat
        // does not leave the first two in `bots`.
        std::vector<BotSeat> read(in.U8());
        for (BotSeat& seat : read) {
            seat.Id = in.Text();
            seat.Nickname = MultiplayerSettings::SanitizeNickname(in.Text());
            seat.IconIndex = in.U8();
            seat.Trophies = std::max(in.I32(), 0);
            seat.Seed = in.I32();
        }
        bots = std::move(read);
        return true;
    } catch (const ProtocolRefused&) {
        return false;
    }
}

// An empty list is one zero byte, which TryReadIds accepts as a list; data of no bytes at all is
// refused.
Bytes WriteIds(const std::vector<std::string>& ids) {
    ProtocolWriter out;
    const int count = out.Count(ids);
    for (int i = 0; i < count; ++i)
        out.Text(ids[static_cast<size_t>(i)]);
    return out.Take();
}

bool TryReadIds(std::span<const uint8_t> data, std::vector<std::string>& ids) {
    ids.clear();
    if (data.empty()) return false;
    ProtocolReader in(data);
    try {
        std::vector<std::string> read(in.U8());
        for (std::string& id : read)
            id = in.Text();
        ids = std::move(read);
        return true;
    } catch (const ProtocolRefused&) {
        return false;
    }
}

Bytes WriteInt(int32_t value) {
    ProtocolWriter out;
    out.I32(value);
    return out.Take();
}

bool TryReadInt(std::span<const uint8_t> data, int32_t& value) {
    value = 0;
    // The exact size is checked first, so the read below cannot run short and needs no catch.
    if (data.size() != 4) return false;
    value = ProtocolReader(data).I32();
    return true;
}

Bytes WriteMs(int64_t serverMs) {
    ProtocolWriter out;
    out.I64(serverMs);
    return out.Take();
}

bool TryReadMs(std::span<const uint8_t> data, int64_t& serverMs) {
    serverMs = 0;
    if (data.size() != 8) return false;
    serverMs = ProtocolReader(data).I64();
    return true;
}

// No length is written, since the text fills the whole value.
Bytes WriteText(std::string_view text) {
    return {text.begin(), text.end()};
}

bool TryReadText(std::span<const uint8_t> data, std::optional<std::string>& text) {
    text.reset();
    if (data.empty()) return false;
    std::string raw(data.begin(), data.end());
    // Decoding replaces malformed bytes with U+FFFD, so they do not encode back to themselves: a
    // lone FF returns as EF BF BD.
    if (Strings::Encode(Strings::Decode(raw)) != raw) return false; // not strictly UTF-8
    text = std::move(raw);
    return true;
}

} // namespace RaceRoomData

std::string PigLook::ToString() const {
    return fmt::format("{}{}{}{}{}", SkinId.value_or(""), Separator, SkinLevel, Separator,
                       Strings::Join(Swag, std::string(1, ItemSeparator)));
}

// Lenient: missing parts keep their defaults, an unreadable level becomes 0, and parts after the
// third are ignored.
PigLook PigLook::Parse(std::string_view text) {
    PigLook look;
    if (text.empty()) return look;
    const std::vector<std::string> parts = Strings::Split(text, Separator);
    look.SkinId = parts[0];
    if (parts.size() > 1) look.SkinLevel = Strings::ParseInt(Strings::Trim(parts[1])).value_or(0);
    if (parts.size() > 2) look.Swag = Strings::Split(parts[2], ItemSeparator, Strings::EmptyPieces::Drop);
    return look;
}

} // namespace Vostrelin
