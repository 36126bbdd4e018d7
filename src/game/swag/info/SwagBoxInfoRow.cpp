/*
 * Binds one numbered row, reusing its pooled cards, and joins the cards' own animations into the
 * row's entrance. Bind sets how many cards are in use, and Reveal animates just those, so it has
 * to come second.
 */
#include "game/swag/info/SwagBoxInfoRow.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/ui/UiRect.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagBoxInfoRow);

namespace {
constexpr float CardStagger = 0.08f;
}

void SwagBoxInfoRow::Describe(Fields& f) {
    f("_group", _group);
    f("_separator", _separator);
    f("_number", _number);
    f("_numberLabel", _numberLabel);
    f("_cards", _cards);
    f("_cardTemplate", _cardTemplate);
}

void SwagBoxInfoRow::Bind(int index, const std::vector<SwagBoxChance>& chances, const SwagBoxesConfig& config) {
    // The index counts from 0: the first row has no separator and shows the number 1.
    _separator->SetActive(index > 0);
    _numberLabel->SetText(std::to_string(index + 1));
    while (_cardViews.size() < chances.size())
        _cardViews.push_back(Instantiate<SwagBoxInfoCard>(_cardTemplate, _cards));
    _cardCount = chances.size();
    float extraHeight = 0;
    for (size_t i = 0; i < _cardViews.size(); ++i) {
        _cardViews[i]->GetNode().SetActive(i < _cardCount);
        // A surplus card is skipped after hiding, so the extra height of its earlier binding does
        // not stretch the row.
        if (i >= _cardCount) continue;
        _cardViews[i]->Bind(chances[i], i > 0, config);
        extraHeight = std::max(extraHeight, _cardViews[i]->ExtraHeight());
    }
    FitCards(extraHeight);
}

void SwagBoxInfoRow::FitCards(float extraHeight) {
    UiRect& rect = UiRect::Of(GetNode());
    // Saved before the first change, so that each fit starts from the same base: 100 with an extra
    // 44 gives 144, however often the row is bound.
    if (_cardsHeight < 0) _cardsHeight = rect.SizeDelta().y;
    rect.SetSizeDelta({rect.SizeDelta().x, _cardsHeight + extraHeight});
}

Tween SwagBoxInfoRow::Reveal() {
    // Set at once, so that the rotation below has a quarter turn to undo.
    _number->SetLocalEulerAngles({0, 0, -90});
    const TweenSequence sequence =
        Tweens::Sequence()
            .Insert(0, Tweens::Fade(*_group, 1, 0.2f).From(0.0f))
            .Insert(0, Tweens::Scale(GetNode(), 1.0f, 0.3f).From(0.85f).SetEase(Ease::OutBack))
            .Insert(0.05f, Tweens::Scale(*_number, 1.0f, 0.35f).From(0.0f).SetEase(Ease::OutBack, 2))
            .Insert(0.05f, Tweens::LocalRotate(*_number, NoRotation, 0.35f).SetEase(Ease::OutCubic));
    // The third card starts at 0.26 seconds within the row.
    for (size_t i = 0; i < _cardCount; ++i)
        sequence.Insert(0.1f + CardStagger * static_cast<float>(i), _cardViews[i]->Reveal());
    return sequence;
}

} // namespace Vostrelin
