#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Opens once, when start-up has finished. After a failed start-up it stays closed.
class BootGate {
public:
    Task<> WaitAsync(CancellationToken ct) const { return _tcs.GetTask().WithCancellation(ct); }
    bool IsOpen() const { return _tcs.IsDone(); }
    void Complete() { _tcs.TrySetResult(); }

private:
    CompletionSource<> _tcs;
};

} // namespace Vostrelin
