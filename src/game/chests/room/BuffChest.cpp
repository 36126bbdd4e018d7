/*
 * Takes the chest from its slow rise to its opening. While it follows the cooldown, Update poses
 * the rise animation by the cooldown's progress; RiseToIdleAsync then plays the remainder by time.
 * TryOpen records the opening and pays the reward before anything is shown, so an opening sequence
 * that is cancelled midway costs the player no coins. The sequence shakes the chest, opens the
 * lid, launches the coins and hides the chest, raising OnAllContentItemsLaunched before
 * OnChestClosed.
 */
#include "game/chests/room/BuffChest.h"

#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/render/effects/ParticleSystem.h"
#include "game/chests/BuffService.h"
#include "game/chests/CoinLaunchController.h"
#include "game/economy/CurrencyService.h"
#include "game/saving/SaveAsOneAction.h"

namespace Vostrelin {

REGISTER_COMPONENT(BuffChest);

constexpr float LidSeconds = 0.1f;
// Shakes up and down a quarter as far as sideways.
constexpr Vector3 ShakeShape{1, 0.25f, 1};

void BuffChest::Describe(Fields& f) {
    ChestBase::Describe(f);
    f("_openParticles", _openParticles);
    f("_shakeDuration", _shakeDuration);
    f("_shakeStrength", _shakeStrength);
    f("_coinLaunchController", _coinLaunchController);
    f("_spawnAreaCenter", _spawnAreaCenter);
    f("_spawnAreaSize", _spawnAreaSize);
}

void BuffChest::Construct() {
    RandomizeAndSavePosition();
}

void BuffChest::RandomizeAndSavePosition() {
    if (!_spawnAreaCenter || !_buffService) return;
    const Vector3 center = _spawnAreaCenter->Position();
    // The area's second size runs along z, and the height stays the centre's. Around a centre of
    // 2, a width of 6 gives an x from -1 to 5.
    const float x = Random::Range(center.x - _spawnAreaSize.x * 0.5f, center.x + _spawnAreaSize.x * 0.5f);
    const float z = Random::Range(center.z - _spawnAreaSize.y * 0.5f, center.z + _spawnAreaSize.y * 0.5f);
    GetNode().SetPosition({x, center.y, z});
    _buffService->SaveChestPosition(GetNode().Position());
}

void BuffChest::Update() {
    if (_followsCooldown) HoldRiseAt(GetShowLongProgress());
}

bool BuffChest::CanOpen() const {
    return _buffService && _buffService->CanOpenChest();
}

bool BuffChest::CanSkip() const {
    return _buffService && _buffService->CanSkipCooldown();
}

float BuffChest::GetShowLongProgress() const {
    return _buffService ? _buffService->CooldownProgress() : 0;
}

void BuffChest::HoldRiseAt(float progress) {
    // At zero speed the animator does not advance by itself, so the pose stays where it is put.
    // StopShowLong has to restore the speed before another animation can play.
    _animator->speed = 0;
    _animator->Play("ShowLong", progress);
}

void BuffChest::StopShowLong() {
    _followsCooldown = false;
    _animator->speed = 1;
}

Task<> BuffChest::RiseToIdleAsync(float startProgress, float duration, CancellationToken ct) {
    // Otherwise Update would go on posing the chest by the cooldown, against this rise.
    _followsCooldown = false;
    for (float elapsed = 0; elapsed < duration; elapsed += Time::DeltaTime()) {
        // From a start of 0.4, half the duration puts the chest at 0.7, with a gentle start and
        // end.
        HoldRiseAt(SmoothStep(startProgress, 1, elapsed / duration));
        co_await NextFrame(ct);
    }
    StopShowLong();
    PlayIdleAnimation();
}

void BuffChest::TryOpen(CancellationToken ct) {
    if (!_buffService) return;
    if (!CanOpen()) return OnCooldownActive.Raise();
    // It may not have been told yet that the cooldown is over, and would sink with the new one.
    StopShowLong();
    PlayIdleAnimation();
    const bool opened = SaveAsOneAction([this] {
        _buffService->RecordChestOpened();
        if (_pendingCoinReward > 0)
            _currency->Add(Currency::Coins, _pendingCoinReward, true, CurrencySource::BuffChest);
        return true;
    });
    if (!opened) return OnCooldownActive.Raise(); // the room comes back as it was
    // Not awaited: TryOpen returns while the sequence still runs, and its end is told by
    // OnChestClosed.
    OpenSequence(ct).Forget();
}

Task<> BuffChest::OpenSequence(CancellationToken ct) {
    co_await PlayOpenAsync(ct);
    // A cancelled opening stops here, so OnChestClosed means that the sequence ran to its end.
    ct.ThrowIfCancelled();
    OnChestClosed.Raise();
}

Task<> BuffChest::PlayOpenAsync(CancellationToken ct) {
    Audio::Play("ChestShake");
    co_await ShakeAsync(ct);
    _animator->SetTrigger("Open");
    Audio::Play("BoxOpen");
    // Gives the lid a moment to move before the particles burst out.
    co_await Delay(LidSeconds, ct);
    ct.ThrowIfCancelled();
    for (const Ref<ParticleSystem>& particles : _openParticles)
        particles->Play();
    co_await LaunchContentItemsAsync(ct);
    ct.ThrowIfCancelled();
    PlayHide();
}

Task<> BuffChest::LaunchContentItemsAsync(CancellationToken ct) {
    // The flight is only for show, as TryOpen has paid the coins already. Without a launcher the
    // event below follows at once.
    if (_coinLaunchController) co_await _coinLaunchController->LaunchAsync(_pendingCoinReward, ct);
    ct.ThrowIfCancelled();
    OnAllContentItemsLaunched.Raise();
}

// Its coins fly in the open sequence itself.
Task<> BuffChest::Show(CancellationToken) {
    return {};
}

Task<> BuffChest::ShakeAsync(CancellationToken ct) {
    const Vector3 rest = GetNode().LocalPosition();
    // Runs however the coroutine ends, so a cancelled shake does not leave the chest at its last
    // random offset.
    const ScopeExit settle([&] { GetNode().SetLocalPosition(rest); });
    for (float elapsed = 0; elapsed < _shakeDuration; elapsed += Time::UnscaledDeltaTime()) {
        // The shake grows from a tenth of its strength: with 0.12 it starts at 0.012 and is 0.066
        // halfway.
        const float amplitude = Lerp(0.1f, 1, elapsed / _shakeDuration) * _shakeStrength;
        GetNode().SetLocalPosition(rest + Random::InsideUnitSphere() * ShakeShape * amplitude);
        co_await NextFrame(ct);
    }
}

} // namespace Vostrelin
