/*
 * Turns a float into parameter text by way of FormatNumber.
 */
#include "game/analytics/AnalyticsParams.h"

#include "engine/core/NumberFormat.h"

namespace Vostrelin {

AnalyticsValue::AnalyticsValue(float number) : value(FormatNumber(number)) {}

} // namespace Vostrelin
