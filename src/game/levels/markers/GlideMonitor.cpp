/*
 * Turns a stream of glide values into a steady gliding state and shows it through the icon's
 * alpha. StartMonitoring clears the state and waits out the delay; until then Update does nothing.
 * After that, Update flips the state only when the value has stayed past a threshold for the
 * confirm time. Stopping cancels a pending start as well.
 */
#include "game/levels/markers/GlideMonitor.h"

#include "engine/render/SpriteRenderer.h"

namespace Vostrelin {
namespace {

REGISTER_COMPONENT(GlideMonitor);

constexpr float LosingBlinkFactor = 1.5f;

float Blink(float speed) {
    // The absolute value makes two flashes of each sine period: speed 6 flashes about every 0.52
    // s.
    return static_cast<float>(std::abs(std::sin(Time::Now() * speed)));
}

} // namespace

void GlideMonitor::Describe(Fields& f) {
    f.Optional("_wingsImage", _wingsImage);
    f("_startDelay", _startDelay);
    f("_confirmTime", _confirmTime);
    f("_glideEnterThreshold", _glideEnterThreshold);
    f("_glideExitThreshold", _glideExitThreshold);
    f("_perfectThreshold", _perfectThreshold);
    f("_blinkSpeed", _blinkSpeed);
}

void GlideMonitor::StartMonitoring() {
    // Cancels an earlier wait and hides the icon, so that a second start begins afresh.
    StopMonitoring();
    ActivateAfterDelayAsync(_delay.Restart(DestroyToken())).Forget();
}

Task<> GlideMonitor::ActivateAfterDelayAsync(CancellationToken ct) {
    co_await Delay(_startDelay, ct);
    _monitoringActive = true;
}

void GlideMonitor::StopMonitoring(bool hide) {
    _delay.Cancel();
    ClearState();
    if (hide) SetAlpha(0);
}

void GlideMonitor::ResetState() {
    ClearState();
    SetAlpha(0);
}

void GlideMonitor::ClearState() {
    _monitoringActive = false;
    _isGliding = false;
    _stateTimer = 0;
}

void GlideMonitor::SetAlpha(float alpha) {
    // Without its icon the monitor still keeps its state, and shows nothing.
    if (_wingsImage) _wingsImage->material.color.a = alpha;
}

void GlideMonitor::Update() {
    if (!_monitoringActive) return;
    // Two thresholds keep a value between them from flipping the state. With 0.7 and 0.5, a glide
    // that began at 0.72 goes on at 0.6 and starts to be lost below 0.5.
    const bool changing = _isGliding ? _currentGlide < _glideExitThreshold : _currentGlide >= _glideEnterThreshold;
    // One frame back on the right side resets the timer, so short dips do not add up.
    _stateTimer = changing ? _stateTimer + Time::DeltaTime() : 0;

    if (_isGliding && changing)
        SetAlpha(Blink(_blinkSpeed * LosingBlinkFactor));
    else if (_isGliding)
        SetAlpha(_currentGlide >= _perfectThreshold ? 1 : Blink(_blinkSpeed));

    if (!changing || _stateTimer < _confirmTime) return;
    _isGliding = !_isGliding;
    _stateTimer = 0;
    // Entering a glide needs no call here: the next Update sets the alpha.
    if (!_isGliding) SetAlpha(0);
}

} // namespace Vostrelin
