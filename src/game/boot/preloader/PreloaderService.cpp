/*
 * Drives the loading bar from announced steps, each of which stands for a fixed percentage in the
 * configured sequence. StartPreloadSequence must come first, since without an active sequence the
 * step and finish calls only log a warning. Finishing fills the bar and fades the screen over
 * several frames, and only the closing callback clears the sequence and raises SequenceFinished.
 */
#include "game/boot/preloader/PreloaderService.h"

#include "engine/platform/Application.h"
#include "engine/ui/UiRect.h"
#include "game/boot/preloader/PreloaderController.h"
#include "game/boot/preloader/PreloaderView.h"
#include "game/device/user/UserService.h"

namespace Vostrelin {

REGISTER_COMPONENT(PreloaderCanvas);

const PreloadSequence& PreloaderConfig::GetSequence(const std::string& name) const {
    if (const auto* sequence = sequences.Find(name)) return *sequence;
    throw std::out_of_range("[PreloaderConfig] Sequence '" + name + "' not found.");
}

void PreloaderConfig::RequireAppLaunch() const {
    std::vector<float> targets;
    for (const PreloadStep& step : GetSequence(AppLaunch::Sequence).Steps)
        targets.push_back(step.TargetPercent);
    // Looks for a neighbouring pair that does not rise, so equal targets are refused too: 30, 30,
    // 80 fails at its first pair.
    const bool rising = std::ranges::adjacent_find(targets, std::greater_equal<>()) == targets.end();
    // CityLoaded is the highest step index, 2, so three targets are the least allowed. The size is
    // tested first because front and back need a list that is not empty; in a rising list those
    // two bound all the others.
    if (targets.size() <= AppLaunch::CityLoaded || !rising || targets.front() < 0 || targets.back() > 100)
        throw std::invalid_argument(
            fmt::format("[PreloaderConfig] Sequence '{}' needs at least {} targets rising within 0 to 100, not [{}].",
                        AppLaunch::Sequence, AppLaunch::CityLoaded + 1, fmt::join(targets, ", ")));
}

void PreloaderConfig::Describe(Fields& f) {
    f("_preloaderPrefab", preloaderPrefab);
    f("_tweenDuration", tweenDuration);
    f("_sequences", sequences);
}

PreloaderService::PreloaderService(const PreloaderConfig& config, PreloaderCanvas& canvas, UserService& userService)
    : _config(config), _userService(userService),
      _controller(InstantiateInactive(config.preloaderPrefab, canvas.GetNode())->Require<PreloaderController>()) {
    config.RequireAppLaunch();
    // Over the whole canvas, whatever the template's own layout.
    auto& rect = _controller->GetNode().Require<UiRect>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsets({0, 0}, {0, 0});
}

void PreloaderService::StartPreloadSequence(const std::string& sequenceName) {
    // Points into the configuration, so the sequences must not change while one is active. An
    // unknown name throws here, before any state has changed.
    _activeSequence = &_config.GetSequence(sequenceName);
    _highestStepReached = -1;
    _controller->Show();
    RefreshUserInfo();
    Log::Info("[PreloaderService] Started sequence '{}' ({} steps)", sequenceName, _activeSequence->Steps.size());
}

void PreloaderService::RefreshUserInfo() {
    _controller->View().SetUserInfo(_userService.UserId(), Application::Version());
}

void PreloaderService::ProceedToStep(int stepIndex) {
    if (!_activeSequence) return Log::Warning("[PreloaderService] ProceedToStep called with no active sequence.");
    const int lastStep = static_cast<int>(_activeSequence->Steps.size()) - 1;
    if (stepIndex < 0 || stepIndex > lastStep)
        return Log::Warning("[PreloaderService] Step index {} out of range (0–{}).", stepIndex, lastStep);

    RefreshUserInfo();
    // Steps may arrive out of order: after step 1, a late step 0 leaves 1 as the highest, and the
    // target below is still that of step 1.
    _highestStepReached = std::max(_highestStepReached, stepIndex);
    const float targetPercent = _activeSequence->Steps[_highestStepReached].TargetPercent;
    // The view works in fractions, so a target of 45 is passed as 0.45.
    _controller->View().TweenProgress(targetPercent / 100, _config.tweenDuration);
    Log::Info("[PreloaderService] ProceedToStep({}) → target {}%", stepIndex, targetPercent);
}

void PreloaderService::FinishPreloadSequence() {
    if (!_activeSequence)
        return Log::Warning("[PreloaderService] FinishPreloadSequence called with no active sequence.");
    Log::Info("[PreloaderService] Finishing sequence → 100%");
    _controller->TweenToFullAndHide(_config.tweenDuration, [this] {
        // Cleared before the signal is raised, so that a subscriber already finds no sequence
        // active, and one that starts a new sequence does not have it wiped afterwards.
        _activeSequence = nullptr;
        _highestStepReached = -1;
        SequenceFinished.Raise();
    });
}

} // namespace Vostrelin
