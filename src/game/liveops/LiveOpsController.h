#pragma once

#include "game/common/IService.h"
#include "game/liveops/LiveOpsModels.h"

#include <functional>
#include <set>

namespace Vostrelin {

class AnalyticsService;
class IRemoteConfigProvider;

/// The calendar of the live events. It reads "live_ops" once at start-up and answers, for an event and an instant
/// that the caller gives, which window is current or next. It keeps no cache and reads no clock.
class LiveOpsController final : public IService, public IEssentialService {
public:
    /// Return false to stop the walk.
    using WindowVisitor = std::function<bool(const LiveWindow&)>;
    using OccurrenceVisitor = std::function<bool(DateTime)>;

    static constexpr TimeSpan SearchHorizon = TimeSpan::FromDays(60);
    static constexpr char TruncateOnBlackout[] = "truncate_on_blackout";

    LiveOpsController(IRemoteConfigProvider& remoteConfigProvider, AnalyticsService& analyticsService);

    Task<> Initialize(CancellationToken ct) override;
    bool Initialized() const { return _initialized; }

    /// The window that holds now, else the next one to start; null when the event has neither.
    std::optional<EventIterationInfo> GetCurrentIteration(std::string_view eventId, DateTime nowUtc) const;
    std::optional<EventIterationInfo> GetIterationById(std::string_view eventId, std::string_view iterationId,
                                                       DateTime nowUtc) const;
    /// For this launch only: the event runs from whenever it is asked about, for a day.
    void ForceEventActive(std::string eventId);

    /// The event id and the start's date, year, month and day unpadded: an id that survives restarts.
    static std::string StableIterationHash(std::string_view eventId, DateTime startUtc);
    /// Walks the event's windows that overlap [from, to), in the document's order.
    void ExpandEventWindowsUtc(const EventConfig& e, DateTime fromUtc, DateTime toUtc,
                               const WindowVisitor& visit) const;
    static void ExpandOccurrencesUtc(DateTime dtStartUtc, const RRule& rr, DateTime fromUtc, DateTime toUtc,
                                     const OccurrenceVisitor& visit);
    static std::optional<LiveWindow> ApplyBlackouts(DateTime startUtc, DateTime endUtc,
                                                    const std::vector<LiveWindow>& blackouts,
                                                    std::string_view endBehavior);
    static EventIterationInfo ToIterationInfo(std::string_view eventId, const LiveWindow& w, DateTime nowUtc);
    static bool Overlaps(DateTime aStart, DateTime aEnd, DateTime bStart, DateTime bEnd) {
        return aStart < bEnd && bStart < aEnd;
    }

    static DateTime ParseUtc(std::string_view text);
    static TimeSpan ParseDuration(std::string_view text);
    static std::set<Engine::DayOfWeek> ExtractByDayList(const std::vector<ExRule>& exrules);

private:
    const EventConfig* FindEvent(std::string_view eventId) const;
    bool IsForced(std::string_view eventId) const;
    void ExpandRecurring(const EventConfig& e, const std::vector<LiveWindow>& blackouts, DateTime fromUtc,
                         DateTime toUtc, const WindowVisitor& visit) const;

    IRemoteConfigProvider& _remoteConfigProvider;
    AnalyticsService& _analyticsService;
    std::optional<LiveOpsConfig> _config;
    bool _initialized = false;
    std::vector<std::string> _forcedActiveEvents;
};

} // namespace Vostrelin
