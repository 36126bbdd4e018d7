#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Vostrelin::OnlineProblemText {

inline constexpr char ConnectionError[] = "Connection error";
inline constexpr char ServersFull[] = "The servers are full, try again later";

/// What the player is told of a room's or the network's failure: the room layer's own texts pass as they are, a full
/// relay is said plainly, anything else is a connection error. None for no reason.
std::optional<std::string> ForPlayer(std::optional<std::string_view> reason);

} // namespace Vostrelin::OnlineProblemText
