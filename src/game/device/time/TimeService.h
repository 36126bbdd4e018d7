#pragma once

#include "engine/core/DateTime.h"
#include "game/common/Game.h"
#include "game/common/IService.h"
#include "game/device/time/TimeSaveManager.h"

namespace Vostrelin {
class GoogleTimeProvider;
class NtpTimeProvider;
class UserService;

/// The clock that every countdown trusts. It starts from a server's time, runs on with the device's clock, and never
/// runs backwards. Until `Initialize` has ended it shows the device's time.
class TimeService final : public IService, public ITickable {
public:
    TimeService(NtpTimeProvider& ntpProvider, GoogleTimeProvider& googleProvider, UserService& userService);

    /// Unless the user may play offline, this waits for as long as no source answers.
    Task<> Initialize(CancellationToken ct) override;
    void Tick() override { AdvanceTime(); }

    bool IsInitialized() const { return _isInitialized; }
    /// False while the device's clock disagrees with this one.
    bool IsTimeValid() const { return _isTimeValid; }
    /// "none", "device", or a source's name, perhaps followed by "_retry" or "_late".
    const std::string& Source() const { return _source; }

    /// At most one frame old.
    DateTime GetCurrentTimeUtc() const { return _currentTimeUtc; }
    /// As of this instant.
    DateTime GetWallClockTimeUtc() const { return std::max(Candidate(), _currentTimeUtc); }
    DateTime GetRegistrationDate() const;
    /// How long the player was away before this launch: from the last moment saved to the start, or zero.
    TimeSpan GetOfflineDuration() const;

    /// True when a source answered.
    Task<bool> PingAsync(CancellationToken ct);

    // For developers
    void AddOffset(TimeSpan offset);
    /// The clock stays; at the next launch the span counts as passed while the game was closed.
    void QueueOfflineSkip(TimeSpan span);
    void ResetToRealTime();

    /// Once for every whole second, so many times in the frame after a jump.
    Event<> OnSecondPassed;
    /// These two come once in a frame in which any seconds passed.
    Event<int> OnSecondsPassed;
    Event<> OnSecondPassedOnce;
    Event<bool> OnTimeValidated;

private:
    struct ServerTime {
        DateTime utc;
        std::string source;
    };
    struct Race;

    DateTime Candidate() const { return _loginTimeUtc + (DateTime::UtcNow() - _systemAnchorUtc) + _cheatOffset; }
    void AnchorAt(DateTime time);
    void AdvanceTime();
    void PayOutSeconds(double elapsed);
    void SaveLastLogout();
    void ValidateAgainstSystem(std::optional<DateTime> serverTime);
    void ApplyPendingOfflineSkip();
    void HandleFocusChanged(bool hasFocus);
    Task<> RevalidateAfterResumeAsync();

    Task<std::optional<DateTime>> FetchServerTimeOnceAsync(CancellationToken ct);
    Task<std::optional<DateTime>> FetchServerTimeWithRetryAsync(CancellationToken ct);
    Task<std::optional<ServerTime>> RaceProvidersAsync(CancellationToken ct);

    NtpTimeProvider& _ntpProvider;
    GoogleTimeProvider& _googleProvider;
    UserService& _userService;
    TimeSaveManager _saveManager;

    DateTime _currentTimeUtc = DateTime::UtcNow();
    /// The true time at the moment when the device's clock showed `_systemAnchorUtc`.
    DateTime _loginTimeUtc = _currentTimeUtc;
    DateTime _systemAnchorUtc = _currentTimeUtc;
    TimeSpan _cheatOffset;
    std::optional<DateTime> _focusLostAtUtc;
    float _timeSinceLastSave = 0;
    double _secondAccumulator = 0;
    bool _serverTimePending = false;
    bool _resumeValidationInProgress = false;
    bool _isInitialized = false;
    bool _isTimeValid = true;
    std::string _source = "none";
};

} // namespace Vostrelin
