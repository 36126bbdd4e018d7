#pragma once

#include "engine/core/Color.h"

#include <string>
#include <string_view>
#include <vector>

/// The fixed numbers and text rules of online races: every layer that shows or sends a racer's name, a room's name,
/// trophies or a city's name takes them from here. Lengths count UTF-16 units, as the platforms' text fields do.
namespace Vostrelin::MultiplayerSettings {

inline constexpr char ProtocolTag[] = "vavuv4";
inline constexpr char PhotonAppVersion[] = "vavuv4";
/// The relay keeps games of different application ids apart; development builds use their own.
inline constexpr char ProdPhotonAppId[] = "5c0e3a52-8d1b-4f67-9a24-7be1d0c6f9a3";
inline constexpr char DevPhotonAppId[] = "e2b7f0c4-31a9-4d58-b6e2-09c4a7d1f385";
inline constexpr const char* PhotonAppId = ProdPhotonAppId;
inline constexpr char DefaultRegion[] = "eu";
inline constexpr char PrefsRegion[] = "Multiplayer.Region";
inline constexpr char LooksResource[] = "config/AvatarsNickNameConfig";
inline constexpr char RaceLevelsResource[] = "config/MP_RaceLevelsConfig";
/// The race's text: the HUD's status line, countdown word and racer names.
inline constexpr char FontResource[] = "ui/race/race_font";
inline constexpr int MinRoomSize = 2;
inline constexpr int MaxRoomSize = 10;
inline constexpr int DefaultRoomSize = 4;
inline constexpr int MinPlayersToStart = 2;
inline constexpr int NicknameMaxLength = 16;
inline constexpr int RoomNameMaxLength = 24;
inline constexpr int PasswordMinLength = 4;
inline constexpr int PasswordMaxLength = 16;
/// Four digits, zero-padded: one glance to read out and type. The relay's limit on joins slows a guesser down.
inline constexpr int FriendsCodeLength = 4;
inline constexpr char LegacyFriendsRoomAppVersion[] = "700303.9";
/// How often the room browser asks the relay for its list again.
inline constexpr float RoomListRefreshSeconds = 5;
inline constexpr int MaxShownTrophies = 99999;
inline constexpr float MaxSilenceTimeoutSeconds = 60;
/// The host's wait for loading racers: in a quick race, and in every other room.
inline constexpr float LoadTimeoutSeconds = 20;
inline constexpr float FriendsLoadTimeoutSeconds = 30;
/// Go lies this far after the host's decision, so that every device counts down to one moment.
inline constexpr float GoDelaySeconds = 3.5f;
/// The host's wait for the racers' finals, and the others' wait for the host's results.
inline constexpr float FinalsWaitSeconds = 3;
inline constexpr float ResultsWaitSeconds = 5;
/// Between two poses of a racer: in the air, and on the slingshot.
inline constexpr float PoseIntervalFlying = 1.0f / 15;
inline constexpr float PoseIntervalIdle = 0.5f;

/// Without control characters and angle brackets, trimmed, and cut to `maxLength` units without splitting a
/// character, then trimmed again.
std::string Clean(std::string_view text, int maxLength);
std::string SanitizeNickname(std::string_view nickname);
std::string SanitizeRoomName(std::string_view name);
std::string DefaultRoomName(std::string_view nickname);
/// "Bob #3", or "#3" after a name cut short to fit.
std::string WithNumber(std::string_view nickname, int number);
/// The nickname, or the first numbered form of it that no entry of `taken` equals, ignoring case.
std::string UniqueNickname(std::string_view nickname, const std::vector<std::string>& taken);

bool IsFriendsCode(std::string_view code);
std::string FriendsRoomId(std::string_view code);
/// The id under which the previous release kept a friends room.
std::string LegacyFriendsRoomId(std::string_view code);
/// Quick races meet only games of the same version, in a lobby of their own.
std::string QuickRaceLobby(std::string_view appVersion);
int ShownTrophies(int trophies);
/// "FARM" for 0; "CITY 31" for an index beyond the table.
std::string LocationName(int index);
/// The colour of a racer's ghost and pointer by its place among the others; any slot wraps.
Engine::Color GhostColor(int slot);
/// How many race cities have a name of their own.
int LocationCount();

/// The stored region, lower case; "eu" when none is stored.
std::string Region();
void SetRegion(std::string_view region);

} // namespace Vostrelin::MultiplayerSettings
