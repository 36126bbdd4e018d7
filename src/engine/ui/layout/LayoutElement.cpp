/*
 * Stores the sizes a node asks for, which Layout::Measure puts above what its other components
 * measure. Both setters mark the layout dirty, even if the value stays the same.
 */
#include "engine/ui/layout/LayoutElement.h"

namespace Engine {

REGISTER_COMPONENT(LayoutElement);

void LayoutElement::Describe(Fields& f) {
    f("ignore", _ignore);
    f("minWidth", _width.min);
    f("minHeight", _height.min);
    f("width", _width.preferred);
    f("height", _height.preferred);
    f("flexibleWidth", _width.flexible);
    f("flexibleHeight", _height.flexible);
}

void LayoutElement::SetIgnored(bool ignore) {
    _ignore = ignore;
    MarkLayoutDirty();
}

void LayoutElement::SetWanted(int axis, const LayoutSize& size) {
    (axis == 0 ? _width : _height) = size;
    MarkLayoutDirty();
}

} // namespace Engine
