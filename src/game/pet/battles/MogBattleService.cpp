/*
 * Keeps the battles' saved record and applies the configuration's rules to it. A battle passes
 * through RecordStart, then RecordResult, or RefundStart if it failed before the fight; these
 * three save at once. The pet's level decides whether the entry button is registered. The count
 * towards the next interstitial lives in memory and starts from zero with each new service.
 */
#include "game/pet/battles/MogBattleService.h"

#include "game/config/IRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/pet/TamagochiController.h"
#include "game/ui/fragments/FragmentService.h"

namespace Vostrelin {

MogBattleService::MogBattleService(FragmentService& fragments, IRemoteConfigProvider& remoteConfig,
                                   TamagochiController& pet)
    : AbstractService("MogBattles"), _fragments(fragments), _remoteConfig(remoteConfig), _pet(pet) {
    _pet.OnLevelUp.Subscribe(this, &MogBattleService::OnLevelUp);
    // A level set by hand raises no level-up: the widget follows it all the same.
    _pet.OnConfigChanged.Subscribe(this, [this] { OnLevelUp(_pet.CurrentLevel()); });
}

Task<> MogBattleService::PostInitialize(CancellationToken) {
    RefreshButton();
    return {};
}

MogBattlesRemoteConfig MogBattleService::Config() const {
    return _remoteConfig.TryGetRemoteConfig<MogBattlesRemoteConfig>(RemoteConfigKeys::MogBattles)
        .value_or(MogBattlesRemoteConfig{});
}

FeatureWidgetState MogBattleService::WidgetState() const {
    return Config().WidgetState(_pet.CurrentLevel());
}

std::array<int, 6> MogBattleService::Stats() const {
    const MogBattleData& data = Data();
    return {data.battles, data.wins, Losses(), data.draws, data.streak, data.bestStreak};
}

TimeSpan MogBattleService::FreeAgainIn(DateTime nowUtc) const {
    const MogBattlesRemoteConfig config = Config();
    // Any value but 0 means a battle can start, including the -1 of unlimited battles. With none
    // left, a cooldown of 4 hours begun an hour ago gives 3 hours.
    if (config.BattlesLeft(Data(), nowUtc) != 0) return TimeSpan::Zero();
    return std::max(TimeSpan::Zero(), config.FreeAgainAt(Data()) - nowUtc);
}

void MogBattleService::RecordStart(bool viaRv, DateTime nowUtc) {
    Config().CountStart(Data(), viaRv, nowUtc);
    Save();
}

void MogBattleService::RefundStart() {
    Config().RefundStart(Data());
    Save();
}

void MogBattleService::RecordResult(int verdict) {
    MogBattleData& data = Data();
    ++data.battles;
    if (verdict > 0) {
        ++data.wins;
        // The streak grows before the comparison, so a streak and best of 2 both become 3. A draw
        // leaves the streak as it was.
        data.bestStreak = std::max(data.bestStreak, ++data.streak);
    } else if (verdict < 0) {
        data.streak = 0;
    } else {
        ++data.draws;
    }
    data.recent += verdict > 0 ? 'W' : verdict < 0 ? 'L' : 'D';
    // Drops the oldest letters from the front, as WinChance reads the newest from the end.
    if (data.recent.size() > MogBattlesRemoteConfig::RecentKept)
        data.recent.erase(0, data.recent.size() - MogBattlesRemoteConfig::RecentKept);
    Save();
}

bool MogBattleService::CountForInterstitial() {
    // Not reset here but by InterstitialShown, so battles go on adding up until an ad was shown.
    ++_battlesSinceAd;
    return Config().InterstitialDue(_battlesSinceAd);
}

void MogBattleService::RefreshButton() {
    // A locked widget that is still previewed keeps its button too.
    if (WidgetState() != FeatureWidgetState::Hidden)
        _fragments.RegisterFragment(FragmentId::MogBattle);
    else
        _fragments.UnregisterFragment(FragmentId::MogBattle);
}

void MogBattleService::OnLevelUp(int) {
    RefreshButton();
    OnUnlockChanged.Raise();
}

} // namespace Vostrelin
