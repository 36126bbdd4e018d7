#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The looks of a helmet or a shoe, one for each upgrade level.
class LevelVariants {
public:
    /// A level beyond the last shows the last.
    void Show(int level, bool leaveAll = false) const;
    /// Lists its fields among its owner's.
    void Describe(Fields& f);

private:
    struct Variant {
        int index = 0;
        Ref<Node> model;

        void Describe(Fields& f);
    };

    bool _useVariants = false;
    std::vector<Variant> _variants;
};

} // namespace Vostrelin
