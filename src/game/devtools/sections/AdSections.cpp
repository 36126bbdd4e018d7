/*
 * Fills five sections of the debug menu: ads, ad personalization, Facebook, TikTok and SKAN. Each
 * builder adds one section and gives it status rows, toggles, selectors and buttons whose lambdas
 * keep the cheats pointer and ask it for the service again on each call, so a row can be added
 * before its service is ready. Actions check readiness first and otherwise do nothing or log a
 * warning, while status rows answer with a "not ready" text. The ad personalization controls store
 * a forced value and then restart the session, in that order.
 */
#include "engine/core/Strings.h"
#include "game/ads/AdService.h"
#include "game/ads/pressure/AdPersonalizationCheats.h"
#include "game/ads/pressure/AdPersonalizationService.h"
#include "game/analytics/attribution/FacebookEventsService.h"
#include "game/analytics/attribution/SkanConversionService.h"
#include "game/analytics/attribution/TikTokService.h"
#include "game/devtools/sections/Sections.h"
#include "game/economy/upgrades/UpgradeController.h"

namespace Vostrelin {
namespace {

// The order matters: Ads() is asked for only after Ready has agreed. Actions go through this
// check, while the toggles' getters test just the pointers and so can show a flag earlier than
// they let it be changed.
bool AdsReady(const CheatUtility* cheats) {
    return Ready(cheats) && cheats->Ads();
}

// Takes a reference, so the caller must have passed AdsReady. The interstitial part holds two
// separate facts, enabled and then available, so "Inter: ON / not ready" means it is allowed but
// none can be shown yet.
std::string AdStatus(AdService& ads) {
    return fmt::format("RV: {} | Inter: {} / {} | Banner: {}", ads.IsRVAvailable() ? "ready" : "not ready",
                       ads.IsInterstitialEnabled() ? "ON" : "OFF",
                       ads.IsInterstitialAvailable() ? "ready" : "not ready", ads.IsBannerEnabled() ? "ON" : "OFF");
}

/// Whether the mediation's state has been asked for.
struct AdDevNotes final : System {
    // Nothing here sets it back to false, so the report row stays filled after the first press.
    bool mediationShown = false;
};

// Gives null both when the cheats are not ready and when there is no service, so callers need just
// one test.
AdPersonalizationService* Personalization(CheatUtility* cheats) {
    return Ready(cheats) ? cheats->AdPersonalization() : nullptr;
}

// Callers store the forced value before calling this. Without the service nothing restarts, but
// the stored value stays.
void RestartPersonalization(CheatUtility* cheats) {
    if (AdPersonalizationService* service = Personalization(cheats)) service->RestartSessionForCheats();
}

// The position in this list is the forced level plus one, so the entries must stay in level order
// with "By group" first.
const std::vector<std::string> LevelChoices{"By group", "L0", "L1", "L2", "L3", "L4"};

} // namespace

DebugSection& AdDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Ads");
    section.AddDynamicInfo(
        [cheats] { return AdsReady(cheats) ? AdStatus(*cheats->Ads()) : std::string("AdService: not ready"); });
    section.AddDynamicInfo([cheats] {
        return AdsReady(cheats) ? "Banner gate: " + cheats->Ads()->BannerGateStatus()
                                : std::string("Banner gate: not ready");
    });
    // The getter works as soon as the service exists, but the setter waits for AdsReady. A press
    // before that is dropped, and the toggle goes on showing the old value.
    section.AddToggle(
        "Force RV Unavailable", [cheats] { return cheats && cheats->Ads() && cheats->Ads()->ForceRvUnavailable; },
        [cheats](bool on) {
            if (AdsReady(cheats)) cheats->Ads()->ForceRvUnavailable = on;
        });
    section.AddToggle(
        "Disable Interstitial",
        [cheats] { return cheats && cheats->Ads() && cheats->Ads()->ForceInterstitialUnavailable(); },
        [cheats](bool on) {
            if (AdsReady(cheats)) cheats->Ads()->SetForceInterstitialUnavailable(on);
        });
    section.AddToggle(
        "Kill App 5 s Into Next Ad", [cheats] { return cheats && cheats->Ads() && cheats->Ads()->KillAppDuringNextAd; },
        [cheats](bool on) {
            if (AdsReady(cheats)) cheats->Ads()->KillAppDuringNextAd = on;
        });
    section.AddToggle(
        "Kill App On Next RV Reward (restore test)",
        [cheats] { return cheats && cheats->Ads() && cheats->Ads()->KillAppOnNextReward(); },
        [cheats](bool on) {
            if (AdsReady(cheats)) cheats->Ads()->SetKillAppOnNextReward(on);
        });
    section.AddToggle(
        "Force Interstitial (ignore cooldowns)",
        [cheats] { return cheats && cheats->Ads() && cheats->Ads()->ForceInterstitialAlways(); },
        [cheats](bool on) {
            if (!AdsReady(cheats)) return;
            cheats->Ads()->SetForceInterstitialAlways(on);
            // Forcing interstitials and forcing them unavailable contradict each other, so turning
            // this one on clears the other. Turning it off does not bring the other back.
            if (on) cheats->Ads()->SetForceInterstitialUnavailable(false);
        });
    section.AddButton("Show Rewarded Video", [cheats] {
        if (!AdsReady(cheats)) {
            Log::Warning("[AdDevPanel] AdService not ready.");
            return;
        }
        // The task is started and let go, so the log line below says only that the call was made,
        // not that a video was shown or a reward given.
        cheats->Ads()->ShowRvAsync(RVPlacement::Cheats).Forget();
        Log::Info("[AdDevPanel] ShowRvAsync(Cheats) called.");
    });
    section.AddButton("Show Interstitial", [cheats] {
        if (!AdsReady(cheats)) {
            Log::Warning("[AdDevPanel] AdService not ready.");
            return;
        }
        cheats->Ads()->ShowInterstitial();
        Log::Info("[AdDevPanel] ShowInterstitial() called.");
    });
    section.AddButton("Show Banner", [cheats] {
        if (!AdsReady(cheats)) return;
        cheats->Ads()->ShowBanner();
        Log::Info("[AdDevPanel] ShowBanner() called.");
    });
    section.AddButton("Hide Banner", [cheats] {
        if (!AdsReady(cheats)) return;
        cheats->Ads()->HideBanner();
        Log::Info("[AdDevPanel] HideBanner() called.");
    });
    // The mediation's state stands under its button once asked for, and stays live while the section is shown.
    section.AddButton("Show Mediation Debugger", [] { GetSystem<AdDevNotes>().mediationShown = true; });
    section.AddDynamicInfo([cheats] {
        // Every return in this lambda must have the same type for it to be deduced, hence an
        // explicit empty std::string and not a literal.
        if (!GetSystem<AdDevNotes>().mediationShown) return std::string();
        // Only the pointers are tested here, not Ready, so the report can be read while the ad
        // buttons above still refuse to act.
        return cheats && cheats->Ads() ? cheats->Ads()->MediationReport() : std::string("AdService: not ready");
    });
    // The upgrade rows need the upgrade controller alone, so they check it directly and work
    // without the ad service.
    section.AddDynamicInfo([cheats] {
        if (!cheats || !cheats->Upgrades()) return std::string("RV upgrades: not ready");
        return fmt::format("RV upgrades: {}/{}", cheats->Upgrades()->RvUpgradesRemaining(),
                           cheats->Upgrades()->RvUpgradeLimit());
    });
    section.AddButton("Reset Upgrade Limit (deplete)", [cheats] {
        if (cheats && cheats->Upgrades()) cheats->Upgrades()->ResetRvUpgradeLimit();
    });
    section.AddButton("Restore Upgrade Limit (full)", [cheats] {
        if (cheats && cheats->Upgrades()) cheats->Upgrades()->RestoreRvUpgradeLimit();
    });
    return section;
}

DebugSection& AdPersonalizationDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Ad Personalization");
    section.AddDynamicInfo([cheats] {
        AdPersonalizationService* service = Personalization(cheats);
        return service ? service->DevReport() : std::string("AdPersonalizationService: not ready");
    });
    section.AddToggle(
        "Force on (this device)", [] { return AdPersonalizationCheats::ForceOn(); },
        [cheats](bool on) {
            // The flag goes in before the restart so that the new session begins with it in place.
            // It belongs to no service instance, so it is stored even when there is nothing to
            // restart.
            AdPersonalizationCheats::SetForceOn(on);
            RestartPersonalization(cheats);
        });
    // The service is asked for its groups once, while the section is built. If it is missing then,
    // the selector offers only "By bucket" until the section is built again, even if the service
    // appears later.
    AdPersonalizationService* service = Personalization(cheats);
    std::vector<std::string> groups = service ? service->DevArmChoices() : std::vector<std::string>{"By bucket"};
    // Both lambdas keep their own copy of the list, since they outlive this function and must
    // agree on which index means which group.
    section.AddSelector(
        "Group", groups,
        [groups] {
            // Turns the stored name back into an index, ignoring case. With the choices "By
            // bucket", "A" and "B", a stored "b" gives 2. A name that is not in the list falls
            // back to 0.
            const std::string arm = AdPersonalizationCheats::ForcedArm();
            const auto found = std::ranges::find_if(
                groups, [&](const std::string& name) { return Strings::EqualsIgnoreCase(name, arm); });
            return arm.empty() || found == groups.end() ? 0 : static_cast<int>(found - groups.begin());
        },
        [cheats, groups](int index) {
            // Only an index from 1 to the last entry names a group: with three choices, 1 and 2
            // do, while 0 and 3 do not. std::ssize is signed, so the comparison with an int stays
            // a signed one.
            AdPersonalizationCheats::SetForcedArm(index > 0 && index < std::ssize(groups) ? groups[index] : "");
            RestartPersonalization(cheats);
        });
    section.AddSelector(
        "Level", LevelChoices, [] { return AdPersonalizationCheats::ForcedLevel() + 1; },
        [cheats](int index) {
            // Undoes the getter's plus one: "L2" is entry 3 and is stored as 2, and "By group" is
            // entry 0 and is stored as -1.
            AdPersonalizationCheats::SetForcedLevel(index - 1);
            RestartPersonalization(cheats);
        });
    // Wraps a call on the service into a button handler. The service is looked up at the press and
    // not here, and a press without it does nothing. The call is captured by copy because the
    // handler lives on after this function returns.
    const auto act = [cheats](std::function<void(AdPersonalizationService&)> call) {
        return [cheats, call] {
            if (AdPersonalizationService* service = Personalization(cheats)) call(*service);
        };
    };
    section.AddButton("New session (re-read RC, rules again)",
                      act([](AdPersonalizationService& s) { s.RestartSessionForCheats(); }));
    // The number in a label and the one in its call are written separately, here and in the rows
    // below, so change both together.
    section.AddButton("+2 FS the player left after",
                      act([](AdPersonalizationService& s) { s.AddFsOutcomesForCheats(true, 2); }));
    section.AddButton("+10 FS the player kept playing after",
                      act([](AdPersonalizationService& s) { s.AddFsOutcomesForCheats(false, 10); }));
    section.AddButton("+3 RV now", act([](AdPersonalizationService& s) { s.AddRvForCheats(3); }));
    section.AddButton("+2 sessions without RV",
                      act([](AdPersonalizationService& s) { s.AddSessionsWithoutRvForCheats(2); }));
    section.AddButton("Purchase now", act([](AdPersonalizationService& s) { s.PurchaseForCheats(); }));
    // Reads today's count and writes it back one higher, so a count of 3 becomes 4.
    section.AddButton("+1 FS today",
                      act([](AdPersonalizationService& s) { s.SetFsTodayForCheats(s.FsTodayForCheats() + 1); }));
    section.AddButton("Reset player history", act([](AdPersonalizationService& s) { s.ResetForCheats(); }));
    return section;
}

DebugSection& FacebookDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Facebook");
    // Copied into each row, as the rows are called long after this local is gone.
    const auto ready = [cheats] { return Ready(cheats) && cheats->Facebook(); };
    section.AddDynamicInfo([cheats, ready] {
        return ready() ? cheats->Facebook()->MilestoneDebugInfo() : std::string("FacebookEventsService: not ready");
    });
    section.AddButton("FB: Send Dev Test Event", [cheats, ready] {
        if (ready())
            cheats->Facebook()->SendDevTestEvent();
        else
            Log::Warning("[FacebookDevPanel] FacebookEventsService not ready.");
    });
    return section;
}

// Unlike the Facebook button, the test button here stays silent without the service; only the
// status row tells why nothing happened.
DebugSection& TikTokDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("TikTok");
    const auto ready = [cheats] { return Ready(cheats) && cheats->TikTok(); };
    section.AddDynamicInfo(
        [cheats, ready] { return ready() ? cheats->TikTok()->DevDescribe() : std::string("TikTok: not ready"); });
    section.AddButton("TikTok: Send Test Event", [cheats, ready] {
        if (ready()) cheats->TikTok()->DevSendTestEvent();
    });
    return section;
}

// Both rows are added whether or not the service is there, and each press or refresh checks for it
// anew.
DebugSection& SkanDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("SKAN");
    const auto ready = [cheats] { return Ready(cheats) && cheats->Skan(); };
    section.AddDynamicInfo(
        [cheats, ready] { return ready() ? cheats->Skan()->DevDescribe() : std::string("SKAN: not ready"); });
    section.AddButton("SKAN: Write Schema CSV", [cheats, ready] {
        if (ready()) cheats->Skan()->DevWriteSchema();
    });
    return section;
}

} // namespace Vostrelin
