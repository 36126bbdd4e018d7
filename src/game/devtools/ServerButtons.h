#pragma once

#include "game/common/Game.h"

namespace Engine {
class DebugPage;
}

namespace Vostrelin {

/// Rows that change what the server keeps: red, and acting only on a second tap of the same row within two
/// seconds, so that a stray tap changes nothing.
class ServerButtons {
public:
    static constexpr double ConfirmWindowSeconds = 2;
    /// How long the help row says that the server refused a developer operation.
    static constexpr double RefusalShownSeconds = 8;

    static void Add(DebugPage& page, const std::string& label, std::function<void()> action);
    /// True at the second call with the same key within the window; any other call arms its key.
    static bool Confirmed(const std::string& key);
    /// A row that names the armed action and the seconds left to confirm it, says that the server refused one, or
    /// explains the red rows. It keeps its height, so that the second tap lands on the row the first one armed.
    static void AddInfo(DebugPage& page);
    static std::string HelpText();
    /// The red look of such rows.
    static std::string Label(const std::string& label) { return "<color=#FF4040>" + label + "</color>"; }
};

} // namespace Vostrelin
