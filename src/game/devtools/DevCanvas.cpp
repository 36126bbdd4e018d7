#include "game/devtools/DevCanvas.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/debug/DebugMenu.h"
#include "game/devtools/CheatUtility.h"
#include "game/devtools/DevConsoleOptions.h"
#include "game/devtools/DevPanelBuilder.h"

namespace Vostrelin {
namespace {

constexpr float TapWindowSeconds = 1;
constexpr float FlashAlpha = 0.5f;
constexpr float FlashSeconds = 0.05f;

bool DeveloperFeaturesOn() {
    return Runtime::Current().Options().development;
}

} // namespace

REGISTER_COMPONENT(DevCanvas);
REGISTER_COMPONENT(CheatsButton);

DevCanvas::DevCanvas() = default;
DevCanvas::~DevCanvas() = default;

void DevCanvas::Describe(Fields& f) {
    f("_corner", _corner);
    f("_image", _image);
}

void DevCanvas::Construct() {
    if (!DeveloperFeaturesOn()) {
        GetNode().SetActive(false);
        return;
    }
    _devPanelBuilder = std::make_unique<DevPanelBuilder>(&*_cheats);
    // The toggle input opens the panel from the start, and every opening builds it afresh.
    DebugMenu& menu = GetSystem<DebugMenu>();
    menu.SetToggleInput({.key = Key::F1, .middleMouse = true, .threeFingerTap = true});
    menu.opened.Subscribe(this, [this] { _devPanelBuilder->Build(); });
    DevConsoleOptions::Current().Register(menu.Console(), &*_cheats);
}

void DevCanvas::Update() {
    if (!_devPanelBuilder) return;
    for (const Touch& touch : Input::Touches())
        if (touch.phase == Touch::Phase::Began && _corner->ContainsScreenPoint(touch.position) &&
            !TakenByControl(touch.position)) {
            // The tap is the corner's alone: a popup's backdrop beneath it does not close the popup.
            Ui::DropPress(touch.id);
            HandleTap();
        }
}

bool DevCanvas::TakenByControl(Vector2 point) const {
    // Drag areas such as the joystick cover the whole screen; only a control keeps the corner's tap. A control that
    // covers the whole corner, such as the backdrop of a popup, is beneath the corner rather than beside it.
    const Node* target = Ui::PressTargetAt(point);
    if (!target || !target->Get<Selectable>()) return false;
    const UiRect* area = target->Get<UiRect>();
    return !area || !std::ranges::all_of(_corner->WorldCorners(), [area](const Vector3& corner) {
        return area->ContainsScreenPoint(Vector2(corner));
    });
}

void DevCanvas::HandleTap() {
    const auto now = static_cast<float>(Time::RealtimeSinceStartup());
    _tapCount = now - std::exchange(_lastTapTime, now) > TapWindowSeconds ? 1 : _tapCount + 1;
    if (_tapCount >= RequiredTaps) {
        _devPanelBuilder->Build();
        _tapCount = 0;
    }
    FlashAsync().Forget();
}

Task<> DevCanvas::FlashAsync() {
    const CancellationToken ct = _flash.Restart(DestroyToken());
    Tweens::Kill(*_image);
    co_await Tweens::Fade(*_image, FlashAlpha, FlashSeconds).Await(ct);
    co_await Delay(FlashSeconds, ct);
    co_await Tweens::Fade(*_image, 0, FlashSeconds).Await(ct);
    co_await Delay(FlashSeconds, ct);
}

CheatsButton::CheatsButton() = default;
CheatsButton::~CheatsButton() = default;

void CheatsButton::Describe(Fields& f) {
    f("_button", _button);
}

void CheatsButton::Construct() {
    _button->clicked.Subscribe(this, &CheatsButton::OpenDevPanel);
}

void CheatsButton::Start() {
    _button->GetNode().SetActive(false);
}

void CheatsButton::OpenDevPanel() {
    if (!DeveloperFeaturesOn()) return;
    // The rows of the old list go with this build, so the old list may go after it.
    auto builder = std::make_unique<DevPanelBuilder>(&*_cheats);
    builder->Build();
    _devPanelBuilder = std::move(builder);
}

} // namespace Vostrelin
