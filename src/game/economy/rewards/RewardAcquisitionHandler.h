#pragma once

#include "game/economy/rewards/IReward.h"

namespace Vostrelin {

/// Applies the rewards of one class, and plays their presentation. Register it as this.
class IRewardAcquisitionHandler {
public:
    virtual ~IRewardAcquisitionHandler() = default;
    virtual bool Handles(const IReward& reward) const = 0;
    virtual bool CanAcquire() const { return true; }
    /// Only for a reward that it `Handles`.
    virtual Task<> Handle(const IReward& reward, std::string source, CancellationToken ct) = 0;
};

template <class TReward>
class RewardAcquisitionHandler : public IRewardAcquisitionHandler {
public:
    bool Handles(const IReward& reward) const final { return reward.As<TReward>() != nullptr; }
    Task<> Handle(const IReward& reward, std::string source, CancellationToken ct) final {
        return HandleInternal(dynamic_cast<const TReward&>(reward), std::move(source), ct);
    }

private:
    virtual Task<> HandleInternal(TReward reward, std::string source, CancellationToken ct) = 0;
};

} // namespace Vostrelin
