/*
 * Collects league events during play and turns them into toasts, which share one lazily created
 * view. OnLobbyReady compares the standings with the snapshot saved on an earlier visit and queues
 * what is worth telling; PumpAsync then plays the queue one toast at a time, once the lobby has
 * been idle and the shared turn order allows it. The finish screen takes another path:
 * HandleLevelCompleteCounted stores the result, PlayLevelCompleteAsync shows it without the queue,
 * and DismissLevelComplete slides it away. Both paths raise _playing, which holds back scheduled
 * popups, and both stop when Dispose cancels the shared token source.
 */
#include "game/leagues/WeeklyLeagueToastService.h"

#include "engine/content/Content.h"
#include "engine/core/Format.h"
#include "game/arena/ArenaLeagueSettings.h"
#include "game/cameras/intro/LevelIntroPlayer.h"
#include "game/device/time/TimeService.h"
#include "game/leagues/WeeklyLeagueToastView.h"
#include "game/leagues/WeeklyLeaguesService.h"
#include "game/leagues/ui/WeeklyLeagueVisuals.h"
#include "game/levels/LevelController.h"
#include "game/race/MultiplayerService.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/ToastTurns.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/states/GameStateMachine.h"

#include <fmt/format.h>

namespace Vostrelin {

// A declaration is enough here, as the type serves only as a key to compare with the state
// machine's current state.
class LobbyState;

namespace {

// At most two decimals and no trailing zeros: 1.5 gives "1.5" and 2 gives "2".
std::string Multiplier(float multiplier) {
    return Format("{0:0.##}", multiplier);
}

} // namespace

// The token source is restarted before the handlers are connected, so whatever they lead to finds
// a fresh token.
Task<> WeeklyLeagueToastService::PostInitialize(CancellationToken ct) {
    _cts.Restart(ct);
    _leagues.FlightCounted.Subscribe(this, &WeeklyLeagueToastService::HandleFlightCounted);
    _leagues.LevelCompleteCounted.Subscribe(this, &WeeklyLeagueToastService::HandleLevelCompleteCounted);
    return {};
}

void WeeklyLeagueToastService::Dispose() {
    _leagues.FlightCounted.Unsubscribe(this, &WeeklyLeagueToastService::HandleFlightCounted);
    _leagues.LevelCompleteCounted.Unsubscribe(this, &WeeklyLeagueToastService::HandleLevelCompleteCounted);
    _cts.Cancel();
}

// Adds up over several flights until OnLobbyReady takes the sum and sets it back to zero.
void WeeklyLeagueToastService::HandleFlightCounted(int64_t meters) {
    _gainedSinceCheck += meters;
}

// Keeps the result for the finish screen, where a newer one replaces one not yet played. Without a
// template or standings nothing is stored, so HasLevelCompleteToast stays as it was.
void WeeklyLeagueToastService::HandleLevelCompleteCounted(int64_t plain, int64_t counted, float multiplier) {
    if (!Content::Exists(TemplatePath))
        Log::Warning("{} Level complete toast skipped: no toast template", WeeklyLeaguesService::LogTag);
    else if (!_leagues.IsAvailable())
        Log::Info("{} Level complete toast skipped: no standings from the server yet", WeeklyLeaguesService::LogTag);
    else
        _pendingLevelComplete = LevelComplete{plain, counted, multiplier};
}

// The gained metres are taken before any early return, so they count for this visit alone, even if
// no check can be made. A finish toast that is waiting or still on screen belongs to the level
// just left and goes away, and toasts queued on an earlier visit are dropped because they are
// decided anew below.
void WeeklyLeagueToastService::OnLobbyReady() {
    const int64_t gained = std::exchange(_gainedSinceCheck, 0);
    _pendingLevelComplete.reset();
    if (std::exchange(_levelCompleteShown, false) && _instance) _instance->Hide();
    DropQueue();
    if (!Content::Exists(TemplatePath) || !_leagues.IsAvailable() || _leagues.IsRecruiting()) return;
    const std::vector<WeeklyLeagueParticipant> standings = _leagues.GetStandings();
    const auto player = std::ranges::find_if(standings, &WeeklyLeagueParticipant::IsPlayer);
    if (player == standings.end()) return;
    WeeklyLeaguesData& data = _leagues.Data();
    const int week = data.WeekNumber;
    const WeeklyLeagueToastsConfig& config = _leagues.Toasts();
    const DateTime now = _time.GetCurrentTimeUtc();
    const TimeSpan left = _leagues.TimeLeft();

    // The week is marked when the toast is shown, not here, so a toast dropped from the queue can
    // be queued again on the next visit. A league with no time left gets none.
    if (config.EndsSoonHours > 0 && data.EndsSoonToastWeek != week && left > TimeSpan::Zero() &&
        left.TotalHours() <= config.EndsSoonHours)
        EnqueueEndsSoon(*player, true);

    // ToastAhead means something only within the week it was saved in. On the first check of a new
    // week the saved week differs, so this step is passed over and the snapshot below becomes the
    // base for later visits.
    if (config.Overtaken && data.ToastWeek == week &&
        (now - data.OvertakenToastUtc).TotalMinutes() >= config.OvertakenCooldownMinutes) {
        const WeeklyLeagueParticipant* passer = nullptr;
        // Among those who are ahead now but were not in the snapshot, takes the one closest to the
        // player. With the player in place 8 and newcomers in places 3 and 6, the passer is the
        // one in place 6.
        for (const WeeklyLeagueParticipant& other : standings)
            if (!other.IsPlayer() && other.Place < player->Place && !Contains(data.ToastAhead, other.Id) &&
                (!passer || other.Place > passer->Place))
                passer = &other;
        if (passer) EnqueueOvertaken(*player, *passer, true);
    }

    // Fires only when this visit's metres carried the player across the threshold. With 900 m, a
    // gap of 100 and a ToPromotionLeft of 0.2, the share left is 100 / 1000 = 0.1. A gain of 150
    // means it was 0.25 before, so the toast is queued; a gain of 50 means it was already 0.15, so
    // it is not.
    if (config.ToPromotion && gained >= 1 && data.ToPromotionToastWeek != week)
        if (const std::optional<int64_t> gap = _leagues.GetMetersToPromotion(); gap && *gap > 0) {
            const double way = static_cast<double>(player->Meters + *gap);
            if (static_cast<double>(*gap) / way <= config.ToPromotionLeft &&
                static_cast<double>(*gap + gained) / way > config.ToPromotionLeft)
                EnqueueProgress(*player, *gap, gained, true);
        }

    // The snapshot is replaced whether or not a toast was queued, so the next visit looks only for
    // those who got ahead after this one.
    data.ToastWeek = week;
    data.ToastAhead.clear();
    for (const WeeklyLeagueParticipant& other : standings)
        if (!other.IsPlayer() && other.Place < player->Place) data.ToastAhead.push_back(other.Id);
    _leagues.Save();
}

// The texts are made now, so the time left in the title is that of queueing. The subtitle has
// three cases: a positive gap gives the metres to go, a gap of zero or less the promotion zone,
// and no gap at all the plain place.
void WeeklyLeagueToastService::EnqueueEndsSoon(const WeeklyLeagueParticipant& player, bool mark) {
    const std::optional<int64_t> gap = _leagues.GetMetersToPromotion();
    const std::string subtitle = gap && *gap > 0 ? WeeklyLeagueTexts::ToPromotion(*gap)
                                 : gap           ? std::string("You're in the promotion zone!")
                                                 : fmt::format("Place {}", player.Place);
    const std::string title = _leagues.CurrentLeague().value_or(WeeklyLeagueConfig{}).Name + " League ends in " +
                              ArenaTimeFormatter::Format(_leagues.TimeLeft()) + "!";
    const int league = _leagues.LeagueIndex(), place = player.Place;
    // The callbacks hold copies because they run frames later, when the standings that `player`
    // refers to are gone. The week is copied too: if a new one begins while the toast waits, the
    // mark still goes to the week it was about.
    Enqueue(
        "ends_soon",
        [=](WeeklyLeagueToastView& view) {
            view.Bind(WeeklyLeagueIcons::Shared().Get(league), title, subtitle, place);
        },
        mark ? std::function<void()>([this, week = _leagues.Data().WeekNumber] {
            _leagues.Data().EndsSoonToastWeek = week;
            _leagues.Save();
        })
             : nullptr);
}

// The noparse tags make the text component show a nickname literally, even if it contains rich
// text tags. The distance is held at zero or above, which matters for DevShow, as it may pass
// someone who is behind the player.
void WeeklyLeagueToastService::EnqueueOvertaken(const WeeklyLeagueParticipant& player,
                                                const WeeklyLeagueParticipant& passer, bool mark) {
    const Sprite avatar = _profile.Icon(passer.AvatarIndex);
    const std::string title = "<noparse>" + passer.Nickname + "</noparse> overtook you!";
    const std::string subtitle =
        fmt::format("Place {}, {} behind", player.Place,
                    WeeklyLeagueTexts::Meters(std::max<int64_t>(0, passer.Meters - player.Meters)));
    const int place = player.Place;
    Enqueue(
        "overtaken", [=](WeeklyLeagueToastView& view) { view.Bind(avatar, title, subtitle, place); },
        mark ? std::function<void()>([this] {
            // The cooldown runs from the moment the toast is shown, however long it waited in the
            // queue.
            _leagues.Data().OvertakenToastUtc = _time.GetCurrentTimeUtc();
            _leagues.Save();
        })
             : nullptr);
}

// The full bar stands for the player's metres plus the gap, and it grows by what was gained. With
// 900 m, a gap of 100 and a gain of 150 it runs from 0.75 to 0.9. A gain larger than the metres
// themselves starts it at zero.
void WeeklyLeagueToastService::EnqueueProgress(const WeeklyLeagueParticipant& player, int64_t gap, int64_t gained,
                                               bool mark) {
    const int64_t m = player.Meters;
    const auto way = static_cast<float>(m + gap);
    const float from = static_cast<float>(std::max<int64_t>(0, m - gained)) / way, to = static_cast<float>(m) / way;
    const std::string label = WeeklyLeagueTexts::Meters(m) + " / " + WeeklyLeagueTexts::Meters(m + gap);
    const int league = _leagues.LeagueIndex(), place = player.Place;
    Enqueue(
        "to_promotion",
        [=](WeeklyLeagueToastView& view) {
            view.Bind(WeeklyLeagueIcons::Shared().Get(league), WeeklyLeagueTexts::ToPromotion(gap), "", place);
            view.BindProgress(from, to, label);
        },
        mark ? std::function<void()>([this, week = _leagues.Data().WeekNumber] {
            _leagues.Data().ToPromotionToastWeek = week;
            _leagues.Save();
        })
             : nullptr);
}

// The place is noted for analytics and the turn is taken at queueing, so other features' toasts
// line up by when they were asked for. A running pump finds the new entry by itself; a second one
// would play over the first.
void WeeklyLeagueToastService::Enqueue(std::string type, std::function<void(WeeklyLeagueToastView&)> bind,
                                       std::function<void()> shown) {
    const int place = _leagues.GetPlayerPlace();
    _queue.push_back({std::move(bind), std::move(type), place, std::move(shown), _turns.Take()});
    if (!_pumping) PumpAsync().Forget();
}

// A toast already playing has left the queue, so it is untouched here and gives up its own turn
// when it ends.
void WeeklyLeagueToastService::DropQueue() {
    for (const Entry& entry : _queue)
        _turns.Release(entry.ticket);
    _queue.clear();
}

// Without a current league the event still goes out, with an empty league value.
void WeeklyLeagueToastService::Report(const std::string& type, int place) {
    const std::optional<WeeklyLeagueConfig> league = _leagues.CurrentLeague();
    _leagues.SendEvent("weekly_league_toast_shown",
                       {{"type", type},
                        {"league", league ? AnalyticsValue(league->Name) : AnalyticsValue()},
                        {"position", static_cast<int64_t>(place)}});
}

// The outer loop runs once per toast, and the inner one waits frame by frame for the right moment.
// Every wait can end in cancellation, so the flags are reset by scope guards; if _pumping stayed
// set, Enqueue would never start another pump.
Task<> WeeklyLeagueToastService::PumpAsync() {
    _pumping = true;
    const ScopeExit done([this] { _pumping = false; });
    const CancellationToken ct = _cts.Token();
    while (!_queue.empty()) {
        // Negative means not idle at present. It starts over for each toast, so each one waits out
        // its own LobbyIdleSeconds.
        double idleSince = -1;
        while (!_queue.empty()) {
            co_await NextFrame(ct);
            // OnLobbyReady may have emptied the queue while this was suspended, and front() below
            // needs an entry.
            if (_queue.empty()) break;
            if (LeftLobby()) {
                DropQueue();
                break;
            }
            // The idle time must be unbroken: if a popup opens after 0.5 s, the count begins again
            // from zero once it closes.
            if (!CanShowNow() || !_turns.IsTurn(_queue.front().ticket)) {
                idleSince = -1;
                continue;
            }
            if (idleSince < 0) idleSince = Time::RealtimeSinceStartup();
            if (Time::RealtimeSinceStartup() - idleSince >= LobbyIdleSeconds) break;
        }
        if (_queue.empty()) co_return;
        if (!TryEnsureInstance()) {
            DropQueue();
            co_return;
        }
        // Taken out of the queue before it plays, so a DropQueue during playback can neither
        // destroy its callbacks nor release its turn a second time.
        Entry entry = std::move(_queue.front());
        _queue.erase(_queue.begin());
        _playing = true;
        // Runs at the end of each pass and also when PlayAsync is cancelled, so the next toast in
        // line is not held up.
        const ScopeExit stopped([this, ticket = entry.ticket] {
            _playing = false;
            _turns.Release(ticket);
        });
        entry.bind(*_instance);
        // Saved as the toast starts, so one that is cut short still counts as shown.
        if (entry.shown) entry.shown();
        Report(entry.type, entry.place);
        co_await _instance->PlayAsync(ct, false);
    }
}

// A transition, or a missing state machine, does not count as having left. The queue then
// survives, while CanShowNow keeps it waiting.
bool WeeklyLeagueToastService::LeftLobby() {
    const auto* machine = _resolver.TryResolve<GameStateMachine>();
    return machine && !machine->IsTransitioning() && machine->CurrentStateType() != Type::Of<LobbyState>();
}

// A missing state machine forbids showing, but the other services block only if they exist and are
// busy.
bool WeeklyLeagueToastService::CanShowNow() {
    const auto* machine = _resolver.TryResolve<GameStateMachine>();
    if (!machine || machine->IsTransitioning() || machine->CurrentStateType() != Type::Of<LobbyState>()) return false;
    if (const auto* intro = _resolver.TryResolve<LevelIntroPlayer>(); intro && intro->IsPlaying()) return false;
    if (const auto* popups = _resolver.TryResolve<PopupService>(); popups && popups->IsBusy()) return false;
    if (const auto* tutorials = _resolver.TryResolve<TutorialService>(); tutorials && tutorials->IsBusy()) return false;
    const auto* level = _resolver.TryResolve<LevelController>();
    return !level || !level->IsVisitingPassedCity();
}

// The view is created at first need and then reused by lobby and finish toasts alike, which is why
// _playing must keep the two from overlapping.
bool WeeklyLeagueToastService::TryEnsureInstance() {
    if (_instance) return true;
    const Ref<Node> layer = _layers.GetLayer(UILayerType::Modal);
    if (!layer) {
        Log::Warning("{} Modal UI layer not available — toast skipped.", WeeklyLeaguesService::LogTag);
        return false;
    }
    _instance = _resolver.Instantiate<WeeklyLeagueToastView>(Template(TemplatePath), layer);
    _instance->Hide();
    return true;
}

// The stored result is taken before the other checks, so it is used up even if the toast is then
// skipped.
Task<> WeeklyLeagueToastService::PlayLevelCompleteAsync(Ref<Node> place, std::function<void()> started,
                                                        CancellationToken ct) {
    if (!_pendingLevelComplete) co_return;
    const LevelComplete values = *std::exchange(_pendingLevelComplete, std::nullopt);
    if (_playing) {
        Log::Info("{} Level complete toast skipped: another league toast is playing", WeeklyLeaguesService::LogTag);
        co_return;
    }
    if (!TryEnsureInstance()) {
        Log::Info("{} Level complete toast skipped: the toast could not be created", WeeklyLeaguesService::LogTag);
        co_return;
    }
    // With 400 plain and 600 counted metres the bonus is 200, and the first part of the bar ends
    // at 400 / 600, about 0.67. If nothing counted, the bar is split in half, which avoids a
    // division by zero.
    const int64_t bonus = std::max<int64_t>(0, values.counted - values.plain);
    // Either the caller's token or Dispose ends the playback.
    auto linked = CancellationSource::Linked({ct, _cts.Token()});
    _playing = true;
    const ScopeExit stopped([this] { _playing = false; });
    WeeklyLeagueToastView& view = *_instance;
    // Bind comes first because it switches the progress bar off, and BindProgressPhases switches
    // it on again.
    view.Bind(WeeklyLeagueIcons::Shared().Get(_leagues.LeagueIndex()),
              "Completion result x" + Multiplier(values.multiplier), "", _leagues.GetPlayerPlace());
    view.PlaceOver(place);
    view.BindProgressPhases(values.counted > 0 ? static_cast<float>(values.plain) / static_cast<float>(values.counted)
                                               : 0.5f,
                            "Flown", values.plain, "x" + Multiplier(values.multiplier) + " bonus", bonus);
    Report("level_complete", _leagues.GetPlayerPlace());
    if (started) started();
    // Set before the wait, so that DismissLevelComplete and OnLobbyReady can already act on a
    // toast that is still playing.
    _levelCompleteShown = true;
    // Settled holds back the exception so that a cancelled toast can be hidden first; Rethrow then
    // passes it on to the caller.
    const auto played = co_await view.PlayAsync(linked.Token(), true).Settled();
    if (played.WasCancelled()) {
        _levelCompleteShown = false;
        if (_instance) _instance->Hide();
    }
    played.Rethrow();
}

// The flag is cleared at once, so a second call does nothing. The slide runs on the service's own
// token, as the one given to PlayLevelCompleteAsync may be over by now.
void WeeklyLeagueToastService::DismissLevelComplete() {
    if (!std::exchange(_levelCompleteShown, false) || !_instance) return;
    _instance->SlideOutAsync(_cts.Token()).Forget();
}

void WeeklyLeagueToastService::DevShow(int kind) {
    if (!Content::Exists(TemplatePath) || !_leagues.IsAvailable()) return;
    const std::vector<WeeklyLeagueParticipant> standings = _leagues.GetStandings();
    const auto player = std::ranges::find_if(standings, &WeeklyLeagueParticipant::IsPlayer);
    if (player == standings.end()) return;
    if (kind == 1) {
        EnqueueEndsSoon(*player, false);
    } else if (kind == 0) {
        const std::optional<int64_t> gap = _leagues.GetMetersToPromotion();
        // Without a positive gap it takes 1000, and it treats a third of the metres as the gain:
        // 900 m gives 300.
        EnqueueProgress(*player, gap && *gap > 0 ? *gap : 1000, std::max<int64_t>(1, player->Meters / 3), false);
    } else {
        // Takes the closest place on either side; on a tie the one earlier in the standings stays.
        const WeeklyLeagueParticipant* nearest = nullptr;
        for (const WeeklyLeagueParticipant& other : standings)
            if (!other.IsPlayer() &&
                (!nearest || std::abs(other.Place - player->Place) < std::abs(nearest->Place - player->Place)))
                nearest = &other;
        if (nearest) EnqueueOvertaken(*player, *nearest, false);
    }
}

} // namespace Vostrelin
