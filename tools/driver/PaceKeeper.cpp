#include "tools/driver/PaceKeeper.h"

#include <thread>

namespace Tools {

void PaceKeeper::Run(Engine::Phase phase) {
    if (phase != Engine::Phase::EndOfFrame) return;
    _framesSeconds += 1.0 / Engine::Runtime::MaxFrameRate;
    std::this_thread::sleep_until(_start + std::chrono::duration<double>(_framesSeconds));
}

} // namespace Tools
