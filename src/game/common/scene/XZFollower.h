#pragma once

#include "game/common/scene/Follower.h"

namespace Vostrelin {

/// Follows its target over the ground, at a fixed height in the world or, with `usePlusOffset`, above the target.
class XZFollower : public Follower {
public:
    bool usePlusOffset = false;

    void Describe(Fields& f) override;

private:
    Vector3 DesiredPosition(const Node& target) const override;
    virtual float HeightFactor(const Node& /*target*/) const { return 1; }
};

} // namespace Vostrelin
