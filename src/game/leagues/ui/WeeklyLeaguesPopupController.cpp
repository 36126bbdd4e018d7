/*
 * Fills the leagues popup from the leagues service and plays its animations. Refresh reads the
 * service and passes the data on to the Set methods; it runs on show, on the service's Changed
 * event and after a claim. The list views are pooled and reused by index, and SetStandings records
 * the player's row, which scrolling and the entrance rely on, so a Refresh must precede both.
 * `_result` holds last week's outcome: with the week-result screen the player claims it by a
 * button, otherwise it is claimed as soon as the popup is up.
 */
#include "game/leagues/ui/WeeklyLeaguesPopupController.h"

#include "engine/animation/UiTweens.h"
#include "engine/core/Strings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/Layout.h"
#include "game/arena/ArenaLeagueSettings.h"
#include "game/common/text/MeasurementUnits.h"
#include "game/device/time/TimeService.h"
#include "game/economy/rewards/RewardResolver.h"
#include "game/economy/rewards/Rewards.h"
#include "game/leagues/WeeklyLeaguesFlowService.h"
#include "game/leagues/WeeklyLeaguesService.h"
#include "game/leagues/ui/WeeklyLeagueViews.h"
#include "game/leagues/ui/WeeklyLeagueVisuals.h"
#include "game/leagues/ui/WeeklyLeaguesTweens.h"
#include "game/race/MultiplayerService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/info/SwagBoxInfoBubble.h"
#include "game/ui/icons/IconService.h"

#include <fmt/format.h>

namespace Vostrelin {

namespace {

// Tints of the status line: a tone above zero takes the first, one below zero the second, and zero
// goes back to the template's own colour.
constexpr Color PromoteColor{0.33f, 0.95f, 0.25f, 1};
constexpr Color DemoteColor{1, 0.3f, 0.3f, 1};
// How many rows take part in the entrance, as a window around the player's row.
constexpr int RevealedRows = 12;

// An index outside the list gives an empty name, so callers may ask for the league below the
// lowest one, index -1.
std::string NameAt(const std::vector<std::string>& names, int index) {
    return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<size_t>(index)] : std::string();
}

/// Views are made as needed and kept; those beyond the count are hidden by the caller.
template <class T>
void Grow(std::vector<Ref<T>>& views, size_t count, const Template& source, Node& parent, Container& services) {
    // New views go to the end, so index i keeps pointing at the same view from one refresh to the
    // next.
    while (views.size() < count)
        views.push_back(services.Instantiate<T>(source, Ref(parent)));
}

} // namespace

REGISTER_COMPONENT(WeeklyLeaguesPopupController);

// Fields bound with `f` are mostly used below without a null check. The optional week-result
// widgets are reached after HasWeekResultScreen or a check of the pointer itself.
void WeeklyLeaguesPopupController::Describe(Fields& f) {
    PopupController::Describe(f);
    f("_leagueIcon", _leagueIcon);
    f("_leagueGlow", _leagueGlow);
    f("_leagueName", _leagueName);
    f("_timeLeft", _timeLeft);
    f("_header", _header);
    f("_topBar", _topBar);
    f("_trackRoot", _trackRoot);
    f("_trackItemTemplate", _trackItemTemplate);
    f("_trackButton", _trackButton);
    f("_rewardsBlock", _rewardsBlock);
    f.Optional("_coinsIcon", _coinsIcon);
    f("_rangeCards", _rangeCards);
    f("_nextLeagueCard", _nextLeagueCard);
    f("_allRewardsButton", _allRewardsButton);
    f("_boxInfoBubble", _boxInfoBubble);
    f("_boardBlock", _boardBlock);
    f("_scroll", _scroll);
    f("_rowsRoot", _rowsRoot);
    f("_rowTemplate", _rowTemplate);
    f("_promotionZone", _promotionZone);
    f("_demotionZone", _demotionZone);
    f("_playerRow", _playerRow);
    f("_playerRowButton", _playerRowButton);
    f("_toPromotionRoot", _toPromotionRoot);
    f("_toPromotionText", _toPromotionText);
    f("_resultRoot", _resultRoot);
    f("_promotedMark", _promotedMark);
    f("_demotedMark", _demotedMark);
    f("_resultPlace", _resultPlace);
    // The screen's group and box fill a Panel like the other overlays, so HidePanel works on it
    // too.
    f.Optional("_weekResultPanel", _weekResult.group);
    f.Optional("_weekResultBox", _weekResult.box);
    f.Optional("_weekResultPlace", _weekResultPlace);
    f.Optional("_weekResultMeters", _weekResultMeters);
    f.Optional("_weekResultOldShield", _weekResultOldShield);
    f.Optional("_weekResultNewShield", _weekResultNewShield);
    f.Optional("_weekResultRays", _weekResultRays);
    f.Optional("_weekResultVerdict", _weekResultVerdict);
    f.Optional("_weekResultButton", _weekResultButton);
    f.Optional("_weekResultButtonLabel", _weekResultButtonLabel);
    f("_infoButton", _infoButton);
    f("_infoPanel", _info.group);
    f("_infoBox", _info.box);
    f("_rulesText", _rulesText);
    f("_infoCloseButtons", _infoCloseButtons);
    f("_rewardsPanel", _rewardsPanel.group);
    f("_rewardsBox", _rewardsPanel.box);
    f("_rewardsRowsRoot", _rewardsRowsRoot);
    f("_rewardRowTemplate", _rewardRowTemplate);
    f("_rewardsCloseButtons", _rewardsCloseButtons);
    f("_leaguesPanel", _leaguesPanel.group);
    f("_leaguesBox", _leaguesPanel.box);
    f("_leaguesGrid", _leaguesGrid);
    f("_leagueCardTemplate", _leagueCardTemplate);
    f("_leaguesCloseButtons", _leaguesCloseButtons);
    f("_playButtonRoot", _playButtonRoot);
    f("_playButton", _playButton);
}

// The first four shields keep their size, and the later ones grow evenly up to 1.25 for the last.
// With 8 leagues, index 4 gives 1 + 0.25 * 1 / 4 = 1.0625 and index 7 gives 1 + 0.25 * 4 / 4 =
// 1.25. The check on the count keeps the divisor at 1 or more.
float WeeklyLeaguesPopupController::ShieldScale(int index, int count) {
    if (index < 4 || count < 5) return 1;
    return 1 + 0.25f * static_cast<float>(index - 3) / static_cast<float>(count - 4);
}

Task<> WeeklyLeaguesPopupController::OnShow(CancellationToken) {
    // The overlays are switched off without a fade before anything is drawn. The group is checked
    // because the week-result one may be left out of the template.
    for (const Panel* panel : {&_weekResult, &_info, &_rewardsPanel, &_leaguesPanel})
        if (panel->group) HidePanel(*panel);
    // Read before Refresh and ShowWeekResult, as both draw from `_result`.
    _result = _leagues->PendingResult();
    // The request isn't waited for: Refresh draws what the service holds now, and later news comes
    // through Changed.
    _leagues->RequestRefresh();
    Refresh();
    _time->OnSecondPassed.Subscribe(this, &WeeklyLeaguesPopupController::SetTimeLeft);
    _leagues->Changed.Subscribe(this, &WeeklyLeaguesPopupController::Refresh);
    // The end of the week closes the popup, unless it is showing a result; then the claim decides
    // what comes next.
    _leagues->WeekFinished.Subscribe(this, [this] {
        if (!_result && !IsClosing()) Close();
    });
    _playButton->clicked.Subscribe(this, &WeeklyLeaguesPopupController::Close);
    _playerRowButton->clicked.Subscribe(this, [this] { ScrollToPlayer(true); });
    if (HasWeekResultScreen())
        _weekResultButton->clicked.Subscribe(this, [this] {
            // Disabled at once, so a second tap can't start another claim while this one runs.
            // ClaimWeekResultAsync enables it again if the same result is still pending.
            _weekResultButton->SetInteractable(false);
            ClaimWeekResultAsync().Forget();
        });
    _infoButton->clicked.Subscribe(this, [this] { OpenPanel(_info, "rules"); });
    _allRewardsButton->clicked.Subscribe(this, [this] { OpenPanel(_rewardsPanel, "all_rewards"); });
    _trackButton->clicked.Subscribe(this, [this] { OpenPanel(_leaguesPanel, "all_leagues"); });
    for (const Ref<Button>& button : _infoCloseButtons)
        button->clicked.Subscribe(this, [this] { ClosePanel(_info); });
    for (const Ref<Button>& button : _rewardsCloseButtons)
        button->clicked.Subscribe(this, [this] { ClosePanel(_rewardsPanel); });
    for (const Ref<Button>& button : _leaguesCloseButtons)
        button->clicked.Subscribe(this, [this] { ClosePanel(_leaguesPanel); });
    ShowWeekResult();
    _leagues->SendPopupOpened(_flow->OpenReason());
    // Not awaited, so showing the popup doesn't wait for the entrance. It runs on the destroy
    // token and needs the rows that Refresh has made above.
    PlayShowAsync(DestroyToken()).Forget();
    return {};
}

Task<> WeeklyLeaguesPopupController::OnPostShow(CancellationToken) {
    _leagues->MarkIntroShown();
    // With a week-result screen the claim waits for its button; here it is made without asking.
    if (!_result || HasWeekResultScreen()) co_return;
    co_await _leagues->ClaimResultAsync([this](const IReward& reward) { return RewardIcon(reward); });
    // `_result` is kept on this path, so the place and the promotion or demotion mark stay visible
    // after the claim.
    if (!IsClosing()) Refresh();
}

// The back press is offered to the box bubble first. The answer is what the bubble reports, or
// false without one.
bool WeeklyLeaguesPopupController::AnswerBack() {
    return _boxInfoBubble && _boxInfoBubble->CloseIfOpen();
}

Task<> WeeklyLeaguesPopupController::OnHide(CancellationToken) {
    _leagues->MarkStandingsSeen();
    return {};
}

std::vector<std::string> WeeklyLeaguesPopupController::LeagueNames() const {
    std::vector<std::string> names;
    // A league without a config still adds an entry, with the default name, so positions in the
    // list match league indices.
    for (int i = 0; i < _leagues->LeagueCount(); ++i)
        names.push_back(_leagues->GetLeague(i).value_or(WeeklyLeagueConfig{}).Name);
    return names;
}

// Picks the picture in order: the popup's own coin icon for coins, then a pile for any currency,
// then the resolver's single icon. Coins without their own icon, and currencies without a pile,
// fall through to the next choice.
Sprite WeeklyLeaguesPopupController::RewardIcon(const IReward& reward) const {
    if (const auto* money = reward.As<CurrencyReward>()) {
        if (money->Currency == Currency::Coins && _coinsIcon) return _coinsIcon;
        if (const Sprite pile = RewardIcons::Get(reward, IconTier::Pile, *_icons)) return pile;
    }
    return _resolver->IconOf(reward, IconTier::Single);
}

// Turns rewards given by a formula into fixed amounts for display. A formula that comes to 1500
// becomes a plain reward of 1500, while one with no amount, or zero or less, is dropped. Ranges
// are kept even when their rewards run out, so their number and places stay as configured.
std::vector<WeeklyLeaguePlaceRewards>
WeeklyLeaguesPopupController::ShownRewards(const std::vector<WeeklyLeaguePlaceRewards>& ranges,
                                           const RewardResolver& resolver) {
    std::vector<WeeklyLeaguePlaceRewards> shown = ranges;
    for (WeeklyLeaguePlaceRewards& range : shown) {
        RewardList rewards;
        for (const RewardPtr& reward : range.Rewards) {
            if (!reward) continue;
            const auto* money = reward->As<CurrencyReward>();
            // Rewards without a formula, currency or not, are shown as they are and share the
            // original object.
            if (!money || !money->Formula || Strings::IsBlank(*money->Formula)) {
                rewards.push_back(reward);
                continue;
            }
            // A new reward is made instead of changing the old one, which the config's list still
            // points to.
            if (const std::optional<double> amount = resolver.AmountOf(*money); amount && *amount > 0)
                rewards.push_back(std::make_shared<CurrencyReward>(money->Currency, *amount));
        }
        range.Rewards = std::move(rewards);
    }
    return shown;
}

// Writes the rules to fit the current league. A middle league with 3 places up and 3 down gets
// four lines: the distance, the top 3, the last 3 and the reward.
std::string WeeklyLeaguesPopupController::RulesText() const {
    const WeeklyLeagueConfig league = _leagues->CurrentLeague().value_or(WeeklyLeagueConfig{});
    const bool next = _leagues->NextLeague().has_value();
    std::vector<std::string> lines = {
        fmt::format("Every {} you fly in your latest city counts.", MeasurementUnits::IsImperial() ? "foot" : "metre")};
    // Guaranteed promotion wins over a number of places, and neither line appears in the top
    // league, whatever its config says.
    if (league.PromotionGuaranteed && next)
        lines.emplace_back("Everyone goes up a league at the end of the week.");
    else if (league.PromotionPlaces > 0 && next)
        lines.push_back(fmt::format("Top {} go up a league.", league.PromotionPlaces));
    // The lowest league has nowhere to go down to, so its demotion places aren't mentioned.
    if (league.DemotionLastPlaces > 0 && _leagues->LeagueIndex() > 0)
        lines.push_back(fmt::format("The last {} go down a league.", league.DemotionLastPlaces));
    lines.emplace_back("Get a reward according to position.");
    return fmt::format("{}", fmt::join(lines, "\n"));
}

// Redraws everything that depends on the service. Without a current league it leaves the popup as
// it stands. It may run many times while the popup is open, so the steps below overwrite old
// content instead of adding to it.
void WeeklyLeaguesPopupController::Refresh() {
    const std::optional<WeeklyLeagueConfig> league = _leagues->CurrentLeague();
    if (!league) return;
    const std::vector<std::string> names = LeagueNames();
    SetLeague(_leagues->LeagueIndex(), names);
    SetTimeLeft();
    SetRewards(ShownRewards(league->Rewards, *_resolver), _leagues->NextLeague() ? _leagues->LeagueIndex() + 1 : -1);
    SetBoxInfo();
    _rulesText->SetText(RulesText());

    const std::vector<WeeklyLeagueParticipant> standings = _leagues->GetStandings();
    const bool next = _leagues->NextLeague().has_value();
    // Counts the rows inside the promotion places instead of taking the config's number, so the
    // divider follows the real standings: places 1, 2, 3, 3, 5 with 3 places to promotion give 4.
    // Guaranteed promotion or no next league gives 0, meaning no divider.
    const int promotionPlaces =
        !league->PromotionGuaranteed && next
            ? static_cast<int>(std::ranges::count_if(
                  standings, [&](const WeeklyLeagueParticipant& p) { return p.Place <= league->PromotionPlaces; }))
            : 0;
    // Position of the first demoted row counted from 1, or 0 for none: if index 7 is the first,
    // this is 8. The search stops there, as the zone runs from that row to the end.
    int demotionStart = 0;
    if (_leagues->LeagueIndex() != 0 && league->DemotionLastPlaces > 0)
        for (size_t i = 0; i < standings.size(); ++i)
            if (league->IsDemoted(standings[i].Below)) {
                demotionStart = static_cast<int>(i) + 1;
                break;
            }

    const std::optional<int> places = _leagues->GetPlacesToPromotion();
    std::string status;
    int tone = 0;
    // The order of the cases is their priority: promotion secured, danger of demotion, places
    // still missing, top league. An empty optional isn't equal to 0, so a missing value passes on
    // to the later cases. A 0 has to mean that there is a next league, since its name is read
    // here.
    if (places == 0) {
        tone = 1;
        status = WeeklyLeagueTexts::EligibleToPromote(_leagues->NextLeague()->Name);
    } else if (_leagues->IsInDemotionZone()) {
        tone = -1;
        status = WeeklyLeagueTexts::AboutToDemote(NameAt(names, _leagues->LeagueIndex() - 1));
    } else if (places) {
        status = WeeklyLeagueTexts::PlacesToPromotion(*places);
    } else if (!next) {
        status = WeeklyLeagueTexts::TopLeague;
    }
    // If no case matched, the status is empty and SetStandings hides its line.
    SetStandings(standings, promotionPlaces, demotionStart, status, tone);
    SetResult();
}

void WeeklyLeaguesPopupController::SetResult() {
    // With no result the whole block is hidden, and its marks and place keep their old content
    // unseen.
    _resultRoot->SetActive(_result.has_value());
    if (!_result) return;
    _promotedMark->SetActive(_result->Promoted());
    _demotedMark->SetActive(_result->Demoted());
    _resultPlace->SetText(std::to_string(_result->Place));
}

void WeeklyLeaguesPopupController::SetLeague(int index, const std::vector<std::string>& names) {
    const WeeklyLeagueIcons& icons = WeeklyLeagueIcons::Shared();
    _leagueIcon->SetSprite(icons.Get(index));
    const Sprite glow = icons.GetGlow(index);
    _leagueGlow->SetSprite(glow);
    _leagueGlow->SetColor(icons.GetColor(index));
    // A league without a glow sprite has the glow's node switched off instead of an image with
    // nothing to draw.
    _leagueGlow->GetNode().SetActive(static_cast<bool>(glow));
    // An index outside the list leaves the name already shown.
    if (index >= 0 && index < static_cast<int>(names.size()))
        _leagueName->SetText(names[static_cast<size_t>(index)] + " League");

    const int count = static_cast<int>(names.size());
    Grow(_track, static_cast<size_t>(count), _trackItemTemplate, *_trackRoot, *Services());
    // Runs over all the pooled items, not just the leagues, so leftovers are hidden. With index 2,
    // items 0 and 1 are bound as passed, item 2 as current and the rest as neither.
    for (int i = 0; i < static_cast<int>(_track.size()); ++i) {
        _track[static_cast<size_t>(i)]->GetNode().SetActive(i < count);
        if (i < count)
            _track[static_cast<size_t>(i)]->Bind(names[static_cast<size_t>(i)], icons.Get(i), icons.GetColor(i),
                                                 ShieldScale(i, count), i < index, i == index);
    }
    Grow(_leagueCards, static_cast<size_t>(count), _leagueCardTemplate, *_leaguesGrid, *Services());
    for (int i = 0; i < static_cast<int>(_leagueCards.size()); ++i) {
        _leagueCards[static_cast<size_t>(i)]->GetNode().SetActive(i < count);
        if (i < count)
            _leagueCards[static_cast<size_t>(i)]->Bind(names[static_cast<size_t>(i)], icons.Get(i), icons.GetGlow(i),
                                                       icons.GetColor(i), ShieldScale(i, count));
    }
}

// Called each second by the time service, and by Refresh so that the text is right before the
// first tick.
void WeeklyLeaguesPopupController::SetTimeLeft() {
    _timeLeft->SetText("Ends in " + ArenaTimeFormatter::Format(_leagues->TimeLeft()));
}

// A `next` of -1 means there is no league above; the picture card then shows the current league
// under the top-league title.
void WeeklyLeaguesPopupController::SetRewards(const std::vector<WeeklyLeaguePlaceRewards>& ranges, int next) {
    const auto icon = [this](const IReward& reward) { return RewardIcon(reward); };
    for (size_t i = 0; i < _rangeCards.size(); ++i) {
        // The number of cards is fixed by the template: spare ones are hidden, and ranges beyond
        // them appear only in the rewards panel, whose rows grow as needed.
        _rangeCards[i]->GetNode().SetActive(i < ranges.size());
        if (i >= ranges.size()) continue;
        const WeeklyLeaguePlaceRewards& range = ranges[i];
        // A range without a title is named by its last place: one ending at 3 reads "Top 3".
        _rangeCards[i]->Bind(range.Title.empty() ? fmt::format("Top {}", range.ToPlace) : range.Title, range.Rewards,
                             icon);
    }
    const WeeklyLeagueIcons& icons = WeeklyLeagueIcons::Shared();
    const int pictured = next >= 0 ? next : _leagues->LeagueIndex();
    const Sprite picture = icons.Get(pictured);
    // Without a shield for that league the card is hidden, not left with an old picture.
    _nextLeagueCard->GetNode().SetActive(static_cast<bool>(picture));
    if (picture)
        _nextLeagueCard->BindPicture(next >= 0 ? NextLeagueTitle : TopLeagueTitle, picture, icons.GetGlow(pictured));

    Grow(_rewardRows, ranges.size(), _rewardRowTemplate, *_rewardsRowsRoot, *Services());
    for (size_t i = 0; i < _rewardRows.size(); ++i) {
        _rewardRows[i]->GetNode().SetActive(i < ranges.size());
        if (i >= ranges.size()) continue;
        const WeeklyLeaguePlaceRewards& range = ranges[i];
        // A range of a single place shows just that number, such as "1"; places 4 to 10 show as
        // "4–10".
        _rewardRows[i]->Bind(range.FromPlace == range.ToPlace ? std::to_string(range.FromPlace)
                                                              : fmt::format("{}–{}", range.FromPlace, range.ToPlace),
                             range.Rewards, icon);
    }
}

// Has to follow SetRewards, which decides the cards in use: hidden ones are passed over.
void WeeklyLeaguesPopupController::SetBoxInfo() {
    for (const Ref<WeeklyLeagueRewardsView>& card : _rangeCards)
        if (card->GetNode().IsActiveSelf()) card->BindBoxInfo(*_swagBoxes, _boxInfoBubble);
}

void WeeklyLeaguesPopupController::SetStandings(const std::vector<WeeklyLeagueParticipant>& rows, int promotionPlaces,
                                                int demotionStart, const std::string& status, int tone) {
    const int n = static_cast<int>(rows.size());
    Grow(_rows, rows.size(), _rowTemplate, *_rowsRoot, *Services());
    // A divider is drawn only between two rows. With 10 rows, 3 promotion places put it before
    // index 3, while 0 or 10 places leave nothing to separate.
    const std::optional<int> promotionLine =
        promotionPlaces > 0 && promotionPlaces < n ? std::optional(promotionPlaces) : std::nullopt;
    // Turns the position counted from 1 into a row index: 8 of 10 becomes 7, the first demoted
    // row. A start of 1 gives no divider, as no row stands above it.
    const std::optional<int> demotionLine =
        demotionStart >= 2 && demotionStart <= n ? std::optional(demotionStart - 1) : std::nullopt;
    _promotionZone->SetActive(promotionLine.has_value());
    _demotionZone->SetActive(demotionLine.has_value());
    // Counts rows and dividers together as siblings. With dividers before rows 3 and 7, rows 0 to
    // 2 take places 0 to 2, the promotion zone 3, rows 3 to 6 places 4 to 7, the demotion zone 8
    // and row 7 place 9.
    int position = 0;
    // Reset on each pass, so standings without the player don't leave an index from the last ones.
    _playerRowIndex = -1;
    for (int i = 0; i < static_cast<int>(_rows.size()); ++i) {
        WeeklyLeagueRowView& view = *_rows[static_cast<size_t>(i)];
        view.GetNode().SetActive(i < n);
        if (i >= n) continue;
        if (promotionLine == i) _promotionZone->SetSiblingIndex(position++);
        if (demotionLine == i) _demotionZone->SetSiblingIndex(position++);
        view.GetNode().SetSiblingIndex(position++);
        const WeeklyLeagueParticipant& row = rows[static_cast<size_t>(i)];
        // The player sees their own new name before the server has it.
        view.Bind(row, row.IsPlayer() ? _profile->Nickname() : row.Nickname,
                  _profile->Icon(row.IsPlayer() ? _profile->IconIndex() : row.AvatarIndex));
        // The player's row is bound twice: in the list, and in the separate row that is hidden
        // when the standings don't hold the player.
        if (row.IsPlayer()) {
            _playerRowIndex = i;
            _playerRow->Bind(row, _profile->Nickname(), _profile->Icon(_profile->IconIndex()));
        }
    }
    _playerRow->GetNode().SetActive(_playerRowIndex >= 0);
    _toPromotionRoot->SetActive(!status.empty());
    if (status.empty()) return;
    // The template's colour is taken once, before the first tint, because later the text may
    // already be green or red.
    if (!_neutralColor) _neutralColor = _toPromotionText->GetColor();
    _toPromotionText->SetText(status);
    _toPromotionText->SetColor(tone > 0 ? PromoteColor : tone < 0 ? DemoteColor : *_neutralColor);
}

void WeeklyLeaguesPopupController::ScrollToPlayer(bool animated) {
    // The index is -1 when the player isn't in the standings, and then there is nothing to scroll
    // to.
    if (_playerRowIndex < 0) return;
    // Rows may have just been made or moved; the pending layout has to be applied before heights
    // and positions are read.
    Layout::Flush();
    UiRect& content = _scroll->Content();
    const UiRect& row = UiRect::Of(_rows[static_cast<size_t>(_playerRowIndex)]->GetNode());
    const float viewport = _scroll->Viewport().Height();
    // The content hangs from its top: its position grows as it scrolls up.
    const float rowFromTop = content.Height() * (1 - content.Pivot().y) - (row.AnchoredPosition().y);
    // Puts the row in the middle of the viewport as far as the content allows. With content 2000
    // high and a viewport of 800, a row 1000 from the top gives 600, one at 200 is held at 0 and
    // one at 1900 at 1200. Content shorter than the viewport stays at 0.
    const float target = std::clamp(rowFromTop - viewport / 2, 0.0f, std::max(0.0f, content.Height() - viewport));
    // Leftover scroll momentum and an earlier scroll tween would both pull the content away from
    // the new target.
    _scroll->StopMovement();
    Tweens::Kill(content);
    if (animated)
        Tweens::AnchoredMoveY(content, target, 0.45f).SetEase(Ease::OutCubic).SetUnscaled().SetLink(content);
    else
        content.SetAnchoredPosition({content.AnchoredPosition().x, target});
}

// Fills the week-result screen from `_result` and plays it from the start. It is called on
// opening, and again after a claim if the result of another week is waiting.
void WeeklyLeaguesPopupController::ShowWeekResult() {
    if (!_result || !HasWeekResultScreen()) return;
    const std::vector<std::string> names = LeagueNames();
    const WeeklyLeagueResult& result = *_result;
    const bool moved = result.Promoted() || result.Demoted();
    const WeeklyLeagueIcons& icons = WeeklyLeagueIcons::Shared();
    CanvasGroup& panel = *_weekResult.group;
    // Stops a fade still running on the panel before it is shown anew.
    Tweens::Kill(panel);
    panel.GetNode().SetActive(true);
    panel.SetBlocksRaycasts(true);
    _weekResultPlace->SetText(std::to_string(result.Place));
    // Starts at zero because the sequence below counts up to the real distance.
    _weekResultMeters->SetText(WeeklyLeagueTexts::Meters(0));
    _weekResultVerdict->SetText(
        result.Promoted()  ? "<color=#54F240>Promoted to</color>\n" + NameAt(names, result.NewLeagueIndex) + " League!"
        : result.Demoted() ? "<color=#FF5C7A>Down to</color>\n" + NameAt(names, result.NewLeagueIndex) + " League"
                           : "<color=#FFA62B>You stay in</color>\n" + NameAt(names, result.LeagueIndex) + " League");
    _weekResultButtonLabel->SetText(result.Rewards.empty() ? "Continue" : "Claim");
    _weekResultOldShield->SetSprite(icons.Get(result.LeagueIndex));
    _weekResultNewShield->SetSprite(icons.Get(result.NewLeagueIndex));
    // The second shield is needed only when the league changes; a player who stays sees the old
    // one give a punch.
    _weekResultNewShield->GetNode().SetActive(moved);
    _weekResultRays->SetActive(result.Promoted());
    // The tap that claimed the previous result left the button disabled.
    _weekResultButton->SetInteractable(true);

    // A screen shown again for the next week starts from rest: the last one's spin and breath are stopped.
    const float verdictAt = moved ? 1.7f : 1.4f;
    Node& oldShield = _weekResultOldShield->GetNode();
    // On a change of league the old shield shrinks at 1.2 s and the new one pops in at 1.4 s, so
    // the verdict waits until 1.7 s and the button until 2.0 s. Without a change they come at 1.4
    // s and 1.7 s. ResetScale matters most for the old shield, which would otherwise start the
    // next showing at the zero it shrank to.
    TweenSequence sequence =
        WeeklyLeaguesTweens::Sequence(panel)
            .Insert(0.3f, WeeklyLeaguesTweens::FadeIn(panel, 0.25f))
            .Insert(0.3f, WeeklyLeaguesTweens::PopIn(ResetScale(*_weekResult.box), 0.45f, 1.4f))
            .Insert(0.55f, WeeklyLeaguesTweens::PopIn(ResetScale(oldShield), 0.45f, 1.7f))
            .Insert(0.6f, WeeklyLeaguesTweens::PopIn(ResetScale(_weekResultPlace->GetNode()), 0.4f, 2))
            .Insert(0.65f, Tweens::Value(0.0, static_cast<double>(result.Meters), 0.8f,
                                         [text = _weekResultMeters](double value) {
                                             // The callback holds its own reference to the text
                                             // and checks it, as the label may be gone while the
                                             // count still runs.
                                             if (text)
                                                 text->SetText(WeeklyLeagueTexts::Meters(static_cast<int64_t>(value)));
                                         })
                               .SetEase(Ease::OutCubic)
                               .SetLink(panel)
                               .SetUnscaled())
            .Insert(1.2f, moved ? Tweens::Scale(oldShield, 0.0f, 0.25f).SetEase(Ease::InBack)
                                : WeeklyLeaguesTweens::Punch(oldShield, 0.2f, 0.45f))
            .Insert(verdictAt, WeeklyLeaguesTweens::PopIn(ResetScale(_weekResultVerdict->GetNode()), 0.4f, 1.7f))
            .Insert(verdictAt + 0.3f,
                    WeeklyLeaguesTweens::PopIn(ResetScale(_weekResultButton->GetNode()), 0.45f, 1.7f));
    if (moved) {
        Node& newShield = _weekResultNewShield->GetNode();
        sequence = sequence.Insert(1.4f, WeeklyLeaguesTweens::PopIn(ResetScale(newShield), 0.5f, 2.2f))
                       .Insert(1.9f, WeeklyLeaguesTweens::Punch(newShield, 0.18f, 0.4f));
    }
    if (result.Promoted()) {
        Node& rays = ResetScale(*_weekResultRays);
        // An earlier spin leaves the rays at some angle, so they are turned back first.
        rays.SetLocalRotation(Quaternion());
        sequence = sequence.Insert(1.4f, WeeklyLeaguesTweens::PopIn(rays, 0.6f, 1.2f));
        // Runs outside the sequence: the rays already turn when they pop in at 1.4 s.
        WeeklyLeaguesTweens::Spin(rays, 14);
    }
    // The button breathes only after the sequence, once its own pop-in is finished.
    sequence.AppendCallback([button = _weekResultButton] {
        if (button) WeeklyLeaguesTweens::Breathe(button->GetNode(), 1.05f, 1.4f);
    });
}

Task<> WeeklyLeaguesPopupController::HideWeekResultAsync() {
    // Nothing to wait for when the template has no such screen or it is already hidden.
    if (!HasWeekResultScreen() || !_weekResult.group->GetNode().IsActiveSelf()) co_return;
    CanvasGroup& panel = *_weekResult.group;
    Tweens::Kill(panel);
    // Taps are let through as soon as the fade begins; the node itself is switched off after it.
    panel.SetBlocksRaycasts(false);
    co_await WeeklyLeaguesTweens::FadeOut(panel, 0.2f).SetLink(panel).Await();
    panel.GetNode().SetActive(false);
}

// Claims the result and then picks the next step by asking the service again, not by whether the
// call threw. The same week still pending offers the button again, another week plays the screen
// anew, recruiting closes the popup, and otherwise the screen fades to the board.
Task<> WeeklyLeaguesPopupController::ClaimWeekResultAsync() {
    // Remembered before the claim, as afterwards the pending result may belong to another week.
    const int week = _result ? _result->WeekNumber : 0;
    WeeklyLeaguesService& leagues = *_leagues;
    try {
        co_await leagues.ClaimResultAsync([this](const IReward& reward) { return RewardIcon(reward); });
    } catch (const std::system_error&) {
        // A disk that refused the claim's record has been told to the player: the card offers the claim again.
    } catch (const std::exception& error) {
        Log::Exception(error); // and the card offers the claim again all the same
    }
    // The claim can outlast the popup, so the widgets are checked before they are touched again.
    if (IsClosing() || !_weekResultButton) co_return;
    _result = leagues.PendingResult();
    if (_result && _result->WeekNumber == week) {
        _weekResultButton->SetInteractable(true);
    } else if (_result) {
        // The board is brought up to date behind the screen before the next result is played over
        // it.
        Refresh();
        ShowWeekResult();
    } else if (leagues.IsRecruiting()) {
        Close();
    } else {
        // The fade is awaited first, so the shield's punch isn't hidden behind the screen. The
        // popup may have gone in that time too, hence the second check.
        co_await HideWeekResultAsync();
        if (IsClosing() || !_leagueIcon) co_return;
        Refresh();
        WeeklyLeaguesTweens::Punch(_leagueIcon->GetNode(), 0.22f, 0.45f);
    }
}

Task<> WeeklyLeaguesPopupController::PlayShowAsync(CancellationToken ct) {
    // Jumps to the player before the rows are revealed, so the entrance plays where the list will
    // rest.
    ScrollToPlayer(false);
    TweenSequence sequence =
        WeeklyLeaguesTweens::Sequence(*this)
            .Insert(0.05f, WeeklyLeaguesTweens::SlideIn(UiRect::Of(*_topBar), nullptr, {0, 240}, 0.5f))
            .Insert(0.2f, WeeklyLeaguesTweens::SlideIn(UiRect::Of(*_header), nullptr, {-200, 0}, 0.55f))
            .Insert(0.3f, WeeklyLeaguesTweens::PopIn(*_rewardsBlock, 0.5f, 1.2f))
            .Insert(0.35f, WeeklyLeaguesTweens::SlideIn(UiRect::Of(*_boardBlock), nullptr, {0, -260}, 0.55f))
            // The status line stands between the board and the player's row: it grows in once the board has come up
            // past it, without an overshoot onto either.
            .Insert(0.9f, WeeklyLeaguesTweens::PopIn(*_toPromotionRoot, 0.3f, 0))
            .Insert(0.6f, WeeklyLeaguesTweens::Punch(_leagueIcon->GetNode(), 0.22f, 0.45f))
            .Insert(0.65f, WeeklyLeaguesTweens::SlideIn(UiRect::Of(_playerRow->GetNode()), nullptr, {0, -180}, 0.45f))
            .Insert(0.7f, WeeklyLeaguesTweens::PopIn(*_playButtonRoot, 0.5f, 1.7f));
    // Items in use follow each other by 0.04 s: the one at index 5 starts at 0.15 + 0.2 = 0.35 s.
    for (size_t i = 0; i < _track.size(); ++i)
        if (_track[i]->GetNode().IsActiveSelf())
            sequence = sequence.Insert(0.15f + 0.04f * static_cast<float>(i),
                                       WeeklyLeaguesTweens::PopIn(_track[i]->GetNode(), 0.4f, 1.7f));
    // SetStandings keeps the rows in use at the front of the pool, so their count also serves as
    // the end of the valid indices.
    const int shown =
        static_cast<int>(std::ranges::count_if(_rows, [](const auto& row) { return row->GetNode().IsActiveSelf(); }));
    // Places the window of 12 around the player and holds it inside the list. Of 30 rows, index 20
    // starts it at 14, index 2 at 0 and index 29 at 18. With fewer than 12 rows, or no player, it
    // starts at 0.
    const int first = std::clamp(_playerRowIndex - RevealedRows / 2, 0, std::max(0, shown - RevealedRows));
    for (int k = 0; k < RevealedRows && first + k < shown; ++k)
        sequence =
            sequence.Insert(0.5f + 0.035f * static_cast<float>(k), _rows[static_cast<size_t>(first + k)]->Reveal(0.4f));
    co_await sequence.Await(ct);
    // The popup may have been destroyed during the entrance.
    if (!_playButtonRoot) co_return;
    // The endless breathing starts after the entrance, so it doesn't compete with the pop-ins for
    // the same nodes.
    WeeklyLeaguesTweens::Breathe(*_playButtonRoot, 1.04f, 1.6f);
    for (const Ref<WeeklyLeagueTrackItemView>& item : _track)
        if (Node* glow = item->Glow()) WeeklyLeaguesTweens::Breathe(*glow, 1.15f, 1.4f);
}

void WeeklyLeaguesPopupController::OpenPanel(const Panel& panel, std::string_view name) {
    // A panel reopened while still closing has its fade-out stopped here; left running, that fade
    // would switch the panel off when it completes.
    Tweens::Kill(*panel.group);
    panel.group->GetNode().SetActive(true);
    panel.group->SetBlocksRaycasts(true);
    WeeklyLeaguesTweens::FadeIn(*panel.group, 0.2f).SetLink(*panel.group);
    panel.box->SetLocalScale(Vector3(1));
    WeeklyLeaguesTweens::PopIn(*panel.box, 0.4f, 1.4f);
    _leagues->SendEvent("weekly_league_panel_opened", {{"panel", std::string(name)}});
}

void WeeklyLeaguesPopupController::ClosePanel(const Panel& panel) {
    Tweens::Kill(*panel.group);
    // The closing panel stops taking taps at once, while its node stays active until the fade
    // ends.
    panel.group->SetBlocksRaycasts(false);
    WeeklyLeaguesTweens::FadeOut(*panel.group, 0.18f).SetLink(*panel.group).OnComplete([group = panel.group] {
        // The group may be destroyed before the fade completes, so the captured reference is
        // checked.
        if (group) group->GetNode().SetActive(false);
    });
}

// Stops the node's tweens before setting the scale, as a running one would overwrite it on its
// next step. The node is returned so that the call can stand inside a tween's arguments.
Node& WeeklyLeaguesPopupController::ResetScale(Node& target) {
    Tweens::Kill(target);
    target.SetLocalScale(Vector3(1));
    return target;
}

// Hides at once, with no tween, and leaves the alpha at zero for the next fade-in.
void WeeklyLeaguesPopupController::HidePanel(const Panel& panel) {
    panel.group->SetAlpha(0);
    panel.group->SetBlocksRaycasts(false);
    panel.group->GetNode().SetActive(false);
}

} // namespace Vostrelin
