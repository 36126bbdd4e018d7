#include "game/arena/ui/ArenaLeaguesScreen.h"

#include "engine/animation/UiTweens.h"
#include "engine/core/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/arena/leagues/ArenaLeagueService.h"
#include "game/arena/ui/ArenaLeaguesViews.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/rewards/RewardVisualizer.h"
#include "game/economy/rewards/universal/UniversalRewardsService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

REGISTER_COMPONENT(ArenaLeaguesScreen);
REGISTER_COMPONENT(ArenaLeagueRewardsInfoPopup);
REGISTER_COMPONENT(ArenaNewLeaguePopup);

namespace {

std::string PromotionLine(const ArenaLeague* league) {
    const int places = league && league->PromotionPlaceRange ? league->PromotionPlaceRange->Max : 0;
    return Format(ArenaLeaguesTexts::PromotionInfoFormat, places);
}

} // namespace

Task<> ShowArenaRewardProcessor::ShowRewardsAsync(ArenaLeagueService& leagues,
                                                  UniversalRewardsService& rewardsService) {
    ArenaLeaguesData& data = leagues.Data();
    if (data.UnAcquiredRewards.empty()) co_return;
    // What pays nothing is dropped first, so that each reward shown stands at its own place in the saved list.
    std::erase_if(data.UnAcquiredRewards,
                  [](const LeagueReward& reward) { return !ArenaLeagueRewardConverter::IsPayable(reward); });
    const RewardList rewards = ArenaLeagueRewardConverter::Convert(data.UnAcquiredRewards);
    const int place = data.UserPrevLeagueRating;
    if (!rewards.empty()) {
        const PopupHandle popup = rewardsService.ShowRewardsPopupModal(
            {.Rewards = rewards,
             .Source = CurrencySource::Leagues,
             .MainLine = leagues.Settings().GetLeagueName(data.UserPrevLeagueId),
             .AdditionalLine = Format(ArenaLeaguesTexts::FinishedAtFormat, place),
             .Granted = [&leagues, rewards](const RewardPtr& reward) {
                 const auto found = std::ranges::find(rewards, reward);
                 std::vector<LeagueReward>& waiting = leagues.Data().UnAcquiredRewards;
                 const auto index = static_cast<size_t>(found - rewards.begin());
                 if (found == rewards.end() || index >= waiting.size()) return;
                 waiting[index].Amount = 0; // paid: the batch of the grant saves this with it
                 leagues.Save();
             }});
        co_await UniversalRewardsService::AwaitPopup(popup);
        leagues.SendRewardPopupShown(place, rewards);
    }
    // Whatever the popup did not pay stays owed to the next opening.
    std::erase_if(leagues.Data().UnAcquiredRewards, [](const LeagueReward& reward) { return reward.Amount == 0; });
    leagues.Save();
}

void ArenaLeaguesScreen::Describe(Fields& f) {
    PopupController::Describe(f);
    f("_timerText", _timerText);
    f("_leagueName", _leagueName);
    f.Optional("_leagueIcon", _leagueIcon);
    f.Optional("_backgroundGlow", _backgroundGlow);
    f("_promotionText", _promotionText);
    f("_pedestalViews", _pedestalViews);
    f("_rowsRoot", _rowsRoot);
    f("_rowTemplate", _rowTemplate);
    f("_mainUserView", _mainUserView);
    f("_battleButton", _battleButton);
    f("_rewardsButton", _rewardsButton);
    f.Optional("_rankStatusView", _rankStatusView);
}

void ArenaLeaguesScreen::Subscribe() {
    if (std::exchange(_subscribed, true)) return;
    ArenaEventActivity& activity = _leagues->EventActivity();
    activity.TimeLeftChanged.Subscribe(this, &ArenaLeaguesScreen::SetTimeLeft);
    activity.SwitchActivity.Subscribe(this, &ArenaLeaguesScreen::HandleSwitchActivity);
    _battleButton->clicked.Subscribe(this, [this] { Close(); });
    _rewardsButton->clicked.Subscribe(this, &ArenaLeaguesScreen::OpenRewards);
}

void ArenaLeaguesScreen::Unsubscribe() {
    if (!std::exchange(_subscribed, false)) return;
    ArenaEventActivity& activity = _leagues->EventActivity();
    activity.TimeLeftChanged.Unsubscribe(this);
    activity.SwitchActivity.Unsubscribe(this);
    if (_battleButton) _battleButton->clicked.Unsubscribe(this);
    if (_rewardsButton) _rewardsButton->clicked.Unsubscribe(this);
}

Task<> ArenaLeaguesScreen::OnShow(CancellationToken) {
    _leagues->UpdateUserPosition();
    Subscribe();
    SetTimeLeft(_leagues->EventActivity().TimeLeft());
    SetLeagueLook();
    _promotionText->SetText(PromotionLine(_leagues->GetCurrentLeague()));
    if (Text* label = _battleButton->GetNode().GetInChildren<Text>(Search::IncludeInactive))
        label->SetText(ArenaLeaguesTexts::PlayLabel);
    FillTable();
    SetUserView();
    _leagues->SendMainPopupOpen();
    return {};
}

Task<> ArenaLeaguesScreen::OnPostShow(CancellationToken) {
    co_await ShowArenaRewardProcessor::ShowRewardsAsync(*_leagues, *_universalRewards);
    co_await ShowNewLeagueAsync();
    if (!Ref<ArenaLeaguesScreen>(*this)) co_return;
    ShowRankStatus(_leagues->GetRankStatus());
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
    _timerText->SetText(ArenaLeaguesTexts::TimerPrefix + ArenaTimeFormatter::Format(timeLeft));
}

void ArenaLeaguesScreen::HandleSwitchActivity(bool active) {
    if (!active) Close();
}

void ArenaLeaguesScreen::SetLeagueLook() {
    const std::string& id = _leagues->Data().CurrentLeagueId;
    const ArenaLeagueSettings& settings = _leagues->Settings();
    _leagueName->SetText(settings.GetLeagueName(id));
    const ArenaLeagueDataEntry* look = settings.GetLeagueData(id);
    if (!look) return;
    if (_leagueIcon) _leagueIcon->SetSprite(look->Icon);
    if (_backgroundGlow) _backgroundGlow->SetColor(look->GlowBackgroundColor);
    if (look->LeagueNameMaterial) look->LeagueNameMaterial->ApplyTo(*_leagueName);
}

void ArenaLeaguesScreen::FillTable() {
    const std::vector<LeagueUser>& users = _leagues->GetUpdatedLeaderboard();
    for (size_t k = 0; k < _pedestalViews.size(); ++k) {
        const Ref<ArenaLeaguesPedestalView>& pedestal = _pedestalViews[k];
        pedestal->GetNode().SetActive(k < users.size());
        if (k < users.size()) pedestal->SetPedestalVisual(users[k].Avatar, users[k].Name, users[k].Coins);
    }
    while (_rows.size() < users.size())
        _rows.push_back(Services()->Instantiate<ArenaLeaguesUserView>(_rowTemplate, _rowsRoot));
    for (size_t i = 0; i < _rows.size(); ++i) {
        _rows[i]->GetNode().SetActive(i < users.size());
        if (i < users.size()) _rows[i]->ConfigureCell(users[i], static_cast<int>(i) + 1);
    }
}

void ArenaLeaguesScreen::SetUserView() {
    const std::vector<LeagueUser>& users = _leagues->GetUpdatedLeaderboard();
    const auto found = std::ranges::find_if(users, &LeagueUser::IsUser);
    if (found == users.end()) return;
    _mainUserView->SetUserVisual(*found, static_cast<int>(found - users.begin()) + 1,
                                 _leagues->Settings().GetLeagueData(_leagues->Data().CurrentLeagueId));
}

Task<> ArenaLeaguesScreen::ShowNewLeagueAsync() {
    ArenaLeaguesData& data = _leagues->Data();
    if (!data.PromotionAvailable && !data.DemotionAvailable && !data.WelcomeMessageShown) co_return;
    const auto shown = co_await _popups->ShowModalAsync<ArenaNewLeaguePopup>().Settled();
    if (shown.Succeeded()) co_await shown.Value().Closed();
    ArenaLeaguesData& after = _leagues->Data();
    after.PromotionAvailable = after.DemotionAvailable = after.WelcomeMessageShown = false;
    _leagues->Save();
}

void ArenaLeaguesScreen::ShowRankStatus(RankStatus status) {
    if (!_rankStatusView) return;
    if (status == RankStatus::RankUp) _rankStatusView->AnimateRankUp();
    if (status == RankStatus::RankDown) _rankStatusView->AnimateRankDown();
}

void ArenaLeaguesScreen::OpenRewards() {
    _popups->ShowModal<ArenaLeagueRewardsInfoPopup>();
}

// The reward-info popup

void ArenaLeagueRewardsInfoPopup::Describe(Fields& f) {
    PopupController::Describe(f);
    f("_leagueItems", _leagueItems);
    f("_selector", _selector);
    f("_selectorLabel", _selectorLabel);
    f("_cellsRoot", _cellsRoot);
    f("_cellTemplate", _cellTemplate);
}

std::string ArenaLeagueRewardsInfoPopup::PlacesText(const ArenaPlaceRange& range) {
    return range.IsSingle() ? std::to_string(range.Min) : Format("{0} - {1}", range.Min, range.Max);
}

Task<> ArenaLeagueRewardsInfoPopup::OnShow(CancellationToken) {
    const ArenaLeagueSettings& settings = _leagues->Settings();
    const std::vector<ArenaLeagueDataEntry>& entries = settings.GetLeagueEntries();
    int current = 0;
    for (size_t i = 0; i < _leagueItems.size(); ++i) {
        const Ref<Button>& item = _leagueItems[i];
        item->GetNode().SetActive(i < entries.size());
        if (i >= entries.size()) continue;
        if (Image* icon = item->GetNode().GetInChildren<Image>(Search::IncludeInactive);
            icon && icon != item->GetNode().Get<Image>())
            icon->SetSprite(entries[i].Icon);
        if (entries[i].LeagueId == _leagues->Data().CurrentLeagueId) current = static_cast<int>(i);
        if (!_itemsSubscribed)
            item->clicked.Subscribe(this, [this, index = static_cast<int>(i)] { OnLeagueItemClicked(index); });
    }
    _itemsSubscribed = true;
    MoveSelectorTo(current);
    SetLeagueRewards(_leagues->Data().CurrentLeagueId);
    return {};
}

void ArenaLeagueRewardsInfoPopup::MoveSelectorTo(int index) {
    const std::vector<ArenaLeagueDataEntry>& entries = _leagues->Settings().GetLeagueEntries();
    if (index < 0 || index >= static_cast<int>(_leagueItems.size())) return;
    const UiRect& target = UiRect::Of(_leagueItems[static_cast<size_t>(index)]->GetNode());
    const std::string name = index < static_cast<int>(entries.size())
                                 ? _leagues->Settings().GetLeagueName(entries[static_cast<size_t>(index)].LeagueId)
                                 : "";
    Tweens::Kill(*_selector);
    Tweens::Kill(*_selectorLabel);
    Tweens::Fade(*_selectorLabel, 0, 0.05f).SetEase(Ease::InOutQuint);
    Tweens::AnchoredMoveY(*_selector, target.AnchoredPosition().y, 0.2f)
        .SetEase(Ease::InOutQuint)
        .SetLink(*this)
        .OnComplete([this, name] {
            _selectorLabel->SetText(name);
            Tweens::Fade(*_selectorLabel, 1, 0.05f).SetEase(Ease::InOutQuint);
        });
}

void ArenaLeagueRewardsInfoPopup::OnLeagueItemClicked(int index) {
    const std::vector<ArenaLeagueDataEntry>& entries = _leagues->Settings().GetLeagueEntries();
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    MoveSelectorTo(index);
    SetLeagueRewards(entries[static_cast<size_t>(index)].LeagueId);
}

void ArenaLeagueRewardsInfoPopup::SetLeagueRewards(const std::string& leagueId) {
    const int placement = leagueId == _leagues->Data().CurrentLeagueId ? _leagues->UserPlace() : -1;
    const std::vector<LeagueRewardRange> ranges = _leagues->LeagueRewardProvider().GetRewardRangesForLeague(leagueId);
    for (const Ref<Node>& cell : _cells)
        cell->SetActive(false);
    size_t shown = 0;
    for (const LeagueRewardRange& range : ranges) {
        if (!range.PlaceRange) continue;
        if (shown == _cells.size()) _cells.push_back(Services()->Instantiate(_cellTemplate, _cellsRoot));
        Node& cell = *_cells[shown++];
        cell.SetActive(true);
        const bool mine = placement > 0 && range.PlaceRange->IsInRange(placement);
        cell.Find("PlacesPlate/Places")->Require<Text>().SetText(PlacesText(*range.PlaceRange));
        cell.Find("Rewards")->Require<RewardVisualizer>().Setup(ArenaLeagueRewardConverter::Convert(range.Rewards));
        Node& marker = *cell.Find("Marker");
        marker.SetActive(mine);
        if (mine) marker.Find("Label")->Require<Text>().SetText(Format("Current Ranking: {0}", placement));
        cell.Require<Image>().SetStyle(mine ? "yellow" : "white");
    }
}

// The new-league popup

void ArenaNewLeaguePopup::Describe(Fields& f) {
    PopupController::Describe(f);
    f("_leagueName", _leagueName);
    f.Optional("_leagueIcon", _leagueIcon);
    f.Optional("_verdictText", _verdictText);
}

Task<> ArenaNewLeaguePopup::OnShow(CancellationToken) {
    const ArenaLeaguesData& data = _leagues->Data();
    const ArenaLeagueSettings& settings = _leagues->Settings();
    _leagueName->SetText(settings.GetLeagueName(data.CurrentLeagueId));
    const ArenaLeagueDataEntry* look = settings.GetLeagueData(data.CurrentLeagueId);
    if (look && look->LeagueNameMaterial) look->LeagueNameMaterial->ApplyTo(*_leagueName);
    if (_leagueIcon) _leagueIcon->SetSprite(look ? look->Icon : Sprite());
    if (_verdictText)
        _verdictText->SetText(data.PromotionAvailable  ? "PROMOTED!"
                              : data.DemotionAvailable ? "RELEGATED"
                                                       : "NEW SEASON");
    return {};
}

} // namespace Vostrelin
