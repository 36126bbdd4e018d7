#pragma once

#include "engine/ui/CanvasGroup.h"
#include "game/swag/info/SwagBoxInfoCard.h"

namespace Vostrelin {

/// One item of a box: its number, and a card for each rarity that it may have.
class SwagBoxInfoRow : public Component {
public:
    void Bind(int index, const std::vector<SwagBoxChance>& chances, const SwagBoxesConfig& config);
    Tween Reveal();

    void Describe(Fields& f) override;

private:
    /// The row grows by what the tallest strip of examples under its cards adds.
    void FitCards(float extraHeight);

    Ref<CanvasGroup> _group;
    Ref<Node> _separator;
    Ref<Node> _number;
    Ref<Text> _numberLabel;
    Ref<Node> _cards;
    Template _cardTemplate;
    /// Made as needed and kept; those past the count are hidden.
    std::vector<Ref<SwagBoxInfoCard>> _cardViews;
    size_t _cardCount = 0;
    /// The row's authored height, read on first use; below 0 until then.
    float _cardsHeight = -1;
};

} // namespace Vostrelin
