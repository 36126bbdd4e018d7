#pragma once

#include "engine/ui/UiComponent.h"

namespace Engine {

/// Cuts off, for drawing and for input, whatever under its node lies outside its rectangle.
class Mask : public UiComponent {
public:
    Insets padding;

    void Describe(Fields& f) override;

private:
    void OnEnable() override { GetRect(); }
};

} // namespace Engine
