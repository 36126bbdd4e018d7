/*
 * Plays the intro popup in and out and passes the start click on to its listener. The entrance is
 * one sequence of overlapping parts placed at fixed times, and the endless idle motions begin once
 * it has been awaited. The widgets are optional, so a template that lacks one skips that part and
 * the other times stay as they are.
 */
#include "game/leagues/ui/WeeklyLeaguesIntroPopupView.h"

#include "engine/animation/UiTweens.h"
#include "engine/core/Strings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/common/text/MeasurementUnits.h"
#include "game/leagues/ui/WeeklyLeaguesTweens.h"

#include <fmt/format.h>

namespace Vostrelin {

REGISTER_COMPONENT(WeeklyLeaguesIntroPopupView);

void WeeklyLeaguesIntroPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f.Optional("_groupText", _groupText);
    f.Optional("_earnLabel", _earnLabel);
    f.Optional("_startButton", _startButton);
    f.Optional("_backdrop", _backdrop);
    f.Optional("_panel", _panel);
    f.Optional("_title", _title);
    f.Optional("_rays", _rays);
    f.Optional("_shield", _shield);
    f.Optional("_skinBanner", _skinBanner);
    f.Optional("_startButtonRoot", _startButtonRoot);
    f.Optional("_steps", _steps);
    f.Optional("_arrows", _arrows);
}

void WeeklyLeaguesIntroPopupView::OnCreate() {
    PopupView::OnCreate();
    if (_startButton) _startButton->clicked.Subscribe(this, [this] { StartClicked.Raise(); });
}

void WeeklyLeaguesIntroPopupView::Setup(int groupSize) {
    // Without a positive size the template's own text stays, so the player never reads of zero
    // players.
    if (groupSize > 0 && _groupText) _groupText->SetText(fmt::format("Compete with {} players every week!", groupSize));
    if (_earnLabel) _earnLabel->SetText("Earn " + Strings::ToLower(MeasurementUnits::DistanceLong()));
}

Task<> WeeklyLeaguesIntroPopupView::ShowAsync(CancellationToken ct) {
    TweenSequence sequence = WeeklyLeaguesTweens::Sequence(*this);
    if (_backdrop) sequence = sequence.Insert(0, WeeklyLeaguesTweens::FadeIn(*_backdrop, 0.3f));
    if (_panel) sequence = sequence.Insert(0.05f, WeeklyLeaguesTweens::PopIn(*_panel, 0.55f, 1.3f));
    if (_title)
        sequence = sequence.Insert(0.25f, WeeklyLeaguesTweens::SlideIn(UiRect::Of(*_title), nullptr, {0, 160}, 0.5f));
    if (_rays) sequence = sequence.Insert(0.35f, WeeklyLeaguesTweens::PopIn(*_rays, 0.6f, 1));
    if (_shield)
        sequence = sequence.Insert(0.35f, WeeklyLeaguesTweens::PopIn(*_shield, 0.55f, 2))
                       .Insert(0.9f, WeeklyLeaguesTweens::Punch(*_shield, 0.12f, 0.4f));
    for (size_t i = 0; i < _steps.size(); ++i)
        if (_steps[i])
            sequence = sequence.Insert(0.6f + 0.14f * static_cast<float>(i),
                                       WeeklyLeaguesTweens::PopIn(*_steps[i], 0.4f, 1.7f));
    for (size_t i = 0; i < _arrows.size(); ++i)
        if (_arrows[i])
            sequence = sequence.Insert(0.68f + 0.14f * static_cast<float>(i),
                                       WeeklyLeaguesTweens::PopIn(*_arrows[i], 0.3f, 1.7f));
    if (_skinBanner)
        sequence =
            sequence.Insert(0.95f, WeeklyLeaguesTweens::SlideIn(UiRect::Of(*_skinBanner), nullptr, {0, -120}, 0.5f));
    if (_startButtonRoot) sequence = sequence.Insert(1.1f, WeeklyLeaguesTweens::PopIn(*_startButtonRoot, 0.5f, 1.7f));
    co_await sequence.Await(ct);
    // Started after the entrance because the shield and the button root are still being moved or
    // scaled by it until then. They are not awaited, so showing ends here while they go on.
    if (_rays) WeeklyLeaguesTweens::Spin(*_rays, 16);
    if (_shield) WeeklyLeaguesTweens::Float(UiRect::Of(*_shield), 12, 2.8f);
    if (_startButtonRoot) WeeklyLeaguesTweens::Breathe(*_startButtonRoot, 1.05f, 1.5f);
}

Task<> WeeklyLeaguesIntroPopupView::HideAsync(CancellationToken ct) {
    constexpr float Seconds = 0.22f;
    // Each part goes on its own: a template without the root's fade group still shrinks its panel.
    TweenSequence sequence = WeeklyLeaguesTweens::Sequence(*this);
    // Both parts are inserted at 0 and last equally long, so the fade and the shrink end together.
    // With neither present, an empty sequence is awaited.
    if (CanvasGroup* root = GetNode().Get<CanvasGroup>())
        sequence = sequence.Insert(0, WeeklyLeaguesTweens::FadeOut(*root, Seconds));
    if (_panel)
        sequence = sequence.Insert(0, Tweens::Scale(*_panel, 0.9f, Seconds).SetEase(Ease::InBack).SetUnscaled());
    co_await sequence.Await(ct);
}

} // namespace Vostrelin
