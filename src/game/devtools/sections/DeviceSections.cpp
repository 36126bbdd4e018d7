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
    section.AddDynamicInfo([cheats] {
        return TimeReady(cheats) ? "Away before this launch: " + cheats->Time()->GetOfflineDuration().ToString()
                                 : std::string("Away before this launch: -");
    });
    const auto count = [](int value) { return std::max(0, value); };
    TimeCheatStateController& skip = _skip;
    section.AddToggle(
        "Force skip time", [&skip] { return skip.ForceSkipTime(); }, [&skip](bool on) { skip.SetForceSkipTime(on); });
    section.AddNumber(
        "Days", 1, [&skip] { return skip.DaysToSkip(); }, [&skip, count](int v) { skip.SetDaysToSkip(count(v)); });
    section.AddNumber(
        "Hours", 1, [&skip] { return skip.HoursToSkip(); }, [&skip, count](int v) { skip.SetHoursToSkip(count(v)); });
    section.AddNumber(
        "Minutes", 1, [&skip] { return skip.MinutesToSkip(); },
        [&skip, count](int v) { skip.SetMinutesToSkip(count(v)); });
    section.AddButton("Skip Forward", [cheats, &skip] {
        const TimeSpan span = TimeSpan::FromDays(skip.DaysToSkip()) + TimeSpan::FromHours(skip.HoursToSkip()) +
                              TimeSpan::FromMinutes(skip.MinutesToSkip());
        if (span > TimeSpan::Zero()) Skip(cheats, span);
    });
    section.AddToggle(
        "Force skip time offline", [&skip] { return skip.ForceSkipTimeOffline(); },
        [&skip](bool on) { skip.SetForceSkipTimeOffline(on); });
    section.AddNumber(
        "Offline days", 1, [&skip] { return skip.DaysToSkipOffline(); },
        [&skip, count](int v) { skip.SetDaysToSkipOffline(count(v)); });
    section.AddNumber(
        "Offline hours", 1, [&skip] { return skip.HoursToSkipOffline(); },
        [&skip, count](int v) { skip.SetHoursToSkipOffline(count(v)); });
    section.AddNumber(
        "Offline minutes", 1, [&skip] { return skip.MinutesToSkipOffline(); },
        [&skip, count](int v) { skip.SetMinutesToSkipOffline(count(v)); });
    section.AddButton("Skip Offline (relaunch)", [cheats, &skip] {
        const TimeSpan span = TimeSpan::FromDays(skip.DaysToSkipOffline()) +
                              TimeSpan::FromHours(skip.HoursToSkipOffline()) +
                              TimeSpan::FromMinutes(skip.MinutesToSkipOffline());
        if (TimeReady(cheats) && span > TimeSpan::Zero()) cheats->Time()->QueueOfflineSkip(span);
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
