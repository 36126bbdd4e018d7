#pragma once

#include "game/common/scene/XZFollower.h"

namespace Vostrelin {

/// With `_useScale`, stands higher and grows a little as its target grows.
class XZFollowerWithScale : public XZFollower {
public:
    void Describe(Fields& f) override;

private:
    float HeightFactor(const Node& target) const override;
    void AdaptTo(const Node& target) override;

    bool _useScale = false;
};

} // namespace Vostrelin
