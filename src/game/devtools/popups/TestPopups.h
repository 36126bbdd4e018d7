#pragma once

#include "engine/animation/Animator.h"
#include "game/ui/popups/AnimatedPopupView.h"
#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

/// Popups for trying out the popup queue and the modal stack: they only say when they open and close.
class TestPopup1 final : public PopupController {
private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
};

/// The view as every popup has it by default: the cross and a tap beside the frame close it.
class TestPopup2View final : public PopupView {};

class TestPopup2 final : public PopupController {
private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
};

/// Shows and hides itself with the animator on its node: the trigger "Open" leads to the state "Open", and "Close" to
/// "Closed".
class TestPopup1View final : public AnimatedPopupView {
public:
    Task<> ShowAsync(CancellationToken ct) override;

private:
    void OnCreate() override;
};

class TestPopup3View final : public PopupView {
public:
    void Describe(Fields& f) override;

    Event<> OkClicked;
    Event<> CancelClicked;

private:
    void OnCreate() override;

    Ref<Button> _okButton;
    Ref<Button> _cancelButton;
};

/// True for OK; Cancel, the cross or a dropped request give false.
class TestPopup3 final : public ResultPopupController<bool> {
private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    void OnOk() { Complete(true); }
    void OnCancel() { Complete(false); }
};

} // namespace Vostrelin
