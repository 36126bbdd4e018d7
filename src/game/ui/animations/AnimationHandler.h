#pragma once

#include "game/ui/animations/IAnimation.h"

namespace Vostrelin {

/// Decides how a holder plays an animation. A template chooses one of the classes below by its "type".
class AnimationHandler {
public:
    virtual ~AnimationHandler() = default;

    /// Ends at once without an animation. The handler may be freed while the play goes on.
    Task<> Handle(const std::shared_ptr<IAnimation>& animation, CancellationToken token) const;

    virtual void Describe(Fields&) {}

protected:
    virtual Task<> OnHandle(const std::shared_ptr<IAnimation>& animation, CancellationToken token) const = 0;
};

class OnlyForward final : public AnimationHandler {
    Task<> OnHandle(const std::shared_ptr<IAnimation>& animation, CancellationToken token) const override;
};

class OnlyBackward final : public AnimationHandler {
    Task<> OnHandle(const std::shared_ptr<IAnimation>& animation, CancellationToken token) const override;
};

class BothWays final : public AnimationHandler {
    Task<> OnHandle(const std::shared_ptr<IAnimation>& animation, CancellationToken token) const override;
};

/// Pauses between the way there and the way back.
class DelayBothWays final : public AnimationHandler {
public:
    void Describe(Fields& f) override { f("_delay", _delay); }

private:
    Task<> OnHandle(const std::shared_ptr<IAnimation>& animation, CancellationToken token) const override;

    float _delay = 0;
};

/// Releases the caller after a fixed time, while the animation plays on.
class TimedHandler : public AnimationHandler {
public:
    void Describe(Fields& f) override { f("_delay", _delay); }

private:
    Task<> OnHandle(const std::shared_ptr<IAnimation>& animation, CancellationToken token) const override;
    virtual Task<> Play(const std::shared_ptr<IAnimation>& animation, CancellationToken token) const = 0;

    float _delay = 0.3f;
};

class TimedForward final : public TimedHandler {
    Task<> Play(const std::shared_ptr<IAnimation>& animation, CancellationToken token) const override;
};

class TimedBothWays final : public TimedHandler {
    Task<> Play(const std::shared_ptr<IAnimation>& animation, CancellationToken token) const override;
};

} // namespace Vostrelin
