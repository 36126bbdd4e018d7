#pragma once

#include "game/arena/tournament/TournamentConfig.h"
#include "game/common/TournamentMode.h"
#include "game/saving/AbstractService.h"

namespace Vostrelin {

class CurrencyService;
class GameStateMachine;
class PopupService;
class TimeService;

/// The saved side of the tournament: which wallet the balance holds, and the other one parked.
struct TournamentData {
    bool Active = false;
    /// The season last rolled into; -1 before the first entry.
    int Season = -1;
    double SoloCoins = 0;
    double TournamentCoins = 0;
    void Describe(Fields& f);
};

/// The tournament mode, with its own map, pig, upgrades and coin wallet. `IsActive` lives in memory only, so every
/// launch starts outside; entering and leaving swap the wallets and enter the lobby again.
///
/// The swap writes the coin balance and this record in one batch, so a kill between the two finds either both
/// wallets as they were or both swapped.
class TournamentService final : public AbstractService<TournamentData>, public TournamentMode {
public:
    static constexpr char LogTag[] = "[Tournament]";
    static constexpr char PrefsKeyName[] = "Tournament";

    TournamentService(TournamentConfig& config, CurrencyService& currency, PopupService& popups, TimeService& time,
                      Container& resolver);

    Task<> Initialize(CancellationToken ct) override;

    bool IsActive() const override { return _isActive; }
    const TournamentConfig& Config() const { return _config; }
    /// The content key of its map.
    std::optional<std::string> MapKey() const override;
    Asset<PigFlightConfig> PigConfig() const override { return _config.PigConfig(); }
    void DressPig(PigController& pig, int cardLevels) const override;

    /// Outside: enters. Inside: opens the arena leagues.
    void Open();
    Task<> EnterAsync() { return SwitchAsync(true); }
    Task<> ExitAsync() { return SwitchAsync(false); }
    /// Ends when the lobby has been entered again, or at once when refused.
    Task<> SwitchAsync(bool active);
    /// The season at the trusted time; 0 before the start or without a season length.
    int CurrentSeason() const;
    static int SeasonAt(DateTime start, int seasonDays, DateTime now);
    void TryRollSeason();
    /// Parks one wallet and loads the other. False when the disk refused, and then neither changed.
    bool SwitchWallet(bool toTournament);
    void PayIntoWallet(bool tournamentWallet, double coins, std::string_view source) override;

private:
    GameStateMachine& StateMachine();

    TournamentConfig& _config;
    CurrencyService& _currency;
    PopupService& _popups;
    TimeService& _time;
    Container& _resolver;
    GameStateMachine* _stateMachine = nullptr;
    bool _switching = false;
    bool _isActive = false;
};

} // namespace Vostrelin
