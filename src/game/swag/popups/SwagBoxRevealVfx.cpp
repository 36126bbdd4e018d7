#include "game/swag/popups/SwagBoxRevealVfx.h"

#include "engine/ui/Graphic.h"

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

void SwagBoxRevealVfx::Configure(Ref<Node> itemAnchor, Color chestColor, Color rarityColor, float rewardScale) {
    Enter(Stage::Idle);
    _itemAnchor = itemAnchor;
    Tint(*_interiorRoot, chestColor);
    Tint(*_chestRoot, chestColor);
    Tint(*_rewardRoot, rarityColor, /*exact=*/true);
    _rewardRoot->GetNode().SetLocalScale(Vector3(rewardScale));
}

void SwagBoxRevealVfx::PlayAnticipation() {
    Enter(Stage::Anticipation);
}
void SwagBoxRevealVfx::PlayReveal() {
    Enter(Stage::Revealed);
}
void SwagBoxRevealVfx::FadeOut(float duration) {
    _fadePerSecond = 1 / std::max(duration, 0.01f);
}

void SwagBoxRevealVfx::Enter(Stage stage) {
    _stage = stage;
    _elapsed = _fadePerSecond = 0;
    _fade = 1;
    for (const Ref<CanvasGroup>& effect : {_interiorRoot, _chestRoot, _rewardRoot})
        effect->SetAlpha(0);
}

void SwagBoxRevealVfx::LateUpdate() {
    if (_stage == Stage::Idle) return;
    _elapsed += Time::DeltaTime();
    _fade -= _fadePerSecond * Time::DeltaTime();
    if (_fade <= 0) return Enter(Stage::Idle);
    if (_stage == Stage::Anticipation)
        return _interiorRoot->SetAlpha(_fade * (0.7f + 0.15f * std::sin(16 * _elapsed)) * Rise(_elapsed / 0.1f));

    const float chest = _fade * (1 - Rise((_elapsed - _chestSustain) / _chestFade));
    _interiorRoot->SetAlpha(chest);
    _chestRoot->SetAlpha(chest * Rise(_elapsed / 0.12f));
    _rewardRoot->SetAlpha(_fade * Rise((_elapsed - 0.16f) / 0.42f));
    if (_itemAnchor) _rewardRoot->GetNode().SetPosition(_itemAnchor->Position());
}

} // namespace Vostrelin
