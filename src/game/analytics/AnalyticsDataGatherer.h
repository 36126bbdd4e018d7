#pragma once

#include "game/analytics/AnalyticsParams.h"

namespace Vostrelin {

/// The parameters that every analytics event carries: the player's city, cards and looks. Gathered above the
/// analytics, where those live.
class AnalyticsDataGatherer {
public:
    virtual ~AnalyticsDataGatherer() = default;

    virtual AnalyticsParams GatherDefaultAnalyticsData() const = 0;
    virtual int CurrentLevel() const = 0;
};

} // namespace Vostrelin
