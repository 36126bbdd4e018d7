#pragma once

#include "engine/ui/UiComponent.h"

namespace Engine {

/// The top of an interface. A root canvas covers the screen and scales its node so that world space is screen pixels.
/// A canvas inside another only lifts what is under it to its own sorting order, for drawing and for input.
/// Meshes and particles under a canvas are drawn in their place among its graphics.
class Canvas : public UiComponent {
public:
    /// Higher is in front. Within one order, later siblings are in front.
    int sortingOrder = 0;
    /// When false, an inner canvas keeps the order of the canvas around it.
    bool overrideSorting = true;
    /// A root canvas is at least this large both ways. Zero makes a unit one pixel.
    Vector2 referenceSize{1080, 1920};

    bool IsRoot() const;
    /// Pixels per canvas unit.
    float ScaleFactor() const;
    void FitToScreen();

    void Describe(Fields& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static float ScaleFor(const Vector2& reference);
};

} // namespace Engine
