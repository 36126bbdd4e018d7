/*
 * Repeats the inherited sequence, awaiting one pass before the next; stopping and skipping still
 * go through the steps once.
 */
#pragma once

#include "game/ui/animations/composite/ComplexAnimation.h"

namespace Vostrelin {

/// Plays its sequence `_loopCount` times.
class LoopComplexAnimation : public ComplexAnimation {
public:
    Task<> Forward(CancellationToken token) override {
        for (int i = 0; i < _loopCount; ++i)
            co_await ComplexAnimation::Forward(token);
    }

    Task<> Backward(CancellationToken token) override {
        for (int i = 0; i < _loopCount; ++i)
            co_await ComplexAnimation::Backward(token);
    }

    void Describe(Fields& f) override {
        ComplexAnimation::Describe(f);
        f("_loopCount", _loopCount);
    }

private:
    // At 0 a play ends at once without touching the steps; at 2, steps A, B play as A, B, A, B.
    int _loopCount = 0;
};

} // namespace Vostrelin
