#pragma once

#include "engine/core/Color.h"
#include "game/race/protocol/MultiplayerMessages.h"
#include "game/race/ui/MultiplayerPopupView.h"
#include "game/ui/popups/PopupController.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Vostrelin {

class IMultiplayerNetwork;
class MultiplayerPopups;
class MultiplayerRoomService;

/// One member of a room's list.
class MultiplayerMemberRowView final : public Component {
public:
    static constexpr Color HostColor{1, 0.82f, 0.1f, 1};
    static constexpr Color ReadyColor{0.45f, 0.95f, 0.4f, 1};

    void Bind(const RosterEntry& member, bool isHost, bool isLocal);

    void Describe(Fields& f) override;

private:
    Ref<Text> _name;
    Ref<Text> _status;
    Ref<Node> _highlight;
};

class MultiplayerRoomPopupView final : public MultiplayerPopupView {
public:
    void SetHeader(std::string_view title, std::string_view details);
    /// Rows are made as needed and kept for the view's life.
    void ShowMembers(const std::vector<RosterEntry>& members, const std::optional<std::string>& hostId,
                     const std::optional<std::string>& localId);
    void SetReadyButton(bool visible, bool ready);
    void SetGoButton(bool visible, bool interactable);
    void SetHint(std::string_view hint);
    void SetStatus(std::string_view status);

    void Describe(Fields& f) override;

    Event<> ReadyClicked;
    Event<> GoClicked;
    Event<> LeaveClicked;

private:
    void OnCreate() override;

    Ref<Text> _titleText;
    Ref<Text> _detailsText;
    Template _rowTemplate;
    Ref<Node> _rowsContent;
    Ref<Button> _readyButton;
    Ref<Text> _readyLabel;
    Ref<Button> _goButton;
    Ref<Text> _hintText;
    Ref<Text> _statusText;
    Ref<Button> _leaveButton;
    std::vector<Ref<MultiplayerMemberRowView>> _rows;
};

/// A listed room while the player sits in it: its members with the host marked, GO for the host, and LEAVE. Only
/// LEAVE closes it; the race popups flow closes it when the round starts or the room is lost.
class MultiplayerRoomPopupController final : public PopupController {
public:
    static constexpr double TickSeconds = 0.25;

    std::string Hint(bool waiting) const;
    std::string Status() const;

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    Task<> TickAsync(CancellationToken ct);
    void Refresh();
    void HandleReady();
    void HandleGo();
    void HandleLeave();
    void HandleLeftRoom(const std::optional<std::string>& reason);
    Task<> LeaveAsync();
    MultiplayerRoomPopupView& View() const { return GetView<MultiplayerRoomPopupView>(); }

    Injected<MultiplayerRoomService> _room{*this};
    Injected<MultiplayerPopups> _ui{*this};
    Injected<IMultiplayerNetwork> _network{*this};
    std::optional<CancellationSource> _cts;
    bool _leaving = false;
};

} // namespace Vostrelin
