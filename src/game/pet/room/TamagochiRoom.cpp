/*
 * Plays out the pet's life in its room: idling, lying down, reacting to taps, eating from the
 * burger pile, showing level-ups, and sleeping in a sty while it grows. Controller events and taps
 * start coroutines on the token of _cts, and these coordinate through shared flags. _busy marks a
 * running reaction, _isInStyFlow covers the whole trip from leaving for the sty to being home
 * again, and _styDoorOpen lets a waiting level-up play in the doorway before the walk home.
 * Construct has to come first, since it records the home pose that the walks and the camera are
 * measured from.
 */
#include "game/pet/room/TamagochiRoom.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Tweens.h"
#include "engine/audio/Audio.h"
#include "engine/core/Format.h"
#include "engine/core/Palette.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/points/TamagochiCameraPoint.h"
#include "game/common/text/MeasurementUnits.h"
#include "game/economy/upgrades/LevelEffect.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/flight/body/PigAnimator.h"
#include "game/hazards/motion/DoorBash.h"
#include "game/levels/food/FoodController.h"
#include "game/pet/TamagochiController.h"
#include "game/pet/room/TamagochiAnimatorSounds.h"
#include "game/pet/room/TamagochiBurgerSpawner.h"
#include "game/pet/room/TamagochiScreen.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/ui/widgets/MobileJoystick.h"

namespace Vostrelin {

REGISTER_COMPONENT(TamagochiRoom);

namespace {

// WalkToAsync stops stepping this close to its target and then sets the pet exactly on it, so the
// slowing walk doesn't crawl through the last few centimetres.
constexpr float WalkArrivedDistance = 0.05f;
// TurnToAsync skips smaller turns altogether, animation included, so its caller may be left up to
// this far from the wanted rotation.
constexpr float TurnAtOnceDegrees = 15;

} // namespace

// References listed as Optional are tested before use, either for null or through HasStySetup and
// the sty flow that depends on it. A newly added optional one needs the same care.
void TamagochiRoom::Describe(Fields& f) {
    f("_pet", _pet);
    f("_pigRoot", _pigRoot);
    f("_animator", _animator);
    f("_mouthTarget", _mouthTarget);
    f("_burgerSpawner", _burgerSpawner);
    f.Optional("_burgerPrefab", _burgerPrefab);
    f.Optional("_foodSpawnPoint", _foodSpawnPoint);
    f.Optional("_feedParticles", _feedParticles);
    f.Optional("_levelUpParticles", _levelUpParticles);
    f("_eatSound", _eatSound);
    f("_levelUpSound", _levelUpSound);
    f("_burpSound", _burpSound);
    f("_sadSound", _sadSound);
    f("_idleVariationInterval", _idleVariationInterval);
    f("_lieTimeout", _lieTimeout);
    f("_fullLieTimeout", _fullLieTimeout);
    f("_getUpDuration", _getUpDuration);
    f("_tapLayer", _tapLayer);
    f.Optional("_sleepAura", _sleepAura);
    f.Optional("_styPoint", _styPoint);
    f.Optional("_styDoor", _styDoor);
    f("_walkSpeed", _walkSpeed);
    f("_walkAcceleration", _walkAcceleration);
    f("_walkDecelDistance", _walkDecelDistance);
    f("_rotationSpeed", _rotationSpeed);
    f("_walkStartAngle", _walkStartAngle);
    f("_sleepBeforeDoorDelay", _sleepBeforeDoorDelay);
    f.Optional("_shedViewPosition", _shedViewPosition);
    f.Optional("_upgradeViewPosition", _upgradeViewPosition);
    f.Optional("_headUpgradeParticles", _headUpgradeParticles);
    f.Optional("_legsUpgradeParticles", _legsUpgradeParticles);
    f.Optional("_bodyUpgradeParticles", _bodyUpgradeParticles);
    f("_upgradeFocusDuration", _upgradeFocusDuration);
    f("_upgradeRevealDelay", _upgradeRevealDelay);
    f("_silhouetteMaterial", _silhouetteMaterial);
    f.Optional("_pigNameText", _pigNameText);
    f.Optional("_ageText", _ageText);
    f.Optional("_moneyText", _moneyText);
    f.Optional("_weightText", _weightText);
    f.Optional("_nitroText", _nitroText);
    f.Optional("_debugRespawnCount", _debugRespawnCount);
}

// Subscribes first, then takes over the state the controller already has, so a pet that was full
// or growing comes back that way. Every subscription made here has its counterpart in OnDestroy.
void TamagochiRoom::Construct() {
    _cameraPoint = _cameras->TryGetPoint<TamagochiCameraPoint>();
    _controller->OnLevelUp.Subscribe(this, &TamagochiRoom::HandleStatUpgraded);
    _controller->OnProgressChanged.Subscribe(this, &TamagochiRoom::HandleStatProgress);
    _controller->OnUpgradeFailed.Subscribe(this, &TamagochiRoom::HandleUpgradeFailed);
    _controller->OnHungerStarted.Subscribe(this, &TamagochiRoom::HandleHungerStarted);
    _controller->OnGrowStarted.Subscribe(this, [this](TimeSpan) { HandleGrowStarted(); });
    _controller->OnGrowCompleted.Subscribe(this, &TamagochiRoom::HandleGrowCompleted);
    if (_pigRoot) _initialScale = _pigRoot->LocalScale();
    _lastInteractionTime = Time::Now();
    _hasEverEaten = _controller->HasEverEaten();
    _isFull = _controller->GetCurrentProgress() >= 1;
    // The spot where the pet stands now becomes home. It must be read before RestoreGrowingState,
    // which may move the pet to the sty.
    _homePosition = _pet->Position();
    _homeRotation = _pet->Rotation();
    if (_burgerSpawner) {
        // The spawner counts burgers from the food balance, so it needs the food controller before
        // it builds.
        _burgerSpawner->Initialize(*_food);
        _burgerSpawner->BuildAll();
    }
    // Comes last because it relies on the home position for the facing and the camera, and on
    // _isFull for the choice of lying pose.
    RestoreGrowingState();
}

void TamagochiRoom::OnDestroy() {
    // Cancelling first ends the walks, flights and reactions that are still waiting on this token.
    _cts.Cancel();
    if (_controller) {
        _controller->OnLevelUp.Unsubscribe(this);
        _controller->OnProgressChanged.Unsubscribe(this);
        _controller->OnUpgradeFailed.Unsubscribe(this);
        _controller->OnHungerStarted.Unsubscribe(this);
        _controller->OnGrowStarted.Unsubscribe(this);
        _controller->OnGrowCompleted.Unsubscribe(this);
    }
    if (_screen) _screen->FeedPressed.Unsubscribe(this);
}

// Swaps the look under _pigRoot. The old children go before the new rig is attached, otherwise the
// rig would be destroyed along with them. An animator or mouth that the rig doesn't have leaves
// the previous reference in place.
void TamagochiRoom::ApplySkin(SkinReferences& rig) {
    for (const Ref<Node>& child : _pigRoot->Children())
        child->Destroy();
    rig.GetNode().SetParent(_pigRoot, Keep::LocalPose);
    rig.GetNode().SetLocalPosition(VectorZero);
    rig.GetNode().SetLocalRotation(NoRotation);
    rig.GetNode().SetLocalScale(Vector3(1));
    if (const Ref<PigAnimator> flight = rig.PigAnimator()) flight->SetEnabled(false); // the room's moves only
    if (const Ref<Animator> animator = rig.Animator()) {
        _animator = animator;
        // Added only when absent, so a rig that already carries the component doesn't get a second
        // one.
        if (!animator->GetNode().Get<TamagochiAnimatorSounds>()) animator->GetNode().Add<TamagochiAnimatorSounds>();
    }
    if (const Ref<Node> mouth = rig.MouthTransform()) _mouthTarget = mouth;
    _skinRefs = &rig;
    // The new rig's animator knows nothing of the pose the old one held, so a sleeping or lying
    // pet is put straight back into it.
    if (_isAsleep || _isLying) SnapLyingPose();
    // A punch cut off midway leaves the root at an odd scale, so the tweens are killed before the
    // scale is read or restored. A rest scale of practically zero counts as not yet recorded and
    // is taken from the root; otherwise the recorded one is put back.
    Tweens::Kill(*_pigRoot);
    if (SqrLength(_initialScale) < 1e-10f)
        _initialScale = _pigRoot->LocalScale();
    else
        _pigRoot->SetLocalScale(_initialScale);
    Log::Info("[TamagochiPig] Skin applied.");
}

// Maps the name of the upgraded shape to a readable part: "Key 1" gives "Body got stronger!", and
// an unknown or empty name gives "Pig got stronger!". ShowPartEffect tests the same names, so the
// two must change together.
std::string TamagochiRoom::PartUpgradeText(std::string_view shape) {
    const std::string_view name = shape == "head"    ? "Head"
                                  : shape == "legs"  ? "Legs"
                                  : shape == "Key 1" ? "Body"
                                                     : "Pig";
    return fmt::format("{} got stronger!", name);
}

void TamagochiRoom::ShowSilhouette() {
    if (!_pigRoot) return;
    // Inactive renderers are included so that a part switched on later doesn't appear in its real
    // colours.
    for (Renderer* renderer : _pigRoot->GetAllInChildren<Renderer>(Search::IncludeInactive)) {
        if (dynamic_cast<MeshRenderer*>(renderer))
            renderer->material = _silhouetteMaterial;
        else
            renderer->SetEnabled(false); // sparkles and trails would give the shape away
    }
}

void TamagochiRoom::BindScreen(TamagochiScreen& screen) {
    _screen = Ref<TamagochiScreen>(&screen);
    screen.FeedPressed.Subscribe(this, &TamagochiRoom::Feed);
    // An empty optional is how PlayGrowUpAsync says that the show is over; the screen receives it
    // as an empty string.
    OnPartUpgradeText.Subscribe(
        &screen, [&screen](const std::optional<std::string>& text) { screen.ShowUpgradePart(text.value_or("")); });
    screen.RefreshStatsBoard();
}

namespace {

/// The first bonus of that effect among the eating bonuses, when the pet eats.
const LevelEffect* EatingBonus(bool isEating, const std::vector<LevelEffect>* eatingBonuses, UpgradeEffectType type) {
    // Without eating there is no bonus to show, so the callers print the bare value.
    if (!isEating || !eatingBonuses) return nullptr;
    const auto found = std::ranges::find(*eatingBonuses, type, &LevelEffect::effectType);
    return found == eatingBonuses->end() ? nullptr : &*found;
}

std::string BonusSuffix(float bonus) {
    // Only the plus needs adding, as a negative number brings its own minus: 5 ends in "+5%", -3
    // in "-3%". The callers filter out zero.
    return Format(" <color=#00FF00>{0}{1}%</color>", bonus > 0 ? "+" : "", bonus);
}

} // namespace

std::string TamagochiRoom::BuildStatText(std::string_view label, float value, std::string_view format, bool isEating,
                                         const std::vector<LevelEffect>* eatingBonuses, UpgradeEffectType effectType,
                                         std::string_view unit) {
    const std::string unitPart = unit.empty() ? "" : " " + std::string(unit);
    const std::string valueText = FormatNumber(value, format) + unitPart;
    const std::string base = label.empty() ? valueText : std::string(label) + ": " + valueText;
    const LevelEffect* bonus = EatingBonus(isEating, eatingBonuses, effectType);
    if (!bonus || bonus->value == 0) return base;
    return base + BonusSuffix(bonus->value);
}

void TamagochiRoom::UpdateStats(const PigFlightRuntimeConfig& config, std::string_view pigName, int tamagochiLevel,
                                int ageDays, float additionalMoney, bool isEating,
                                const std::vector<LevelEffect>* eatingBonuses) {
    // The texts are optional in the scene, so a missing one is passed over and the others are
    // still written.
    const auto write = [](const Ref<Text>& text, const std::string& value) {
        if (text) text->SetText(value);
    };
    write(_pigNameText, std::string(pigName));
    if (_screen) write(_screen->levelText, Format("LV {0}", tamagochiLevel));
    write(_ageText, Format("AGE: {0} days", ageDays));
    // Built by hand rather than with BuildStatText, because the amount has a plus in front and a
    // word behind it.
    if (_moneyText) {
        std::string money = Format("money: +{0:F0} coins", additionalMoney);
        if (const LevelEffect* bonus = EatingBonus(isEating, eatingBonuses, UpgradeEffectType::AdditionalMoney);
            bonus && bonus->value != 0)
            money += BonusSuffix(bonus->value);
        _moneyText->SetText(money);
    }
    write(_weightText,
          BuildStatText("WEIGHT", config.gravityScale, "F2", isEating, eatingBonuses, UpgradeEffectType::GravityScale));
    write(_nitroText, BuildStatText("NITRO capacity", config.nitroCapacity, "F1", isEating, eatingBonuses,
                                    UpgradeEffectType::BoostCapacity));
    // The two texts below belong to the screen, so before BindScreen only the room's own board is
    // filled.
    if (!_screen) return;
    write(_screen->nitroPowerText,
          BuildStatText("", config.nitroPower, "F1", isEating, eatingBonuses, UpgradeEffectType::BoostPower));
    write(_screen->maxSpeedText, BuildStatText("", config.maxFlightSpeed, "F1", isEating, eatingBonuses,
                                               UpgradeEffectType::MaxFlightSpeed, MeasurementUnits::Speed()));
}

void TamagochiRoom::AutoDistributePercentages() {
    if (_burgerSpawner) _burgerSpawner->AutoDistributePercentages();
}

void TamagochiRoom::DistributePercentagesProgressive() {
    if (_burgerSpawner) _burgerSpawner->DistributePercentagesProgressive();
}

void TamagochiRoom::RespawnWithDebugCount() {
    RespawnBurgers(_debugRespawnCount);
}

void TamagochiRoom::RespawnBurgers(int customCount) {
    if (_burgerSpawner) _burgerSpawner->RespawnWithCustomCount(customCount);
}

void TamagochiRoom::RespawnWithFood(FoodType type) {
    if (_burgerSpawner) _burgerSpawner->RespawnWithFood(type);
}

void TamagochiRoom::RespawnWithFoods(const OrderedMap<FoodType, int>& foodCounts) {
    if (_burgerSpawner) _burgerSpawner->RespawnWithFoods(foodCounts);
}

bool TamagochiRoom::HasBurgers() const {
    return _burgerSpawner && _burgerSpawner->HasBurgers();
}

FoodType TamagochiRoom::PeekNextBurgerType() const {
    // Without a spawner the answer is None, which callers have to expect.
    return _burgerSpawner ? _burgerSpawner->PeekNextFoodType() : FoodType::None;
}

void TamagochiRoom::RebuildBurgers() {
    // Unlike the respawn calls, this leaves the existing pile standing and only evens out its
    // difference from the food balance.
    if (_burgerSpawner) _burgerSpawner->SyncToFoodScore();
}

void TamagochiRoom::PlayGrowReveal() {
    // Meant for a pet that is in the sty, where RestoreGrowingState may have put it; a pet that is
    // at home has no walk to make.
    if (_isInStyFlow) WalkHomeAsync(_cts.Token()).Forget();
}

void TamagochiRoom::PlayGrowUp() {
    PlayGrowUpAsync().Forget();
}

Task<> TamagochiRoom::PlayGrowUpAsync() {
    // The level is used only for the log and for OnUpgradeAnimationComplete, so 0 does no harm
    // when there is no controller.
    return PlayGrowUpAsync(_controller ? _controller->CurrentLevel() : 0, _cts.Token());
}

// Idle, lying down and taps

void TamagochiRoom::Update() {
    if (TappedPet()) OnTapped();
    // Taps are looked at before this line, because a tap is what wakes a lying pet. The idle timer
    // stands still during reactions, while lying and on the sty trip.
    if (_busy || _isLying || _isInStyFlow) return;
    _idleTimer += Time::DeltaTime();
    if (_idleTimer >= _idleVariationInterval) {
        _idleTimer = 0;
        if (_animator) _animator->SetInteger(AnimParam::IdleVar, Random::Range(0, 3));
    }
    // Measured from the last interaction and not from the idle timer, which restarts with each
    // variation. Setting _isLying makes the check above return from the next frame on, so the
    // trigger fires once.
    if (Time::Now() - _lastInteractionTime >= (_isFull ? _fullLieTimeout : _lieTimeout)) {
        _isLying = true;
        Play(_isFull ? AnimParam::Full : AnimParam::Lie);
    }
}

// Asks the interface first and the physics second, so a button drawn over the pet doesn't also
// poke it. The ray tests only _tapLayer, and its hit counts only if it belongs to the pet's own
// hierarchy.
bool TamagochiRoom::TappedPet() const {
    if (!Input::PointerPressed()) return false;
    // The steering stick lies under every screen and spans it; what stands over it takes the tap.
    if (const Node* over = Ui::HitTest(Input::PointerPosition()); over && !over->Get<MobileJoystick>()) return false;
    const Camera* camera = Camera::Main();
    if (!camera) return false;
    const Ray ray = camera->ScreenPointToRay(Input::PointerPosition());
    const std::optional<RaycastHit> hit = Physics::Raycast(ray.origin, ray.direction, Infinity, {_tapLayer});
    // The look's own colliders are the pet's as much as its body's.
    return hit && hit->collider && hit->collider->GetNode().IsChildOf(*_pet);
}

void TamagochiRoom::OnTapped() {
    if (_isInStyFlow) return;
    // A lying pet only gets up for the first tap; the burp and the punch need another one once it
    // stands.
    if (_isLying) return GetUpAsync(_cts.Token()).Forget();
    if (!_busy) TapReactionAsync(_cts.Token()).Forget();
}

// Upgrades at once when the pet stands. A lying pet gets up first, so that whatever the upgrade
// sets off starts from a standing pose.
void TamagochiRoom::FeedStat() {
    if (_busy) return;
    if (!_isLying) {
        _controller->TryUpgrade();
        return;
    }
    GetUpAndGrowAsync(_cts.Token()).Forget();
}

Task<> TamagochiRoom::GetUpAndGrowAsync(CancellationToken ct) {
    co_await GetUpAsync(ct);
    _controller->TryUpgrade();
}

Task<> TamagochiRoom::GetUpAsync(CancellationToken ct) {
    // Both flags change before the first wait, so further taps during the animation find a busy
    // pet that no longer lies and do nothing.
    _busy = true;
    _isLying = false;
    _lastInteractionTime = Time::Now();
    Play(AnimParam::GetUp);
    co_await Delay(_getUpDuration, ct);
    _busy = false;
}

Task<> TamagochiRoom::TapReactionAsync(CancellationToken ct) {
    _busy = true;
    _lastInteractionTime = Time::Now();
    Play(AnimParam::Tap);
    PlayBurp(_burpSound);
    Haptics::Play(HapticPreset::LightImpact);
    ScalePunch(0.2f, 0.4f);
    co_await Delay(0.5, ct);
    _busy = false;
}

void TamagochiRoom::HandleUpgradeFailed(UpgradeFailReason) {
    // A failed upgrade shows nothing during another reaction or on the sty trip, as the sad
    // animation would cut into it.
    if (_busy || _isInStyFlow) return;
    SadReactionAsync(_cts.Token()).Forget();
}

Task<> TamagochiRoom::SadReactionAsync(CancellationToken ct) {
    _busy = true;
    _lastInteractionTime = Time::Now();
    Play(AnimParam::Sad);
    Audio::Play(_sadSound);
    if (_pigRoot) Tweens::ShakePosition(*_pigRoot, 0.4f, Vector3(0.05f), 10, 90, true).SetLink(*_pigRoot);
    co_await Delay(0.8, ct);
    _busy = false;
}

void TamagochiRoom::Play(std::string_view trigger) {
    if (_animator) _animator->SetTrigger(trigger);
}

void TamagochiRoom::PlayParticles(ParticleSystem* particles) {
    if (!particles) return;
    particles->StopAndClear();
    particles->Play();
}

void TamagochiRoom::PlayBurp(std::string_view fallback) {
    // The skin's own burp wins; the fallback sound plays only until ApplySkin has supplied a rig.
    Audio::Play(_skinRefs ? std::string_view(_skinRefs->BurpSound()) : fallback);
}

// Starts every punch from the recorded rest scale. Without the kill and the reset, quick taps
// would punch from an already stretched scale and the pet would drift in size.
void TamagochiRoom::ScalePunch(float strength, float duration) {
    if (!_pigRoot) return;
    Tweens::Kill(*_pigRoot);
    _pigRoot->SetLocalScale(_initialScale);
    const Ref<Node> root = _pigRoot;
    const Vector3 rest = _initialScale;
    // The rest scale is set once more on completion, so no rounding from the elastic motion stays
    // behind. The lambda holds copies and tests the node, so it doesn't depend on the room.
    Tweens::PunchScale(*_pigRoot, Vector3(strength), duration, 4, 0.5f)
        .OnComplete([root, rest] {
            if (root) root->SetLocalScale(rest);
        })
        .SetLink(*_pigRoot);
}

// Eating

void TamagochiRoom::Feed() {
    // Every tap feeds, also while a burger is still going down or the pet is on its way home: the eat plays over. A
    // lying pet gets up for the burger that the screen feeds.
    if (_controller->IsGrowing()) return;
    if (_isLying) {
        _isLying = false;
        Play(AnimParam::GetUp);
    }
}

void TamagochiRoom::HandleStatProgress(float progress) {
    // Updated before the early returns, so the pet also stops being full when hunger drains the
    // bar without a show.
    _isFull = progress >= 1;
    if (progress > 0) _hasEverEaten = true;
    // Zero progress on a pet that has never eaten is just the starting state, so it mustn't play a
    // meal.
    if (progress <= 0 && !_hasEverEaten) return;
    if (_controller->IsHungry()) return; // the hunger drains the bar without a show
    EatAsync(progress, _cts.Token()).Forget();
}

// Starts the burger's flight and the eating reaction side by side: the flight isn't awaited, so
// the pet is free again after 0.8 s even if the burger is still shrinking. A burger from the pile
// is preferred and the prefab stands in when the pile is empty. With neither, the pet chews
// without one.
Task<> TamagochiRoom::EatAsync(float progress, CancellationToken ct) {
    _busy = true;
    _lastInteractionTime = Time::Now();
    Ref<Node> burger;
    // All three are needed: the prefab to make a burger, the point to place it at and the mouth to
    // send it to.
    const bool fallback = _burgerPrefab && _foodSpawnPoint && _mouthTarget;
    if (_burgerSpawner || fallback) {
        if (const Ref<TamagochiBurger> top =
                _burgerSpawner ? _burgerSpawner->GetRandomBurger() : Ref<TamagochiBurger>{})
            burger = Ref<Node>(&top->GetNode());
        else if (fallback)
            burger = Instantiate(_burgerPrefab, _foodSpawnPoint->Position(), NoRotation, Ref<Node>(&GetNode()));
        else
            Log::Warning("No burger found and spawn params are not set!");
    }
    if (burger) FlyToMouthAsync(burger, ct).Forget();
    Play(AnimParam::_eatTriggers[Random::Index(AnimParam::_eatTriggers.size())]);
    Audio::Play(_eatSound);
    Haptics::Play(HapticPreset::LightImpact);
    PlayParticles(_feedParticles.Get());
    ScalePunch(0.15f, 0.3f);
    co_await Delay(0.8, ct);
    _busy = false;
    OnProgressAnimationComplete.Raise(progress);
}

// Owns the burger for the whole flight. It first takes it out of physics and off the pile's
// parent, then brings it in either on a curve or straight, and hands the final approach to
// FollowAndConsumeAsync.
Task<> TamagochiRoom::FlyToMouthAsync(Ref<Node> burger, CancellationToken ct) {
    // Runs on every way out, including cancellation, where the awaited tween throws, so no burger
    // is left hanging in the air.
    const ScopeExit eaten([burger] {
        if (burger) burger->Destroy();
    });
    if (!_mouthTarget) co_return; // no look on yet: the burger just goes
    if (TamagochiBurger* pileBurger = burger->Get<TamagochiBurger>()) {
        pileBurger->StopPhysics();
        pileBurger->DisablePhysics();
    }
    // The world pose is kept so that the burger doesn't jump when it changes parent.
    burger->SetParent(Ref<Node>(&GetNode()), Keep::WorldPose);
    const Vector3 start = burger->Position();
    float duration = 0.6f;
    // The curve is for burgers at most 1 unit beyond the mouth along x. With the mouth at x = 1, a
    // burger at 1.5 curves, while one at 3 flies straight for 0.6 s.
    if (start.x - _mouthTarget->Position().x <= 1) {
        // A curve out to one side of the mouth and in from the front.
        const Vector3 mouth = _mouthTarget->Position();
        const Vector3 forward = _mouthTarget->Forward();
        const Vector3 right = _mouthTarget->Right();
        // The bend goes to the side the burger already lies on, so the path goes around the head
        // and doesn't cross in front of it.
        const Vector3 side = Dot(start - mouth, right) >= 0 ? right : -right;
        // With the mouth at (0, 2, 0) facing +z, the approach point is (0.35, 0.5, 1.5): in front
        // of the face and below it. The last offset is in world axes and doesn't turn with the
        // pet.
        const Vector3 approach = mouth + forward * 1.5f + Vector3(0.35f, -1.5f, 0);
        const Vector3 bend = (start + approach) * 0.5f + side * Random::Range(0.25f, 0.5f);
        // FollowAndConsumeAsync shrinks to 0.6 again, so a burger that took the curve reaches the
        // mouth at about 0.36 of its size, one that flew straight at 0.6.
        Tweens::Scale(*burger, burger->LocalScale() * 0.6f, 0.5f).SetLink(*burger);
        co_await Tweens::Path(*burger, {bend, approach}, 0.5f, true)
            .SetEase(Ease::InOutSine)
            .SetLink(*burger)
            .Await(ct, TweenCancel::KillAndThrow);
        // The curve has used 0.5 s already, so the last stretch is shorter: 0.8 s in all against
        // 0.6 s for the straight flight.
        duration = 0.3f;
    }
    co_await FollowAndConsumeAsync(burger, duration, _mouthTarget->Position(), ct);
}

// Feeds a given node without touching the pile and takes ownership of it, as it is destroyed at
// the end. The position matters only while there is no _mouthTarget.
void TamagochiRoom::AnimateFoodDirect(Ref<Node> burger, Vector3 mouthPos) {
    if (!burger) return;
    EatDirectAsync(std::move(burger), mouthPos, _cts.Token()).Forget();
}

Task<> TamagochiRoom::EatDirectAsync(Ref<Node> burger, Vector3 mouthPos, CancellationToken ct) {
    const ScopeExit eaten([burger] {
        if (burger) burger->Destroy();
    });
    if (TamagochiBurger* pileBurger = burger->Get<TamagochiBurger>()) pileBurger->DisablePhysics();
    co_await FollowAndConsumeAsync(burger, 0.6f, mouthPos, ct);
}

Task<> TamagochiRoom::FollowAndConsumeAsync(Ref<Node> burger, float duration, Vector3 mouthPos, CancellationToken ct) {
    // Follows the mouth as it moves with the chewing, and is swallowed.
    const auto mouth = [this, mouthPos] { return _mouthTarget ? _mouthTarget->Position() : mouthPos; };
    const Vector3 from = burger->Position();
    Tweens::Scale(*burger, burger->LocalScale() * 0.6f, 0.7f * duration).SetLink(*burger);
    for (float elapsed = 0; elapsed < duration && burger;) {
        elapsed += Time::DeltaTime();
        const Vector3 to = mouth();
        // Interpolates from the fixed start to wherever the mouth is this frame, so the burger
        // arrives exactly at the end of the duration even though the target moves.
        burger->SetPosition(Lerp(from, to, std::clamp(elapsed / duration, 0.f, 1.f)));
        // There is no direction to look along once the burger has reached the mouth, so the
        // rotation is left alone there.
        if (SqrLength(to - burger->Position()) > 1e-8f) burger->SetRotation(LookRotation(to - burger->Position()));
        co_await Yield(ct);
    }
    // The loop also ends when something else destroyed the burger during a yield.
    if (!burger) co_return;
    if (_mouthTarget) {
        // As a child of the mouth, the burger keeps moving with the chewing during the last 0.4 s
        // of shrinking.
        burger->SetParent(_mouthTarget, Keep::WorldPose);
        burger->SetLocalPosition(VectorZero);
    } else {
        burger->SetPosition(mouthPos);
    }
    co_await Tweens::Scale(*burger, 0.f, 0.4f).SetLink(*burger).Await(ct, TweenCancel::KillAndThrow);
}

// Levels

void TamagochiRoom::HandleStatUpgraded(int) {
    _isFull = false; // the room's factory plays the level-up
}

Task<> TamagochiRoom::PlayGrowUpAsync(int newLevel, CancellationToken ct) {
    // In the sty flow the level-up waits until the door is open, since behind it nobody would see
    // it; at home it starts at once. Setting _busy right after the wait is what holds
    // WalkHomeAsync in the doorway.
    co_await WaitUntil([this] { return !_isInStyFlow || _styDoorOpen; }, ct);
    _busy = true;
    _lastInteractionTime = Time::Now();
    const bool partFocus = _isInStyFlow && !_pendingUpgradedPart.empty();
    if (partFocus) {
        // Moves the camera to the upgrade view and waits, so the new part appears only once it is
        // in frame. The walk home takes the camera back through UpdateCameraFollow.
        if (_cameraPoint && _upgradeViewPosition)
            _cameraPoint->SetFollowOffset(_upgradeViewPosition->Position() - _cameraPoint->BasePosition(),
                                          _upgradeViewPosition->Rotation());
        co_await Delay(_upgradeRevealDelay, ct);
    }
    // The callback is emptied before it runs, so the same visual can't be applied again by a later
    // level-up. It comes before the effects so that they play on the new look.
    if (const std::function<void()> apply = std::exchange(_applyUpgradeVisual, {})) apply();
    if (partFocus) ShowPartEffect(_pendingUpgradedPart);
    if (std::exchange(_skinChangeCelebration, false)) {
        Play(AnimParam::Happy);
        PlayParticles(_levelUpParticles.Get());
    }
    PlayBurp(_levelUpSound);
    Haptics::Play(HapticPreset::LightImpact);
    ScalePunch(0.25f, 0.5f);
    co_await Delay(partFocus ? _upgradeFocusDuration : 2.f);
    OnPartUpgradeText.Raise(std::nullopt);
    // Cleared after the show, or the next level-up in the sty would focus on this part again.
    _pendingUpgradedPart.clear();
    _busy = false;
    Log::Info("[TamagochiPig] Level {} shown.", newLevel);
    OnUpgradeAnimationComplete.Raise(newLevel);
}

void TamagochiRoom::ShowPartEffect(const std::string& shape) {
    OnPartUpgradeText.Raise(PartUpgradeText(shape));
    const std::vector<Ref<ParticleSystem>>* effects = shape == "head"    ? &_headUpgradeParticles
                                                      : shape == "legs"  ? &_legsUpgradeParticles
                                                      : shape == "Key 1" ? &_bodyUpgradeParticles
                                                                         : nullptr;
    // An unknown shape still gets its text, but has no particles to play.
    if (!effects) return;
    for (const Ref<ParticleSystem>& particles : *effects)
        PlayParticles(particles.Get());
}

// The sty

void TamagochiRoom::SetSleepAura(bool active) {
    if (!_sleepAura) return;
    if (!active) return _sleepAura->Stop(); // what is in the air fades out
    // Repeated calls while it is already playing don't restart the effect.
    if (!_sleepAura->IsPlaying()) _sleepAura->Play();
}

// The whole growth show for a room without a sty: the pet sleeps where it stands.
void TamagochiRoom::SetGrowingAnim(bool growing) {
    if (_animator) _animator->SetBool(AnimParam::IsGrowing, growing);
    SetSleepAura(growing);
    _isAsleep = growing;
}

// Puts the pet into its lying pose at once, without the lie-down transition. Rigs that have no
// loop state fall back to the state of the lie-down itself.
void TamagochiRoom::SnapLyingPose() {
    if (!_animator) return;
    const std::string_view loop = _isFull ? AnimParam::PigFullLoop : AnimParam::PigLieLoop;
    if (_animator->HasState(loop))
        _animator->Play(loop);
    else
        _animator->Play(_isFull ? AnimParam::FullState : AnimParam::LieState, 1);
    _animator->Evaluate(0); // the pose shows in this frame, not after a frame of standing
}

// Puts the room straight into the state it would have reached by now, without walks or door
// animation. A growing pet, or one whose growth hasn't been revealed yet, appears asleep in the
// closed sty, and from there only WalkHomeAsync brings it out.
void TamagochiRoom::RestoreGrowingState() {
    if (HasStySetup() && (_controller->IsGrowing() || _controller->PendingGrowReveal())) {
        _isInStyFlow = true;
        const Vector3 sty = _styPoint->Position();
        // Only x and z come from the sty; the pet keeps its own height, as it does in WalkToAsync.
        _pet->SetPosition(Vector3(sty.x, _pet->Position().y, sty.z));
        const Vector3 way = Flatten(sty - _homePosition);
        // Faces the way it would have walked in. The test leaves out a sty placed practically at
        // home, where there is no direction to normalize.
        if (SqrLength(way) > 1e-4f) _pet->SetRotation(LookRotation(Normalized(way)));
        _styDoor->SetClosedImmediate();
        _isAsleep = true;
        SnapLyingPose();
        SetSleepAura(true);
        UpdateCameraFollow(true);
        return;
    }
    if (HasStySetup()) {
        _styDoor->SetOpenImmediate();
        _isAsleep = false;
        SetSleepAura(false);
    } else {
        SetGrowingAnim(_controller->IsGrowing());
    }
    if (_cameraPoint) _cameraPoint->ResetFollowOffsetImmediate();
}

void TamagochiRoom::HandleGrowStarted() {
    if (!HasStySetup()) return SetGrowingAnim(true);
    WalkToStyAsync(_cts.Token()).Forget();
}

void TamagochiRoom::HandleGrowCompleted() {
    _controller->ConsumePendingGrowReveal();
    // The flag is set from the moment the pet leaves for the sty, so this is also right when
    // growth ends while it is still on its way in; WalkHomeAsync then waits for it.
    if (!_isInStyFlow) return SetGrowingAnim(false);
    WalkHomeAsync(_cts.Token()).Forget();
}

Task<> TamagochiRoom::WalkToStyAsync(CancellationToken ct) {
    // Set before the first wait, so from this moment taps, idle variations and the lie-down
    // timeout leave the pet alone.
    _isInStyFlow = true;
    _isWalkingIn = true;
    // Lets a running reaction finish first, as it would play its animation over the walk.
    co_await WaitWhile([this] { return _busy; }, ct);
    if (_isLying) {
        _isLying = false;
        Play(AnimParam::GetUp);
        co_await Delay(_getUpDuration, ct);
    }
    co_await WalkToAsync(_styPoint->Position(), ct);
    Play(_isFull ? AnimParam::Full : AnimParam::Lie);
    SetSleepAura(true);
    co_await Delay(_sleepBeforeDoorDelay, ct);
    const Ref<TamagochiRoom> self(this);
    // The door isn't awaited. The callback tests the room because it may have been destroyed by
    // the time the door has closed.
    _styDoor->Close([self] {
        if (self) self->_isAsleep = true;
    });
    // Releases a WalkHomeAsync that was started before the pet had settled; without it two walks
    // would move the pet at the same time.
    _isWalkingIn = false;
}

Task<> TamagochiRoom::WalkHomeAsync(CancellationToken ct) {
    SetSleepAura(false);
    _isAsleep = false;
    co_await WaitWhile([this] { return _busy || _isWalkingIn; }, ct);
    Play(AnimParam::GetUp);
    co_await Delay(_getUpDuration, ct);
    // Turns to its home facing while still behind the door, so the pet looks that way when the
    // door opens.
    co_await TurnToAsync(_homeRotation, 0, ct);
    OnReadyBehindDoor.Raise();
    Play(AnimParam::Idle);
    const Ref<TamagochiRoom> self(this);
    _styDoor->Open([self] {
        if (self) self->_styDoorOpen = true;
    });
    // The same flag releases a level-up that waits in PlayGrowUpAsync.
    co_await WaitUntil([this] { return _styDoorOpen; }, ct);
    // These frames give the waiting level-up time to notice the open door and set _busy. Without
    // them the next check could find _busy still clear, and the pet would walk off before the
    // show.
    co_await DelayFrames(2, ct);
    co_await WaitWhile([this] { return _busy; }, ct); // the level-up shows in the doorway
    co_await NextFrame(ct);
    co_await WalkToAsync(_homePosition, ct);
    co_await TurnToAsync(_homeRotation, 0, ct);
    // TurnToAsync may stop a degree short or skip a small turn altogether, so the exact rotation
    // is set here.
    _pet->SetRotation(_homeRotation);
    Play(AnimParam::Idle);
    if (_cameraPoint) _cameraPoint->ResetFollowOffset();
    // Reset for the next trip; left true, it would let the next level-up play behind a closed
    // door.
    _styDoorOpen = false;
    _isInStyFlow = false;
    // Restarts the lie-down timeout, which would otherwise count the time of the trip and send the
    // pet down again at once.
    _lastInteractionTime = Time::Now();
}

// Turns towards the target, then speeds up, slows down near the end and lands exactly on it. The
// walk ignores height, and the camera follows with each step.
Task<> TamagochiRoom::WalkToAsync(Vector3 target, CancellationToken ct) {
    const Vector3 way = Flatten(target - _pet->Position());
    // Walking starts while up to about _walkStartAngle is still missing; the loop below turns the
    // rest on the move.
    if (SqrLength(way) > 1e-4f) co_await TurnToAsync(LookRotation(Normalized(way)), _walkStartAngle, ct);
    Play(AnimParam::Walk);
    _currentWalkSpeed = 0;
    const ScopeExit stopped([this] { _currentWalkSpeed = 0; });
    for (;;) {
        const Vector3 toTarget = Flatten(target - _pet->Position());
        const float distance = Length(toTarget);
        if (distance <= WalkArrivedDistance) break;
        const float dt = Time::DeltaTime();
        // The wanted speed falls with the distance inside _walkDecelDistance: with 2 units of it
        // and 1 left, it is half of _walkSpeed. The lower bound prevents a division by zero when
        // that distance is 0.
        const float wanted = _walkSpeed * std::clamp(distance / std::max(_walkDecelDistance, 1e-4f), 0.f, 1.f);
        _currentWalkSpeed = MoveTowards(_currentWalkSpeed, wanted, _walkAcceleration * dt);
        const Vector3 direction = toTarget / distance;
        _pet->SetRotation(RotateTowards(_pet->Rotation(), LookRotation(direction), _rotationSpeed * dt));
        // The step is capped at the remaining distance, so a long frame can't carry the pet past
        // the target and make it turn back.
        _pet->SetPosition(_pet->Position() + direction * std::min(_currentWalkSpeed * dt, distance));
        UpdateCameraFollow();
        co_await Yield(ct);
    }
    _pet->SetPosition(Vector3(target.x, _pet->Position().y, target.z));
    UpdateCameraFollow();
}

float TamagochiRoom::AngleBetween(Quaternion a, Quaternion b) {
    // A quaternion and its negative are the same rotation, hence the absolute value, and rounding
    // above 1 would make acos return NaN. Angles under about 0.16 degrees count as zero.
    const float dot = std::min(std::abs(Dot(a, b)), 1.f);
    return dot > 0.999999f ? 0 : glm::degrees(2 * std::acos(dot));
}

// Turns with an animation until at most overlapAngle plus 1 degree is left; the extra degree ends
// the loop despite rounding. It doesn't set the final rotation itself.
Task<> TamagochiRoom::TurnToAsync(Quaternion targetRot, float overlapAngle, CancellationToken ct) {
    if (AngleBetween(_pet->Rotation(), targetRot) < TurnAtOnceDegrees) co_return;
    // The sign of the angle about the up axis picks the animation; a turn of zero or more plays
    // the right one.
    const float side = SignedAngle(_pet->Forward(), targetRot * Vector3(Axis::Forward), Vector3(Axis::Up));
    Play(side >= 0 ? AnimParam::RotateRight : AnimParam::RotateLeft);
    while (AngleBetween(_pet->Rotation(), targetRot) > overlapAngle + 1) {
        _pet->SetRotation(RotateTowards(_pet->Rotation(), targetRot, _rotationSpeed * Time::DeltaTime()));
        co_await Yield(ct);
    }
}

void TamagochiRoom::UpdateCameraFollow(bool immediate) {
    if (!_cameraPoint || !_shedViewPosition || !_styPoint) return;
    const float total = Length(Flatten(_styPoint->Position() - _homePosition));
    // The share of the way from home to the sty: with the sty 4 units away and the pet 1 unit from
    // home, it is 0.25, so the camera is a quarter of the way to the shed view. It stays within 1,
    // and a sty at the home position counts as arrived.
    const float t = total <= 1e-4f ? 1 : std::min(1.f, Length(Flatten(_pet->Position() - _homePosition)) / total);
    const Vector3 offset = (_shedViewPosition->Position() - _cameraPoint->BasePosition()) * t;
    const Quaternion rotation = Slerp(_cameraPoint->BaseRotation(), _shedViewPosition->Rotation(), t);
    if (immediate)
        _cameraPoint->SetFollowOffsetImmediate(offset, rotation);
    else
        _cameraPoint->SetFollowOffset(offset, rotation);
}

} // namespace Vostrelin
