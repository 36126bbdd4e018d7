/*
 * Redraws the lobby widget from the league service's current state. Every trigger, whether a
 * league change, the second tick, a level change or the offline lock, leads to the same Refresh,
 * which works everything out anew instead of patching single parts. The subscriptions are split
 * between Construct and Start, and both end with a Refresh. A click takes one of three ways: the
 * unlock hint, the city-visit message or the league flow.
 */
#include "game/leagues/ui/WeeklyLeaguesFragment.h"

#include "engine/core/Strings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/arena/ArenaLeagueSettings.h"
#include "game/device/time/TimeService.h"
#include "game/leagues/WeeklyLeaguesFlowService.h"
#include "game/leagues/WeeklyLeaguesService.h"
#include "game/leagues/ui/WeeklyLeagueVisuals.h"
#include "game/levels/LevelController.h"
#include "game/levels/progress/CityVisit.h"
#include "game/levels/ui/CityVisitLockedMessage.h"
#include "game/tutorial/FeaturePreviewLock.h"
#include "game/ui/widgets/OfflineLock.h"

namespace Vostrelin {

REGISTER_COMPONENT(WeeklyLeaguesFragment);

void WeeklyLeaguesFragment::Describe(Fields& f) {
    f("_button", _button);
    f("_placeText", _placeText);
    f("_placeRoot", _placeRoot);
    f("_placeUp", _placeUp);
    f("_placeDown", _placeDown);
    f("_weeklyLabel", _weeklyLabel);
    f.Optional("_previewLock", _previewLock);
    f.Optional("_leagueIcon", _leagueIcon);
}

void WeeklyLeaguesFragment::Construct() {
    if (_leagues) _leagues->Changed.Subscribe(this, &WeeklyLeaguesFragment::Refresh);
    // The tick keeps the recruiting countdown moving; without it the time left would change only
    // with another event.
    if (_timeService) _timeService->OnSecondPassed.Subscribe(this, &WeeklyLeaguesFragment::Refresh);
    Refresh();
}

void WeeklyLeaguesFragment::Start() {
    _button->clicked.Subscribe(this, &WeeklyLeaguesFragment::HandleClick);
    if (_levelController) _levelController->OnLevelChanged.Subscribe(this, [this](int) { Refresh(); });
    OfflineLock& offline = OfflineLock::On(*this);
    // This widget draws the offline state itself, by counting it among the reasons for
    // `_previewLock` in Refresh.
    offline.OwnerDrawsLook = true;
    offline.Changed.Subscribe(this, &WeeklyLeaguesFragment::Refresh);
    _offlineLock = Ref(offline);
    Refresh();
}

bool WeeklyLeaguesFragment::IsLocked() const {
    return _levelController &&
           CityVisit::IsFeatureLocked(CityVisitFeature::Leagues, _levelController->IsVisitingPassedCity());
}

bool WeeklyLeaguesFragment::IsPreview() const {
    return _leagues && _leagues->WidgetState() == FeatureWidgetState::Preview;
}

bool WeeklyLeaguesFragment::IsOffline() const {
    // False until Start has stored the lock, so the Refresh in Construct can run before it exists.
    return _offlineLock && _offlineLock->IsLocked();
}

void WeeklyLeaguesFragment::Refresh() {
    if (!_leagues) return;
    WeeklyLeaguesService& leagues = *_leagues;
    // Keeps the label's template text before anything overwrites it. Taken later, it could be a
    // promotion text, which would then come back as the default.
    if (!_weeklyText) _weeklyText = _weeklyLabel->GetText();
    // Preview, a city visit and being offline share one lock look; the last argument tells preview
    // apart from the other two.
    if (_previewLock)
        _previewLock->SetLocked(IsPreview() || IsLocked() || IsOffline(), leagues.UnlockDisplayLevel(), IsPreview());
    if (_leagueIcon) _leagueIcon->SetSprite(WeeklyLeagueIcons::Shared().Get(leagues.LeagueIndex()));
    // Copied out of the standings so it can be used after the loop. It stays empty when the
    // leagues are unavailable or the player is not listed, and then the place is hidden and the
    // label returns to its default.
    std::optional<WeeklyLeagueParticipant> row;
    if (leagues.IsAvailable())
        for (const WeeklyLeagueParticipant& participant : leagues.GetStandings())
            if (participant.IsPlayer()) row = participant;
    _placeRoot->SetActive(row.has_value());
    const bool recruiting = leagues.IsRecruiting();
    // Rank arrows are held back while recruiting, when the place text shows the time left instead
    // of a rank.
    _placeUp->SetActive(row && !recruiting && row->PlaceChange > 0);
    _placeDown->SetActive(row && !recruiting && row->PlaceChange < 0);
    if (!row) {
        _weeklyLabel->SetText(*_weeklyText);
        return;
    }
    _placeText->SetText(recruiting ? ArenaTimeFormatter::Format(leagues.RecruitLeft())
                                   : "Rank " + std::to_string(row->Place));
    const std::optional<int64_t> toGo = leagues.GetMetersToPromotion();
    // Needs a known distance of at least 1 outside recruiting: with metres, 250 gives "250 M TO GO
    // UP", while 0 or no value gives the default text.
    _weeklyLabel->SetText(!recruiting && toGo && *toGo >= 1
                              ? Strings::ToUpper(WeeklyLeagueTexts::ToPromotionShort(*toGo))
                              : *_weeklyText);
}

void WeeklyLeaguesFragment::HandleClick() {
    // Preview is tested first, so a widget that is both in preview and locked by a city visit
    // tells the unlock level.
    if (IsPreview()) {
        if (_previewLock) {
            _previewLock->Shake();
            _previewLock->ShowUnlockLevel();
        }
    } else if (IsLocked()) {
        if (_previewLock) _previewLock->Shake();
        _lockedMessage->Show(CityVisitFeature::Leagues);
    } else {
        _flow->Open();
    }
}

} // namespace Vostrelin
