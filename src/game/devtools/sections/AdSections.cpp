#include "game/ads/AdService.h"
#include "game/ads/pressure/AdPersonalizationService.h"
#include "game/analytics/attribution/FacebookEventsService.h"
#include "game/analytics/attribution/TikTokService.h"
#include "game/devtools/sections/Sections.h"
#include "game/economy/upgrades/UpgradeController.h"

namespace Vostrelin {
namespace {

bool AdsReady(const CheatUtility* cheats) {
    return Ready(cheats) && cheats->Ads();
}

std::string AdStatus(AdService& ads) {
    return fmt::format("RV: {} | Inter: {} / {} | Banner: {}", ads.IsRVAvailable() ? "ready" : "not ready",
                       ads.IsInterstitialEnabled() ? "ON" : "OFF",
                       ads.IsInterstitialAvailable() ? "ready" : "not ready", ads.IsBannerEnabled() ? "ON" : "OFF");
}

} // namespace

DebugSection& AdDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Ads");
    section.AddDynamicInfo(
        [cheats] { return AdsReady(cheats) ? AdStatus(*cheats->Ads()) : std::string("AdService: not ready"); });
    section.AddDynamicInfo([cheats] {
        return "Banner gate: " + (AdsReady(cheats) ? cheats->Ads()->BannerGateStatus() : std::string("not ready"));
    });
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
        "Force Interstitial (ignore cooldowns)",
        [cheats] { return cheats && cheats->Ads() && cheats->Ads()->ForceInterstitialAlways(); },
        [cheats](bool on) {
            if (!AdsReady(cheats)) return;
            cheats->Ads()->SetForceInterstitialAlways(on);
            if (on) cheats->Ads()->SetForceInterstitialUnavailable(false);
        });
    section.AddButton("Show Rewarded Video", [cheats] {
        if (!AdsReady(cheats)) {
            Log::Warning("[AdDevPanel] AdService not ready.");
            return;
        }
        cheats->Ads()->ShowRvAsync(RVPlacement::Test).Forget();
        Log::Info("[AdDevPanel] ShowRvAsync(Cheats) called.");
    });
    section.AddButton("Show Interstitial", [cheats] {
        if (!AdsReady(cheats)) {
            Log::Warning("[AdDevPanel] AdService not ready.");
            return;
        }
        cheats->Ads()->ShowInterstitialAsync("cheats").Forget();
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
        return Ready(cheats) && cheats->AdPersonalization() ? cheats->AdPersonalization()->DevReport()
                                                            : std::string("AdPersonalizationService: not ready");
    });
    return section;
}

DebugSection& FacebookDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Facebook");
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

} // namespace Vostrelin
