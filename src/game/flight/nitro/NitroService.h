#pragma once

#include "game/economy/rewards/NitroCharges.h"
#include "game/saving/AbstractService.h"

namespace Vostrelin {

class CurrencyService;
class FragmentService;
class NitroConfig;

struct NitroData {
    int charges = 0;
    float accumulatedDistance = 0; ///< metres towards the next free charge
    int freeNitroClaims = 0;
    float nextThreshold = 0; ///< fixed at the last claim; 0 before the first
    bool hasUsedNitro = false;

    void Describe(Fields& f);
};

/// The player's nitro charges, and the metres flown towards a free one. Every change is saved and then announced.
class NitroService : public AbstractService<NitroData>, public NitroCharges {
public:
    NitroService(NitroConfig& config, CurrencyService& currency, FragmentService& fragments)
        : AbstractService("NitroService"), _config(config), _currencyService(currency), _fragmentService(fragments) {}

    Task<> PostInitialize(CancellationToken ct) override;

    int Charges() const { return Data().charges; }
    bool HasCharges() const { return Charges() > 0; }
    bool HasUsedNitro() const { return Data().hasUsedNitro; }
    bool TryUseCharge();
    void AddCharges(int amount) override;
    Task<> AddChargesVisualizedAsync(int amount) override;
    bool TryBuyCharges();

    float AccumulatedDistance() const { return Data().accumulatedDistance; }
    int FreeNitroClaims() const { return Data().freeNitroClaims; }
    float FreeNitroThreshold() const;
    bool CanClaimFreeNitro() const { return AccumulatedDistance() >= FreeNitroThreshold(); }
    /// The city's factor for the thresholds fixed from now on; at least 1.
    void SetLevelMultiplier(float multiplier) { _levelMultiplier = std::max(multiplier, 1.0f); }
    /// Ignored while a free charge waits to be claimed.
    void AddDistance(float metres);
    void ForceCanClaimFreeNitro();
    /// One free charge, when one is claimable; what was flown beyond its threshold stays towards the next.
    void ClaimFreeNitro();
    // These give the number of charges granted.
    int ClaimAllFreeNitro() { return ClaimAll(1); }
    int ClaimAllFreeNitroDouble() { return ClaimAll(2); }

    Event<int> OnChargesChanged;
    Event<> OnChargeUsed;
    Event<float> OnAccumulatedDistanceChanged;

private:
    int ClaimAll(int chargesPerClaim);
    /// Takes one threshold off the counter and fixes the next with the city's factor; the charges are the caller's.
    void ConsumeThreshold();
    void ChangeCharges(int amount);
    void SetDistance(float metres);

    NitroConfig& _config;
    CurrencyService& _currencyService;
    FragmentService& _fragmentService;
    float _levelMultiplier = 1;
};

} // namespace Vostrelin
