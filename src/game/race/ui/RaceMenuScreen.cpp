/*
 * Keeps the race menu's texts, badges and button states in step with the services and passes
 * button clicks on as events. OnCreate stores the quick race caption and the ticket badge height
 * as the scene has them, and later repaints read them back. Construct subscribes to the services
 * and paints once; from then on the identity, race profile and dollar events all lead to
 * ShowPlayer, which ends in ShowTickets, and Update polls ShowTickets as well. Interaction goes
 * through two separate switches: SetBusy works on the individual buttons, ApplyLock on the canvas
 * group of the whole screen.
 */
#include "game/race/ui/RaceMenuScreen.h"

#include "engine/animation/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/common/Currency.h"
#include "game/economy/CurrencyService.h"
#include "game/race/MultiplayerService.h"
#include "game/race/profile/RaceProfileService.h"
#include "game/race/ui/MultiplayerPopupView.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/rules/MultiplayerSettings.h"
#include "game/tutorial/TutorialButton.h"
#include "game/ui/UiInteractionLock.h"

#include <cmath>

namespace Vostrelin {

REGISTER_COMPONENT(RaceMenuScreen);
REGISTER_COMPONENT(RaceNicknameButton);

namespace {

// An empty reference is accepted, so optional nodes can be passed as they are. Comparing first
// spares a call when the state is already right, which is the usual case for the polled ticket
// badges.
void SetActive(const Ref<Node>& target, bool active) {
    if (target && target->IsActiveSelf() != active) target->SetActive(active);
}

// The lists come from the scene and may hold fewer than three entries or empty slots; such places
// are skipped.
void SetPrizeText(const std::vector<Ref<Text>>& texts, size_t index, const std::string& text) {
    if (index < texts.size() && texts[index]) texts[index]->SetText(text);
}

} // namespace

// The references passed through Optional are tested for null wherever they are used below. The
// other single references are dereferenced without a test, so the scene has to supply them.
void RaceMenuScreen::Describe(Fields& f) {
    ScreenView::Describe(f);
    f("_backButton", _backButton);
    f("_rerollButton", _rerollButton);
    f("_quickRaceButton", _quickRaceButton);
    f("_friendsButton", _friendsButton);
    f("_roomsButton", _roomsButton);
    f("_shopButton", _shopButton);
    f.Optional("_portrait", _portrait);
    f("_nicknameText", _nicknameText);
    f("_dollarsText", _dollarsText);
    f.Optional("_totalTrophiesText", _totalTrophiesText);
    f.Optional("_quickRaceLabel", _quickRaceLabel);
    f.Optional("_ticketBadge", _ticketBadge);
    f.Optional("_ticketCountText", _ticketCountText);
    f.Optional("_refillBadge", _refillBadge);
    f.Optional("_refillText", _refillText);
    f("_ticketBadgeHeightWithoutRefill", _ticketBadgeHeightWithoutRefill);
    f.Optional("_prizesRoot", _prizesRoot);
    f("_prizeTrophiesTexts", _prizeTrophiesTexts);
    f("_prizeDollarsTexts", _prizeDollarsTexts);
}

std::vector<Ref<Button>> RaceMenuScreen::Buttons() const {
    // The back button is in the list, so SetBusy turns it off together with the rest.
    return {_backButton, _rerollButton, _quickRaceButton, _friendsButton, _roomsButton, _shopButton};
}

void RaceMenuScreen::OnCreate() {
    ScreenView::OnCreate();
    // Has to be read before SetBusy first writes to the label, since this is the text that SetBusy
    // puts back.
    _quickRaceText = _quickRaceLabel ? _quickRaceLabel->GetText() : std::string();
    if (_portrait) _portrait->SetPreserveAspect(true);
    if (_ticketBadge)
        if (const auto rect = _ticketBadge->Get<UiRect>()) _ticketBadgeHeight = rect->Height();
    _backButton->clicked.Subscribe(this, [this] { BackClicked.Raise(); });
    _rerollButton->clicked.Subscribe(this, [this] { RerollClicked.Raise(); });
    _quickRaceButton->clicked.Subscribe(this, [this] { QuickRaceClicked.Raise(); });
    _friendsButton->clicked.Subscribe(this, [this] { FriendsClicked.Raise(); });
    _roomsButton->clicked.Subscribe(this, [this] { RoomsClicked.Raise(); });
    _shopButton->clicked.Subscribe(this, [this] { ShopClicked.Raise(); });
}

void RaceMenuScreen::Construct() {
    TutorialButton::Bind(*_rerollButton, RerollTutorialButtonId, *Services());
    _profile->OnIdentityChanged.Subscribe(this, &RaceMenuScreen::ShowPlayer);
    _raceProfile->OnChanged.Subscribe(this, &RaceMenuScreen::ShowPlayer);
    _currency->OnCurrencyChanged.Subscribe(this, &RaceMenuScreen::HandleCurrencyChanged);
    ShowPlayer();
    ShowPrizes();
    _uiLock->OnLockChanged.Subscribe(this, &RaceMenuScreen::ApplyLock);
}

// Mirrors the four service subscriptions of Construct. Each service is tested first, so a screen
// that goes without one of them still tears down.
void RaceMenuScreen::OnDestroy() {
    if (_profile) _profile->OnIdentityChanged.Unsubscribe(this);
    if (_raceProfile) _raceProfile->OnChanged.Unsubscribe(this);
    if (_currency) _currency->OnCurrencyChanged.Unsubscribe(this);
    if (_uiLock) _uiLock->OnLockChanged.Unsubscribe(this);
}

void RaceMenuScreen::ShowPlayer() {
    MultiplayerService& profile = *_profile;
    SetLook(profile.Icon(profile.IconIndex()), profile.Nickname());
    // While the race profile is absent or off, dollars read "0" and the trophies come from the
    // multiplayer service instead.
    const bool on = _raceProfile && _raceProfile->IsEnabled();
    _dollarsText->SetText(on ? fmt::format("{}", _raceProfile->Dollars()) : "0");
    if (_totalTrophiesText)
        _totalTrophiesText->SetText(
            fmt::format("{}", MultiplayerSettings::ShownTrophies(on ? _raceProfile->Trophies() : profile.Trophies())));
    ShowTickets();
}

void RaceMenuScreen::SetLook(const Sprite& portrait, std::string_view nickname) {
    if (_portrait) {
        _portrait->SetSprite(portrait);
        // With no sprite to show, the image is switched off as a whole.
        _portrait->SetEnabled(static_cast<bool>(portrait));
    }
    _nicknameText->SetText(MultiplayerPopupView::Literal(nickname));
}

void RaceMenuScreen::ShowPrizes() {
    // The podium of a full quick race.
    constexpr int ShownRacers = 4;
    const bool on = _raceProfile && _raceProfile->IsEnabled();
    SetActive(_prizesRoot, on);
    for (size_t place = 0; place < 3; ++place) {
        // Places count from one: index 0 asks for place 1 of four racers. When the profile is off
        // the default prize is never shown, as both texts become "-".
        const RacePrize prize = on ? _raceProfile->PrizeFor(ShownRacers, static_cast<int>(place) + 1) : RacePrize{};
        SetPrizeText(_prizeTrophiesTexts, place, on ? fmt::format("+{}", prize.Trophies) : "-");
        SetPrizeText(_prizeDollarsTexts, place, on ? fmt::format("+{}", prize.Dollars) : "-");
    }
}

// Runs from ShowPlayer and twice a second from Update, so it has to be cheap and repeatable. An
// unknown ticket count shows as "?", which differs from a known count of "0".
void RaceMenuScreen::ShowTickets() {
    const bool on = _raceProfile && _raceProfile->IsEnabled();
    const std::optional<int> tickets = on ? _raceProfile->TicketsNow() : std::nullopt;
    SetActive(_ticketBadge, on);
    if (_ticketCountText) _ticketCountText->SetText(tickets ? fmt::format("{}", *tickets) : "?");
    const std::optional<int> cap = on ? _raceProfile->KnownCap() : std::nullopt;
    // Both numbers must be known. With 3 tickets and a cap of 5 the countdown shows; with 5 of 5,
    // or an unknown cap, it does not.
    const bool refill = tickets && cap && *tickets < *cap;
    SetActive(_refillBadge, refill);
    if (_ticketBadge)
        if (const auto rect = _ticketBadge->Get<UiRect>()) {
            // The badge has its scene height while the countdown is in it and the shorter one
            // otherwise.
            const float height = refill ? _ticketBadgeHeight : _ticketBadgeHeightWithoutRefill;
            // The tolerance leaves the rect untouched when the height already fits, so the polling
            // does not resize it again and again.
            if (std::abs(rect->Height() - height) > 0.01f) rect->SetSizeAlong(1, height);
        }
    if (refill && _refillText) _refillText->SetText("+1 IN " + FormatWait(_raceProfile->SecondsToNextTicket()));
}

void RaceMenuScreen::Update() {
    // The tickets and their countdown tick without any event of the race profile.
    if (Time::RealtimeSinceStartup() < _nextTicketRefresh) return;
    // Real time keeps the countdown going while game time stands still. The field starts at 0, so
    // the first Update refreshes at once.
    _nextTicketRefresh = Time::RealtimeSinceStartup() + TicketRefreshSeconds;
    ShowTickets();
}

std::string RaceMenuScreen::FormatWait(double seconds) {
    // Rounding up comes before the split, so 59.4 becomes 60 and gives "01:00", never "00:60".
    // 3725 gives 1 hour, 62 % 60 = 2 minutes and 5 seconds: "1:02:05".
    const auto total = static_cast<long long>(std::max(0.0, std::ceil(seconds)));
    const long long hours = total / 3600, minutes = total / 60 % 60, rest = total % 60;
    if (hours > 0) return fmt::format("{}:{:02}:{:02}", hours, minutes, rest);
    return fmt::format("{:02}:{:02}", minutes, rest);
}

void RaceMenuScreen::HandleCurrencyChanged(Currency currency, double, double) {
    // The amounts are ignored because ShowPlayer reads the dollars from the race profile itself.
    if (currency == Currency::MpDollar) ShowPlayer();
}

void RaceMenuScreen::ApplyLock(bool locked) {
    // Changes that arrive while the screen is not shown are dropped here; OnShown catches up by
    // applying the current lock.
    if (!IsShown() || !_animationGate) return;
    _animationGate->SetInteractable(!locked);
    _animationGate->SetBlocksRaycasts(!locked);
}

void RaceMenuScreen::OnShown() {
    if (_uiLock) ApplyLock(_uiLock->IsLocked());
}

void RaceMenuScreen::SetBusy(bool busy, std::optional<std::string> quickRaceLabel) {
    for (const Ref<Button>& button : Buttons())
        button->SetInteractable(!busy);
    // The given caption needs a busy screen and some text; in every other case the scene's caption
    // returns, so SetBusy(false, ...) also undoes an earlier caption.
    if (_quickRaceLabel)
        _quickRaceLabel->SetText(busy && quickRaceLabel && !quickRaceLabel->empty() ? *quickRaceLabel : _quickRaceText);
}

Task<> RaceMenuScreen::PlayEnterAsync(CancellationToken ct) {
    if (!_animationGate) co_return;
    // Starting from zero makes the fade visible whatever alpha was left before. It runs on
    // unscaled time, so a paused game does not hold it up.
    _animationGate->SetAlpha(0);
    co_await Tweens::Fade(*_animationGate, 1, FadeSeconds).SetUnscaled().Await(ct);
}

Task<> RaceMenuScreen::PlayExitAsync(CancellationToken ct) {
    if (!_animationGate) co_return;
    co_await Tweens::Fade(*_animationGate, 0, FadeSeconds).SetUnscaled().Await(ct);
}

void RaceNicknameButton::Construct() {
    // The button is looked up on the component's own node; without one there, nothing is
    // subscribed.
    if (const Ref<Button> button = GetNode().Get<Button>())
        button->clicked.Subscribe(this, [this] { _ui->ShowNicknameEdit(); });
}

} // namespace Vostrelin
