/*
 * Decides whether a city's intro plays, and sets up and undoes the conditions that it runs under.
 * `TryPlayAsync` and `TryWarmupAsync` both ask `WillPlay`, then adapt the mesh detail, cap the
 * physics catch-up, run the level's cinematic and restore the settings through a scope guard. They
 * share `_savedCatchUp`, which holds the game's own cap while the intro's is in force.
 * `_isPlaying` turns away a second play and blocks popups.
 */
#include "game/cameras/intro/LevelIntroPlayer.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/intro/LevelIntroCinematic.h"
#include "game/common/TutorialProgress.h"
#include "game/config/DeveloperSwitches.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/ui/UiInteractionLock.h"
#include "game/ui/screens/ScreenService.h"
#include "game/ui/states/GameStateMachine.h"

namespace Vostrelin {
namespace {

constexpr int CatchUpSteps = 2;
constexpr float CatchUpRestoreDelay = 1;

/// Keeps meshes as fine through the intro's lens as through the game's. Returns the detail to restore.
float ApplyIntroLodBias(float introFov) {
    float& detail = Rendering::Settings().detail;
    const Camera* main = Camera::Main();
    if (!main || introFov <= 0) return detail;
    // On-screen size goes with one over the tangent of half the angle. From a game lens of 60
    // degrees to an intro lens of 90, the ratio is 1 / 0.577, so a detail of 2 becomes about 3.46.
    const float ratio = std::tan(glm::radians(introFov / 2)) / std::tan(glm::radians(main->fieldOfView / 2));
    return std::exchange(detail, detail * ratio);
}

} // namespace

void LevelIntroPlayer::OnInitialize() {
    // Music kept for the flight would otherwise play on when the player goes to a state that has
    // no use for it.
    _states->OnTransitionStarted.Subscribe(this, [](Type target) {
        if (!GameStateMachine::KeepsIntroMusic(target)) LevelIntroCinematic::StopLingeringMusic();
    });
}

bool LevelIntroPlayer::AlwaysReplayInEditor() {
    return Runtime::Current().Options().development && DeveloperSwitches::Switch(AlwaysReplayKey, false);
}

void LevelIntroPlayer::SetAlwaysReplay(bool on) {
    DeveloperSwitches::SetSwitch(AlwaysReplayKey, on);
}

bool LevelIntroPlayer::IsEnabled() const {
    return (_tutorial && _tutorial->IsCatSceneEnabled()) || AlwaysReplayInEditor();
}

// The developer's switch overrides both the tutorial's setting and the record of what was seen,
// but a level without an intro still plays none. A visit to a passed city counts as seen.
bool LevelIntroPlayer::WillPlay() const {
    const Ref<LevelHolder> level = _levels->CurrentLevel();
    const bool seen = _levels->IsLevelIntroShown() || _levels->IsVisitingPassedCity();
    return IsEnabled() && level && level->Intro() && (AlwaysReplayInEditor() || !seen);
}

// `TryPlayAsync` has already dealt with a disabled intro, so once the level and its intro are
// there, only "seen" is left.
void LevelIntroPlayer::LogWhySkipped() const {
    const Ref<LevelHolder> level = _levels->CurrentLevel();
    if (!level)
        Log::Warning("[LevelIntro] Рівень ще не завантажений — інтро пропущено.");
    else if (!level->Intro())
        Log::Warning("[LevelIntro] На рівні '{}' поле LevelHolder._intro порожнє — інтро пропущено.",
                     level->GetNode().Name());
    else
        Log::Info("[LevelIntro] Інтро вже показували на цьому рівні — пропущено.");
}

Task<> LevelIntroPlayer::TryPlayAsync(Task<> preloaderGone, CancellationToken ct) {
    if (_isPlaying) co_return;
    if (!IsEnabled()) {
        if (Runtime::Current().Options().development)
            Log::Info(
                "[LevelIntro] Вимкнено (CatSceneEnabled у ремоут-конфізі або немає TutorialService) — пропущено.");
        co_return;
    }
    if (!WillPlay()) co_return LogWhySkipped();
    const Ref<LevelHolder> level = _levels->CurrentLevel();
    const Ref<LevelIntroCinematic> intro = level->Intro();
    Log::Info("[LevelIntro] Стартую інтро на рівні '{}'.", level->GetNode().Name());

    // Declared before the scope guard, so it is destroyed after it: the interface is visible again
    // before its lock is released.
    const auto lease = _uiLock.Acquire();
    _isPlaying = true;
    _screens->SetUIVisible(false);
    const float detail = ApplyIntroLodBias(intro->FieldOfView());
    ClampPhysicsCatchUp();
    const ScopeExit restore([&] {
        Rendering::Settings().detail = detail;
        _screens->SetUIVisible(true);
        _isPlaying = false;
        // Runs after `_isPlaying` is cleared, since the delayed restore checks that flag.
        RestorePhysicsCatchUpDelayedAsync().Forget();
    });

    if (level->Pig() && level->Pig()->SkinRefs()) intro->SetMusicPool(level->Pig()->SkinRefs()->FlightMusicOrDefault());
    co_await intro->PlayAsync(preloaderGone, ct);
    // Marked before the wait for the blend, so an interruption during the blend does not make the
    // intro count as unseen.
    _levels->MarkLevelIntroShown();
    co_await _camera.WaitForBlendAsync(ct);
}

Task<> LevelIntroPlayer::TryWarmupAsync(CancellationToken ct) {
    // A warm-up leaves the intro's camera live, so it must not run for an intro that will not play.
    if (!WillPlay()) co_return;
    const Ref<LevelIntroCinematic> intro = _levels->CurrentLevel()->Intro();
    const float detail = ApplyIntroLodBias(intro->FieldOfView());
    ClampPhysicsCatchUp();
    const ScopeExit restore([&] {
        Rendering::Settings().detail = detail;
        RestorePhysicsCatchUp();
    });
    co_await intro->WarmupAsync(ct);
}

void LevelIntroPlayer::ClampPhysicsCatchUp() {
    // A second clamp before the restore must not save the intro's cap as the game's own.
    if (!_savedCatchUp) _savedCatchUp = Time::MaximumDeltaTime();
    // With a fixed step of 0.02 s the cap is 0.04 s; a game cap that is already lower stays.
    Time::SetMaximumDeltaTime(std::min(*_savedCatchUp, CatchUpSteps * Time::FixedDeltaTime()));
}

void LevelIntroPlayer::RestorePhysicsCatchUp() {
    if (_savedCatchUp) Time::SetMaximumDeltaTime(*std::exchange(_savedCatchUp, std::nullopt));
}

Task<> LevelIntroPlayer::RestorePhysicsCatchUpDelayedAsync() {
    co_await DelayRealtime(CatchUpRestoreDelay);
    // If another intro has started during the delay, its cap must stay, and its own end schedules
    // the restore.
    if (!_isPlaying) RestorePhysicsCatchUp();
}

} // namespace Vostrelin
