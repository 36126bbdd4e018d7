/*
 * Drives the light effects of a reveal as a small state machine of idle, anticipation and
 * revealed. Configure sets anchors, colours and the optional glow volume, and leaves everything
 * idle; PlayAnticipation and PlayReveal then change the stage, and LateUpdate works out the
 * opacities from the time spent in it. FadeOut is no stage of its own but a factor laid over the
 * current one, and when it reaches zero the effects return to idle. Enter is the common reset that
 * clears timers and opacities.
 */
#include "game/swag/popups/SwagBoxRevealVfx.h"

#include "engine/render/effects/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "game/swag/popups/SwagBoxGlowVolume.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagBoxRevealVfx);

namespace {

// Callers pass shares below 0 and above 1 and rely on SmoothStep holding at its ends. With a
// sustain of 0.65 and a fade of 0.6, a time of 0.2 gives a share of -0.75, which must count as 0.
float Rise(float share) {
    return SmoothStep(0, 1, share);
}

// Each graphic keeps its own alpha, so the alpha of the given colour has no effect here.
void Tint(CanvasGroup& effect, Color color, bool exact = false) {
    const Color base = SwagBoxRevealVfx::TintColor(color, exact);
    for (Graphic* graphic : effect.GetNode().GetAllInChildren<Graphic>(Search::IncludeInactive))
        graphic->SetColor(base.WithAlpha(graphic->Alpha()));
}

} // namespace

// Value is forced to 1, saturation cut to 80 percent, and each channel then moved 18 percent of
// the way to 1. Dark red (0.5, 0, 0) becomes (1, 0.2, 0.2) and then (1, 0.344, 0.344), the same as
// full red; a grey has no saturation and ends up white.
Color SwagBoxRevealVfx::TintColor(Color color, bool exact) {
    if (exact) return color;
    constexpr float Lift = 0.18f;
    const Hsv hsv = color.ToHsv();
    const Color bright = Color::FromHsv({hsv.h, hsv.s * 0.8f, 1});
    const auto lift = [](float channel) { return channel + (1 - channel) * Lift; };
    return {lift(bright.r), lift(bright.g), lift(bright.b), color.a};
}

void SwagBoxRevealVfx::Describe(Fields& f) {
    f("_interiorRoot", _interiorRoot);
    f("_chestRoot", _chestRoot);
    f("_rewardRoot", _rewardRoot);
    f("_chestSustain", _chestSustain);
    f("_chestFade", _chestFade);
}

void SwagBoxRevealVfx::Configure(Ref<Node> chestAnchor, Ref<Node> itemAnchor, Color chestColor, Color rarityColor,
                                 Ref<SwagBoxGlowVolume> interiorVolume, float rewardScale) {
    // Must come before the volume is swapped, while _interior still lists the old particle
    // systems, or those would go on playing. The second call below clears the newly gathered ones.
    Enter(Stage::Idle);
    if (interiorVolume != _interiorVolume) {
        _interior.clear();
        if (interiorVolume)
            for (ParticleSystem* system :
                 interiorVolume->GetNode().GetAllInChildren<ParticleSystem>(Search::IncludeInactive))
                _interior.emplace_back(system);
        _interiorVolume = interiorVolume;
        Enter(Stage::Idle);
    }
    _chestAnchor = chestAnchor;
    _itemAnchor = itemAnchor;
    Tint(*_interiorRoot, chestColor);
    Tint(*_chestRoot, chestColor);
    Tint(*_rewardRoot, rarityColor, /*exact=*/true);
    const Color interior = TintColor(chestColor, false);
    for (const Ref<ParticleSystem>& system : _interior)
        system->settings.color = interior.WithAlpha(system->settings.color.a);
    // Keeps the halo's scale above zero: a reward scale of 0 becomes 0.01.
    _rewardScaleMultiplier = std::max(rewardScale, 0.01f);
    _rewardRoot->GetNode().SetLocalScale(Vector3(_rewardScaleMultiplier));
}

void SwagBoxRevealVfx::PlayAnticipation() {
    Enter(Stage::Anticipation);
    // The list was gathered from the whole subtree, so nested systems are in it themselves and
    // each call skips the children.
    for (const Ref<ParticleSystem>& system : _interior)
        if (system) system->Play(Children::Skip);
    if (_interiorVolume) _interiorVolume->ApplyClip();
}
void SwagBoxRevealVfx::PlayReveal() {
    if (_stage == Stage::Idle) PlayAnticipation();
    // Sets the stage directly, since Enter would black out the glow and drop a fade-out already
    // running.
    _stage = Stage::Revealed;
    _elapsed = 0;
    PlaceHalo();
}
void SwagBoxRevealVfx::FadeOut(float duration) {
    if (_stage == Stage::Idle) return;
    _hideElapsed = 0;
    // A duration of 0 means that no fade-out runs, so a request for an instant one still needs a
    // small positive value.
    _hideDuration = std::max(duration, 0.01f);
}

void SwagBoxRevealVfx::Enter(Stage stage) {
    _stage = stage;
    _elapsed = _hideDuration = _hideElapsed = 0;
    for (const Ref<CanvasGroup>& effect : {_interiorRoot, _chestRoot, _rewardRoot})
        effect->SetAlpha(0);
    // Only idle stops the particles; entering the anticipation resets opacities and timers alone.
    if (stage == Stage::Idle)
        for (const Ref<ParticleSystem>& system : _interior)
            if (system) system->StopAndClear(Children::Skip);
    SetInteriorOpacity(0);
}

void SwagBoxRevealVfx::SetInteriorOpacity(float opacity) {
    _interiorRoot->SetAlpha(opacity);
    for (const Ref<ParticleSystem>& system : _interior)
        if (system) system->material.opacity = opacity;
    if (_interiorVolume) _interiorVolume->ApplyClip();
}

void SwagBoxRevealVfx::PlaceHalo() const {
    if (_itemAnchor) _rewardRoot->GetNode().SetPosition(_itemAnchor->Position());
}

void SwagBoxRevealVfx::LateUpdate() {
    if (_stage == Stage::Idle) return;
    _elapsed += Time::DeltaTime();
    PlaceHalo();
    float fade = 1;
    // Half-way through a fade-out of 0.4 seconds, at 0.2, the factor is 0.5 and halves whatever
    // the stage shows. At 0 the effects go idle, which also clears _hideDuration.
    if (_hideDuration > 0) {
        _hideElapsed += Time::DeltaTime();
        fade = 1 - Clamp01(_hideElapsed / _hideDuration);
        if (fade <= 0) return Enter(Stage::Idle);
    }
    // The glow flickers between 0.55 and 0.85, about two and a half times a second, after rising
    // over the first tenth of a second.
    if (_stage == Stage::Anticipation)
        return SetInteriorOpacity(fade * (0.7f + 0.15f * std::sin(16 * _elapsed)) * Rise(_elapsed / 0.1f));

    // With the default times the glow is full until 0.65 seconds, at half by 0.95 and gone at
    // 1.25.
    const float chest = fade * (1 - Rise((_elapsed - _chestSustain) / _chestFade));
    SetInteriorOpacity(chest);
    if (_elapsed > _chestSustain + _chestFade)
        for (const Ref<ParticleSystem>& system : _interior)
            if (system && system->IsPlaying()) system->StopAndClear(Children::Skip);
    if (_chestAnchor)
        _chestRoot->SetAlpha(fade * Rise(_elapsed / 0.12f) * (1 - Rise((_elapsed - _chestSustain) / _chestFade)));
    // The halo starts 0.16 seconds into the reveal, is full at 0.58 and then stays until a
    // fade-out or a reset.
    if (_itemAnchor) _rewardRoot->SetAlpha(fade * Rise((_elapsed - 0.16f) / 0.42f));
}

} // namespace Vostrelin
