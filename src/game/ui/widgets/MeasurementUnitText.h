#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Writes the unit of distance or speed into its node's text.
class MeasurementUnitText : public Component {
public:
    enum class Unit { Distance, Speed };

    void Refresh();
    void Describe(Fields& f) override;

private:
    void OnCreate() override;

    Unit _unit = Unit::Distance;
};

} // namespace Vostrelin
