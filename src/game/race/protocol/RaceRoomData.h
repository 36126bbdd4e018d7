#pragma once

#include "game/race/protocol/MultiplayerMessages.h"

/// The room's shared values as the relay keeps them: byte strings under short keys, which only the host writes.
/// Nothing here throws: a value that cannot be read gives false, and the room keeps what it had.
namespace Vostrelin::RaceRoomData {

inline constexpr char BotsKey[] = "bots";
inline constexpr char RacersKey[] = "racers";
inline constexpr char CityKey[] = "city";
inline constexpr char FillAtKey[] = "fillAt";
inline constexpr char AppVersionKey[] = "av";
inline constexpr uint8_t BotsVersion = 1;

Engine::Bytes WriteBots(const std::vector<BotSeat>& bots);
bool TryReadBots(std::span<const uint8_t> data, std::vector<BotSeat>& bots);
Engine::Bytes WriteIds(const std::vector<std::string>& ids);
bool TryReadIds(std::span<const uint8_t> data, std::vector<std::string>& ids);
Engine::Bytes WriteInt(int32_t value);
bool TryReadInt(std::span<const uint8_t> data, int32_t& value);
Engine::Bytes WriteMs(int64_t serverMs);
bool TryReadMs(std::span<const uint8_t> data, int64_t& serverMs);
Engine::Bytes WriteText(std::string_view text);
bool TryReadText(std::span<const uint8_t> data, std::optional<std::string>& text);

} // namespace Vostrelin::RaceRoomData

namespace Vostrelin {

/// A racer's outfit: the skin, its level and the worn swag items, as one line "skin|level|item,item".
struct PigLook {
    static constexpr char Separator = '|';
    static constexpr char ItemSeparator = ',';

    std::optional<std::string> SkinId;
    int SkinLevel = 0;
    std::vector<std::string> Swag;

    std::string ToString() const;
    /// Never fails: what cannot be read keeps its default, part by part.
    static PigLook Parse(std::string_view text);
};

} // namespace Vostrelin
