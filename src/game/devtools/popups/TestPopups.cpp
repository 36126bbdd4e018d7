/*
 * Three test popups that log when they open and close, with the views for the first and third. The
 * third also yields an answer: its view turns button clicks into events of its own, and the
 * controller turns those into true or false.
 */
#include "game/devtools/popups/TestPopups.h"

#include "engine/animation/Animator.h"
#include "engine/ui/controls/Button.h"

namespace Vostrelin {

REGISTER_COMPONENT(TestPopup1);
REGISTER_COMPONENT(TestPopup2);
REGISTER_COMPONENT(TestPopup2View);
REGISTER_COMPONENT(TestPopup3);
REGISTER_COMPONENT(TestPopup1View);
REGISTER_COMPONENT(TestPopup3View);

Task<> TestPopup1::OnShow(CancellationToken) {
    Log::Info("[TestPopup1] Opened");
    return {};
}

Task<> TestPopup1::OnHide(CancellationToken) {
    Log::Info("[TestPopup1] Closed");
    return {};
}

void TestPopup1View::OnCreate() {
    // Left empty when the node has no Animator; ShowAsync checks for that.
    _animator = GetNode().Get<Animator>();
    AnimatedPopupView::OnCreate();
}

Task<> TestPopup1View::ShowAsync(CancellationToken ct) {
    // OnCreate lets a missing animator pass, so the view fails here, before the base begins its
    // show.
    if (!_animator) throw std::runtime_error("TestPopup1View shows itself with an Animator on its node, and has none");
    co_await AnimatedPopupView::ShowAsync(ct);
}

Task<> TestPopup2::OnShow(CancellationToken) {
    Log::Info("[TestPopup2] Opened");
    return {};
}

Task<> TestPopup2::OnHide(CancellationToken) {
    Log::Info("[TestPopup2] Closed");
    return {};
}

void TestPopup3View::Describe(Fields& f) {
    PopupView::Describe(f);
    f.Optional("_okButton", _okButton);
    f.Optional("_cancelButton", _cancelButton);
}

void TestPopup3View::OnCreate() {
    PopupView::OnCreate();
    // Both buttons are optional: without one, its event is simply not raised by a click.
    if (_okButton) _okButton->clicked.Subscribe(this, [this] { OkClicked.Raise(); });
    if (_cancelButton) _cancelButton->clicked.Subscribe(this, [this] { CancelClicked.Raise(); });
}

Task<> TestPopup3::OnShow(CancellationToken) {
    Log::Info("[TestPopup3] Opened — waiting for Ok or Cancel");
    auto& view = GetView<TestPopup3View>();
    // Subscribed on each show and dropped in OnHide, so that showing the popup again does not
    // answer one click twice.
    view.OkClicked.Subscribe(this, &TestPopup3::OnOk);
    view.CancelClicked.Subscribe(this, &TestPopup3::OnCancel);
    return {};
}

Task<> TestPopup3::OnHide(CancellationToken) {
    Log::Info("[TestPopup3] Closed");
    auto& view = GetView<TestPopup3View>();
    view.OkClicked.Unsubscribe(this);
    view.CancelClicked.Unsubscribe(this);
    return {};
}

} // namespace Vostrelin
