#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Whether the loading screen is playing its sequence, for those who wait for it below the start that owns it.
class LoadingSequence {
public:
    virtual ~LoadingSequence() = default;

    virtual bool IsSequenceActive() const = 0;

    Event<> SequenceFinished;
};

} // namespace Vostrelin
