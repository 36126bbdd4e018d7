#include "game/swag/popups/SwagBoxRevealVfx.h"

#include "engine/render/effects/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "game/swag/popups/SwagBoxGlowVolume.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagBoxRevealVfx);

namespace {

float Rise(float share) {
    return SmoothStep(0, 1, share);
}

void Tint(CanvasGroup& effect, Color color, bool exact = false) {
    const Color base = SwagBoxRevealVfx::TintColor(color, exact);
    for (Graphic* graphic : effect.GetNode().GetAllInChildren<Graphic>(Search::IncludeInactive))
        graphic->SetColor(base.WithAlpha(graphic->Alpha()));
}

} // namespace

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
    _rewardRoot->GetNode().SetLocalScale(Vector3(std::max(rewardScale, 0.01f)));
}

void SwagBoxRevealVfx::PlayAnticipation() {
    Enter(Stage::Anticipation);
    for (const Ref<ParticleSystem>& system : _interior)
        if (system) system->Play(Children::Skip);
}
void SwagBoxRevealVfx::PlayReveal() {
    if (_stage == Stage::Idle) PlayAnticipation();
    _stage = Stage::Revealed;
    _elapsed = 0;
}
void SwagBoxRevealVfx::FadeOut(float duration) {
    if (_stage != Stage::Idle) _fadePerSecond = 1 / std::max(duration, 0.01f);
}

void SwagBoxRevealVfx::Enter(Stage stage) {
    _stage = stage;
    _elapsed = _fadePerSecond = 0;
    _fade = 1;
    for (const Ref<CanvasGroup>& effect : {_interiorRoot, _chestRoot, _rewardRoot})
        effect->SetAlpha(0);
    if (stage == Stage::Idle)
        for (const Ref<ParticleSystem>& system : _interior)
            if (system) system->StopAndClear(Children::Skip);
    SetInteriorOpacity(0);
}

void SwagBoxRevealVfx::SetInteriorOpacity(float opacity) {
    _interiorRoot->SetAlpha(opacity);
    for (const Ref<ParticleSystem>& system : _interior)
        if (system) system->material.opacity = opacity;
}

void SwagBoxRevealVfx::LateUpdate() {
    if (_stage == Stage::Idle) return;
    _elapsed += Time::DeltaTime();
    _fade -= _fadePerSecond * Time::DeltaTime();
    if (_fade <= 0) return Enter(Stage::Idle);
    if (_stage == Stage::Anticipation)
        return SetInteriorOpacity(_fade * (0.7f + 0.15f * std::sin(16 * _elapsed)) * Rise(_elapsed / 0.1f));

    const float chest = _fade * (1 - Rise((_elapsed - _chestSustain) / _chestFade));
    SetInteriorOpacity(chest);
    if (_elapsed > _chestSustain + _chestFade)
        for (const Ref<ParticleSystem>& system : _interior)
            if (system && system->IsPlaying()) system->StopAndClear(Children::Skip);
    if (_chestAnchor) _chestRoot->SetAlpha(chest * Rise(_elapsed / 0.12f));
    if (!_itemAnchor) return;
    _rewardRoot->SetAlpha(_fade * Rise((_elapsed - 0.16f) / 0.42f));
    _rewardRoot->GetNode().SetPosition(_itemAnchor->Position());
}

} // namespace Vostrelin
