#pragma once

#include "engine/async/Waits.h"
#include "sdk/EventJournal.h"
#include "sdk/device/IStoreReview.h"

namespace Sdk {

/// A store that chooses not to show its prompt, and notes the request in "store_review.jsonl".
class LocalStoreReview final : public IStoreReview {
public:
    Engine::Task<std::string> RequestReviewFlow() override { return Answer("request"); }
    Engine::Task<std::string> LaunchReviewFlow() override { return Answer("launch"); }

private:
    Engine::Task<std::string> Answer(std::string call) {
        _journal.Append(call);
        co_await Engine::NextFrame();
        co_return std::string(NoError);
    }

    EventJournal _journal{"store_review.jsonl"};
};

} // namespace Sdk
