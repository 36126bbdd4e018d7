/*
 * Fills a card with the look, percentage and example pictures of one chance, and builds the
 * animation that brings it in. Reveal reads the percentage and the picture count that Bind stored,
 * so it has to follow Bind. A card can be bound again and again, because the authored height and
 * wording are saved before they are first changed.
 */
#include "game/swag/info/SwagBoxInfoCard.h"

#include "engine/animation/Tweens.h"
#include "engine/core/Format.h"
#include "engine/core/Strings.h"
#include "engine/ui/UiRect.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagBoxInfoCard);

namespace {
Tween PopIn(Node& node, float duration, float overshoot) {
    return Tweens::Scale(node, 1.0f, duration).From(0.0f).SetEase(Ease::OutBack, overshoot);
}
} // namespace

void SwagBoxInfoCard::Describe(Fields& f) {
    f("_body", _body);
    f("_icon", _icon);
    f("_rarity", _rarity);
    f("_chance", _chance);
    f("_or", _or);
    f("_guaranteed", _guaranteed);
    f("_skins", _skins);
    f("_skinTemplate", _skinTemplate);
}

// Shows one decimal at most: 12.5 gives "12.5%" and 30 gives "30%".
std::string SwagBoxInfoCard::FormatPercent(float percent) {
    return Format("{0:0.#}%", percent);
}

void SwagBoxInfoCard::Bind(const SwagBoxChance& chance, bool afterAnother, const SwagBoxesConfig& config) {
    _percent = chance.percent;
    // Without settings for the rarity, or without one of the sprites, the card keeps what it
    // showed before.
    if (const SwagBoxesConfig::RaritySettings* look = config.GetRaritySettings(chance.rarity)) {
        if (look->mysteryBackground) _body->SetSprite(look->mysteryBackground);
        if (look->mysteryIcon) _icon->SetSprite(look->mysteryIcon);
        _rarity->SetColor(look->mysteryLabelColor);
    }
    _rarity->SetText(Strings::ToUpper(EnumName(chance.rarity)));
    _chance->SetText(FormatPercent(_percent));
    _or->SetActive(afterAnother);
    _guaranteed->GetNode().SetActive(_percent >= 100);
    // A card that stood for the modifiers goes back to the template's own wording.
    if (!_guaranteedText) _guaranteedText = _guaranteed->GetText();
    _guaranteed->SetText(chance.rarity == SwagRarity::Modifier ? ModifierGuaranteed : *_guaranteedText);
    ShowSkins(chance.examples);
}

void SwagBoxInfoCard::ShowSkins(const SwagItems& skins) {
    // An example without a picture is left out.
    _skinCount = 0;
    for (const SwagBoxItemConfig* item : skins) {
        if (!item || !item->icon) continue;
        // The count is also the next free place in the pool, so a new picture is made only when
        // the pool has run out.
        if (_skinCount == _skinIcons.size()) _skinIcons.push_back(Instantiate<Image>(_skinTemplate, _skins));
        _skinIcons[_skinCount]->SetSprite(item->icon);
        _skinIcons[_skinCount++]->GetNode().SetActive(true);
    }
    for (size_t i = _skinCount; i < _skinIcons.size(); ++i)
        _skinIcons[i]->GetNode().SetActive(false);
    _skins->SetActive(_skinCount > 0);
    // A strip 40 high adds 44, the gap of 4 included.
    _extraHeight = _skinCount > 0 ? UiRect::Of(*_skins).SizeDelta().y + SkinsGap : 0;
    // The card grows downward to make room for the strip.
    UiRect& card = UiRect::Of(GetNode());
    // Adding to the current height instead would make the card taller with each binding.
    if (_bodyHeight < 0) _bodyHeight = card.SizeDelta().y;
    card.SetSizeDelta({card.SizeDelta().x, _bodyHeight + _extraHeight});
}

Tween SwagBoxInfoCard::Reveal() {
    // The chance counts up from nothing.
    _chance->SetText(FormatPercent(0));
    // Steps on the way are rounded to whole numbers, and the end shows the exact value: a chance
    // of 12.5 passes through 12 and stops at 12.5. The text is captured by itself, so the callback
    // does not reach through the card.
    const auto count = [text = _chance, percent = _percent](float value) {
        if (text) text->SetText(FormatPercent(value < percent ? RoundHalfEven(value) : percent));
    };
    const TweenSequence sequence =
        Tweens::Sequence()
            .Insert(0, PopIn(_body->GetNode(), 0.35f, 1.2f))
            .Insert(0, PopIn(*_or, 0.25f, DefaultOvershoot))
            .Insert(0.1f, Tweens::Value(0.0f, _percent, 0.55f, count).SetEase(Ease::OutCubic))
            .Insert(0.2f, Tweens::PunchRotation(_icon->GetNode(), {0, 0, 14}, 0.45f, 7))
            .Insert(0.4f, PopIn(_guaranteed->GetNode(), 0.3f, 2.5f));
    // Hidden pictures left in the pool are not animated.
    for (size_t i = 0; i < _skinCount; ++i)
        sequence.Insert(0.3f + 0.08f * static_cast<float>(i), PopIn(_skinIcons[i]->GetNode(), 0.35f, 2));
    return sequence;
}

} // namespace Vostrelin
