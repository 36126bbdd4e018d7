#pragma once

#include "engine/ui/UiMesh.h"

#include <optional>
#include <string_view>

namespace Engine {

class Fields;

/// The look of a rounded rectangle: an entry of content/ui/styles.json. Lengths are canvas units.
struct UiStyle {
    Color top;
    std::optional<Color> bottom;
    float radius = 36;
    float outline = 0;
    std::optional<Color> outlineColor; ///< Ink when absent; only a colour given here takes the image's tint.
    float lip = 0;                     ///< A darker band along the bottom.
    float highlight = 0;               ///< The strength of a light band along the top.
    float shadow = 0;                  ///< How far a shadow in the outline's colour reaches below.

    /// Null when there is no such style.
    static const UiStyle* Find(std::string_view name);

    void AddTo(UiMesh& mesh, const Rect& box, const Color& tint) const;
    void Describe(Fields& f);
};

} // namespace Engine
