#pragma once

#include "engine/ui/Text.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Writes the unit of distance or speed into its node's text.
class MeasurementUnitText : public Component {
public:
    enum class Unit { Distance, Speed };

    void Refresh();
    void Describe(Fields& f) override;

private:
    void OnEnable() override;
    void OnDisable() override;

    Unit _unit = Unit::Distance;
    Ref<Text> _label; ///< the node's own text unless the template names another
};

} // namespace Vostrelin
