#pragma once

#include "game/ui/animations/composite/ComplexAnimation.h"

namespace Vostrelin {

/// Plays its animations all at once. The first to fail ends the play, while the others go on.
class ComplexParallelAnimation : public ComplexAnimation {
public:
    Task<> Forward(CancellationToken token) override { return All(&IAnimation::Forward, token); }
    Task<> Stop() override { return All(&IAnimation::Stop); }
    Task<> Backward(CancellationToken token) override { return All(&IAnimation::Backward, token); }

private:
    Task<> All(auto operation, const auto&... arguments) const {
        std::vector<Task<>> tasks;
        for (const auto& animation : _animations)
            tasks.push_back(std::invoke(operation, *animation, arguments...));
        return WhenAll(std::move(tasks));
    }
};

} // namespace Vostrelin
