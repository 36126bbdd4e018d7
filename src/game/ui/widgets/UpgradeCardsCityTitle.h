#pragma once

#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// The city's name above the upgrade cards, whose backing grows to take it in.
class UpgradeCardsCityTitle : public Component {
public:
    void SetText(const std::string& cityName);
    void Describe(Fields& f) override;

private:
    Ref<Text> _text;
    Ref<UiRect> _backing;
    float _extraHeight = 70;
};

} // namespace Vostrelin
