#pragma once

#include "game/race/ui/MultiplayerPopupView.h"
#include "game/rules/RoomListing.h"
#include "game/ui/popups/PopupController.h"

namespace Engine {
class Button;
class Text;
class TextInput;
} // namespace Engine

namespace Vostrelin {

class IMultiplayerNetwork;
class MultiplayerPopups;
class MultiplayerRoomService;
class MultiplayerService;

/// One room of the browser's list.
class MultiplayerRoomRowView final : public Component {
public:
    void Bind(RoomListing listing, int64_t serverNowSeconds);
    /// "WAITING", "FULL", or "IN GAME" with the round's time left.
    static std::string Status(const RoomListing& listing, int64_t serverNowSeconds);

    void Describe(Fields& f) override;

    Event<const RoomListing&> JoinClicked;

private:
    void OnCreate() override;

    Ref<Text> _name;
    Ref<Text> _details;
    Ref<Text> _joinLabel;
    Ref<Button> _joinButton;
    std::optional<RoomListing> _listing;
};

class MultiplayerBrowserPopupView final : public MultiplayerPopupView {
public:
    void SetNickname(std::string_view nickname);
    void SetStatus(std::string_view status);
    /// Rows are made as needed and kept for the view's life.
    void ShowRooms(const std::vector<RoomListing>& rooms, std::string_view emptyMessage, int64_t serverNowSeconds);

    void Describe(Fields& f) override;

    Event<const std::string&> NicknameChanged;
    Event<const std::string&> SearchRequested;
    Event<> RefreshClicked;
    Event<> CreateClicked;
    Event<const RoomListing&> JoinClicked;

private:
    void OnCreate() override;

    Ref<TextInput> _nicknameInput;
    Ref<TextInput> _searchInput;
    Ref<Button> _searchButton;
    Ref<Button> _refreshButton;
    Ref<Button> _createButton;
    Template _rowTemplate;
    Ref<Node> _rowsContent;
    Ref<Text> _emptyText;
    Ref<Text> _statusText;
    std::vector<Ref<MultiplayerRoomRowView>> _rows;
};

/// The listed rooms of the race lobby, refreshed every 5 s: the player sets the nickname, searches by name, creates a
/// room or joins one. Entering a room hands over to that room's popup.
class MultiplayerBrowserPopupController final : public PopupController {
public:
    static constexpr char LogTag[] = "[MpBrowser]";

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    Task<> RefreshLoopAsync(CancellationToken ct);
    Task<> RefreshAsync(CancellationToken ct);
    void ShowFiltered();
    void HandleNicknameChanged(const std::string& nickname);
    void HandleSearch(const std::string& query);
    void HandleRefresh();
    void HandleCreate();
    void HandleJoin(const RoomListing& listing);
    Task<> CreateAsync();
    /// Throws what the room layer throws.
    Task<> CreateRoomAsync(CancellationToken ct);
    Task<> JoinAsync(RoomListing listing);
    void EnterRoom();
    MultiplayerBrowserPopupView& View() const { return GetView<MultiplayerBrowserPopupView>(); }

    Injected<MultiplayerRoomService> _room{*this};
    Injected<MultiplayerService> _service{*this};
    Injected<MultiplayerPopups> _ui{*this};
    Injected<IMultiplayerNetwork> _network{*this};
    std::optional<CancellationSource> _cts;
    std::vector<RoomListing> _rooms;
    std::string _query;
    bool _busy = false;
};

} // namespace Vostrelin
