/*
 * Sleeps at the end of a frame until real time reaches the frames' total, or skips a long delay.
 */
#include "tools/driver/PaceKeeper.h"

#include <thread>

namespace Tools {

void PaceKeeper::Run(Engine::Phase phase) {
    if (phase != Engine::Phase::EndOfFrame) return;
    _framesSeconds += 1.0 / Engine::Runtime::MaxFrameRate;
    const auto due = _start + std::chrono::duration<double>(_framesSeconds);
    const double behind = std::chrono::duration<double>(std::chrono::steady_clock::now() - due).count();
    if (behind > MaxCatchUpSeconds) {
        // Counting the delay as played keeps it from being measured again next frame.
        _framesSeconds += behind;
        Engine::Runtime::Current().Clock().Advance(behind);
        return;
    }
    std::this_thread::sleep_until(due);
}

} // namespace Tools
