/*
 * Packs the figures of a free charge, when it is shown and when it is claimed, into parameter
 * lists under the shared property names.
 */
#pragma once

#include "game/analytics/AnalyticsConstants.h"
#include "game/analytics/AnalyticsParams.h"

namespace Vostrelin {

/// The parameters of the events around a free charge. Flags travel as 1 or 0.
namespace FreeNitroClaimAnalytics {

inline AnalyticsParams Shown(int charges, int claimNumber, bool x2Available, bool isTutorial) {
    using namespace AnalyticsConstants::Properties::Gameplay;
    // Braces accept the step from `bool` to `int`, as it loses nothing, and would refuse a
    // narrowing one.
    return {
        {Charges, charges}, {ClaimNumber, claimNumber}, {X2Available, int{x2Available}}, {IsTutorial, int{isTutorial}}};
}

inline AnalyticsParams Claimed(bool isDoubled, int chargesGranted, int chargesAfter, int claimNumber, bool isTutorial) {
    using namespace AnalyticsConstants::Properties::Gameplay;
    // `Charges` holds `chargesAfter` here, under the same key that Shown fills with `charges`.
    return {{IsDoubled, int{isDoubled}},
            {ChargesGranted, chargesGranted},
            {Charges, chargesAfter},
            {ClaimNumber, claimNumber},
            {IsTutorial, int{isTutorial}}};
}

} // namespace FreeNitroClaimAnalytics

} // namespace Vostrelin
