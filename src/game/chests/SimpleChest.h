#pragma once

#include "game/chests/ChestBase.h"

namespace Vostrelin {

/// A level's chest that holds nothing, and only stays open for a moment.
class SimpleChest final : public ChestBase {
private:
    Task<> Show(CancellationToken ct) override;
};

} // namespace Vostrelin
