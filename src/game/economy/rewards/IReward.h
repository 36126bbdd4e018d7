#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

enum class SkuId { Currency = 1, NoAds, SwagBox, Skin, Prop, SwagItem };

/// Something that the player is given. `Rewards.h` has the kinds, and `RewardService` grants them.
class IReward {
public:
    virtual ~IReward() = default;
    virtual SkuId Sku() const = 0;
    /// The number beside its icon.
    virtual double GetAmount() const { return 1; }
    virtual void Describe(Fields&) {}

    /// Null for another kind.
    template <class T>
    const T* As() const {
        return dynamic_cast<const T*>(this);
    }
};

/// Shared, because popups tell rewards apart by identity.
using RewardPtr = std::shared_ptr<IReward>;
/// A list read from JSON holds null in the place of each entry that was rejected.
using RewardList = std::vector<RewardPtr>;

} // namespace Vostrelin

/// `{"SkuId": "Currency", "Currency": "Rubies", "Amount": 5}`. Without a known kind it is null, and warned of.
template <>
struct Engine::Codec<Vostrelin::RewardPtr> {
    static void Read(const Reader& reader, Vostrelin::RewardPtr& reward);
    static void Write(Writer& writer, const Vostrelin::RewardPtr& reward);
};
