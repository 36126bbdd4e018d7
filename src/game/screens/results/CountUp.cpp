/*
 * Eases a number between two values frame by frame through a callback, and formats such numbers
 * for display.
 */
#include "game/screens/results/CountUp.h"

#include "game/common/text/PriceFormatterUtility.h"

namespace Vostrelin {

// `show` is taken by value because the coroutine keeps it across frames, when a caller's temporary
// would be gone.
Task<> CountAsync(double from, double to, float seconds, std::function<void(double)> show, CancellationToken ct) {
    for (float elapsed = 0; elapsed < seconds; elapsed += Time::DeltaTime()) {
        show(from + (to - from) * SmoothStep(0, 1, elapsed / seconds));
        co_await NextFrame(ct);
    }
    // With zero or negative seconds the loop is skipped and this is the one call.
    show(to);
}

std::string FormatWhole(double value) {
    return PriceFormatterUtility::FormatPrice(RoundHalfEven(value));
}

} // namespace Vostrelin
