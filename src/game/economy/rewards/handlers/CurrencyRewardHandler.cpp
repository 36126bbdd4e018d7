#include "game/economy/rewards/handlers/CurrencyRewardHandler.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/economy/rewards/RewardResolver.h"
#include "game/flight/nitro/NitroFragment.h"
#include "game/flight/nitro/NitroService.h"
#include "game/ui/fragments/FragmentService.h"

namespace Vostrelin {

Task<> CurrencyRewardHandler::HandleInternal(CurrencyReward reward, std::string source, CancellationToken) {
    const std::optional<double> amount = _resolver.AmountOf(reward);
    if (!amount) {
        Log::Warning("[CurrencyReward] Formula '{}' from '{}' did not give a positive amount - skipped.",
                     reward.Formula.value_or(""), source);
    } else if (reward.Currency == Currency::Nitro) {
        co_await GrantNitroAsync(FloorToInt(*amount));
    } else {
        co_await _display.AddCurrencyVisualized(reward.Currency, std::trunc(*amount),
                                                {.ScreenCenterOffset = VectorZero}, source);
    }
}

Task<> CurrencyRewardHandler::GrantNitroAsync(int charges) {
    const int before = _nitro.Charges();
    _nitro.AddCharges(charges);
    const auto widget = _fragments.TryGetFragment<NitroFragment>(FragmentId::Nitro);
    if (!widget) return {};
    const Node& canvas = widget->GetNode().Require<UiRect>().RootCanvas()->GetNode();
    return widget->FlyChargesAsync(Vector3(canvas.Require<UiRect>().ScreenCenter(), 0), before, _nitro.Charges());
}

} // namespace Vostrelin
