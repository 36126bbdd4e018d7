/*
 * Collects the settings of a new room and completes with them as a CreateRoomRequest. The
 * controller holds the size, the city and the private switch; the view raises steps and toggles,
 * and the controller changes its value and writes it back to the view. The room name and the
 * password live only in their inputs and are read when the player presses create. A password that
 * fails the check keeps the popup open with an error.
 */
#include "game/race/ui/MultiplayerCreateRoomPopupController.h"

#include "engine/core/Strings.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/race/MultiplayerInputFilter.h"
#include "game/race/rooms/RoomPassword.h"
#include "game/rules/MultiplayerSettings.h"

namespace Vostrelin {

REGISTER_COMPONENT(MultiplayerCreateRoomPopupView);
REGISTER_COMPONENT(MultiplayerCreateRoomPopupController);

void MultiplayerCreateRoomPopupView::Describe(Fields& f) {
    MultiplayerPopupView::Describe(f);
    f("_nameInput", _nameInput);
    f("_sizeMinus", _sizeMinus);
    f("_sizePlus", _sizePlus);
    f("_sizeText", _sizeText);
    f("_cityPrev", _cityPrev);
    f("_cityNext", _cityNext);
    f("_cityText", _cityText);
    f("_privateButton", _privateButton);
    f("_privateText", _privateText);
    f("_passwordRow", _passwordRow);
    f("_passwordInput", _passwordInput);
    f("_createButton", _createButton);
    f("_errorText", _errorText);
}

void MultiplayerCreateRoomPopupView::OnCreate() {
    MultiplayerPopupView::OnCreate();
    _nameInput->characterLimit = MultiplayerSettings::RoomNameMaxLength;
    _nameInput->acceptsCharacter = MultiplayerInputFilter::AcceptOnlyDrawable;
    _passwordInput->SetPassword(true);
    _passwordInput->characterLimit = MultiplayerSettings::PasswordMaxLength;
    // The arrows report only a direction, -1 or 1. The limits and the wrapping belong to the
    // controller, which knows the current value.
    _sizeMinus->clicked.Subscribe(this, [this] { SizeStep.Raise(-1); });
    _sizePlus->clicked.Subscribe(this, [this] { SizeStep.Raise(1); });
    _cityPrev->clicked.Subscribe(this, [this] { CityStep.Raise(-1); });
    _cityNext->clicked.Subscribe(this, [this] { CityStep.Raise(1); });
    _privateButton->clicked.Subscribe(this, [this] { PrivateToggled.Raise(); });
    _createButton->clicked.Subscribe(this, [this] { CreateClicked.Raise(); });
}

void MultiplayerCreateRoomPopupView::SetRoomName(std::string_view name) {
    _nameInput->SetTextWithoutNotify(std::string(name));
}

void MultiplayerCreateRoomPopupView::SetSize(int size) {
    _sizeText->SetText(fmt::format("{} PLAYERS", size));
}

void MultiplayerCreateRoomPopupView::SetCity(std::string_view city) {
    _cityText->SetText(std::string(city));
}

void MultiplayerCreateRoomPopupView::SetPrivate(bool isPrivate) {
    _privateText->SetText(isPrivate ? "PRIVATE: ON" : "PRIVATE: OFF");
    // The password row is shown only for a private room.
    _passwordRow->SetActive(isPrivate);
}

void MultiplayerCreateRoomPopupView::SetError(std::string_view error) {
    SetShownText(*_errorText, error);
}

std::string MultiplayerCreateRoomPopupView::Password() const {
    return Strings::Trim(_passwordInput->GetText());
}

const std::string& MultiplayerCreateRoomPopupView::RoomName() const {
    return _nameInput->GetText();
}

// The smaller of the named locations and the levels, so a step cannot reach a city that lacks
// either: 6 names and 4 levels give 4. The result is at least 1, because HandleCityStep divides by
// it.
int MultiplayerCreateRoomPopupController::CityCount() const {
    int count = MultiplayerSettings::LocationCount();
    if (_levels) count = std::min(count, _levels->LevelCount());
    return std::max(count, 1);
}

Task<> MultiplayerCreateRoomPopupController::OnShow(CancellationToken) {
    // The view is filled from the controller's fields before the events are connected, so what is
    // shown matches what HandleCreate would send.
    MultiplayerCreateRoomPopupView& view = View();
    view.SetRoomName(MultiplayerSettings::DefaultRoomName(_nickname));
    view.SetSize(_size);
    view.SetCity(MultiplayerSettings::LocationName(_city));
    view.SetPrivate(_private);
    view.SetError({});
    view.SizeStep.Subscribe(this, &MultiplayerCreateRoomPopupController::HandleSizeStep);
    view.CityStep.Subscribe(this, &MultiplayerCreateRoomPopupController::HandleCityStep);
    view.PrivateToggled.Subscribe(this, &MultiplayerCreateRoomPopupController::HandlePrivateToggled);
    view.CreateClicked.Subscribe(this, &MultiplayerCreateRoomPopupController::HandleCreate);
    return {};
}

Task<> MultiplayerCreateRoomPopupController::OnHide(CancellationToken) {
    View().SizeStep.Unsubscribe(this);
    View().CityStep.Unsubscribe(this);
    View().PrivateToggled.Unsubscribe(this);
    View().CreateClicked.Unsubscribe(this);
    return {};
}

void MultiplayerCreateRoomPopupController::HandleSizeStep(int delta) {
    // The size stops at its limits and does not wrap: a step up from the maximum leaves it
    // unchanged.
    _size = std::clamp(_size + delta, MultiplayerSettings::MinRoomSize, MultiplayerSettings::MaxRoomSize);
    View().SetSize(_size);
}

void MultiplayerCreateRoomPopupController::HandleCityStep(int delta) {
    const int count = CityCount();
    // Wraps both ways. In C++ the remainder of a negative number is negative, so count is added
    // before the second remainder: with 4 cities, a step back from 0 gives -1, then 3. A step on
    // from 3 gives 0.
    _city = ((_city + delta) % count + count) % count;
    View().SetCity(MultiplayerSettings::LocationName(_city));
}

void MultiplayerCreateRoomPopupController::HandlePrivateToggled() {
    _private = !_private;
    View().SetPrivate(_private);
    // An earlier password error no longer applies once the switch has changed.
    View().SetError({});
}

// Only a private room has its password checked. An open one leaves it empty, even if something was
// typed before the switch was turned off.
void MultiplayerCreateRoomPopupController::HandleCreate() {
    std::optional<std::string> password;
    if (_private) {
        password = View().Password();
        if (!RoomPassword::IsValid(password)) {
            View().SetError(fmt::format("PASSWORD: {}-{} CHARACTERS", MultiplayerSettings::PasswordMinLength,
                                        MultiplayerSettings::PasswordMaxLength));
            // Returns without completing, so the player can correct the password and try again.
            return;
        }
    }
    Complete(CreateRoomRequest{
        .Name = View().RoomName(), .Capacity = _size, .City = _city, .Password = std::move(password)});
}

} // namespace Vostrelin
