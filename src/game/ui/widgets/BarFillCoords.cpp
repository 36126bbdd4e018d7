/*
 * Writes each vertex's relative place in the rectangle into its second texture coordinates.
 */
#include "game/ui/widgets/BarFillCoords.h"

namespace Vostrelin {

REGISTER_COMPONENT(BarFillCoords);

void BarFillCoords::ModifyMesh(UiMesh& mesh) {
    const Rect box = GetRect().LocalRect();
    // An empty rectangle would mean dividing by zero below.
    if (box.IsEmpty()) return;
    for (UiQuad& quad : mesh.quads) {
        for (UiVertex& vertex : quad.corners) {
            // In a 200 by 50 box, the centre gets (0.5, 0.5) and aspect 4.
            vertex.uv1 = {(vertex.position - box.Min()) / box.Size(), box.width / box.height, 0};
        }
    }
}

} // namespace Vostrelin
