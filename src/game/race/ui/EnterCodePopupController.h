#pragma once

#include "game/race/ui/MultiplayerPopupView.h"
#include "game/ui/popups/PopupController.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

/// A keypad that types a friends room's code into its slots.
class EnterCodePopupView final : public MultiplayerPopupView {
public:
    const std::string& Code() const { return _code; }
    bool IsComplete() const;
    void SetCode(std::string code);
    /// Nothing once the code is whole.
    void Append(char digit);
    void Backspace();
    void Clear() { SetCode({}); }

    void Describe(Fields& f) override;

    Event<const std::string&> CodeChanged;
    Event<> JoinClicked;

private:
    void OnCreate() override;
    void Update() override;
    void Refresh();

    /// Entry i types the digit i.
    std::vector<Ref<Button>> _digitButtons;
    Ref<Button> _backspaceButton;
    std::vector<Ref<Text>> _slotTexts;
    /// The next slot to fill.
    std::vector<Ref<Image>> _slotHighlights;
    Ref<Button> _joinButton;
    std::string _code;
};

/// Answers a friends room's whole code, or none when closed.
class EnterCodePopupController final : public ResultPopupController<std::optional<std::string>> {
private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    void HandleJoin();
    EnterCodePopupView& View() const { return GetView<EnterCodePopupView>(); }
};

} // namespace Vostrelin
