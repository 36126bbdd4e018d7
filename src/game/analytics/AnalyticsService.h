#pragma once

#include "game/analytics/AnalyticsConstants.h"
#include "game/analytics/AnalyticsParams.h"
#include "game/boot/IService.h"

namespace Vostrelin {

/// The one gateway to the analytics SDK: adds the default parameters to every event, and holds events back until
/// tracking is allowed.
// TODO(analytics): the queue, the default parameters and the SDK.
class AnalyticsService : public IService, public IEssentialService {
public:
    /// Never throws.
    void TrySendEvent(std::string, AnalyticsParams = {}) {}

    void SendErrorEvent(const std::string&) {}
    void SendErrorEvent(const std::string& /*type*/, const std::string& /*message*/, std::exception_ptr) {}

    void SetCurrentLevel(int) {}
    void SetUserCardValue(const std::string& /*key*/, const std::string& /*value*/) {}
    void SetAccumulatedIncomeLevel(int) {}
};

} // namespace Vostrelin
