#include "game/devtools/ServerButtons.h"

#include "engine/ui/debug/DebugMenu.h"

namespace Vostrelin {
namespace {

/// Which row was armed last, and when; one game has one panel.
struct ArmedRow final : System {
    std::string label;
    double armedAt = -Infinity;
};

} // namespace

void ServerButtons::Add(DebugPage& page, const std::string& label, std::function<void()> action) {
    page.AddButton("<color=#FF4040>" + label + "</color>", [label, action = std::move(action)] {
        ArmedRow& armed = GetSystem<ArmedRow>();
        const double now = Time::RealtimeSinceStartup();
        if (armed.label == label && now - armed.armedAt <= ConfirmWindowSeconds) {
            armed.label.clear();
            action();
            return;
        }
        armed.label = label;
        armed.armedAt = now;
        Log::Info("[Cheats] ARMED: {} - tap again within {:.0f}s", label, ConfirmWindowSeconds);
    });
}

} // namespace Vostrelin
