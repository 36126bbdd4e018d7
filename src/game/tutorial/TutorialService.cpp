/*
 * Decides whether a tutorial may run, waits for a quiet screen, plays it and records the result in
 * the save. TryStart filters a request and passes it to Enqueue, which starts a RunQueueAsync
 * runner or, while one is busy, parks the request in _pendingEnqueue. The runner waits out popups
 * and the level intro, hands the tutorial to RunTutorialAsync and drains the parked ones
 * afterwards. _runnerActive and _queue keep it to one runner at a time, while the gate passed in
 * carries the sign that a lesson is on.
 */
#include "game/tutorial/TutorialService.h"

#include "game/cameras/intro/LevelIntroCinematic.h"
#include "game/cameras/intro/LevelIntroPlayer.h"
#include "game/common/Collections.h"
#include "game/common/SnoutlyLogger.h"
#include "game/config/FallbackRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/levels/LevelController.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"
#include "game/tutorial/FeatureUnlockService.h"
#include "game/tutorial/TutorialIds.h"
#include "game/tutorial/TutorialScreen.h"
#include "game/tutorial/TutorialSetup.h"
#include "game/ui/popups/LoadingPopupController.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/popups/SaveFailureNotice.h"
#include "game/ui/popups/TutorialGate.h"

namespace Vostrelin {
namespace {

// DescribeObstacle returns this while the clouds are up, and WaitForQuietScreenAsync puts it in
// when nothing is left. Sharing the text keeps the log from telling the same wait twice.
constexpr char CloudsReason[] = "waiting for loading popup (clouds) to close";

} // namespace

TutorialService::TutorialService(TutorialSetup& setup, SaveController& save, TutorialGate& gate,
                                 IRemoteConfigProvider& remoteConfig, Container& services)
    : RemoteConfigService("TutorialService", RemoteConfigKeys::TutorialSettings, remoteConfig), _setup(setup),
      _save(save), _gate(gate), _levels(services), _features(services), _popups(services), _screens(services),
      _intro(services), _saveFailures(services), _services(services) {}

bool TutorialService::IsRunning() const {
    return _gate.IsRunning;
}

bool TutorialService::IsCompleted(std::string_view tutorialId) const {
    return Contains(_save.GameData().completedTutorials, tutorialId);
}

// An id already listed causes no save. A refused save ends here without a word to the caller, so
// one that must know whether the id stuck has to look at the list again, as RunTutorialAsync does
// with IsCompleted.
void TutorialService::AddAndSave(std::vector<std::string>& list, std::string_view id) {
    if (Contains(list, id)) return;
    list.emplace_back(id);
    try {
        _save.SaveGame();
    } catch (const std::system_error&) {
        // Undone, and the player was told; a note of the lessons is no reason to stop what the player does.
    }
}

void TutorialService::MarkCompleted(std::string_view tutorialId) {
    AddAndSave(_save.GameData().completedTutorials, tutorialId);
}

void TutorialService::MarkButtonUsed(std::string_view buttonId) {
    AddAndSave(_save.GameData().usedTutorialButtons, buttonId);
}

// Clears the alternative buttons too, whatever the remote config says: one left marked as used
// could make skipIfButtonsUsed complete the tutorial again at the next TryStart. A
// std::system_error from this save goes on to the caller, unlike in AddAndSave.
void TutorialService::ResetTutorial(std::string_view tutorialId) {
    std::erase(_save.GameData().completedTutorials, tutorialId);
    if (const TutorialConfig* config = _setup.FindConfig(tutorialId))
        for (const std::string& buttonId : config->ButtonIds(true))
            std::erase(_save.GameData().usedTutorialButtons, buttonId);
    _save.SaveGame();
}

const TutorialConfig* TutorialService::GetConfig(std::string_view tutorialId) const {
    return _setup.FindConfig(tutorialId);
}

bool TutorialService::AreAlternativeButtonsEnabled(std::string_view tutorialId) const {
    return ForceAlternativeButtons || SettingsOf(tutorialId).HighlightAlternativeButtons;
}

TutorialSettings TutorialService::NitroUseSettings() const {
    return SettingsOf(TutorialIds::NitroUse);
}

// Kept as a point in time: begun at 100 with a cooldown of 30, it holds while the clock is below
// 130 and is over at 130. A config that changes later does not move it.
void TutorialService::StartNitroUseCooldown() {
    _nitroUseCooldownUntil = Time::UnscaledNow() + NitroUseCooldownSeconds();
}

void TutorialService::LoadRemoteConfig() {
    RemoteConfigService::LoadRemoteConfig();
    SnoutlyLogger::Log("[TutorialConfig] raw=" + FallbackRemoteConfigProvider::GetJson(ConfigKey()));
}

void TutorialService::Dispose() {
    _setup.SetBlocker(false);
    _cts.Cancel();
}

void TutorialService::TryStart(std::string_view tutorialId) {
    if (IsCompleted(tutorialId)) return;
    if (!IsEnabled(tutorialId))
        return SnoutlyLogger::Log(fmt::format("Skipped (disabled in remote config): '{}'", tutorialId));
    const TutorialConfig* config = _setup.FindConfig(tutorialId);
    if (!config) return Log::Warning("[Tutorial] Config not found for id: '{}'", tutorialId);
    // Stands before the IsDue check, so a player who has already found the button gets the
    // tutorial marked as done even when it is not yet due.
    if (config->skipIfButtonsUsed && IsAnyButtonAlreadyUsed(*config)) return MarkCompleted(tutorialId);
    if (IsDue(*config)) Enqueue(config);
}

void TutorialService::WaitForPopup(PopupHandle handle) {
    SnoutlyLogger::Log(
        fmt::format("WaitForPopup({})", handle.IsEmpty() ? "null — nothing scheduled" : handle.PopupName()));
    if (!handle.IsEmpty()) _blockingPopups.push_back(std::move(handle));
}

void TutorialService::Enqueue(const TutorialConfig* config) {
    // Our own runner, not the gate: a step that lets popups through lowers the gate, and a scripted lesson raises it
    // without a runner that would ever drain what waits.
    if (!_runnerActive && !_queue) {
        _queue = config;
        RunQueueAsync(_cts.Token()).Forget();
    } else if (!Contains(_pendingEnqueue, config)) {
        _pendingEnqueue.push_back(config);
    }
}

void TutorialService::DrainPendingEnqueue() {
    // The list is emptied first because Enqueue may add to it during the loop. With A, B and C
    // parked, A gets the runner, and while that is busy B and C are parked again in the same
    // order.
    for (const TutorialConfig* config : std::exchange(_pendingEnqueue, {}))
        Enqueue(config);
}

bool TutorialService::IsDue(const TutorialConfig& config) const {
    // This special value has to be tested before requiredFlights is read as a number. Otherwise,
    // with 3 required, 2 flights are too few and 3 are enough.
    if (config.requiredFlights == TutorialConfig::WhenFeatureUnlocks)
        return _features->IsFeatureUnlocked(config.TargetFeature);
    return _levels->TotalFlights() >= config.requiredFlights;
}

bool TutorialService::IsAnyButtonAlreadyUsed(const TutorialConfig& config) const {
    // While alternatives are off for this tutorial, an earlier press on one of them does not count
    // as use.
    const std::vector<std::string> ids = config.ButtonIds(AreAlternativeButtonsEnabled(config.tutorialId));
    return std::ranges::find_first_of(ids, _save.GameData().usedTutorialButtons) != ids.end();
}

Task<> TutorialService::RunQueueAsync(CancellationToken ct) {
    {
        // The inner block must end before the drain, so that this flag is down again; otherwise
        // Enqueue would park each tutorial afresh and start no runner.
        _runnerActive = true;
        const ScopeExit idle([this] { _runnerActive = false; });
        const Outcome<> quiet = co_await WaitForQuietScreenAsync(ct).Settled();
        if (quiet.WasCancelled() || ct.IsCancelled()) {
            SnoutlyLogger::LogWarning("Runner cancelled while waiting for popups");
            co_return;
        }
        quiet.Rethrow();
        while (_queue && !ct.IsCancelled()) {
            const TutorialConfig* config = *std::exchange(_queue, std::nullopt);
            // Checked again since TryStart: a tutorial asked for twice while it waited in _queue
            // is also parked, and comes round after its first run has completed it.
            if (!IsCompleted(config->tutorialId)) co_await RunTutorialAsync(config, ct);
        }
    }
    if (!ct.IsCancelled()) DrainPendingEnqueue();
}

Task<> TutorialService::WaitForQuietScreenAsync(CancellationToken ct) {
    std::string noted;
    while (true) {
        // Closed handles go before the check, because DescribeObstacle takes a list that is not
        // empty as a popup in the way.
        std::erase_if(_blockingPopups, [](const PopupHandle& handle) { return handle.IsClosed(); });
        // The clouds are the last thing waited for, and told once, even when none are up.
        const std::string obstacle = DescribeObstacle();
        const std::string reason = obstacle.empty() ? std::string(CloudsReason) : obstacle;
        if (std::exchange(noted, reason) != reason) SnoutlyLogger::Log("Runner blocked: " + reason);
        if (obstacle.empty()) co_return;
        co_await NextFrame(ct);
    }
}

std::string TutorialService::DescribeObstacle() const {
    if (_gate.IsRunning) return "a lesson is running";
    if (!_blockingPopups.empty() || _popups->IsBusyIgnoringLoadingPopup())
        return "popup service busy — " + _popups->DescribeBusy();
    if (_intro->IsPlaying() || _intro->WillPlay()) return "level intro cutscene is playing";
    if (!_popups->WaitUntilClosed<LoadingPopupController>().IsDone()) return CloudsReason;
    return {};
}

/// However the steps end, the player gets the game back.
Task<> TutorialService::RunTutorialAsync(const TutorialConfig* config, CancellationToken ct) {
    SnoutlyLogger::Log(fmt::format("Started: '{}'", config->tutorialId));
    LevelIntroCinematic::StopLingeringMusic();
    _gate.IsRunning = true;
    _setup.SetBlocker(true);
    const ScopeExit release([this] {
        _setup.SetBlocker(false);
        _gate.IsRunning = false;
    });

    // If this is 2 here and 3 after the steps, a save was refused meanwhile and the lesson is not
    // marked, even though its steps succeeded.
    const int refusalsBefore = _saveFailures->Refusals();
    const Outcome<bool> steps = co_await RunStepsAsync(config, ct).Settled();
    if (steps.Failed()) Log::Exception(steps.Error());
    const bool completed = steps.Succeeded() && steps.Value();
    SnoutlyLogger::Log((completed ? "Completed: '" : "Aborted: '") + config->tutorialId + "'");
    // What a press did while the disk refused saves was undone, the purchase that a lesson asked for as much as the
    // note that it is done: the lesson is still to be taken, and comes back once the screen is quiet again, after the
    // box that told the player.
    if (completed && _saveFailures->Refusals() == refusalsBefore) MarkCompleted(config->tutorialId);
    // Also catches a refusal inside MarkCompleted itself. The repeat goes ahead of lessons parked
    // during this one; an aborted lesson is not put back and needs a new TryStart.
    if (completed && !IsCompleted(config->tutorialId) && !Contains(_pendingEnqueue, config)) {
        SnoutlyLogger::Log(fmt::format("Undone, asked again: '{}'", config->tutorialId));
        _pendingEnqueue.insert(_pendingEnqueue.begin(), config);
    }
    // A cancelled run leaves without the fade. Otherwise the fade is awaited with gate and blocker
    // still up, since `release` acts when this coroutine ends.
    ct.ThrowIfCancelled();
    co_await _setup.Screen().HideAsync();
}

} // namespace Vostrelin
