/*
 * Moves the player in and out of the tournament, which has its own coins and seasons. One wallet
 * is live in `CurrencyService` while the other is parked in the saved data, and `Data().Active`
 * tells which is which. Entering goes through `SwitchAsync`: a loading popup, a season reset if
 * one is due, the wallet swap, then a change to the lobby state. The swap and the season reset
 * each run inside `SaveAsOneAction`, so that their parts are saved together.
 */
#include "game/arena/tournament/TournamentService.h"

#include "engine/async/Waits.h"
#include "game/arena/leagues/ArenaLeaguesFlowService.h"
#include "game/arena/tournament/TournamentGhostService.h"
#include "game/device/time/TimeService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/levels/LevelController.h"
#include "game/saving/SaveAsOneAction.h"
#include "game/ui/fragments/FragmentService.h"
#include "game/ui/popups/LoadingPopupController.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/states/GameStateMachine.h"

namespace Vostrelin {

class LobbyState;

void TournamentData::Describe(Fields& f) {
    f("Active", Active);
    f("Season", Season);
    f("SoloCoins", SoloCoins);
    f("TournamentCoins", TournamentCoins);
    // Balances from the save are clamped on reading, so a value out of range does not get into a
    // wallet.
    if (f.IsReading()) {
        SoloCoins = ClampBalance(Currency::Coins, SoloCoins, "solo wallet");
        TournamentCoins = ClampBalance(Currency::Coins, TournamentCoins, "tournament wallet");
    }
}

TournamentService::TournamentService(TournamentConfig& config, CurrencyService& currency, PopupService& popups,
                                     TimeService& time, Container& resolver)
    : AbstractService(PrefsKeyName), _config(config), _currency(currency), _popups(popups), _time(time),
      _resolver(resolver) {}

Task<> TournamentService::Initialize(CancellationToken) {
    // The game was left inside the tournament: the solo wallet comes back before anything shows a balance.
    if (Data().Active && !SwitchWallet(false))
        Log::Error("{} The solo wallet could not be put back; it stays parked until the next launch", LogTag);
    if (auto* fragments = _resolver.TryResolve<FragmentService>())
        fragments->RegisterFragment(FragmentId::LeaguesBoard);
    return {};
}

void TournamentService::DressPig(PigController& pig, int cardLevels) const {
    if (const Asset<TournamentUpgradeItems>& items = _config.UpgradeItems()) items->Apply(&pig, cardLevels);
}

std::optional<std::string> TournamentService::MapKey() const {
    // Only an empty key is ruled out here; whether the map exists is checked on entering.
    if (_config.Map().empty()) return std::nullopt;
    return _config.Map();
}

void TournamentService::Open() {
    if (!_isActive) {
        SwitchAsync(true).Forget();
        return;
    }
    if (auto* flow = _resolver.TryResolve<ArenaLeaguesFlowService>()) flow->ForceOpen();
}

GameStateMachine& TournamentService::StateMachine() {
    if (!_stateMachine) _stateMachine = &_resolver.Resolve<GameStateMachine>();
    return *_stateMachine;
}

Task<> TournamentService::SwitchAsync(bool active) {
    if (_switching || _isActive == active) co_return;
    if (active && !_config.HasMap()) {
        Log::Error("{} No map assigned in TournamentConfig", LogTag);
        co_return;
    }
    _switching = true;
    // Clears the flag on each way out, the early return and exceptions included, or no later
    // switch could start.
    const ScopeExit switched([this] { _switching = false; });

    co_await _popups.ShowModalAsync<LoadingPopupController>();
    // Before the swap, so that the wallet that becomes live already holds the new season's 0
    // coins.
    if (active) TryRollSeason();
    if (!SwitchWallet(active)) {
        Log::Warning("{} The wallets could not be swapped; the game stays {} the tournament", LogTag,
                     active ? "outside" : "inside");
        co_await _popups.TryCloseModal<LoadingPopupController>();
        co_return;
    }
    // Set only after the swap has gone through, and before the state change, so that the lobby is
    // entered with the new value.
    _isActive = active;
    GameStateMachine& states = StateMachine();
    co_await states.WaitUntilIdleAsync();
    co_await states.ChangeStateAsync<LobbyState>();
}

int TournamentService::SeasonAt(DateTime start, int seasonDays, DateTime now) {
    if (seasonDays <= 0) return 0;
    // Whole seasons since the start: with 5-day seasons, 11.5 days give 2.3 and so season 2, and
    // exactly 5 days give season 1. Before the start it is 0, as it is for a length of 0 or less,
    // which could not be divided by.
    const double days = static_cast<double>((now - start).Ticks()) / static_cast<double>(TimeSpan::TicksPerDay);
    if (days <= 0) return 0;
    return static_cast<int>(days / seasonDays);
}

int TournamentService::CurrentSeason() const {
    return SeasonAt(_config.SeasonStartUtc(), _config.SeasonDays(), _time.GetCurrentTimeUtc());
}

void TournamentService::TryRollSeason() {
    const int season = CurrentSeason();
    // Any difference resets, an earlier season number too, as after a changed start date.
    if (season == Data().Season) return;
    Log::Info("{} Season {} -> {}: coins, upgrades and the record are reset", LogTag, Data().Season, season);
    // The new season and all it clears land together: a kill between would carry the old season's cards on.
    SaveAsOneAction([this, season] {
        Data().Season = season;
        Data().TournamentCoins = 0;
        Save();
        if (auto* upgrades = _resolver.TryResolve<UpgradeController>()) upgrades->ResetTournamentProgress();
        if (auto* levels = _resolver.TryResolve<LevelController>()) levels->ResetTournamentRecord();
        if (auto* ghost = _resolver.TryResolve<TournamentGhostService>()) ghost->ResetSeason();
        return true;
    });
}

bool TournamentService::SwitchWallet(bool toTournament) {
    return SaveAsOneAction([this, toTournament] {
        // With 300 solo coins live and 50 parked for the tournament, entering parks 300 and makes
        // 50 live. It must not run twice in the same direction: the second time would park the
        // tournament's 50 as the solo balance. Callers check the current side first.
        const double balance = _currency.GetBalance(Currency::Coins);
        TournamentData& data = Data();
        if (toTournament) {
            data.SoloCoins = balance;
            _currency.SetBalance(Currency::Coins, data.TournamentCoins);
        } else {
            data.TournamentCoins = balance;
            _currency.SetBalance(Currency::Coins, data.SoloCoins);
        }
        data.Active = toTournament;
        Save();
        return true;
    });
}

void TournamentService::PayIntoWallet(bool tournamentWallet, double coins, std::string_view source) {
    TournamentData& data = Data();
    // Equal means the wallet is the live one: both true inside the tournament, both false outside.
    // Otherwise the parked amount is changed directly and has to be clamped and saved here.
    if (tournamentWallet == data.Active) {
        _currency.Add(Currency::Coins, coins, false, source);
        return;
    }
    double& parked = tournamentWallet ? data.TournamentCoins : data.SoloCoins;
    parked = ClampBalance(Currency::Coins, parked + coins, tournamentWallet ? "tournament wallet" : "solo wallet");
    Save();
    Log::Info("{} {:.0f} coins paid into the parked {} wallet", LogTag, coins,
              tournamentWallet ? "tournament" : "solo");
}

} // namespace Vostrelin
