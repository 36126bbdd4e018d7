/*
 * Turns a play request into calls on an animation: one direction, there and back, or a play that
 * the caller waits on only for a fixed time. `Handle` ends at once for a null animation and passes
 * any other to the chosen class's `OnHandle`. Handlers keep nothing between plays but the delay
 * read from the template.
 */
#include "game/ui/animations/AnimationHandler.h"

namespace Vostrelin {

namespace {

// The parameters are taken by value because the coroutine outlives the call: its frame keeps the
// animation alive and needs nothing from the handler.
Task<> ThereAndBack(std::shared_ptr<IAnimation> animation, std::optional<float> pause, CancellationToken token) {
    co_await animation->Forward(token);
    // `Forward` may return while its play still runs, as with `ForgetWrapper`, so that play is
    // stopped before the way back.
    co_await animation->Stop();
    if (pause) co_await Delay(*pause, token);
    co_await animation->Backward(token);
}

} // namespace

REGISTER_TYPE(AnimationHandler, OnlyForward);
REGISTER_TYPE(AnimationHandler, OnlyBackward);
REGISTER_TYPE(AnimationHandler, BothWays);
REGISTER_TYPE(AnimationHandler, DelayBothWays);
REGISTER_TYPE(AnimationHandler, TimedForward);
REGISTER_TYPE(AnimationHandler, TimedBothWays);

Task<> AnimationHandler::Handle(const std::shared_ptr<IAnimation>& animation, CancellationToken token) const {
    return animation ? OnHandle(animation, token) : Task<>{};
}

Task<> OnlyForward::OnHandle(const std::shared_ptr<IAnimation>& animation, CancellationToken token) const {
    return animation->Forward(token);
}

Task<> OnlyBackward::OnHandle(const std::shared_ptr<IAnimation>& animation, CancellationToken token) const {
    return animation->Backward(token);
}

Task<> BothWays::OnHandle(const std::shared_ptr<IAnimation>& animation, CancellationToken token) const {
    return ThereAndBack(animation, std::nullopt, token);
}

Task<> DelayBothWays::OnHandle(const std::shared_ptr<IAnimation>& animation, CancellationToken token) const {
    return ThereAndBack(animation, _delay, token);
}

Task<> TimedHandler::OnHandle(const std::shared_ptr<IAnimation>& animation, CancellationToken token) const {
    // Both the play and the wait get the token, so cancelling reaches each. With a delay of 0.3
    // and a one-second tween, the caller goes on after 0.3 seconds and the tween runs 0.7 more.
    Play(animation, token).Forget();
    return Delay(_delay, token);
}

Task<> TimedForward::Play(const std::shared_ptr<IAnimation>& animation, CancellationToken token) const {
    return animation->Forward(token);
}

Task<> TimedBothWays::Play(const std::shared_ptr<IAnimation>& animation, CancellationToken token) const {
    return ThereAndBack(animation, std::nullopt, token);
}

} // namespace Vostrelin
