#pragma once

#include "game/chests/room/BuffChest.h"
#include "game/chests/room/MoleVisual.h"

namespace Vostrelin {

/// The root of the chest room.
class BuffChestStateActors final : public Component {
public:
    BuffChest& Chest() const { return *_buffChest; }
    MoleVisual& Mole() const { return *_mole; }

    void Describe(Fields& f) override;

private:
    Ref<BuffChest> _buffChest;
    Ref<MoleVisual> _mole;
};

} // namespace Vostrelin
