#pragma once

#include "engine/async/Task.h"

#include <string>

namespace Sdk {

/// The store's own rating prompt. Both steps end with the name of the store's error code.
class IStoreReview {
public:
    static constexpr std::string_view NoError = "NoError";

    virtual ~IStoreReview() = default;

    virtual Engine::Task<std::string> RequestReviewFlow() = 0;
    /// Ends when the prompt has gone, if the store chose to show one; it never tells.
    virtual Engine::Task<std::string> LaunchReviewFlow() = 0;
};

} // namespace Sdk
