/*
 * Keeps a label showing the current unit of speed or distance, rewriting it whenever the units
 * change while the component is enabled.
 */
#include "game/ui/widgets/MeasurementUnitText.h"

#include "engine/ui/Text.h"
#include "game/common/text/MeasurementUnits.h"

namespace Vostrelin {

REGISTER_COMPONENT(MeasurementUnitText);

void MeasurementUnitText::Describe(Fields& f) {
    f("_unit", _unit);
    f.Optional("_label", _label);
}

void MeasurementUnitText::OnEnable() {
    // A label from the template wins; with neither, Refresh does nothing.
    if (Text* own = GetNode().Get<Text>(); !_label && own) _label = *own;
    MeasurementUnits::Changed().Subscribe(this, &MeasurementUnitText::Refresh);
    // Catches up with a change made while this was disabled and unsubscribed.
    Refresh();
}

void MeasurementUnitText::OnDisable() {
    MeasurementUnits::Changed().Unsubscribe(this, &MeasurementUnitText::Refresh);
}

void MeasurementUnitText::Refresh() {
    if (_label) _label->SetText(_unit == Unit::Speed ? MeasurementUnits::Speed() : MeasurementUnits::DistanceShort());
}

} // namespace Vostrelin
