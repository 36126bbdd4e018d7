/*
 * Keeps the lobby's daily tasks button in step with the tasks service and opens the right popup on
 * a tap. Start subscribes to task and level changes, and both lead to Refresh, which redraws
 * everything from the service's current state and starts or stops the attention animation. That
 * animation is one endless sequence held in _attentionTween: the target wiggles, then the
 * exclamation mark jumps during the pause. Stopping it puts both back at rest.
 */
#include "game/liveops/tasks/DailyTasksFragment.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/levels/LevelController.h"
#include "game/levels/progress/CityVisit.h"
#include "game/levels/ui/CityVisitLockedMessage.h"
#include "game/liveops/tasks/DailyTasksPopupController.h"
#include "game/liveops/tasks/DailyTasksService.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/widgets/GreyedOutLook.h"

namespace Vostrelin {

// Needed only as a template argument that names the allowed state, so the declaration is enough.
class LobbyState;

REGISTER_COMPONENT(DailyTasksFragment);

void DailyTasksFragment::Describe(Fields& f) {
    f.Optional("_openButton", _openButton);
    f.Optional("_counterLabel", _counterLabel);
    f.Optional("_readyMark", _readyMark);
    f.Optional("_exclamationMark", _exclamationMark);
    f.Optional("_greyedLook", _greyedLook);
    f.Optional("_attentionTarget", _attentionTarget);
    f("_attentionAngle", _attentionAngle);
    f("_attentionDuration", _attentionDuration);
    f("_attentionPause", _attentionPause);
    f("_jumpHeight", _jumpHeight);
    f("_jumpDuration", _jumpDuration);
    f("_jumpCount", _jumpCount);
}

bool DailyTasksFragment::IsLocked() const {
    return CityVisit::IsFeatureLocked(CityVisitFeature::Missions, _levelController->IsVisitingPassedCity());
}

void DailyTasksFragment::Start() {
    if (_openButton) _openButton->clicked.Subscribe(this, &DailyTasksFragment::OnOpenClicked);
    _dailyTasks->OnTasksChanged.Subscribe(this, &DailyTasksFragment::Refresh);
    _levelController->OnLevelChanged.Subscribe(this, [this](int) { Refresh(); });
    // The events report changes only, so the first state has to be drawn by hand.
    Refresh();
}

void DailyTasksFragment::OnDestroy() {
    if (_openButton) _openButton->clicked.Unsubscribe(this);
    _dailyTasks->OnTasksChanged.Unsubscribe(this);
    _levelController->OnLevelChanged.Unsubscribe(this);
    StopAttention();
}

void DailyTasksFragment::Refresh() {
    const bool greyed = IsLocked();
    if (_greyedLook) _greyedLook->SetGreyed(greyed);
    const DailyTasksService& tasks = *_dailyTasks;
    if (_counterLabel) _counterLabel->SetText(fmt::format("{}/{}", tasks.CompletedCount(), tasks.TotalCount()));
    if (_readyMark) _readyMark->SetActive(tasks.AllRewardsClaimed());
    // The mark tells what waits even on a revisited city; only its wiggle and jumps are held back there.
    const bool due = tasks.HasClaimable();
    if (_exclamationMark) _exclamationMark->SetActive(due);
    if (CityVisit::CallsForAttention(due, greyed))
        StartAttention();
    else
        StopAttention();
}

void DailyTasksFragment::OnOpenClicked() {
    if (IsLocked()) {
        if (_greyedLook) _greyedLook->Shake();
        _lockedMessage->Show(CityVisitFeature::Missions);
        return;
    }
    // Either popup may already be waiting for its turn, and a second tap must not queue another
    // one.
    PopupService& popups = *_popupService;
    if (popups.IsScheduled<DailyTasksPopupController>() || popups.IsScheduled<DailyTasksCompletedPopupController>())
        return;
    const PopupShowData lobbyOnly = PopupShowData().AddAllowedState<LobbyState>();
    if (_dailyTasks->AllRewardsClaimed())
        popups.ShowScheduled<DailyTasksCompletedPopupController>(lobbyOnly);
    else
        popups.ShowScheduled<DailyTasksPopupController>(lobbyOnly);
}

// Gives the mark's rect and notes its resting height on the first call. The height is read once,
// before the first jump is built; read again in the middle of a jump, it would make the mark creep
// upwards.
Ref<UiRect> DailyTasksFragment::ExclamationRect() {
    if (!_exclamationMark) return {};
    UiRect* rect = _exclamationMark->Get<UiRect>();
    if (!rect) return {};
    if (!_exclamationBaseCaptured) {
        _exclamationBaseY = rect->AnchoredPosition().y;
        _exclamationBaseCaptured = true;
    }
    return Ref<UiRect>(*rect);
}

// Adds up-and-down pairs of two _jumpDuration each. With the default 0.22 and a start at 1.08, the
// mark rises at 1.08 and 1.52, falls at 1.30 and 1.74, and rests at 1.96. Both ends are absolute
// heights, so the loops do not drift.
void DailyTasksFragment::AppendJumps(TweenSequence& sequence, float startAt) {
    const Ref<UiRect> mark = ExclamationRect();
    if (!mark || _jumpHeight <= 0 || _jumpCount < 1 || _jumpDuration <= 0) return;
    const float j = _jumpDuration;
    for (int i = 0; i < _jumpCount; ++i) {
        const float at = startAt + 2 * static_cast<float>(i) * j;
        sequence.Insert(at, Tweens::AnchoredMoveY(*mark, _exclamationBaseY + _jumpHeight, j).SetEase(Ease::OutQuad));
        sequence.Insert(at + j, Tweens::AnchoredMoveY(*mark, _exclamationBaseY, j).SetEase(Ease::InQuad));
    }
}

void DailyTasksFragment::StartAttention() {
    // Refresh comes here on each change while something is due; a running animation is left alone
    // rather than started over.
    if (!_attentionTarget || _attentionTween.IsActive() || _attentionAngle <= 0) return;
    const float d = _attentionDuration;
    Node& target = *_attentionTarget;
    // The sequence is built to start and end at zero, so each loop joins the next without a snap.
    target.SetLocalEulerAngles(Vector3(0));
    TweenSequence wiggle = Tweens::Sequence();
    // The swings across take twice the time of the first and last because they cover twice the
    // angle: with 12 degrees and 0.18 seconds, 0 to 12, to -12, to 12 and back to 0 take 6 * 0.18
    // = 1.08 seconds.
    wiggle.Append(Tweens::LocalRotate(target, Vector3(0, 0, _attentionAngle), d).SetEase(Ease::OutSine))
        .Append(Tweens::LocalRotate(target, Vector3(0, 0, -_attentionAngle), 2 * d).SetEase(Ease::InOutSine))
        .Append(Tweens::LocalRotate(target, Vector3(0, 0, _attentionAngle), 2 * d).SetEase(Ease::InOutSine))
        .Append(Tweens::LocalRotate(target, Vector3(0), d).SetEase(Ease::InOutSine))
        .AppendInterval(std::max(_attentionPause, 2 * _jumpDuration * static_cast<float>(_jumpCount)));
    // The jumps begin where the wiggle ends and share the time of the interval appended above. The
    // interval is the longer of the pause and all the jumps, by default 1.6 against 0.88, so the
    // jumps end before the loop starts again.
    AppendJumps(wiggle, 6 * d);
    _attentionTween = wiggle.SetLoops(Tween::Forever).SetLink(*this);
}

// Killing the sequence leaves the nodes wherever the last frame put them, hence the reset of angle
// and height. Only y is written back, since the jumps do not touch x.
void DailyTasksFragment::StopAttention() {
    if (!_attentionTween.IsActive()) return;
    _attentionTween.Kill();
    _attentionTween = {};
    if (_attentionTarget) _attentionTarget->SetLocalEulerAngles(Vector3(0));
    if (_exclamationBaseCaptured && _exclamationMark)
        if (UiRect* rect = _exclamationMark->Get<UiRect>())
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, _exclamationBaseY});
}

} // namespace Vostrelin
