#include "game/devtools/ServerButtons.h"

#include "engine/ui/debug/DebugMenu.h"
#include "game/backend/PlayFabSession.h"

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
    GetSystem<DeveloperRefusal>().at = -Infinity;
    Log::Info("[Cheats] ARMED: {} - tap again within {:.0f}s", key, ConfirmWindowSeconds);
    return false;
}

void ServerButtons::Add(DebugPage& page, const std::string& label, std::function<void()> action) {
    page.AddButton(Label(label), [label, action = std::move(action)] {
        if (Confirmed(label)) action();
    });
}

std::string ServerButtons::HelpText() {
    // Always one line, drawn smaller when it is too long for the panel, so that the rows under it stay under the
    // finger between the two taps.
    const ArmedRow& armed = GetSystem<ArmedRow>();
    const double now = Time::RealtimeSinceStartup();
    const double left = armed.armedAt - now + ConfirmWindowSeconds;
    if (left > 0 && !armed.label.empty())
        return Label(fmt::format("ARMED: {} - tap again within {:.1f}s", armed.label, left));
    const DeveloperRefusal& refusal = GetSystem<DeveloperRefusal>();
    if (now - refusal.at <= RefusalShownSeconds)
        return Label(fmt::format("REFUSED by the server ({}): it was not started with --dev", refusal.function));
    return Label("Red") + " buttons change the server (double-tap to confirm)";
}

void ServerButtons::AddInfo(DebugPage& page) {
    page.AddSteadyInfo([] { return HelpText(); });
}

} // namespace Vostrelin
