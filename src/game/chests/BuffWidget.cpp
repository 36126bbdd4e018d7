/*
 * Shows one booster's remaining time as coloured text. `Bind` hooks the widget to a model, whose
 * time event then drives `SetTime`, and that sets colour and text together. The pop when the node
 * is enabled runs apart from this.
 */
#include "game/chests/BuffWidget.h"

#include "engine/animation/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/chests/BuffModel.h"

namespace Vostrelin {

REGISTER_COMPONENT(BuffWidget);

constexpr double EndingMinutes = 4;

void BuffWidget::Describe(Fields& f) {
    f("_icon", _icon);
    f("_timeText", _timeText);
    f("_defaultColor", _defaultColor);
    f("_endingColor", _endingColor);
    f("_punchScale", _punchScale);
    f("_punchDuration", _punchDuration);
}

void BuffWidget::OnEnable() {
    Node& node = GetNode();
    // A sequence left from an earlier enabling would fight the new one over the scale.
    Tweens::Kill(node);
    node.SetLocalScale(VectorZero);
    Tweens::Sequence()
        .SetTarget(node)
        .Append(Tweens::Scale(node, 1.0f, _punchDuration / 2).SetEase(Ease::OutBack))
        .Append(Tweens::PunchScale(node, Vector3(_punchScale), _punchDuration, 5, 0.5f));
}

void BuffWidget::Bind(BuffModel& model) {
    model.OnTimeChanged.Subscribe(this, &BuffWidget::SetTime);
    // The event reports only later changes, so the present time is shown at once.
    SetTime(model.TimeRemaining());
}

void BuffWidget::SetIcon(const Sprite& icon) {
    _icon->SetSprite(icon);
}

void BuffWidget::SetTime(TimeSpan remaining) {
    // Strictly below: 4:00 keeps the default colour, 3:59 takes the ending one.
    _timeText->SetColor(remaining.TotalMinutes() < EndingMinutes ? _endingColor : _defaultColor);
    _timeText->SetText(FormatTime(remaining));
}

std::string BuffWidget::FormatTime(TimeSpan remaining) {
    if (remaining <= TimeSpan::Zero()) return "0:00:00";
    // Total hours, so a day does not wrap: 26 hours give "26:00:00", 3725 seconds "1:02:05" and
    // 125 seconds "2:05".
    const int hours = FloorToInt(remaining.TotalHours());
    if (hours > 0) return fmt::format("{}:{:02}:{:02}", hours, remaining.Minutes(), remaining.Seconds());
    return fmt::format("{}:{:02}", remaining.Minutes(), remaining.Seconds());
}

} // namespace Vostrelin
