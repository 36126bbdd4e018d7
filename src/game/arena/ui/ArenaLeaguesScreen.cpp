/*
 * Runs the arena leagues screen with its rewards and new-league popups. Showing the screen
 * refreshes the player's position, attaches the events and fills the view. Once it is up, owed
 * rewards are paid, then the new league is announced, and last the rank change is shown, each step
 * waiting for the one before. All of them work on the league service's saved data, where rewards
 * and notices are cleared only after they have been dealt with, so what was not paid remains for
 * the next opening.
 */
#include "game/arena/ui/ArenaLeaguesScreen.h"

#include "engine/animation/UiTweens.h"
#include "engine/core/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/arena/leagues/ArenaLeagueService.h"
#include "game/arena/ui/ArenaLeagueRewardsViews.h"
#include "game/arena/ui/ArenaLeaguesScreenView.h"
#include "game/arena/ui/ArenaLeaguesViews.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/rewards/RewardVisualizer.h"
#include "game/economy/rewards/universal/UniversalRewardsService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

REGISTER_COMPONENT(ArenaLeaguesScreen);
REGISTER_COMPONENT(ArenaLeagueRewardsInfoPopup);
REGISTER_COMPONENT(ArenaNewLeaguePopup);

// The saved list is the record of what is owed. Each grant sets its own entry to zero, and the
// zeros are removed only at the end, so an interrupted popup leaves the unpaid entries in place.
Task<> ShowArenaRewardProcessor::ShowRewardsAsync(ArenaLeagueService& leagues,
                                                  UniversalRewardsService& rewardsService) {
    ArenaLeaguesData& data = leagues.Data();
    if (data.UnAcquiredRewards.empty()) co_return;
    // What pays nothing is dropped first, so that each reward shown stands at its own place in the saved list.
    std::erase_if(data.UnAcquiredRewards,
                  [](const LeagueReward& reward) { return !ArenaLeagueRewardConverter::IsPayable(reward); });
    // Granted matches rewards to saved entries by index, so it relies on this list having one
    // reward per entry in the same order.
    const RewardList rewards = ArenaLeagueRewardConverter::Convert(data.UnAcquiredRewards);
    const int place = data.UserPrevLeagueRating;
    if (!rewards.empty()) {
        const PopupHandle popup = rewardsService.ShowRewardsPopupModal(
            {.Rewards = rewards,
             .Source = CurrencySource::Leagues,
             .MainLine = leagues.Settings().GetLeagueName(data.UserPrevLeagueId),
             .AdditionalLine = Format(ArenaLeaguesTexts::FinishedAtFormat, place),
             .Granted = [&leagues, rewards](const RewardPtr& reward) {
                 // The third reward is found at index 2 and zeroes the third saved entry. Nothing
                 // is erased here, because that would shift the entries of rewards still to be
                 // granted. A reward not in the list, or an index past the saved entries, is
                 // ignored.
                 const auto found = std::ranges::find(rewards, reward);
                 std::vector<LeagueReward>& waiting = leagues.Data().UnAcquiredRewards;
                 const auto index = static_cast<size_t>(found - rewards.begin());
                 if (found == rewards.end() || index >= waiting.size()) return;
                 waiting[index].Amount = 0; // paid: the batch of the grant saves this with it
                 leagues.Save();
             }});
        // The cleanup below waits until the popup is finished, since grants use the positions in
        // the list up to then.
        co_await UniversalRewardsService::AwaitPopup(popup);
        leagues.SendRewardPopupShown(place, rewards);
    }
    // Whatever the popup did not pay stays owed to the next opening.
    std::erase_if(leagues.Data().UnAcquiredRewards, [](const LeagueReward& reward) { return reward.Amount == 0; });
    // Saves also when no popup was shown, so that entries dropped as unpayable do not come back.
    leagues.Save();
}

ArenaLeaguesScreenView& ArenaLeaguesScreen::View() const {
    return GetView<ArenaLeaguesScreenView>();
}

void ArenaLeaguesScreen::Subscribe() {
    if (std::exchange(_subscribed, true)) return;
    ArenaEventActivity& activity = _leagues->EventActivity();
    activity.TimeLeftChanged.Subscribe(this, &ArenaLeaguesScreen::SetTimeLeft);
    activity.SwitchActivity.Subscribe(this, &ArenaLeaguesScreen::HandleSwitchActivity);
    View().LaunchBattleEvent.Subscribe(this, [this] { Close(); });
    View().OpenRewardsEvent.Subscribe(this, &ArenaLeaguesScreen::OpenRewards);
}

// Undoes Subscribe once, whether hiding or destruction comes first. The view is looked up with
// FindView and tested, as it may already be gone when the screen is destroyed.
void ArenaLeaguesScreen::Unsubscribe() {
    if (!std::exchange(_subscribed, false)) return;
    ArenaEventActivity& activity = _leagues->EventActivity();
    activity.TimeLeftChanged.Unsubscribe(this);
    activity.SwitchActivity.Unsubscribe(this);
    if (const Ref<ArenaLeaguesScreenView> view = FindView<ArenaLeaguesScreenView>()) {
        view->LaunchBattleEvent.Unsubscribe(this);
        view->OpenRewardsEvent.Unsubscribe(this);
    }
}

Task<> ArenaLeaguesScreen::OnShow(CancellationToken) {
    // The position is brought up to date before anything is drawn from it. Events are attached
    // before the first time is set, so later changes reach a screen that is already listening.
    _leagues->UpdateUserPosition();
    Subscribe();
    SetTimeLeft(_leagues->EventActivity().TimeLeft());
    const std::string& id = _leagues->Data().CurrentLeagueId;
    View().SetLeagueVisualInfo(_leagues->Settings().GetLeagueName(id), _leagues->Settings().GetLeagueData(id));
    View().Initialize(*_leagues);
    SetUserView();
    _leagues->SendMainPopupOpen();
    return {};
}

Task<> ArenaLeaguesScreen::OnPostShow(CancellationToken ct) {
    co_await ShowArenaRewardProcessor::ShowRewardsAsync(*_leagues, *_universalRewards);
    co_await ShowNewLeagueAsync(ct);
    // The popups above can stay open for long, and the screen may have been destroyed meanwhile,
    // so this is tested before the view is touched.
    if (!Ref<ArenaLeaguesScreen>(*this)) co_return;
    View().ShowRankStatus(_leagues->GetRankStatus());
    // Reset once shown, so the next opening does not repeat the same rank change.
    _leagues->SetRankStatus(RankStatus::None);
}

Task<> ArenaLeaguesScreen::OnHide(CancellationToken) {
    Unsubscribe();
    return {};
}

void ArenaLeaguesScreen::OnDestroy() {
    Unsubscribe();
}

void ArenaLeaguesScreen::SetTimeLeft(TimeSpan timeLeft) {
    View().SetTimeLeft(timeLeft);
}

// The end of the activity closes the screen; a start needs nothing, as the screen is already open.
void ArenaLeaguesScreen::HandleSwitchActivity(bool active) {
    if (!active) Close();
}

void ArenaLeaguesScreen::SetUserView() {
    const std::vector<LeagueUser>& users = _leagues->GetUpdatedLeaderboard();
    const auto found = std::ranges::find_if(users, &LeagueUser::IsUser);
    // A table without the player leaves the user row as it is. Otherwise the place is the index
    // plus one: index 6 is place 7.
    if (found == users.end()) return;
    View().SetUserView(*found, static_cast<int>(found - users.begin()) + 1,
                       _leagues->Settings().GetLeagueData(_leagues->Data().CurrentLeagueId));
}

Task<> ArenaLeaguesScreen::ShowNewLeagueAsync(CancellationToken) {
    ArenaLeaguesData& data = _leagues->Data();
    if (!data.PromotionAvailable && !data.DemotionAvailable && !data.WelcomeMessageShown) co_return;
    // Settled turns a failed show into a result instead of an exception, so the notice is still
    // cleared below and does not return at every opening.
    const auto shown = co_await _popups->ShowModalAsync<ArenaNewLeaguePopup>().Settled();
    if (shown.Succeeded()) co_await shown.Value().Closed();
    ArenaLeaguesData& after = _leagues->Data();
    // Cleared only after the popup has closed, because its OnShow reads the promotion and demotion
    // flags to choose the verdict.
    after.PromotionAvailable = after.DemotionAvailable = after.WelcomeMessageShown = false;
    _leagues->Save();
}

void ArenaLeaguesScreen::OpenRewards() {
    _popups->ShowModal<ArenaLeagueRewardsInfoPopup>();
}

// The reward-info popup

ArenaLeagueRewardsInfoPopupView& ArenaLeagueRewardsInfoPopup::View() const {
    return GetView<ArenaLeagueRewardsInfoPopupView>();
}

Task<> ArenaLeagueRewardsInfoPopup::OnShow(CancellationToken) {
    SetLeaguesData();
    SetLeagueRewards(_leagues->Data().CurrentLeagueId);
    // Removing the handler first keeps a repeated show from answering each press twice.
    View().ItemClicked.Unsubscribe(this);
    View().ItemClicked.Subscribe(this, &ArenaLeagueRewardsInfoPopup::OnLeagueItemClicked);
    return {};
}

Task<> ArenaLeagueRewardsInfoPopup::OnHide(CancellationToken) {
    if (const Ref<ArenaLeagueRewardsInfoPopupView> view = FindView<ArenaLeagueRewardsInfoPopupView>())
        view->ItemClicked.Unsubscribe(this);
    return {};
}

void ArenaLeagueRewardsInfoPopup::SetLeaguesData() {
    const ArenaLeagueSettings& settings = _leagues->Settings();
    const std::vector<ArenaLeagueDataEntry>& entries = settings.GetLeagueEntries();
    std::vector<std::pair<Sprite, std::string>> icons;
    // The first league is selected when no entry matches the player's.
    int current = 0;
    for (const ArenaLeagueDataEntry& entry : entries) {
        // The list's size before the entry is added is that entry's index: two icons are already
        // there when the third league is reached. Every entry adds an icon, so slot indexes and
        // entry indexes agree, which OnLeagueItemClicked depends on.
        if (entry.LeagueId == _leagues->Data().CurrentLeagueId) current = static_cast<int>(icons.size());
        icons.emplace_back(entry.Icon, settings.GetLeagueName(entry.LeagueId));
    }
    View().SetLeagueIcons(icons);
    View().SetCurrentLeague(current);
}

void ArenaLeagueRewardsInfoPopup::OnLeagueItemClicked(int itemIndex) {
    const std::vector<ArenaLeagueDataEntry>& entries = _leagues->Settings().GetLeagueEntries();
    if (itemIndex < 0 || itemIndex >= static_cast<int>(entries.size())) return;
    SetLeagueRewards(entries[static_cast<size_t>(itemIndex)].LeagueId);
}

void ArenaLeagueRewardsInfoPopup::SetLeagueRewards(const std::string& leagueId) {
    // The player's place counts only in their own league; -1 keeps the mark off the ranges of the
    // others.
    const int placement = leagueId == _leagues->Data().CurrentLeagueId ? _leagues->UserPlace() : -1;
    View().SetRewardsByRange(placement, _leagues->LeagueRewardProvider().GetRewardRangesForLeague(leagueId));
}

// The new-league popup

Task<> ArenaNewLeaguePopup::OnShow(CancellationToken) {
    const ArenaLeaguesData& data = _leagues->Data();
    const ArenaLeagueSettings& settings = _leagues->Settings();
    const ArenaLeagueDataEntry* entry = settings.GetLeagueData(data.CurrentLeagueId);
    ArenaNewLeaguePopupView& view = GetView<ArenaNewLeaguePopupView>();
    view.SetLeagueName(settings.GetLeagueName(data.CurrentLeagueId), entry);
    // A league without an entry gets an empty sprite, which replaces any icon left in the view,
    // and its name is shown without a material.
    view.SetLeagueIcon(entry ? entry->Icon : Sprite());
    // Promotion is tested before demotion. With neither set, the popup was opened for the welcome
    // message, and the verdict is "NEW SEASON".
    view.SetVerdict(data.PromotionAvailable ? "PROMOTED!" : data.DemotionAvailable ? "RELEGATED" : "NEW SEASON");
    return {};
}

} // namespace Vostrelin
