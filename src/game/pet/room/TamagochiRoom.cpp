#include "game/pet/room/TamagochiRoom.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Tweens.h"
#include "engine/audio/Audio.h"
#include "engine/core/Palette.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/ui/Ui.h"
#include "game/flight/body/PigAnimator.h"
#include "game/pet/FoodController.h"
#include "game/pet/TamagochiController.h"
#include "game/pet/room/TamagochiScreen.h"
#include "game/swag/SwagEyeLasers.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {

REGISTER_COMPONENT(TamagochiRoom);

namespace {

constexpr float FlyArcHeight = 1.2f;
constexpr float EatSeconds = 0.9f;
constexpr float BurstSeconds = 1.4f;
constexpr float PartShownSeconds = 3.5f;
constexpr float DoorSwingSeconds = 0.35f;
constexpr float DoorOpenDegrees = -100;

} // namespace

void TamagochiRoom::Describe(Fields& f) {
    f("_pet", _pet);
    f("_pigRoot", _pigRoot);
    f("_animator", _animator);
    f("_mouth", _mouth);
    f("_pile", _pile);
    f("_flyingFood", _flyingFood);
    f("_standSpot", _standSpot);
    f("_sleepSpot", _sleepSpot);
    f("_door", _door);
    f.Optional("_burstParticles", _burstParticles);
    f.Optional("_eatParticles", _eatParticles);
    f("_lieDownAfterSeconds", _lieDownAfterSeconds);
    f("_flySeconds", _flySeconds);
    f("_walkSpeed", _walkSpeed);
    f("_tapRadius", _tapRadius);
}

void TamagochiRoom::Construct() {
    _petMoves = _animator->Controller();
    _food->OnScoreChanged.Subscribe(this, [this](uint64_t) { RefreshPile(); });
    _controller->OnGrowStarted.Subscribe(this, [this](TimeSpan) { GoToSleepAsync(_cts.Token()).Forget(); });
    _controller->OnGrowCompleted.Subscribe(this, [this] {
        if (_controller->ConsumePendingGrowReveal()) BurstOutAsync(_cts.Token()).Forget();
    });
    RefreshPile();
}

void TamagochiRoom::OnDestroy() {
    _cts.Cancel();
    if (_food) _food->OnScoreChanged.Unsubscribe(this);
    if (_controller) {
        _controller->OnGrowStarted.Unsubscribe(this);
        _controller->OnGrowCompleted.Unsubscribe(this);
    }
    if (_screen) _screen->FeedPressed.Unsubscribe(this);
}

void TamagochiRoom::ApplySkin(SkinReferences& rig) {
    for (const Ref<Node>& child : _pigRoot->Children())
        child->Destroy();
    rig.GetNode().SetParent(_pigRoot, Keep::LocalPose);
    rig.GetNode().SetLocalPosition(VectorZero);
    rig.GetNode().SetLocalRotation(Quaternion{1, 0, 0, 0});
    if (const Ref<PigAnimator> flight = rig.PigAnimator()) flight->SetEnabled(false); // the room's moves only
    if (const Ref<Animator> animator = rig.Animator()) {
        _animator = animator;
        _animator->SetController(_petMoves);
    }
    if (const Ref<Node> mouth = rig.MouthTransform()) _mouth = mouth;
    // The lying and sleeping poses are snapped, not played again.
    if (_animator && _pose == Pose::Lying) _animator->Play("Lie");
    if (_animator && _pose == Pose::Sleeping) _animator->Play("Sleep", 1);
    Log::Info("[TamagochiPig] Skin applied.");
}

std::string TamagochiRoom::PartUpgradeText(std::string_view shape) {
    const std::string_view name = shape == "head"    ? "Head"
                                  : shape == "legs"  ? "Legs"
                                  : shape == "Key 1" ? "Body"
                                                     : "Pig";
    return fmt::format("{} got stronger!", name);
}

void TamagochiRoom::ShowSilhouette() {
    for (Renderer* renderer : _pigRoot->GetAllInChildren<Renderer>(Search::IncludeInactive)) {
        renderer->material.color = Palette::Ink;
        renderer->material.emission = Color(0, 0, 0, 1);
        renderer->material.gloss = 0;
        renderer->material.unlit = true;
    }
}

void TamagochiRoom::BindScreen(TamagochiScreen& screen) {
    _screen = Ref<TamagochiScreen>(&screen);
    screen.FeedPressed.Subscribe(this, &TamagochiRoom::Feed);
}

void TamagochiRoom::PlayPendingReveal() {
    if (_controller->IsGrowing()) {
        _pet->SetPosition(_sleepSpot->Position());
        _pet->SetRotation(_sleepSpot->Rotation());
        _pose = Pose::Sleeping;
        _sleeping = true;
        return Play("Sleep");
    }
    if (_controller->ConsumePendingGrowReveal()) BurstOutAsync(_cts.Token()).Forget();
}

void TamagochiRoom::RefreshPile() {
    const uint64_t total = _food->TotalScore();
    for (size_t i = 0; i < _pile.size(); ++i)
        if (_pile[i]) _pile[i]->SetActive(i < total);
}

void TamagochiRoom::Update() {
    if (_busy || _pose == Pose::Sleeping || _pose == Pose::Walking) return;
    if (TappedPet()) return React();
    _idleSeconds += Time::DeltaTime();
    if (_pose == Pose::Standing && _idleSeconds >= _lieDownAfterSeconds) {
        _pose = Pose::Lying;
        Play("LieDown");
    }
}

bool TamagochiRoom::TappedPet() const {
    if (!Input::PointerPressed() || Ui::IsPointerOverUi()) return false;
    const Camera* camera = Camera::Main();
    if (!camera) return false;
    const Ray ray = camera->ScreenPointToRay(Input::PointerPosition());
    const Vector3 body = _pet->Position() + Vector3(Axis::Up) * (_tapRadius * 0.5f);
    const Vector3 toBody = body - ray.origin;
    const float along = Dot(toBody, ray.direction);
    return along > 0 && Length(toBody - ray.direction * along) <= _tapRadius;
}

void TamagochiRoom::React() {
    _idleSeconds = 0;
    if (_pose == Pose::Lying) {
        _pose = Pose::Standing;
        return Play("GetUp");
    }
    Haptics::Play(HapticPreset::LightImpact);
    Play("Happy");
}

void TamagochiRoom::Play(std::string_view trigger) {
    if (_animator) _animator->SetTrigger(trigger);
}

void TamagochiRoom::Feed() {
    if (_busy || _pose == Pose::Sleeping || _pose == Pose::Walking || _controller->IsGrowing()) return;
    FeedAsync(_cts.Token()).Forget();
}

Task<> TamagochiRoom::FeedAsync(CancellationToken ct) {
    _busy = true;
    const ScopeExit done([this] {
        _busy = false;
        _idleSeconds = 0;
    });
    // The burger on top of the pile is the one that flies; the pile shrinks once it is eaten.
    const uint64_t before = _food->TotalScore();
    Vector3 from = _mouth->Position() + Vector3(0, 2, 0);
    if (before > 0 && !_pile.empty()) from = _pile[std::min<size_t>(before, _pile.size()) - 1]->Position();
    if (!_controller->AddProgress()) co_return;
    if (_pose == Pose::Lying) Play("GetUp");
    _pose = Pose::Standing;
    Play("OpenMouth");

    const Ref<Node> burger = Instantiate(_flyingFood, from, Quaternion{1, 0, 0, 0}, Ref<Node>(&GetNode()));
    const ScopeExit eaten([burger] {
        if (burger) burger->Destroy();
    });
    co_await Tweens::Jump(*burger, _mouth->Position(), FlyArcHeight, 1, _flySeconds)
        .SetLink(*burger)
        .Await(ct, TweenCancel::KillAndThrow);
    Play("Eat");
    if (_eatParticles) _eatParticles->Play();
    Haptics::Play(HapticPreset::LightImpact);
    co_await Delay(EatSeconds, ct);
}

Task<> TamagochiRoom::GoToSleepAsync(CancellationToken ct) {
    _sleeping = true;
    while (_busy) // the last burger goes down first
        co_await Yield(ct);
    _busy = true;
    const ScopeExit done([this] { _busy = false; });
    if (_pose == Pose::Lying) Play("GetUp");
    Play("Full");
    co_await Delay(EatSeconds, ct);
    co_await Tweens::LocalRotate(*_door, Vector3(0, DoorOpenDegrees, 0), DoorSwingSeconds).Await(ct);
    co_await WalkToAsync(_sleepSpot, ct);
    co_await Tweens::LocalRotate(*_door, Vector3(0, 0, 0), DoorSwingSeconds).Await(ct);
    _pose = Pose::Sleeping;
    Play("Sleep");
}

Task<> TamagochiRoom::BurstOutAsync(CancellationToken ct) {
    while (_busy) // a skipped sleep may come before the pet lies in the sty
        co_await Yield(ct);
    _busy = true;
    const ScopeExit done([this] {
        _busy = false;
        _sleeping = false;
    });
    _pet->SetPosition(_sleepSpot->Position());
    OnReadyBehindDoor.Raise();
    co_await Tweens::LocalRotate(*_door, Vector3(0, DoorOpenDegrees, 0), DoorSwingSeconds / 2).Await(ct);
    if (_burstParticles) _burstParticles->Play();
    Haptics::Play(HapticPreset::HeavyImpact);
    co_await WalkToAsync(_standSpot, ct);
    co_await Tweens::LocalRotate(*_door, Vector3(0, 0, 0), DoorSwingSeconds).Await(ct);
    _pose = Pose::Standing;
    Play("Giggle");
    const bool grewPart = !_upgradedPart.empty();
    if (grewPart && _screen) _screen->ShowUpgradePart(PartUpgradeText(std::exchange(_upgradedPart, {})));
    co_await Tweens::PunchScale(*_pet, Vector3(0.25f), BurstSeconds).SetLink(*_pet).Await(ct);
    if (!grewPart) co_return;
    co_await Delay(PartShownSeconds - BurstSeconds, ct);
    if (_screen) _screen->ShowUpgradePart("");
}

Task<> TamagochiRoom::WalkToAsync(Ref<Node> spot, CancellationToken ct) {
    _pose = Pose::Walking;
    Play("Walk");
    const auto holdFire = [this](bool hold) {
        if (!_pet) return; // the room went while the pet walked
        for (SwagEyeLasers* lasers : _pet->GetAllInChildren<SwagEyeLasers>())
            lasers->HoldFire = hold;
    };
    holdFire(true);
    const ScopeExit fireAgain([holdFire] { holdFire(false); });
    const Vector3 target = spot->Position();
    const Vector3 way = target - _pet->Position();
    const float seconds = Length(way) / std::max(_walkSpeed, 0.1f);
    if (Length(way) > 0.01f) _pet->SetRotation(LookRotation(Normalized(Vector3(way.x, 0, way.z))));
    co_await Tweens::Move(*_pet, target, seconds)
        .SetEase(Ease::Linear)
        .SetLink(*_pet)
        .Await(ct, TweenCancel::KillAndThrow);
    _pet->SetRotation(spot->Rotation());
    Play("Idle");
}

} // namespace Vostrelin
