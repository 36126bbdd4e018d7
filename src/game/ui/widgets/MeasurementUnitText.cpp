#include "game/ui/widgets/MeasurementUnitText.h"

#include "engine/ui/Text.h"
#include "game/common/text/MeasurementUnits.h"

namespace Vostrelin {

REGISTER_COMPONENT(MeasurementUnitText);

void MeasurementUnitText::Describe(Fields& f) {
    f("_unit", _unit);
}

void MeasurementUnitText::OnCreate() {
    MeasurementUnits::Changed().Subscribe(this, &MeasurementUnitText::Refresh);
    Refresh();
}

void MeasurementUnitText::Refresh() {
    GetNode().Require<Text>().SetText(_unit == Unit::Speed ? MeasurementUnits::Speed()
                                                           : MeasurementUnits::DistanceShort());
}

} // namespace Vostrelin
