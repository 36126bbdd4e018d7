/*
 * Keeps the stock of nitro charges and the distance that earns free ones. Using, adding, buying
 * and claiming all end in ChangeCharges, which caps the stock, saves and then raises the event.
 * Distance grows until it reaches the threshold and then stands still until a claim takes that
 * threshold off and fixes the next. A claim consumes its threshold before it changes the charges,
 * so that the save made there holds both.
 */
#include "game/flight/nitro/NitroService.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/economy/CurrencyService.h"
#include "game/flight/nitro/NitroConfig.h"
#include "game/flight/nitro/NitroFragment.h"
#include "game/saving/ProgressRecords.h"
#include "game/saving/SaveAsOneAction.h"
#include "game/ui/fragments/FragmentService.h"

#include <limits>

namespace Vostrelin {

void NitroData::Describe(Fields& f) {
    f("charges", charges);
    f("accumulatedDistance", accumulatedDistance);
    f("freeNitroClaims", freeNitroClaims);
    // Only a loaded count is checked here, before it can be used to look up a threshold.
    if (f.IsReading()) freeNitroClaims = HeldToCountBounds("free nitro claims", freeNitroClaims);
    f("nextThreshold", nextThreshold);
    f("hasUsedNitro", hasUsedNitro);
}

Task<> NitroService::PostInitialize(CancellationToken) {
    _fragmentService.RegisterFragment(FragmentId::Nitro);
    return {};
}

bool NitroService::TryUseCharge() {
    if (!HasCharges()) return false;
    // Set before ChangeCharges, whose save then includes it.
    Data().hasUsedNitro = true;
    ChangeCharges(-1);
    OnChargeUsed.Raise();
    return true;
}

// Zero and negative amounts are ignored, without a save or an event.
void NitroService::AddCharges(int amount) {
    if (amount > 0) ChangeCharges(amount);
}

Task<> NitroService::AddChargesVisualizedAsync(int amount) {
    // Read before the charges are added, as the start of the widget's count. Without a widget the
    // charges are still granted, and only the flight is left out.
    const int before = Charges();
    AddCharges(amount);
    const auto widget = _fragmentService.TryGetFragment<NitroFragment>(FragmentId::Nitro);
    if (!widget) return {};
    const Node& canvas = widget->GetNode().Require<UiRect>().RootCanvas()->GetNode();
    return widget->FlyChargesAsync(Vector3(canvas.Require<UiRect>().ScreenCenter(), 0), before, Charges());
}

bool NitroService::TryBuyCharges() {
    const auto cost = static_cast<double>(_config.PurchaseCost());
    // Payment and charges belong to one save action. When the spending is refused, nothing is
    // granted.
    return SaveAsOneAction([&] {
        if (!_currencyService.TrySpend(_config.PurchaseCurrency(), cost, CurrencySource::NitroPurchase)) return false;
        ChangeCharges(_config.ChargesPerPurchase());
        return true;
    });
}

// The sum is made in 64 bits, so that a large pack cannot overflow an int before the cap applies.
// There is no lower bound: the one negative amount, from TryUseCharge, comes after its check for a
// charge.
void NitroService::ChangeCharges(int amount) {
    // The configuration may name a pack of any size: the stock stops at the top of its range.
    Data().charges = static_cast<int>(std::min<int64_t>(int64_t{Data().charges} + amount, MaxStoredCount));
    Save();
    OnChargesChanged.Raise(Charges());
}

// A threshold fixed at the last claim stays as it is, even if the level multiplier changes
// meanwhile. Before the first claim the configuration's value is used without the multiplier.
float NitroService::FreeNitroThreshold() const {
    return Data().nextThreshold > 0 ? Data().nextThreshold : _config.GetThreshold(FreeNitroClaims());
}

// The step that reaches the threshold counts in full: with 990 of 1000 metres, 30 more give 1020,
// and later metres are ignored until the claim.
void NitroService::AddDistance(float metres) {
    if (!CanClaimFreeNitro()) SetDistance(AccumulatedDistance() + metres);
}

void NitroService::ForceCanClaimFreeNitro() {
    if (!CanClaimFreeNitro()) SetDistance(FreeNitroThreshold());
}

void NitroService::SetDistance(float metres) {
    Data().accumulatedDistance = metres;
    Save();
    OnAccumulatedDistanceChanged.Raise(metres);
}

// The subtraction must come first, because FreeNitroThreshold reads the value that the next line
// replaces. A counter of 1020 with a threshold of 1000 keeps 20. Saving and announcing are left to
// the caller.
void NitroService::ConsumeThreshold() {
    NitroData& data = Data();
    data.accumulatedDistance -= FreeNitroThreshold();
    data.nextThreshold = _config.GetThreshold(++data.freeNitroClaims) * _levelMultiplier;
}

void NitroService::ClaimFreeNitro() {
    if (!CanClaimFreeNitro()) return;
    ConsumeThreshold();
    ChangeCharges(1);
    OnAccumulatedDistanceChanged.Raise(AccumulatedDistance());
}

// Claims as many thresholds as the counter covers, with one save and one round of events at the
// end. With thresholds of 100, a counter of 250 and two charges per claim, two steps grant 4 and
// leave 50. Starting from infinity lets the first step pass the test for progress.
int NitroService::ClaimAll(int chargesPerClaim) {
    if (!CanClaimFreeNitro()) return 0;
    int granted = 0;
    // A threshold that the configuration makes tiny beside the counter takes a step that leaves it where it was, or
    // more steps than charges can count: the claim stops there, and the rest is claimed the next time.
    for (float before = std::numeric_limits<float>::infinity();
         CanClaimFreeNitro() && AccumulatedDistance() < before && granted < MaxStoredCount;
         granted += chargesPerClaim) {
        before = AccumulatedDistance();
        ConsumeThreshold();
    }
    ChangeCharges(granted);
    OnAccumulatedDistanceChanged.Raise(AccumulatedDistance());
    return granted;
}

} // namespace Vostrelin
