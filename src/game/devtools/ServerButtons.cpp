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

bool ServerButtons::Confirmed(const std::string& key) {
    ArmedRow& armed = GetSystem<ArmedRow>();
    const double now = Time::RealtimeSinceStartup();
    if (armed.label == key && now - armed.armedAt <= ConfirmWindowSeconds) {
        armed.label.clear();
        return true;
    }
    armed.label = key;
    armed.armedAt = now;
    Log::Info("[Cheats] ARMED: {} - tap again within {:.0f}s", key, ConfirmWindowSeconds);
    return false;
}

void ServerButtons::Add(DebugPage& page, const std::string& label, std::function<void()> action) {
    page.AddButton(Label(label), [label, action = std::move(action)] {
        if (Confirmed(label)) action();
    });
}

std::string ServerButtons::HelpText() {
    const ArmedRow& armed = GetSystem<ArmedRow>();
    const double left = armed.armedAt - Time::RealtimeSinceStartup() + ConfirmWindowSeconds;
    if (left > 0 && !armed.label.empty())
        return Label(fmt::format("ARMED: {} - tap again within {:.1f}s", armed.label, left));
    return Label("Red") + " buttons change the server (double-tap to confirm)";
}

void ServerButtons::AddInfo(DebugPage& page) {
    page.AddDynamicInfo([] { return HelpText(); });
}

} // namespace Vostrelin
