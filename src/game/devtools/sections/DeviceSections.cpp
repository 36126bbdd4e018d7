#include "game/device/connectivity/OfflineBlocker.h"
#include "game/device/connectivity/OfflinePlay.h"
#include "game/device/review/RateUsService.h"
#include "game/device/time/TimeService.h"
#include "game/device/update/SoftUpdateService.h"
#include "game/devtools/sections/Sections.h"
#include "game/levels/loading/LevelDownloadCheck.h"

namespace Vostrelin {
namespace {

bool TimeReady(const CheatUtility* cheats) {
    return Ready(cheats) && cheats->Time();
}

void Skip(CheatUtility* cheats, TimeSpan span) {
    if (TimeReady(cheats)) cheats->Time()->AddOffset(span);
}

} // namespace

DebugSection& TimeDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Time");
    section.AddDynamicInfo([cheats] {
        return TimeReady(cheats) ? "UTC: " + cheats->Time()->GetCurrentTimeUtc().ToString("yyyy-MM-dd HH:mm:ss")
                                 : std::string("Time: not ready");
    });
    section.AddNumber("Days", 1, [this] { return _days; }, [this](int value) { _days = std::max(0, value); });
    section.AddNumber("Hours", 1, [this] { return _hours; }, [this](int value) { _hours = std::max(0, value); });
    section.AddNumber("Minutes", 1, [this] { return _minutes; }, [this](int value) { _minutes = std::max(0, value); });
    const auto span = [this] {
        return TimeSpan::FromDays(_days) + TimeSpan::FromHours(_hours) + TimeSpan::FromMinutes(_minutes);
    };
    section.AddButton("Skip Forward", [cheats, span] {
        if (span() > TimeSpan::Zero()) Skip(cheats, span());
    });
    section.AddButton("Skip Offline (relaunch)", [cheats, span] {
        if (TimeReady(cheats) && span() > TimeSpan::Zero()) cheats->Time()->QueueOfflineSkip(span());
    });
    section.AddButton("+10 min", [cheats] { Skip(cheats, TimeSpan::FromMinutes(10)); });
    section.AddButton("+1 hour", [cheats] { Skip(cheats, TimeSpan::FromHours(1)); });
    section.AddButton("+1 day", [cheats] { Skip(cheats, TimeSpan::FromDays(1)); });
    return section;
}

DebugSection& OfflineDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Offline play");
    section.AddDynamicInfo([cheats] {
        const auto* offline = cheats ? cheats->Services().TryResolve<OfflinePlay>() : nullptr;
        return std::string("Offline play (NoAds perk, no network): ") + (offline && offline->IsActive() ? "ON" : "OFF");
    });
    section.AddToggle(
        "Simulate no internet (also the next start)", [] { return OfflineBlocker::SimulateNoNetwork(); },
        [](bool on) { OfflineBlocker::SetSimulateNoNetwork(on); });
    section.AddToggle(
        "Simulate levels not downloaded",
        [cheats] {
            const auto* check = cheats ? cheats->Services().TryResolve<LevelDownloadCheck>() : nullptr;
            return check && check->SimulateMissing;
        },
        [cheats](bool on) {
            if (auto* check = cheats ? cheats->Services().TryResolve<LevelDownloadCheck>() : nullptr)
                check->SimulateMissing = on;
        });
    return section;
}

DebugSection& SoftUpdateDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Soft Update");
    section.AddDynamicInfo([cheats] {
        return Ready(cheats) && cheats->SoftUpdate() ? cheats->SoftUpdate()->DevDescribe()
                                                     : std::string("Soft Update: not ready");
    });
    section.AddButton("Show Soft Update (with cross)", [cheats] {
        if (cheats && cheats->SoftUpdate()) cheats->SoftUpdate()->DevShow(true);
    });
    section.AddButton("Show Forced Update (no cross, restart to close)", [cheats] {
        if (cheats && cheats->SoftUpdate()) cheats->SoftUpdate()->DevShow(false);
    });
    return section;
}

DebugSection& RateUsDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Rate Us");
    const auto ready = [cheats] { return Ready(cheats) && cheats->RateUs(); };
    section.AddDynamicInfo(
        [cheats, ready] { return ready() ? cheats->RateUs()->DevDescribe() : std::string("Rate Us: not ready"); });
    section.AddButton("Request Review Now", [cheats, ready] {
        if (ready()) cheats->RateUs()->DevRequestNow();
    });
    section.AddButton("Reset Rate Us State", [cheats, ready] {
        if (ready()) cheats->RateUs()->DevResetState();
    });
    return section;
}

} // namespace Vostrelin
