#pragma once

#include "engine/ui/Sprite.h"
#include "game/ui/screens/ScreenView.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class CurrencyService;
class MultiplayerPopups;
class MultiplayerService;
class RaceMenuState;
class RaceProfileService;
class TutorialService;
class UiInteractionLock;
enum class Currency;

/// The entrance to online races: the racer's portrait, nickname and trophies, the race dollars and tickets, what the
/// podium of a four-racer race pays, and the buttons. It decides nothing: the race menu state answers its events.
class RaceMenuScreen final : public StateScreen<RaceMenuState> {
public:
    static constexpr float FadeSeconds = 0.2f;
    static constexpr char RerollTutorialButtonId[] = "race_reroll_button";
    static constexpr double TicketRefreshSeconds = 0.5;

    /// Busy: every button off, and the quick race button shows the label when one is given.
    void SetBusy(bool busy, std::optional<std::string> quickRaceLabel);
    /// "04:05", or "1:04:05" from an hour on; rounded up, never below zero.
    static std::string FormatWait(double seconds);

    void Describe(Fields& f) override;
    Ref<Button> BackButton() const override { return _backButton; }

    Event<> BackClicked;
    Event<> RerollClicked;
    Event<> QuickRaceClicked;
    Event<> FriendsClicked;
    Event<> RoomsClicked;
    Event<> ShopClicked;

private:
    void OnCreate() override;
    void Construct() override;
    void OnDestroy() override;
    void Update() override;
    void OnShown() override;
    Task<> PlayEnterAsync(CancellationToken ct) override;
    Task<> PlayExitAsync(CancellationToken ct) override;

    void ShowPlayer();
    void ShowPrizes();
    void ShowTickets();
    void SetLook(const Sprite& portrait, std::string_view nickname);
    void ApplyLock(bool locked);
    void HandleCurrencyChanged(Currency currency, double before, double after);
    std::vector<Ref<Button>> Buttons() const;

    Ref<Button> _backButton;
    Ref<Button> _rerollButton;
    Ref<Button> _quickRaceButton;
    Ref<Button> _friendsButton;
    Ref<Button> _roomsButton;
    Ref<Button> _shopButton;
    Ref<Image> _portrait;
    Ref<Text> _nicknameText;
    Ref<Text> _dollarsText;
    Ref<Text> _totalTrophiesText;
    Ref<Text> _quickRaceLabel;
    Ref<Node> _ticketBadge;
    Ref<Text> _ticketCountText;
    Ref<Node> _refillBadge;
    Ref<Text> _refillText;
    float _ticketBadgeHeightWithoutRefill = 88.5f;
    /// Shown only while the race profile pays prizes.
    Ref<Node> _prizesRoot;
    std::vector<Ref<Text>> _prizeTrophiesTexts;
    std::vector<Ref<Text>> _prizeDollarsTexts;

    Injected<MultiplayerService> _profile{*this};
    Injected<RaceProfileService> _raceProfile{*this};
    Injected<UiInteractionLock> _uiLock{*this};
    Injected<TutorialService> _tutorial{*this};
    Injected<CurrencyService> _currency{*this};
    std::string _quickRaceText;
    double _nextTicketRefresh = 0;
    float _ticketBadgeHeight = 0;
};

/// Opens the nickname editor from the button that it sits on.
class RaceNicknameButton final : public Component {
private:
    void Construct() override;

    Injected<MultiplayerPopups> _ui{*this};
};

} // namespace Vostrelin
