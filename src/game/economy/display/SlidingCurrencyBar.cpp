/*
 * Slides the bar in for a payout and out again after a delay, with `_showing` counting the payouts
 * that hold it. Pair each ShowAsync that names a currency with one HideAsync.
 */
#include "game/economy/display/SlidingCurrencyBar.h"

#include "engine/animation/UiTweens.h"
#include "engine/ui/UiRect.h"
#include "game/economy/display/CurrencyDisplay.h"

namespace Vostrelin {

REGISTER_COMPONENT(SlidingCurrencyBar);

void SlidingCurrencyBar::Describe(Fields& f) {
    f("_shownY", _shownY);
    f("_slideSeconds", _slideSeconds);
    f("_hideDelay", _hideDelay);
}

Task<> SlidingCurrencyBar::ShowAsync(std::set<Currency> currencies) {
    if (currencies.empty()) co_return;
    ++_showing;
    for (CurrencyDisplay* display : GetNode().GetAllInChildren<CurrencyDisplay>(Search::IncludeInactive))
        display->GetNode().SetActive(currencies.contains(display->GetCurrency()));
    UiRect& rect = UiRect::Of(GetNode());
    // The resting height is taken once; reading it on a later show could record a position in the
    // middle of a slide.
    if (!_hiddenY) _hiddenY = rect.AnchoredPosition().y;
    co_await Tweens::AnchoredMoveY(rect, _shownY, _slideSeconds)
        .SetEase(Ease::OutBack)
        .SetUnscaled()
        .SetLink(GetNode());
}

Task<> SlidingCurrencyBar::HideAsync() {
    if (!_hiddenY || _showing == 0) co_return;
    co_await DelayRealtime(_hideDelay, DestroyToken());
    // A payout that began meanwhile keeps the bar.
    if (--_showing > 0) co_return;
    co_await Tweens::AnchoredMoveY(UiRect::Of(GetNode()), *_hiddenY, _slideSeconds)
        .SetEase(Ease::InBack)
        .SetUnscaled()
        .SetLink(GetNode());
}

} // namespace Vostrelin
