/*
 * Asks the store for a review flow and launches it only if that succeeds, turning error codes and
 * exceptions alike into a result.
 */
#include "game/device/review/NativeStoreReview.h"

#include "sdk/device/IStoreReview.h"

namespace Vostrelin {

Task<StoreReviewResult> NativeStoreReview::RequestAsync() {
    try {
        if (const std::string code = co_await _store.RequestReviewFlow(); code != Sdk::IStoreReview::NoError) {
            Log::Warning("[RateUs] The review flow request failed: {}", code);
            co_return {false, code};
        }
        const std::string code = co_await _store.LaunchReviewFlow();
        Log::Info("[RateUs] The review flow finished: {}", code);
        co_return {code == Sdk::IStoreReview::NoError, code};
    } catch (const std::exception& error) {
        Log::Exception(error);
        // The exception's type name takes the place of the store's code, so the caller still has
        // something to report.
        co_return {false, ExceptionTypeName(std::current_exception())};
    }
}

} // namespace Vostrelin
