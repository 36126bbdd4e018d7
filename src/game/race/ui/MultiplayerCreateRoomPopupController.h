#pragma once

#include "game/race/ui/MultiplayerPopupView.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/ui/popups/PopupController.h"

namespace Engine {
class Button;
class Text;
class TextInput;
} // namespace Engine

namespace Vostrelin {

class LevelsDatabase;

class MultiplayerCreateRoomPopupView final : public MultiplayerPopupView {
public:
    void SetRoomName(std::string_view name);
    void SetSize(int size);
    void SetCity(std::string_view city);
    void SetPrivate(bool isPrivate);
    void SetError(std::string_view error);
    /// Without surrounding blanks.
    std::string Password() const;
    const std::string& RoomName() const;

    void Describe(Fields& f) override;

    Event<int> SizeStep;
    Event<int> CityStep;
    Event<> PrivateToggled;
    Event<> CreateClicked;

private:
    void OnCreate() override;

    Ref<TextInput> _nameInput;
    Ref<Button> _sizeMinus;
    Ref<Button> _sizePlus;
    Ref<Text> _sizeText;
    Ref<Button> _cityPrev;
    Ref<Button> _cityNext;
    Ref<Text> _cityText;
    Ref<Button> _privateButton;
    Ref<Text> _privateText;
    Ref<Node> _passwordRow;
    Ref<TextInput> _passwordInput;
    Ref<Button> _createButton;
    Ref<Text> _errorText;
};

/// The settings of a new listed room: its name, its racers, its city and an optional password. It only answers; the
/// browser creates the room.
class MultiplayerCreateRoomPopupController final : public ResultPopupController<std::optional<CreateRoomRequest>> {
public:
    void Setup(std::string nickname) { _nickname = std::move(nickname); }
    /// The race cities that have a name and a level.
    int CityCount() const;

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    void HandleSizeStep(int delta);
    void HandleCityStep(int delta);
    void HandlePrivateToggled();
    void HandleCreate();
    MultiplayerCreateRoomPopupView& View() const { return GetView<MultiplayerCreateRoomPopupView>(); }

    Injected<LevelsDatabase> _levels{*this};
    std::string _nickname;
    int _size = 4;
    int _city = 0;
    bool _private = false;
};

} // namespace Vostrelin
