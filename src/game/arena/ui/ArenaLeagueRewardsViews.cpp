/*
 * Draws the popup of rewards per league and the popup that names the new league. A press on a
 * league item moves the selector and travels up as a slot index; the popup's owner answers with
 * that league's ranges, which the scroll writes into its cells. Items and cells are fixed slots:
 * spare ones are hidden, and a list longer than the slots is cut. Layout groups run only for a
 * single rebuild after each fill, so positions are settled before the selector reads them.
 */
#include "game/arena/ui/ArenaLeagueRewardsViews.h"

#include "engine/animation/UiTweens.h"
#include "engine/core/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LinearLayoutGroup.h"
#include "game/economy/rewards/RewardVisualizer.h"

namespace Vostrelin {

REGISTER_COMPONENT(ArenaLeagueItem);
REGISTER_COMPONENT(ArenaLeagueRewardsSelector);
REGISTER_COMPONENT(ArenaLeagueRewardsInfoDataCell);
REGISTER_COMPONENT(ArenaLeagueRewardsScroll);
REGISTER_COMPONENT(ArenaLeagueRewardsInfoPopupView);
REGISTER_COMPONENT(ArenaNewLeaguePopupView);

namespace {

/// Lays the content out once with its layout switched on, and leaves the places it gave.
template <class... Switches>
void LayOutOnce(UiRect* rect, Switches*... switches) {
    // No rect means no layout at all, while a missing switch is just passed over, so callers can
    // hand in their optional parts unchecked.
    if (!rect) return;
    (..., (switches ? switches->SetEnabled(true) : void()));
    // The rebuild has to fall between the two passes, since the previous call left the groups
    // switched off.
    Layout::Rebuild(*rect);
    (..., (switches ? switches->SetEnabled(false) : void()));
}

} // namespace

void ArenaLeagueItem::Describe(Fields& f) {
    f("_leagueIcon", _leagueIcon);
    f.Optional("_shadowImage", _shadowImage);
    f.Optional("_rect", _rect);
}

// The rect falls back to the item's own node, which lets Rect() dereference it without a test. The
// button is added when the node has none. The event carries the item itself, from which the
// selector finds the slot.
void ArenaLeagueItem::OnCreate() {
    if (!_rect) _rect = UiRect::Of(GetNode());
    GetNode().GetOrAdd<Button>().clicked.Subscribe(this, [this] { Clicked.Raise(*this); });
}

// The name is only stored here; the selector puts it on its label once the slide to this item
// ends. The shadow takes the same sprite, so it keeps the icon's outline.
void ArenaLeagueItem::SetLeagueIcon(const Sprite& sprite, std::string leagueName) {
    _leagueName = std::move(leagueName);
    _leagueIcon->SetSprite(sprite);
    if (_shadowImage) _shadowImage->SetSprite(sprite);
}

void ArenaLeagueRewardsSelector::Describe(Fields& f) {
    f.Optional("_layoutGroup", _layoutGroup);
    f.Optional("_layoutGroupRect", _layoutGroupRect);
    f.Optional("_arenaLeagueItems", _arenaLeagueItems);
    f("_selectorLabel", _selectorLabel);
    f("_selectorTransform", _selectorTransform);
}

void ArenaLeagueRewardsSelector::SetLeagueIcons(const std::vector<std::pair<Sprite, std::string>>& leagueIcons) {
    for (size_t i = 0; i < _arenaLeagueItems.size(); ++i) {
        const Ref<ArenaLeagueItem>& item = _arenaLeagueItems[i];
        if (!item) continue;
        // Slot i shows league i. With 8 slots and 5 leagues, slots 5 to 7 are switched off.
        const bool shown = i < leagueIcons.size();
        item->GetNode().SetActive(shown);
        if (!shown) continue;
        item->SetLeagueIcon(leagueIcons[i].first, leagueIcons[i].second);
        // Handlers are attached during the first call only, before the flag is set below. Later
        // calls change icons and names and leave the subscriptions as they are.
        if (!_itemsSubscribed) item->Clicked.Subscribe(this, &ArenaLeagueRewardsSelector::OnItemClicked);
    }
    _itemsSubscribed = true;
    // The layout runs after the slots are switched on or off, so the items have their final places
    // when MoveSelectorToIndex reads them. Call this method before moving the selector.
    LayOutOnce(_layoutGroupRect.Get(), _layoutGroup.Get());
}

void ArenaLeagueRewardsSelector::MoveSelectorToIndex(int currentLeagueIndex) {
    // An index outside the slots, or an empty slot, leaves the selector where it is.
    if (currentLeagueIndex < 0 || currentLeagueIndex >= static_cast<int>(_arenaLeagueItems.size())) return;
    if (const Ref<ArenaLeagueItem>& item = _arenaLeagueItems[static_cast<size_t>(currentLeagueIndex)])
        MoveSelectorTo(*item);
}

void ArenaLeagueRewardsSelector::MoveSelectorTo(ArenaLeagueItem& target) {
    // Both tweens are stopped first, so that a quick second press does not leave two of them
    // driving the same position or the same label.
    _moveSelectorTween.Kill();
    _fadeSelectorTween.Kill();
    _fadeSelectorTween = Tweens::Fade(*_selectorLabel, 0, 0.05f).SetEase(Ease::InOutQuint);
    // The label fades out in 0.05 seconds while the selector slides for 0.2. The name changes when
    // the slide completes, with the label already invisible, and then fades in over another 0.05.
    // The name is captured by value, so it stays the one chosen at the press.
    _moveSelectorTween = Tweens::AnchoredMoveY(*_selectorTransform, target.Rect().AnchoredPosition().y, 0.2f)
                             .SetEase(Ease::InOutQuint)
                             .SetLink(*this)
                             .OnComplete([this, name = target.LeagueName()] {
                                 SetSelectorLabel(name);
                                 _fadeSelectorTween = Tweens::Fade(*_selectorLabel, 1, 0.05f).SetEase(Ease::InOutQuint);
                             });
}

void ArenaLeagueRewardsSelector::SetSelectorLabel(const std::string& text) {
    _selectorLabel->SetText(text);
}

// The selector starts moving before listeners hear of the press. The index raised is the slot's,
// which is also the league's position in the list given to SetLeagueIcons.
void ArenaLeagueRewardsSelector::OnItemClicked(ArenaLeagueItem& item) {
    MoveSelectorTo(item);
    const auto found = std::ranges::find_if(_arenaLeagueItems,
                                            [&item](const Ref<ArenaLeagueItem>& slot) { return slot.Get() == &item; });
    if (found != _arenaLeagueItems.end()) ItemClicked.Raise(static_cast<int>(found - _arenaLeagueItems.begin()));
}

// The fades are not linked to this component as the slide is, so they have to be stopped by hand.
void ArenaLeagueRewardsSelector::OnDestroy() {
    _moveSelectorTween.Kill();
    _fadeSelectorTween.Kill();
}

// The range label and the marker are required and used unchecked below. The other components are
// optional, and each use tests them first.
void ArenaLeagueRewardsInfoDataCell::Describe(Fields& f) {
    f("_placesRangeLabel", _placesRangeLabel);
    f.Optional("_rewardVisualizer", _rewardVisualizer);
    f("_userPositionMarker", _userPositionMarker);
    f.Optional("_currentRankingLoc", _currentRankingLoc);
    f.Optional("_layoutElement", _layoutElement);
    f.Optional("_rootTransform", _rootTransform);
    f.Optional("_rangeBackgroundImage", _rangeBackgroundImage);
    f.Optional("_rewardsBackgroundImage", _rewardsBackgroundImage);
    f.Optional("_defaultRangeBackgroundSprite", _defaultRangeBackgroundSprite);
    f.Optional("_defaultRewardsBackgroundSprite", _defaultRewardsBackgroundSprite);
    f.Optional("_userRangeBackgroundSprite", _userRangeBackgroundSprite);
    f.Optional("_userRewardsBackgroundSprite", _userRewardsBackgroundSprite);
}

// Puts the cell back to its plain look before filling it, because cells are reused between leagues
// and this one may have marked the player last time. SetAsUser must therefore come after this
// call, or its mark, height and backgrounds are undone.
void ArenaLeagueRewardsInfoDataCell::SetRewardsInfo(const ArenaPlaceRange& placesRange, const RewardList& rewards) {
    _userPositionMarker->SetActive(false);
    SetPlacesRange(placesRange);
    if (_layoutElement && _rootTransform) _layoutElement->SetPreferredHeight(_rootTransform->Height());
    if (_rewardVisualizer) _rewardVisualizer->Setup(rewards);
    if (_rangeBackgroundImage) _rangeBackgroundImage->SetSprite(_defaultRangeBackgroundSprite);
    if (_rewardsBackgroundImage) _rewardsBackgroundImage->SetSprite(_defaultRewardsBackgroundSprite);
    if (_rootTransform) Layout::Rebuild(*_rootTransform);
}

void ArenaLeagueRewardsInfoDataCell::SetPlacesRange(const ArenaPlaceRange& placesRange) {
    // A single place prints as one number, such as "1"; places 4 to 10 print as "4 - 10".
    _placesRangeLabel->SetText(placesRange.IsSingle() ? std::to_string(placesRange.Min)
                                                      : Format("{0} - {1}", placesRange.Min, placesRange.Max));
}

void ArenaLeagueRewardsInfoDataCell::SetAsUser(int userPosition) {
    if (_currentRankingLoc) _currentRankingLoc->SetText(Format(CurrentRankingFormat, userPosition));
    // Makes room for the marker on top of the cell's own height: a root of 80 and a marker of 30
    // ask for 110.
    if (_layoutElement && _rootTransform)
        _layoutElement->SetPreferredHeight(_rootTransform->Height() + UiRect::Of(*_userPositionMarker).Height());
    _userPositionMarker->SetActive(true);
    if (_rangeBackgroundImage) _rangeBackgroundImage->SetSprite(_userRangeBackgroundSprite);
    if (_rewardsBackgroundImage) _rewardsBackgroundImage->SetSprite(_userRewardsBackgroundSprite);
}

void ArenaLeagueRewardsScroll::Describe(Fields& f) {
    f.Optional("_arenaRewardsInfoDataCells", _arenaRewardsInfoDataCells);
    f.Optional("_verticalLayoutGroup", _verticalLayoutGroup);
    f.Optional("_contentSizeFitter", _contentSizeFitter);
    f.Optional("_verticalLayoutGroupRect", _verticalLayoutGroupRect);
}

void ArenaLeagueRewardsScroll::DisableAllCells() {
    for (const Ref<ArenaLeagueRewardsInfoDataCell>& cell : _arenaRewardsInfoDataCells)
        if (cell) cell->GetNode().SetActive(false);
}

void ArenaLeagueRewardsScroll::SetRewardsByRange(int userPlacement,
                                                 const std::vector<LeagueRewardRange>& leagueRewardRanges) {
    // Clears the previous league first. Going from 10 ranges to 6 would otherwise leave four old
    // cells on screen.
    DisableAllCells();
    // Ranges beyond the last cell are not shown.
    const size_t count = std::min(leagueRewardRanges.size(), _arenaRewardsInfoDataCells.size());
    for (size_t i = 0; i < count; ++i) {
        const LeagueRewardRange& range = leagueRewardRanges[i];
        const Ref<ArenaLeagueRewardsInfoDataCell>& cell = _arenaRewardsInfoDataCells[i];
        // A range without places leaves its cell hidden; later ranges still go to the cell of
        // their own index.
        if (!range.PlaceRange || !cell) continue;
        cell->GetNode().SetActive(true);
        cell->SetRewardsInfo(*range.PlaceRange, ArenaLeagueRewardConverter::Convert(range.Rewards));
        // The popup passes -1 for a league the player is not in, so a matching range there is not
        // marked.
        if (userPlacement > 0 && range.PlaceRange->IsInRange(userPlacement)) cell->SetAsUser(userPlacement);
    }
    // Runs last, when the active cells and their preferred heights are known. The size fitter is
    // switched on with the group, so the content's size is worked out in the same rebuild.
    LayOutOnce(_verticalLayoutGroupRect.Get(), _verticalLayoutGroup.Get(), _contentSizeFitter.Get());
}

void ArenaLeagueRewardsInfoPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_arenaLeagueRewardsSelector", _arenaLeagueRewardsSelector);
    f("_arenaLeagueRewardsScroll", _arenaLeagueRewardsScroll);
}

void ArenaLeagueRewardsInfoPopupView::OnCreate() {
    PopupView::OnCreate();
    // Passes the selector's slot index on unchanged, so the owner need not know about the
    // selector.
    _arenaLeagueRewardsSelector->ItemClicked.Subscribe(this, [this](int index) { ItemClicked.Raise(index); });
}

void ArenaLeagueRewardsInfoPopupView::SetLeagueIcons(const std::vector<std::pair<Sprite, std::string>>& leagueIcons) {
    _arenaLeagueRewardsSelector->SetLeagueIcons(leagueIcons);
}

void ArenaLeagueRewardsInfoPopupView::SetCurrentLeague(int leagueIndex) {
    _arenaLeagueRewardsSelector->MoveSelectorToIndex(leagueIndex);
}

void ArenaLeagueRewardsInfoPopupView::SetRewardsByRange(int userPlacement,
                                                        const std::vector<LeagueRewardRange>& arenaLeagueRewards) {
    _arenaLeagueRewardsScroll->SetRewardsByRange(userPlacement, arenaLeagueRewards);
}

void ArenaNewLeaguePopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f.Optional("_leagueName", _leagueName);
    f.Optional("_leagueIcon", _leagueIcon);
    f.Optional("_verdictText", _verdictText);
}

// The material is applied only when the league has an entry that carries one; otherwise the label
// keeps the material it had.
void ArenaNewLeaguePopupView::SetLeagueName(const std::string& leagueName,
                                            const ArenaLeagueDataEntry* arenaLeagueDataEntry) {
    if (!_leagueName) return;
    _leagueName->SetText(leagueName);
    if (arenaLeagueDataEntry && arenaLeagueDataEntry->LeagueNameMaterial)
        arenaLeagueDataEntry->LeagueNameMaterial->ApplyTo(*_leagueName);
}

void ArenaNewLeaguePopupView::SetLeagueIcon(const Sprite& leagueIcon) {
    if (_leagueIcon) _leagueIcon->SetSprite(leagueIcon);
}

void ArenaNewLeaguePopupView::SetVerdict(const std::string& verdict) {
    if (_verdictText) _verdictText->SetText(verdict);
}

} // namespace Vostrelin
