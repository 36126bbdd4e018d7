#include "game/devtools/probes/FpsMeter.h"

#include "engine/ui/Text.h"

#include <cfenv>
#include <cmath>

namespace Vostrelin {

REGISTER_COMPONENT(FpsMeter);

void FpsMeter::Describe(Fields& f) {
    f("_label", _label);
    f("_updateInterval", _updateInterval);
}

std::string FpsMeter::Label(int frames, float seconds) {
    // The default rounding of the floating point unit takes halves to the even neighbour.
    return fmt::format("{} FPS", static_cast<long>(std::nearbyint(static_cast<double>(frames) / seconds)));
}

void FpsMeter::Update() {
    ++_frames;
    _elapsed += Time::UnscaledDeltaTime();
    if (_elapsed < _updateInterval) return;
    if (_label) _label->SetText(Label(_frames, _elapsed));
    _elapsed = 0;
    _frames = 0;
}

} // namespace Vostrelin
