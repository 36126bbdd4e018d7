/*
 * Builds four cheat sections for device matters: game time, offline play, the update prompt and
 * the rating request. Each Build adds a section to the menu, fills it with callbacks and returns
 * it. The callbacks ask for their service at the moment they run, so a missing one gives a "not
 * ready" or OFF reading, or a press without effect. The time section also reads its day, hour and
 * minute counts from the builder itself, which therefore has to live as long as the section does.
 */
#include "game/device/connectivity/OfflineBlocker.h"
#include "game/device/connectivity/OfflinePlay.h"
#include "game/device/review/RateUsService.h"
#include "game/device/time/TimeCheatStateController.h"
#include "game/device/time/TimeService.h"
#include "game/device/update/SoftUpdateService.h"
#include "game/devtools/sections/Sections.h"
#include "game/levels/loading/LevelDownloadCheck.h"

namespace Vostrelin {
namespace {

// Ready is asked first because cheats is dereferenced right after it; a false answer ends the test
// before that.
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
    // The span chosen here belongs to this builder: a panel that builds its sections again keeps it.
    const auto addCount = [&section](std::string label, int& count) {
        section.AddNumber(
            std::move(label), 1, [&count] { return count; }, [&count](int value) { count = std::max(0, value); });
    };
    addCount("Days", _days);
    addCount("Hours", _hours);
    addCount("Minutes", _minutes);
    // Hours past a day and minutes past an hour simply add up.
    const auto chosen = [this] {
        return TimeSpan::FromDays(_days) + TimeSpan::FromHours(_hours) + TimeSpan::FromMinutes(_minutes);
    };
    section.AddButton("Skip Forward", [cheats, chosen] {
        // With all three counts at 0 there is nothing to skip, and the press ends here.
        if (!Ready(cheats) || chosen() <= TimeSpan::Zero()) return;
        if (cheats->Time()) cheats->Time()->AddOffset(chosen());
    });
    // Takes the same span as the button above, but hands it to the time service as a queued
    // offline skip and leaves the running clock's offset alone.
    section.AddButton("Skip Offline (relaunch)", [cheats, chosen] {
        if (!Ready(cheats) || chosen() <= TimeSpan::Zero()) return;
        if (cheats->Time()) cheats->Time()->QueueOfflineSkip(chosen());
    });
    section.AddButton("+10 min", [cheats] { Skip(cheats, TimeSpan::FromMinutes(10)); });
    section.AddButton("+1 hour", [cheats] { Skip(cheats, TimeSpan::FromHours(1)); });
    section.AddButton("+1 day", [cheats] { Skip(cheats, TimeSpan::FromDays(1)); });
    // The skip settings kept in the preferences, which nothing else reads, and how long the player was away.
    section.AddSubPage("Stored Skip Settings", [cheats](DebugPage& page) {
        page.AddDynamicInfo([cheats] {
            return TimeReady(cheats) ? "Away before this launch: " + cheats->Time()->GetOfflineDuration().ToString()
                                     : std::string("Away before this launch: -");
        });
        using Skip = TimeCheatStateController;
        // A row joins a label to the getter and setter of one stored flag, so that a single helper
        // can make the toggle for any of them. Count does the same for whole numbers.
        struct Switch {
            const char* label;
            bool (Skip::*get)() const;
            void (Skip::*set)(bool);
        };
        struct Count {
            const char* label;
            int (Skip::*get)() const;
            void (Skip::*set)(int);
        };
        // The row is captured by value because the one passed in is a temporary that is gone
        // before the toggle is used. A fresh controller is made for every read and write, so the
        // values can't live in the object itself.
        const auto addSwitch = [&page](const Switch& row) {
            page.AddToggle(row.label, [row] { return (Skip().*row.get)(); }, [row](bool on) { (Skip().*row.set)(on); });
        };
        // Each row is copied into its callbacks here too, as the list ends with the call. Negative
        // entries are stored as 0.
        const auto addCounts = [&page](std::initializer_list<Count> rows) {
            for (const Count& row : rows)
                page.AddNumber(
                    row.label, 1, [row] { return (Skip().*row.get)(); },
                    [row](int value) { (Skip().*row.set)(std::max(0, value)); });
        };
        addSwitch({"Force skip time", &Skip::ForceSkipTime, &Skip::SetForceSkipTime});
        addCounts({{"Days to skip", &Skip::DaysToSkip, &Skip::SetDaysToSkip},
                   {"Hours to skip", &Skip::HoursToSkip, &Skip::SetHoursToSkip},
                   {"Minutes to skip", &Skip::MinutesToSkip, &Skip::SetMinutesToSkip}});
        addSwitch({"Force skip time offline", &Skip::ForceSkipTimeOffline, &Skip::SetForceSkipTimeOffline});
        addCounts({{"Offline days", &Skip::DaysToSkipOffline, &Skip::SetDaysToSkipOffline},
                   {"Offline hours", &Skip::HoursToSkipOffline, &Skip::SetHoursToSkipOffline},
                   {"Offline minutes", &Skip::MinutesToSkipOffline, &Skip::SetMinutesToSkipOffline}});
    });
    return section;
}

DebugSection& OfflineDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Offline play");
    section.AddDynamicInfo([cheats] {
        // Having no service and having an inactive one both read as OFF.
        const auto* offline = cheats ? cheats->Services().TryResolve<OfflinePlay>() : nullptr;
        return std::string("Offline play (NoAds perk, no network): ") + (offline && offline->IsActive() ? "ON" : "OFF");
    });
    // This switch is static and needs no CheatUtility, unlike the one below, whose flag sits on a
    // resolved LevelDownloadCheck.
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
            // Without the service the new value is dropped, and the toggle goes on reading off.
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
    // Both buttons call the same method, and its argument decides whether the window has a cross.
    // They need only the service to exist and don't wait for Ready as the status line does.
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
    // Copied into each callback below, so the description and both buttons share one condition for
    // touching the service.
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
