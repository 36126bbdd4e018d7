/*
 * Multiplies the corner colours of a mesh by an upper or a lower tint, so colours already there
 * still count and white changes nothing. Set marks the mesh dirty after storing new tints.
 */
#include "game/ui/widgets/VertexGradient.h"

namespace Vostrelin {

REGISTER_COMPONENT(VertexGradient);

void VertexGradient::Describe(Fields& f) {
    f("top", _top);
    f("bottom", _bottom);
}

void VertexGradient::Set(Color top, Color bottom) {
    _top = top;
    _bottom = bottom;
    MarkMeshDirty();
}

void VertexGradient::ModifyMesh(UiMesh& mesh) {
    // Corners run bottom left, top left, top right, bottom right.
    for (UiQuad& quad : mesh.quads) {
        if (quad.isBacking) continue;
        for (size_t corner = 0; corner < quad.corners.size(); ++corner) {
            const Color& tint = corner == 1 || corner == 2 ? _top : _bottom;
            Color& color = quad.corners[corner].color;
            // Alpha is multiplied too: 0.5 under a tint of 0.5 becomes 0.25.
            color = Color(color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a);
        }
    }
}

} // namespace Vostrelin
