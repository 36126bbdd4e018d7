#pragma once

#include "engine/ui/Text.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// A line across the visible glyphs of the text that is its parent.
class TextStrikeLine : public UiComponent {
public:
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void OnEnable() override { _dirty = true; }
    void LateUpdate() override;
    void Fit();

    Ref<Text> _text;
    float _overhang = 4;
    float _heightRatio = 0.5f;
    float _thickness = 4;
    bool _dirty = true;
};

} // namespace Vostrelin
