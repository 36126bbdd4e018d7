/*
 * Keeps game time as an anchor pair plus the device time elapsed since, plus a developer offset.
 * Initialize obtains the first time, settles the saved offset and anchors; after that every tick
 * goes through AdvanceTime, which moves the clock forward, pays out whole seconds as events and
 * regularly saves the last moment seen. Returning from a long absence freezes the clock until the
 * time sources have been asked again. The anchors hold time without the offset, while the current
 * time and the saved logout include it.
 */
#include "game/device/time/TimeService.h"

#include "engine/core/ScopeExit.h"
#include "engine/platform/Application.h"
#include "game/device/user/UserService.h"

namespace Vostrelin {
namespace {
constexpr float SaveIntervalSec = 5;
constexpr double DriftThresholdSec = 90;
constexpr double BackwardJumpToleranceSec = 5;
constexpr double ResumeRevalidateGapSec = 60;
constexpr double MaxSecondsPerAdvance = 100'000;

} // namespace

TimeService::TimeService(NtpTimeProvider& ntpProvider, GoogleTimeProvider& googleProvider, UserService& userService)
    : _ntpProvider(ntpProvider), _googleProvider(googleProvider), _userService(userService) {
    Application::Current().OnFocus.Subscribe(this, &TimeService::HandleFocusChanged);
}

Task<> TimeService::Initialize(CancellationToken ct) {
    const std::optional<DateTime> serverTime = co_await (
        _userService.Data().NoAdsPlayOffline ? FetchServerTimeOnceAsync(ct) : FetchServerTimeWithRetryAsync(ct));
    const DateTime time = serverTime.value_or(DateTime::UtcNow());

    // Only missing dates are filled in, so a first launch starts with no time away and later
    // launches keep their registration date.
    for (const auto key : {TimeSaveManager::RegistrationDateKey, TimeSaveManager::LastLogoutKey})
        if (!_saveManager.ValueExists(key)) _saveManager.SaveTime(key, time);
    _cheatOffset = _saveManager.LoadTimeSpan(TimeSaveManager::CheatOffsetKey);
    // Needs the offset loaded and the last logout present, since it changes both, and must run
    // before the current time is computed from the offset.
    ApplyPendingOfflineSkip();

    AnchorAt(time);
    // Assigned directly, so the step from the device's time to this one raises no second events.
    _currentTimeUtc = time + _cheatOffset;
    ValidateAgainstSystem(serverTime);
    _isInitialized = true;
}

DateTime TimeService::GetRegistrationDate() const {
    return _saveManager.LoadTime(TimeSaveManager::RegistrationDateKey).value_or(DateTime::MinValue());
}

// The saved logout is read on every call, and saves made during play overwrite it. Callers must
// ask after Initialize and before the first such save to get the time away.
TimeSpan TimeService::GetOfflineDuration() const {
    const auto lastLogout = _saveManager.LoadTime(TimeSaveManager::LastLogoutKey);
    if (!lastLogout || _loginTimeUtc - *lastLogout <= TimeSpan::Zero()) return TimeSpan::Zero();
    return _loginTimeUtc - *lastLogout;
}

// Both anchors must change together, and `time` must not include the cheat offset, because
// Candidate adds it.
void TimeService::AnchorAt(DateTime time) {
    _loginTimeUtc = time;
    _systemAnchorUtc = DateTime::UtcNow();
}

void TimeService::AdvanceTime() {
    if (_resumeValidationInProgress) return;
    const DateTime candidate = Candidate();
    const double elapsed = (candidate - _currentTimeUtc).TotalSeconds();
    // If the device's clock is set back an hour at 12:00, the candidate is 11:00; re-anchoring
    // lets the clock go on from 12:00 instead of standing still for an hour. Steps back of up to 5
    // s just wait until the candidate catches up.
    if (elapsed < -BackwardJumpToleranceSec) {
        AnchorAt(_currentTimeUtc - _cheatOffset);
        Log::Warning("[TimeService] Backward clock jump of {:.0f}s absorbed by re-anchoring.", -elapsed);
    }
    if (elapsed <= 0) return;

    _currentTimeUtc = candidate;
    PayOutSeconds(elapsed);
    // Saving before this point would overwrite the last logout that Initialize still has to work
    // with.
    if (!_isInitialized) return;

    _timeSinceLastSave += static_cast<float>(elapsed);
    if (_timeSinceLastSave < SaveIntervalSec) return;
    _timeSinceLastSave = 0;
    SaveLastLogout();
    ValidateAgainstSystem(std::nullopt);
}

// Fractions carry over: 0.4 s and then 0.7 s pay one second and keep 0.1. The cap spreads a huge
// jump over several calls, so 250,000 s pays 100,000 twice and the rest on the third.
void TimeService::PayOutSeconds(double elapsed) {
    _secondAccumulator += elapsed;
    const int seconds = static_cast<int>(std::min(_secondAccumulator, MaxSecondsPerAdvance));
    if (seconds < 1) return;
    _secondAccumulator -= seconds;
    for (int i = 0; i < seconds; ++i)
        OnSecondPassed.Raise();
    OnSecondsPassed.Raise(seconds);
    OnSecondPassedOnce.Raise();
}

void TimeService::SaveLastLogout() {
    _saveManager.SaveTime(TimeSaveManager::LastLogoutKey, _currentTimeUtc);
}

void TimeService::ValidateAgainstSystem(std::optional<DateTime> serverTime) {
    const DateTime device = DateTime::UtcNow();
    // The offset is taken out so that developer skips do not count as drift.
    const double ahead = (_currentTimeUtc - _cheatOffset - device).TotalSeconds();
    const double drift = serverTime ? (*serverTime - device).TotalSeconds() : 0;
    const bool isAhead = ahead > DriftThresholdSec;
    const bool hasDrifted = std::abs(drift) > DriftThresholdSec;
    if (isAhead) Log::Warning("[TimeService] Clock drift detected: tracked is {:.0f}s ahead of system.", ahead);
    if (hasDrifted) Log::Warning("[TimeService] server vs system drift: {:.0f}s.", drift);

    const bool valid = !isAhead && !hasDrifted;
    if (std::exchange(_isTimeValid, valid) != valid) OnTimeValidated.Raise(valid);
}

void TimeService::HandleFocusChanged(bool hasFocus) {
    if (!_isInitialized) return;
    if (!hasFocus) {
        _focusLostAtUtc = DateTime::UtcNow();
        return SaveLastLogout();
    }
    // Clearing the moment keeps a second focus event from measuring the same absence again.
    const auto lostAt = std::exchange(_focusLostAtUtc, std::nullopt);
    if (lostAt && (DateTime::UtcNow() - *lostAt).TotalSeconds() > ResumeRevalidateGapSec)
        RevalidateAfterResumeAsync().Forget();
    else
        AdvanceTime();
}

// The inner block ends before AdvanceTime because that call returns at once while the flag is set.
// With no answer the old anchors stay, and the device's clock covers the gap.
Task<> TimeService::RevalidateAfterResumeAsync() {
    {
        _resumeValidationInProgress = true;
        const ScopeExit thaw([this] { _resumeValidationInProgress = false; });
        if (const auto time = co_await RaceProvidersAsync({})) AnchorAt(time->utc);
    }
    AdvanceTime();
}

void TimeService::AddOffset(TimeSpan offset) {
    _cheatOffset += offset;
    _saveManager.SaveTimeSpan(TimeSaveManager::CheatOffsetKey, _cheatOffset);
    AdvanceTime();
    Log::Info("[TimeService] AddOffset: +{} | New time: {} | TotalCheatOffset: {}", offset.ToString(),
              _currentTimeUtc.ToString("u"), _cheatOffset.ToString());
}

void TimeService::QueueOfflineSkip(TimeSpan span) {
    if (span <= TimeSpan::Zero()) return;
    const TimeSpan pending = _saveManager.LoadTimeSpan(TimeSaveManager::PendingOfflineSkipKey) + span;
    _saveManager.SaveTimeSpan(TimeSaveManager::PendingOfflineSkipKey, pending);
    Log::Info("[TimeService] Queued OFFLINE skip: +{} (total pending {}). Applies on next launch.", span.ToString(),
              pending.ToString());
}

// Erases the registration and logout dates too; GetRegistrationDate gives MinValue until the next
// Initialize.
void TimeService::ResetToRealTime() {
    _cheatOffset = {};
    _currentTimeUtc = _loginTimeUtc = _systemAnchorUtc = DateTime::UtcNow();
    _saveManager.ResetAll();
    Log::Info("[TimeService] ResetToRealTime: cheats dropped | New time: {}", _currentTimeUtc.ToString("u"));
}

// Moves the logout back and the clock forward by the same span. With a logout at 10:00, a start at
// 11:00 and 2 h queued, the logout becomes 08:00 and the time away 3 h. Clearing the queue keeps
// the next launch from applying it again.
void TimeService::ApplyPendingOfflineSkip() {
    const TimeSpan pending = _saveManager.LoadTimeSpan(TimeSaveManager::PendingOfflineSkipKey);
    if (pending <= TimeSpan::Zero()) return;
    if (const auto lastLogout = _saveManager.LoadTime(TimeSaveManager::LastLogoutKey))
        _saveManager.SaveTime(TimeSaveManager::LastLogoutKey, *lastLogout - pending);
    _cheatOffset += pending;
    _saveManager.SaveTimeSpan(TimeSaveManager::CheatOffsetKey, _cheatOffset);
    _saveManager.SaveTimeSpan(TimeSaveManager::PendingOfflineSkipKey, {});
    Log::Info("[TimeService] Applied pending OFFLINE skip: +{}", pending.ToString());
}

} // namespace Vostrelin
