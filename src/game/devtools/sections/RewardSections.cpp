/*
 * Builds the developer menu sections for flight rewards, the multiplier bar and the piggy bank.
 * Rows hold the cheat utility pointer and ask it for a service when they are tapped or drawn, so a
 * service that turns up after the menu was built is still reached. The flight buttons share one
 * wrapper that finds the service or logs a warning, and their step rows are the exception to late
 * lookup, since their number and labels are fixed while building. The multiplier rows write to one
 * shared tuning object and to the save data.
 */
#include "engine/core/Enum.h"
#include "engine/core/NumberFormat.h"
#include "game/ads/rv/MultiplierBarWidget.h"
#include "game/devtools/sections/Sections.h"
#include "game/economy/rewards/Rewards.h"
#include "game/liveops/flight/FlightRewardPopups.h"
#include "game/liveops/flight/FlightRewardsService.h"
#include "game/liveops/piggy/PiggyBankService.h"
#include "game/saving/SaveController.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

namespace {

// Gives null, with a warning in the log, when either the cheat utility or the service is missing.
// It is meant for taps; text that is refreshed repeatedly would repeat the warning each time.
FlightRewardsService* Find(CheatUtility* cheats) {
    FlightRewardsService* service = cheats ? cheats->FlightRewards() : nullptr;
    if (!service) Log::Warning("[FlightRewardsDevPanel] FlightRewardsService not ready.");
    return service;
}

/// Runs a row on the service, or warns that there is none.
std::function<void()> OnService(CheatUtility* cheats, std::function<void(FlightRewardsService&)> action) {
    // The action is stored now, but the service is looked up at each tap, so the row holds no
    // service pointer that could go stale.
    return [cheats, action = std::move(action)] {
        if (FlightRewardsService* service = Find(cheats)) action(*service);
    };
}

std::string StepText(const FlightRewardStep* step) {
    if (!step) return "-";
    const std::string video = RewardsText(step->Rv);
    // An empty video list gives empty text and drops the second part. A claim of NoAds alone reads
    // "NoAds"; with NoAds in both lists it reads "NoAds | rv NoAds".
    return video.empty() ? RewardsText(step->Claim) : RewardsText(step->Claim) + " | rv " + video;
}

std::string Summary(const CheatUtility* cheats) {
    // Asks the cheat utility directly instead of through Find, so that refreshing this line does
    // not log a warning each time.
    const FlightRewardsService* service = cheats ? cheats->FlightRewards() : nullptr;
    if (!service) return "Flight rewards: not ready";
    if (!service->IsEnabled()) return "Flight rewards: disabled in remote config";
    const FlightRewardsData& data = service->Data();
    // Positions count from 0 and are shown against the last index, so the third of five loop steps
    // reads "loop 2/4". The lower bound shows 0 instead of -1 when there are no steps.
    const std::string place =
        service->IsInFirstSteps()
            ? fmt::format("first {}/{}", data.FirstStepIndex, std::max(0, service->FirstStepCount() - 1))
            : fmt::format("loop {}/{}", data.StepIndex, std::max(0, service->StepCount() - 1));
    return fmt::format("progress {:.0f}% | {} | flights {} | ready {}", service->Progress(), place, data.FlightsInCycle,
                       service->IsReady() ? "True" : "False");
}

} // namespace

// Joins the rewards with commas; an empty list gives an empty string, which StepText relies on to
// leave out the video part. A null entry or an unknown kind of reward becomes "?", so it still
// shows in the text.
std::string RewardsText(const RewardList& rewards) {
    std::vector<std::string> parts;
    for (const RewardPtr& reward : rewards) {
        // Each test checks the pointer before asking for its kind, so a null reward falls through
        // to the last branch.
        if (const CurrencyReward* currency = reward ? reward->As<CurrencyReward>() : nullptr)
            parts.push_back(fmt::format("{} x{}", EnumName(currency->Currency), FormatNumber(currency->Amount, "0")));
        else if (const SwagBoxReward* box = reward ? reward->As<SwagBoxReward>() : nullptr)
            parts.push_back(fmt::format("{}Box x{}", EnumName(box->BoxType), box->Count));
        else if (reward && reward->As<NoAdsReward>())
            parts.emplace_back("NoAds");
        else
            parts.emplace_back("?");
    }
    return fmt::format("{}", fmt::join(parts, ", "));
}

DebugSection& FlightRewardsDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Flight RV");
    section.AddDynamicInfo([cheats] { return Summary(cheats); });
    section.AddButton("Fill Progress",
                      OnService(cheats, [](FlightRewardsService& service) { service.ForceComplete(); }));
    section.AddButton("Fill + Open Popup Now", OnService(cheats, [cheats](FlightRewardsService& service) {
                          // Completing comes first, so that the popup is opened after the progress
                          // is filled. The cheat utility needs no null check here, because the
                          // wrapper runs this only after getting the service from it.
                          service.ForceComplete();
                          if (service.UseClassicPopup())
                              cheats->Popups()->ShowModal<FlightRewardPopupController>();
                          else
                              cheats->Popups()->ShowModal<FlightRewardRevealPopupController>();
                      }));
    section.AddButton("Fill Progress 90%",
                      OnService(cheats, [](FlightRewardsService& service) { service.SetProgressPercent(90); }));
    section.AddButton("Reset Current Progress",
                      OnService(cheats, [](FlightRewardsService& service) { service.ResetCurrentProgress(); }));
    section.AddButton("Reset Whole Chain",
                      OnService(cheats, [](FlightRewardsService& service) { service.ResetProgress(); }));
    section.AddButton("Skip First Steps",
                      OnService(cheats, [](FlightRewardsService& service) { service.SkipFirstSteps(); }));
    // The step rows follow the document as it stands now.
    if (const FlightRewardsService* service = cheats ? cheats->FlightRewards() : nullptr) {
        // The index is captured by value, so each row keeps its own step. If the service is
        // missing while the menu is built, the section simply has no step rows.
        for (int i = 0; i < service->FirstStepCount(); ++i)
            section.AddButton(fmt::format("Go to first step {}: {}", i, StepText(service->GetFirstStep(i))),
                              OnService(cheats, [i](FlightRewardsService& s) { s.GoToFirstStep(i); }));
        // Loop steps are numbered from 0 again, separately from the first steps, and jump through
        // their own call.
        for (int i = 0; i < service->StepCount(); ++i)
            section.AddButton(fmt::format("Go to loop step {}: {}", i, StepText(service->GetStep(i))),
                              OnService(cheats, [i](FlightRewardsService& s) { s.GoToStep(i); }));
    }
    return section;
}

DebugSection& MultiplierDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Multiplier Bar");
    section.AddDynamicInfo([] {
        return fmt::format("Pointer speed: {}x", FormatNumber(GetSystem<MultiplierBarDevTuning>().speedScale, "0.##"));
    });
    // The first entry names the pair type and the others take it over. Each button sets the same
    // shared scale, so the last one tapped counts, and the line above shows the result.
    for (const auto& [label, scale] :
         {std::pair{"Normal (1x)", 1.0f}, {"Slow (0.1x)", 0.1f}, {"Very slow (0.05x)", 0.05f}})
        section.AddButton(label, [scale] { GetSystem<MultiplierBarDevTuning>().speedScale = scale; });
    section.AddDynamicInfo([cheats] {
        // The save is fetched again at each refresh, and a "?" stands in for the count while there
        // is none.
        SaveController* save = cheats ? cheats->Save() : nullptr;
        return fmt::format("Bonus misses in a row: {}{}",
                           save ? std::to_string(save->GameData().rvMinigameMissesInRow) : "?",
                           GetSystem<MultiplierBarDevTuning>().forceBonusNext ? " (forced next)" : "");
    });
    // Sets the flag and nothing more; the line above then ends in "(forced next)" for as long as
    // it stays set.
    section.AddButton("Bonus multipliers on next finish",
                      [] { GetSystem<MultiplierBarDevTuning>().forceBonusNext = true; });
    section.AddButton("Reset bonus misses", [cheats] {
        SaveController* save = cheats ? cheats->Save() : nullptr;
        if (!save) return;
        save->GameData().rvMinigameMissesInRow = 0;
        // Saving straight after the change keeps the reset from living in memory alone.
        save->SaveGame();
    });
    return section;
}

DebugSection& PiggyDevPanel::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Piggy");
    section.AddButton("Add Piggy Coins", [cheats] {
        // The order of the tests matters: the piggy bank is not asked for unless Ready has agreed
        // first.
        if (Ready(cheats) && cheats->PiggyBank()) cheats->PiggyBank()->AddCoins();
    });
    return section;
}

} // namespace Vostrelin
