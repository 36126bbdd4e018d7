#pragma once

#include "engine/ui/Sprite.h"
#include "game/race/protocol/MultiplayerMessages.h"
#include "game/race/ui/MultiplayerPopupView.h"
#include "game/rules/RoomListing.h"
#include "game/ui/popups/PopupController.h"

namespace Engine {
class Button;
class Graphic;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class IMultiplayerNetwork;
class MultiplayerPopups;
class MultiplayerRoomService;
class MultiplayerService;
class TextDotsAnimation;

/// One seat of the waiting grid: a racer, or an empty place.
class RaceSeatView final : public Component {
public:
    static constexpr char EmptyNickname[] = "empty";

    void Bind(const Sprite& portrait, std::string_view nickname, int trophies);
    void BindEmpty();
    void SetEmpty(bool empty);
    void SetYou(bool you);

    void Describe(Fields& f) override;

private:
    Ref<Image> _portrait;
    Ref<Node> _photo;
    Ref<Text> _nickname;
    Ref<Text> _trophies;
    Ref<Node> _stats;
    Ref<Node> _emptyIcon;
    Ref<Node> _youBadge;
};

class RaceWaitingPopupView final : public MultiplayerPopupView {
public:
    static constexpr char Green[] = "#21FF00";

    int SeatCount() const { return static_cast<int>(_seats.size()); }
    void ShowQuickRace();
    void ShowFriendsRoom(bool isHost, std::string_view code);
    void ShowBattle();
    void HideSeat(int index);
    void ShowSeat(int index, const Sprite& portrait, std::string_view nickname, int trophies);
    void ShowEmptySeat(int index);
    /// None marks no seat.
    void SetYou(std::optional<int> index);
    void SetPlayersFound(int count, int capacity);
    void SetOpponentsCountdown(std::string_view seconds);
    void SetBattleTimeLeft(std::string_view time);
    void SetStatus(std::string_view text, bool dots);
    /// The START button and the graphics on it dim together.
    void SetStartInteractable(bool interactable);

    void Describe(Fields& f) override;

    Event<> BackClicked;
    Event<> StartClicked;

private:
    void OnCreate() override;
    void SetLook(std::string_view title, std::string_view playersLabel, bool opponents, bool start);

    Ref<Button> _backButton;
    Ref<Text> _titleText;
    Ref<Text> _statusText;
    Ref<TextDotsAnimation> _statusDots;
    Ref<Text> _playersFoundText;
    std::vector<Ref<RaceSeatView>> _seats;
    Ref<Node> _opponentsBlock;
    Ref<Text> _opponentsCountdownText;
    Ref<Node> _startBlock;
    Ref<Button> _startButton;
    std::vector<Ref<Graphic>> _startGraphics;
    std::string _playersLabel = "players found";
};

/// The seats of a quick race or a friends room while the player waits: the countdown to the bots of a quick race, the
/// code and START for a friends room's host, and the race's time left for one who sits it out.
class RaceWaitingPopupController final : public PopupController {
public:
    enum class Look { None, Quick, FriendsHost, FriendsGuest, FriendsBattle };
    static constexpr double TickSeconds = 0.25;

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    Task<> TickAsync(CancellationToken ct);
    void Refresh();
    void ApplyLook(const RoomListing& room);
    void ShowSeats(int capacity);
    void RefreshCountdown();
    void RefreshBattle();
    void HandleStart();
    void HandleLeave();
    void HandleLeftRoom(const std::optional<std::string>& reason);
    Task<> LeaveAsync();
    RaceWaitingPopupView& View() const { return GetView<RaceWaitingPopupView>(); }

    Injected<MultiplayerRoomService> _room{*this};
    Injected<MultiplayerService> _profile{*this};
    Injected<MultiplayerPopups> _ui{*this};
    Injected<IMultiplayerNetwork> _network{*this};
    std::vector<RosterEntry> _seats;
    std::optional<CancellationSource> _cts;
    bool _leaving = false;
    Look _look = Look::None;
    std::optional<std::string> _countdown;
    std::optional<std::string> _battleStatus;
};

} // namespace Vostrelin
