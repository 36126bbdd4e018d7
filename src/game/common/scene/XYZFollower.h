#pragma once

#include "game/common/scene/Follower.h"

namespace Vostrelin {

/// Follows its target along the chosen axes.
class XYZFollower : public Follower {
public:
    void Describe(Fields& f) override;

private:
    Vector3 DesiredPosition(const Node& target) const override;

    bool _followX = true;
    bool _followY = true;
    bool _followZ = true;
};

} // namespace Vostrelin
