#pragma once

#include "engine/platform/Screen.h"
#include "game/ui/animations/rect/SlideAnimation.h"

namespace Vostrelin {

/// A slide whose hidden end lies beyond the edge of the screen.
class ShowFromBehindScreen : public SlideAnimation {
public:
    Vector2 GetBehindScreen() const {
        // In a small window the canvas has more units than the screen has pixels.
        const UiRect* canvas = &*_reference;
        while (const UiRect* parent = canvas->ParentRect())
            canvas = parent;
        return _slideSide * (_reference->Size() + glm::max(Screen::Size(), canvas->Size()) + _endValue);
    }

private:
    Vector2 HiddenPosition() const override { return GetBehindScreen(); }
};

using ShowOtherFromBehindScreen = OtherTarget<ShowFromBehindScreen, "_targetRect", InitialValue::Applied>;

} // namespace Vostrelin
