/*
 * Registers the mask and its padding; CollectCanvasItems does the clipping.
 */
#include "engine/ui/Mask.h"

namespace Engine {

REGISTER_COMPONENT(Mask);

void Mask::Describe(Fields& f) {
    f("padding", padding);
}

} // namespace Engine
