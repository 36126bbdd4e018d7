#pragma once

#include "game/common/Game.h"

namespace Sdk {
class IStoreReview;
}

namespace Vostrelin {

struct StoreReviewResult {
    bool IsSuccess = false;
    std::string ErrorCode;
};

/// Runs the store's review flow, and turns every way that it can end into a result.
class NativeStoreReview {
public:
    explicit NativeStoreReview(Sdk::IStoreReview& store) : _store(store) {}

    Task<StoreReviewResult> RequestAsync();

private:
    Sdk::IStoreReview& _store;
};

} // namespace Vostrelin
