#pragma once

#include "game/common/TutorialProgress.h"
#include "game/config/RemoteConfigService.h"
#include "game/tutorial/TutorialRemoteConfig.h"
#include "game/ui/popups/PopupHandle.h"

#include <deque>
#include <optional>

namespace Vostrelin {

class FeatureUnlockService;
class LevelController;
class LevelIntroPlayer;
class SaveController;
class SaveFailureNotice;
class ScreenService;
class TutorialButton;
class TutorialSetup;
struct TutorialConfig;
struct TutorialGate;
struct TutorialStepConfig;

/// Empty: the progress is in the main record.
struct TutorialData {
    void Describe(Fields&) {}
};

/// Walks the player through features on the real buttons: one tutorial at a time, in the order of asking, each as soon
/// as the screen is quiet. The scripted lessons use only its flags and settings.
class TutorialService final : public RemoteConfigService<TutorialRemoteConfig, TutorialData>,
                              public IDisposable,
                              public TutorialProgress {
public:
    TutorialService(TutorialSetup& setup, SaveController& save, TutorialGate& gate, IRemoteConfigProvider& remoteConfig,
                    Container& services);

    /// Queues the tutorial if it is due. One that is not yet due has to be asked for again.
    void TryStart(std::string_view tutorialId);
    /// No tutorial starts before that popup has closed. An empty handle only notes that nothing was scheduled.
    void WaitForPopup(PopupHandle handle);
    bool IsRunning() const;
    /// Also while a tutorial waits for a quiet screen, or for the one before it to end.
    bool IsBusy() const { return IsRunning() || _queue || !_pendingEnqueue.empty(); }

    bool IsEnabled(std::string_view tutorialId) const override { return SettingsOf(tutorialId).Enabled; }
    bool IsCompleted(std::string_view tutorialId) const override;
    bool IsPending(std::string_view tutorialId) const { return !IsCompleted(tutorialId) && IsEnabled(tutorialId); }
    void MarkCompleted(std::string_view tutorialId);
    /// Also forgets that its buttons were used.
    void ResetTutorial(std::string_view tutorialId);

    TutorialSettings SettingsOf(std::string_view tutorialId) const { return Configuration().SettingsOf(tutorialId); }
    /// Null for an unknown id.
    const TutorialConfig* GetConfig(std::string_view tutorialId) const;
    bool IsCatSceneEnabled() const override { return Configuration().CatSceneEnabled; }
    int ShopTutorialStartupFlights() const { return Configuration().ShopTutorialStartupFlights; }
    bool AreAlternativeButtonsEnabled(std::string_view tutorialId) const;
    /// The nitro hint's entry, else the defaults. Its figures below read a negative value as 0.
    TutorialSettings NitroUseSettings() const;
    float NitroUseSpeedThreshold() const { return std::max(0.0f, NitroUseSettings().NitroUseSpeedThreshold); }
    float NitroUseStartDelaySeconds() const { return std::max(0.0f, NitroUseSettings().NitroUseStartDelaySeconds); }
    float NitroUseVisibleSeconds() const { return std::max(0.0f, NitroUseSettings().NitroUseVisibleSeconds); }
    float NitroUseCooldownSeconds() const { return std::max(0.0f, NitroUseSettings().NitroUseCooldownSeconds); }
    bool IsNitroUseOnCooldown() const { return Time::UnscaledNow() < _nitroUseCooldownUntil; }
    void StartNitroUseCooldown();

    // TutorialServiceSteps.cpp
    /// A destroyed button drops out by itself.
    void Register(TutorialButton& button);
    void Unregister(TutorialButton& button);
    Ref<TutorialButton> FindButton(std::string_view buttonId, bool usableOnly = false) const;
    void MarkButtonUsed(std::string_view buttonId);
    /// Gives up with a warning.
    Task<> WaitForButtonRegistrationAsync(std::string buttonId, int timeoutFrames, CancellationToken ct);

    void Dispose() override;

    /// For the developer panel.
    bool ForceAlternativeButtons = false;

private:
    using Buttons = std::vector<Ref<TutorialButton>>;

    /// Also notes the document as it came, for reading a player's log.
    void LoadRemoteConfig() override;
    bool IsDue(const TutorialConfig& config) const;
    bool IsAnyButtonAlreadyUsed(const TutorialConfig& config) const;
    void AddAndSave(std::vector<std::string>& list, std::string_view id);
    /// Starts a runner for it when none runs; else it waits its turn, once.
    void Enqueue(const TutorialConfig* config);
    /// Each waiting tutorial in turn: the first gets a runner of its own, the others wait for it again.
    void DrainPendingEnqueue();
    Task<> RunQueueAsync(CancellationToken ct);
    Task<> WaitForQuietScreenAsync(CancellationToken ct);
    /// Empty when the screen is quiet.
    std::string DescribeObstacle() const;
    Task<> RunTutorialAsync(const TutorialConfig* config, CancellationToken ct);

    // TutorialServiceSteps.cpp. False aborts the tutorial.
    Task<bool> RunStepsAsync(const TutorialConfig* config, CancellationToken ct);
    Task<bool> ExecuteStepAsync(std::string tutorialId, TutorialStepConfig step, int index, CancellationToken ct);
    enum class StepEnd { Pressed, Skipped };
    Task<std::optional<StepEnd>> PresentStepAsync(TutorialStepConfig step, Ref<TutorialButton> button, Buttons lit,
                                                  CancellationToken ct);
    /// With `activeOnly`, only a usable button is found, and none is found in silence.
    Task<Ref<TutorialButton>> WaitForButtonAsync(std::string buttonId, int maxFrames, CancellationToken ct,
                                                 bool activeOnly = false);
    Buttons CollectAlternativeButtons(std::string_view tutorialId, const TutorialStepConfig& step) const;

    TutorialSetup& _setup;
    SaveController& _save;
    TutorialGate& _gate;
    Lazy<LevelController> _levels;
    Lazy<FeatureUnlockService> _features;
    Lazy<PopupService> _popups;
    Lazy<ScreenService> _screens;
    Lazy<LevelIntroPlayer> _intro;
    Lazy<SaveFailureNotice> _saveFailures;
    Container& _services;

    /// The one tutorial that waits for a quiet screen; the running one has left it.
    std::optional<const TutorialConfig*> _queue;
    /// Asked for while a runner was busy, in the order of asking.
    std::vector<const TutorialConfig*> _pendingEnqueue;
    /// Unlike the gate, this stays set while a step lets popups through, and is not set by the scripted lessons.
    bool _runnerActive = false;
    Buttons _buttons;
    std::deque<PopupHandle> _blockingPopups;
    CancellationSource _cts;
    float _nitroUseCooldownUntil = 0;
};

} // namespace Vostrelin
