#pragma once

#include "game/common/IService.h"
#include "game/common/LoadingSequence.h"

namespace Vostrelin {

class PreloaderController;
class UserService;

/// The loading sequence of start-up, and its steps.
namespace AppLaunch {
inline constexpr char Sequence[] = "AppLaunch";
constexpr int EssentialServicesReady = 0;
constexpr int AllServicesReady = 1;
constexpr int CityLoaded = 2;
} // namespace AppLaunch

struct PreloadStep {
    /// The bar's percentage once the step is reached, 0 to 100.
    float TargetPercent = 0;

    void Describe(Fields& f) { f("_targetPercent", TargetPercent); }
};

struct PreloadSequence {
    std::vector<PreloadStep> Steps;

    void Describe(Fields& f) { f("_steps", Steps); }
};

struct PreloaderConfig {
    Template preloaderPrefab;
    float tweenDuration = 0.4f;
    OrderedMap<std::string, PreloadSequence> sequences;

    const PreloadSequence& GetSequence(const std::string& name) const;
    /// Throws unless "AppLaunch" has a target for each of its steps, rising within 0 to 100.
    void RequireAppLaunch() const;
    void Describe(Fields& f);
};

/// Marks the canvas that hosts the loading screen.
class PreloaderCanvas : public Component {};

/// The loading screen. Progress is not measured: the code announces the steps of a named sequence.
class PreloaderService : public IService, public IEssentialService, public LoadingSequence {
public:
    PreloaderService(const PreloaderConfig& config, PreloaderCanvas& canvas, UserService& userService);

    void StartPreloadSequence(const std::string& sequenceName);
    void ProceedToStep(int stepIndex);
    /// Fills the bar and fades the screen out; the sequence stays active until it is gone.
    void FinishPreloadSequence();
    bool IsSequenceActive() const override { return _activeSequence != nullptr; }
    void RefreshUserInfo();

private:
    const PreloaderConfig& _config;
    UserService& _userService;
    Ref<PreloaderController> _controller;
    const PreloadSequence* _activeSequence = nullptr;
    int _highestStepReached = -1;
};

} // namespace Vostrelin
