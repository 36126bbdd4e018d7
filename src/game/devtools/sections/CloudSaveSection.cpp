#include "game/backend/PlayFabSession.h"
#include "game/backend/cloud/CloudSaveConfig.h"
#include "game/backend/cloud/CloudSaveService.h"
#include "game/devtools/ServerButtons.h"
#include "game/devtools/sections/Sections.h"
#include "game/economy/CurrencyService.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"

namespace Vostrelin {
namespace {

constexpr int OperatorLevelStep = 3;
constexpr double OperatorCoins = 5000;

Task<> RunAsync(Task<bool> operation, std::string label) {
    const bool ok = co_await operation;
    Log::Info("[CloudSave][DEV] {}: {}", label, ok ? "ok" : "failed");
}

/// A developer function on the server, which refuses it unless it was started in developer mode.
Task<bool> CallServerAsync(PlayFabSession& session, std::string function, Json parameter) {
    const BackendCallResult result =
        co_await session.ExecuteAsync(std::move(function), std::move(parameter), BackendTransport::Function, {});
    if (!result.IsOk()) Log::Warning("[CloudSave][DEV] The server refused: {}", result.Error);
    co_return result.IsOk() && result.Data.value("ok", false);
}

} // namespace

DebugSection& CloudSaveDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Cloud Save");
    section.AddDynamicInfo([cheats] {
        return Ready(cheats) && cheats->CloudSave() ? cheats->CloudSave()->DevDescribe()
                                                    : std::string("Cloud save: not ready");
    });
    for (const auto& [label, mode] :
         {std::pair{"Next start: RC mode", ""}, std::pair{"Next start: playfab", "playfab"},
          std::pair{"Next start: local", "local"}, std::pair{"Next start: disabled", "disabled"}})
        section.AddButton(label, [mode] { CloudSaveDevMode::SetOverride(mode); });
    section.AddButton("Push now", [cheats] {
        if (cheats && cheats->CloudSave()) RunAsync(cheats->CloudSave()->PushNowAsync(), "push").Forget();
    });
    section.AddButton("Pull now (no apply)", [cheats] {
        if (cheats && cheats->CloudSave()) RunAsync(cheats->CloudSave()->ReconcileNowAsync(), "pull").Forget();
    });
    ServerButtons::Add(section, "Operator: level +3 (restart)", [cheats] {
        if (!Ready(cheats) || !cheats->PlayFab()) return;
        if (!cheats->Save()->HasSaveData()) {
            Log::Info("[CloudSave][DEV] operator level edit: failed");
            return;
        }
        RazUvorOziz edited = cheats->Save()->GameData();
        edited.economyLevelIndex += OperatorLevelStep;
        const Json parameter = {{"key", SaveController::GameDataKey},
                                {"value", ToJsonText(edited, JsonForm::FieldBased)}};
        RunAsync(CallServerAsync(*cheats->PlayFab(), "DevEditUserData", parameter), "operator level edit").Forget();
    });
    ServerButtons::Add(section, "Operator: coins 5000 (restart)", [cheats] {
        if (!Ready(cheats) || !cheats->PlayFab()) return;
        CurrencyData edited = cheats->Currency()->Data();
        edited.Balances[Currency::Coins] = OperatorCoins;
        const Json parameter = {{"key", "Currency"}, {"value", ToJsonText(edited, JsonForm::FieldBased)}};
        RunAsync(CallServerAsync(*cheats->PlayFab(), "DevEditUserData", parameter), "operator coins edit").Forget();
    });
    ServerButtons::Add(section, "Wipe server mirror", [cheats] {
        if (cheats && cheats->CloudSave()) RunAsync(cheats->CloudSave()->DevWipeServerAsync(), "wipe").Forget();
    });
    return section;
}

} // namespace Vostrelin
