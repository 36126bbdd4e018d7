#pragma once

#include "game/common/Game.h"
#include "game/common/IService.h"
#include "game/ui/popups/PopupService.h"

#include <functional>

namespace Vostrelin {

class MultiplayerService;
class TimeService;
class ToastTurns;
class UILayerProvider;
class WeeklyLeagueToastView;
class WeeklyLeaguesService;
struct WeeklyLeagueParticipant;

/// Short league notices over the lobby (the league ends soon, someone overtook you, the promotion zone is near),
/// decided once a lobby visit and played one at a time when the lobby is idle; and the toast of a completed city on
/// the finish screen, which shows how its metres counted.
class WeeklyLeagueToastService final : public IService, public IPopupBlocker, public IDisposable {
public:
    static constexpr float LobbyIdleSeconds = 0.8f;
    static constexpr char TemplatePath[] = "ui/leagues/toast";

    WeeklyLeagueToastService(WeeklyLeaguesService& leagues, UILayerProvider& layers, MultiplayerService& profile,
                             TimeService& time, ToastTurns& turns, Container& resolver)
        : _leagues(leagues), _layers(layers), _profile(profile), _time(time), _turns(turns), _resolver(resolver) {}

    Task<> PostInitialize(CancellationToken ct) override;
    void Dispose() override;

    /// A toast is on screen.
    bool IsPlaying() const { return _playing; }
    /// Scheduled popups wait while a toast plays.
    bool BlocksPopup(Type) const override { return _playing; }
    void OnLobbyReady();
    bool HasLevelCompleteToast() const { return _pendingLevelComplete.has_value() && !_playing; }
    /// Slides the toast over `place`; `started` is called as it comes in. It stays until dismissed.
    Task<> PlayLevelCompleteAsync(Ref<Node> place, std::function<void()> started, CancellationToken ct);
    void DismissLevelComplete();
    /// 0 progress to the zone, 1 ends soon, anything else overtaken. Marks no week, so the real ones still come.
    void DevShow(int kind);

private:
    struct LevelComplete {
        int64_t plain = 0;
        int64_t counted = 0;
        float multiplier = 1;
    };
    struct Entry {
        std::function<void(WeeklyLeagueToastView&)> bind;
        std::string type;
        int place = 0;
        std::function<void()> shown;
        /// Its turn among every feature's toasts.
        int64_t ticket = 0;
    };

    void HandleFlightCounted(int64_t meters);
    void HandleLevelCompleteCounted(int64_t plain, int64_t counted, float multiplier);
    /// With `mark`, a shown toast saves that it came, so that it comes once a week (overtaken: once a cooldown).
    void EnqueueEndsSoon(const WeeklyLeagueParticipant& player, bool mark);
    void EnqueueOvertaken(const WeeklyLeagueParticipant& player, const WeeklyLeagueParticipant& passer, bool mark);
    void EnqueueProgress(const WeeklyLeagueParticipant& player, int64_t gap, int64_t gained, bool mark);
    void Enqueue(std::string type, std::function<void(WeeklyLeagueToastView&)> bind, std::function<void()> shown = {});
    void Report(const std::string& type, int place);
    /// Forgets the waiting toasts and gives up their turns; their weekly marks stay unsaved.
    void DropQueue();
    Task<> PumpAsync();
    bool CanShowNow();
    bool LeftLobby();
    bool TryEnsureInstance();

    WeeklyLeaguesService& _leagues;
    UILayerProvider& _layers;
    MultiplayerService& _profile;
    TimeService& _time;
    ToastTurns& _turns;
    Container& _resolver;
    CancellationSource _cts;
    std::vector<Entry> _queue;
    Ref<WeeklyLeagueToastView> _instance;
    bool _pumping = false;
    bool _playing = false;
    int64_t _gainedSinceCheck = 0;
    std::optional<LevelComplete> _pendingLevelComplete;
    bool _levelCompleteShown = false;
};

} // namespace Vostrelin
