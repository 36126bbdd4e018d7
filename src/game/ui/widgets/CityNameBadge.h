#pragma once

#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// A city's name on a plate that grows with it; past the widest plate, the font shrinks.
class CityNameBadge : public Component {
public:
    void SetText(const std::string& cityName);
    void Describe(Fields& f) override;

private:
    Ref<UiRect> _plate;
    Ref<Text> _text;
    float _fontSize = 60;
    float _minWidth = 120;
    float _maxWidth = 320;
};

} // namespace Vostrelin
