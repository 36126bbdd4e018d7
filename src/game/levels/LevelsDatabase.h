#pragma once

#include <vector>

namespace Vostrelin {

/// The cities in play order.
class LevelsDatabase {
public:
    // TODO(levels): the list of cities.
    std::vector<int> Keys() const { return {}; }
};

} // namespace Vostrelin
