#pragma once

#include "game/race/ui/PlayWithFriendsPopupController.h"
#include "game/rules/RoomListing.h"
#include "game/ui/popups/PopupHandle.h"

namespace Vostrelin {

class GameStateMachine;
class LevelIntroPlayer;
class MultiplayerRoomService;
class MultiplayerService;
class OfflineBlocker;
class PopupController;
class PopupService;
class RaceInterstitials;
class RaceLeaderboardMaintenance;
class SaveController;
class TutorialService;
enum class OutOfTicketsChoice;

/// What the create-room popup asks for a new listed room.
struct CreateRoomRequest {
    std::string Name;
    int Capacity = 0;
    int City = 0;
    /// Only for a private room.
    std::optional<std::string> Password;
};

/// The one way into the races' popups: it leads from the lobby into the race menu, keeps the popup of the current
/// room unique, asks the race flow's questions and hands back the answers, and shows messages. It decides nothing
/// about rooms or races.
class MultiplayerPopups {
public:
    static constexpr char OnlineHeader[] = "ONLINE";
    static constexpr char LeaveQuestion[] = "You will be removed from the room.\nLeave?";
    /// A problem's message still leads to the friends-room exit break when closed this soon after the leave.
    static constexpr double RoomExitAdPendingSeconds = 120;

    MultiplayerPopups(PopupService& popups, MultiplayerRoomService& room, Lazy<GameStateMachine> stateMachine,
                      Lazy<MultiplayerService> profile, SaveController& save, TutorialService& tutorials,
                      RaceInterstitials& interstitials, OfflineBlocker& offlineBlocker, LevelIntroPlayer& intro,
                      Lazy<RaceLeaderboardMaintenance> leaderboardMaintenance);

    bool IsRoomOpen() const { return _roomHandle.has_value(); }

    // The way in
    void OpenFromLobby() { OpenRaceMenuAsync().Forget(); }
    void OpenRaceMenu() { OpenRaceMenuAsync().Forget(); }
    /// From the lobby, after a nickname is chosen; in the race menu, the current room's popup.
    Task<> OpenRaceMenuAsync();
    /// Only in the race menu, outside a round, and when no room popup is open.
    void ShowRoom();
    Task<> CloseRoomAsync();
    void ShowBrowser();
    void RequestQuickRace();
    void ShowNicknameEdit();
    /// The season board, once at a time; nothing while it is in maintenance.
    void ShowLeaderboard();
    bool IsLeaderboardOpen() const { return _leaderboardHandle.has_value(); }
    /// The race-dollar shop.
    void ShowShop();
    /// Once per save, when the lobby is idle.
    void ShowNewModePromoWhenIdle();
    /// None when the lobby is idle.
    std::optional<std::string> LobbyBusyReason() const;

    // Questions: a cancelled token closes the question, which then answers its default.
    Task<bool> ConfirmAsync(std::string message, std::string confirm, std::string cancel, CancellationToken ct);
    /// 0 for the first answer, 1 for the second, none when closed.
    Task<std::optional<int>> AskChoiceAsync(std::string title, std::string message, std::string first,
                                            std::string second, CancellationToken ct);
    Task<std::optional<std::string>> AskPasswordAsync(RoomListing room, CancellationToken ct);
    /// `earnRv` pays the video's tickets in the write of the video's end, or of the Skipit that stands in for it.
    Task<OutOfTicketsChoice> AskOutOfTicketsAsync(int rvAmount, int rubiesAmount, int price,
                                                  std::function<void()> earnRv, CancellationToken ct);
    Task<FriendsRoomChoice> AskFriendsChoiceAsync(CancellationToken ct);
    Task<std::optional<std::string>> AskRoomCodeAsync(CancellationToken ct);
    Task<std::optional<CreateRoomRequest>> AskCreateRoomAsync(std::string nickname, CancellationToken ct);

    // Messages
    /// Nothing while offline.
    void ShowMessage(std::string header, std::string message);
    PopupHandle OpenMessage(std::string header, std::string message);
    /// The player's text of a leave or failure reason, under "ONLINE"; nothing for a reason without one. While
    /// offline it waits until the connection is back, so that a race lost with it is still told.
    void ShowOnlineProblem(const std::optional<std::string>& reason);

    Event<> OnQuickRaceRequested;

private:
    GameStateMachine& StateMachine() const { return *_stateMachine; }
    bool IsInRaceMenu() const;
    bool IsInLobby() const;
    Task<> ShowRoomAsync();
    template <class TResult>
    Task<TResult> AskAsync(ResultPopupHandle<TResult> handle, Ref<PopupController> popup, CancellationToken ct);
    Task<> ShowNicknameEditAsync(PopupHandle handle, Ref<PopupController> popup);
    Task<> ShowLeaderboardAsync(PopupHandle handle, Ref<PopupController> popup);
    Task<> ShowNewModePromoWhenIdleAsync();
    Task<> OpenRaceMenuOnPlayAsync(ResultPopupHandle<bool> handle);
    void HandleLeftRoomForAd(const std::optional<std::string>& reason);
    Task<> ShowRoomExitAdAfterAsync(PopupHandle message);
    Task<> ShowProblemWhenOnlineAsync();

    PopupService& _popups;
    MultiplayerRoomService& _room;
    Lazy<GameStateMachine> _stateMachine;
    Lazy<MultiplayerService> _profile;
    SaveController& _save;
    TutorialService& _tutorials;
    RaceInterstitials& _interstitials;
    OfflineBlocker& _offlineBlocker;
    LevelIntroPlayer& _intro;
    Lazy<RaceLeaderboardMaintenance> _leaderboardMaintenance;

    /// Real time of a friends room's leave whose problem is still to be shown; negative when none.
    double _roomExitAdPendingSince = -1;
    /// The last problem reported while offline, to be shown once the connection is back.
    std::optional<std::string> _problemWhenOnline;
    std::optional<PopupHandle> _roomHandle;
    bool _roomOpening = false;
    bool _roomClosing = false;
    std::optional<PopupHandle> _leaderboardHandle;
    std::optional<PopupHandle> _nicknameHandle;
    bool _promoWaiting = false;
    std::optional<ResultPopupHandle<bool>> _promoHandle;
};

} // namespace Vostrelin
