#pragma once

#include "game/common/Game.h"

namespace Engine {
class Text;
}

namespace Vostrelin {

/// Writes the frame rate measured over each half second into a label, as "57 FPS".
class FpsMeter final : public Component {
public:
    /// Frames over seconds, rounded to the nearest whole number and halves to the even one.
    static std::string Label(int frames, float seconds);

    void Describe(Fields& f) override;

private:
    void Update() override;

    Ref<Text> _label;
    float _updateInterval = 0.5f;
    float _elapsed = 0;
    int _frames = 0;
};

} // namespace Vostrelin
