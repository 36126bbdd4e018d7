#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class MobileJoystick;

/// Steers a pig in place of the player.
class IPigInputSource {
public:
    virtual ~IPigInputSource() = default;
    virtual bool Active() const = 0;
    /// x turns right, y lowers the nose; no longer than 1.
    virtual Vector2 Read() = 0;
};

class NoInput final : public IPigInputSource {
public:
    /// It holds nothing, so every pig that nobody steers shares this one.
    static const std::shared_ptr<IPigInputSource>& Instance();
    bool Active() const override { return false; }
    Vector2 Read() override { return {0, 0}; }
};

/// Reads the stick from the pig's input source, else the joystick while it is held, else the keys, and keeps count
/// of how much a flight was steered.
class PigSteering {
public:
    void SetJoystick(Ref<MobileJoystick> joystick) { _joystick = std::move(joystick); }
    void SetSource(std::shared_ptr<IPigInputSource> source) { _source = std::move(source); }
    bool HasSource() const { return _source != nullptr; }

    void BeginFlight();
    void HandleControls(float dt);
    void ResetJoystick() const;

    Vector2 Stick() const { return _stick; }
    bool WasTouched() const { return _usageSeconds > 0; }
    /// Resting a thumb on the joystick does not count.
    float UsageSeconds() const;

private:
    Ref<MobileJoystick> _joystick;
    std::shared_ptr<IPigInputSource> _source;
    Vector2 _stick{0};
    float _usageSeconds = 0;
    float _maxDeflection = 0;
};

} // namespace Vostrelin
