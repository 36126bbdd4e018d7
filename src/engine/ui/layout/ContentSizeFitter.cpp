/*
 * Sets the chosen axes of a rectangle to the preferred size that Layout::Measure reports for its
 * node; an axis not chosen keeps its size.
 */
#include "engine/ui/layout/ContentSizeFitter.h"

namespace Engine {

REGISTER_COMPONENT(ContentSizeFitter);

void ContentSizeFitter::Describe(Fields& f) {
    f("width", _width);
    f("height", _height);
}

void ContentSizeFitter::SetFits(bool width, bool height) {
    _width = width;
    _height = height;
    MarkLayoutDirty();
}

void ContentSizeFitter::Arrange(int axis) {
    if (Fits(axis)) GetRect().SetSizeAlong(axis, Layout::Measure(GetRect(), axis).preferred);
}

} // namespace Engine
