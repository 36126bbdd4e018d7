#pragma once

#include "engine/ui/Text.h"
#include "engine/ui/UiComponent.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// A line across the glyphs that its text shows, refitted after each change of the text. It must be a child of the
/// text; anywhere else it shrinks to nothing.
class TextStrikeLine final : public UiComponent {
public:
    void Describe(Fields& f) override;
    /// Fits the line to the text now.
    void Fit();

private:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    Ref<Text> _text;
    float _overhang = 4;       ///< beyond the first and last glyph
    float _heightRatio = 0.5f; ///< of the glyphs' height, from their bottom
    float _thickness = 4;
    bool _dirty = false;
};

} // namespace Vostrelin
