#pragma once

#include "engine/core/Format.h"
#include "game/economy/rewards/IReward.h"

#include <stdexcept>

namespace Vostrelin {

/// Applies the rewards of one class, and plays their presentation. Register it as this.
class IRewardAcquisitionHandler {
public:
    virtual ~IRewardAcquisitionHandler() = default;
    virtual bool Handles(const IReward& reward) const = 0;
    virtual bool CanAcquire() const { return true; }
    /// A reward that it does not `Handles` is refused with an argument error.
    virtual Task<> Handle(const IReward& reward, std::string source, CancellationToken ct) = 0;

    /// The class of a reward by its kind, as analytics and errors name it.
    static std::string ClassName(SkuId sku) { return EnumName(sku) + "Reward"; }
};

template <class TReward>
class RewardAcquisitionHandler : public IRewardAcquisitionHandler {
public:
    bool Handles(const IReward& reward) const final { return reward.As<TReward>() != nullptr; }
    Task<> Handle(const IReward& reward, std::string source, CancellationToken ct) final {
        const auto* typed = reward.As<TReward>();
        if (!typed)
            throw std::invalid_argument(Format("Invalid reward type. Expected {0}, got {1}", ClassName(TReward{}.Sku()),
                                               ClassName(reward.Sku())));
        return HandleInternal(*typed, std::move(source), ct);
    }

private:
    virtual Task<> HandleInternal(TReward reward, std::string source, CancellationToken ct) = 0;
};

} // namespace Vostrelin
