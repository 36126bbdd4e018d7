#include "game/race/ui/OnlineProblemText.h"

#include <algorithm>
#include <array>

namespace Vostrelin::OnlineProblemText {
namespace {

/// The texts with which the room layer and the match report failures and leave reasons, matched exactly.
constexpr std::array<std::string_view, 16> ForPlayers = {
    "The room is full",
    "A round is in progress",
    "The room no longer exists",
    "This player is already in the room",
    "That code is taken",
    "No room with this code",
    "Wrong password",
    "Too many tries, wait a moment",
    "The race started without you",
    "Connection lost",
    "Could not start the race",
    "Could not return to the slingshot",
    "Could not join the room",
    ServersFull,
    "Only the host of a waiting room can add a bot",
    "Friends rooms race without bots",
};

/// The relay's code for a server that takes nobody more.
constexpr std::string_view FullServerCode = "MaxCcuReached";

} // namespace

std::optional<std::string> ForPlayer(std::optional<std::string_view> reason) {
    if (!reason || reason->empty()) return std::nullopt;
    if (std::ranges::find(ForPlayers, *reason) != ForPlayers.end()) return std::string(*reason);
    if (reason->find(FullServerCode) != std::string_view::npos) return std::string(ServersFull);
    return std::string(ConnectionError);
}

} // namespace Vostrelin::OnlineProblemText
