#include "game/leagues/ui/WeeklyLeaguesIntroPopupController.h"

#include "engine/core/Strings.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/common/text/MeasurementUnits.h"
#include "game/leagues/WeeklyLeaguesService.h"
#include "game/leagues/ui/WeeklyLeaguesTweens.h"

#include <fmt/format.h>

namespace Vostrelin {

REGISTER_COMPONENT(WeeklyLeaguesIntroPopupController);

void WeeklyLeaguesIntroPopupController::Describe(Fields& f) {
    ResultPopupController::Describe(f);
    f("_groupText", _groupText);
    f("_earnLabel", _earnLabel);
    f("_startButton", _startButton);
    f("_panel", _panel);
    f("_title", _title);
    f("_rays", _rays);
    f("_shield", _shield);
    f("_startButtonRoot", _startButtonRoot);
    f("_steps", _steps);
    f("_arrows", _arrows);
}

Task<> WeeklyLeaguesIntroPopupController::OnShow(CancellationToken) {
    WeeklyLeaguesService& leagues = *_leagues;
    leagues.MarkIntroShown();
    leagues.SendEvent("weekly_league_intro", {{"step", std::string("shown")}});
    const int groupSize = leagues.Data().GroupSize >= 1
                              ? leagues.Data().GroupSize
                              : leagues.CurrentLeague().value_or(WeeklyLeagueConfig{}).GroupSize;
    if (groupSize > 0) _groupText->SetText(fmt::format("Compete with {} players every week!", groupSize));
    _earnLabel->SetText("Earn " + Strings::ToLower(MeasurementUnits::DistanceLong()));
    _startButton->clicked.Subscribe(this, [this] { Complete(true); });
    PlayShowAsync(DestroyToken()).Forget();
    return {};
}

Task<> WeeklyLeaguesIntroPopupController::PlayShowAsync(CancellationToken ct) {
    TweenSequence sequence =
        WeeklyLeaguesTweens::Sequence(*this)
            .Insert(0.25f, WeeklyLeaguesTweens::SlideIn(UiRect::Of(*_title), nullptr, {0, 160}, 0.5f))
            .Insert(0.35f, WeeklyLeaguesTweens::PopIn(*_rays, 0.6f, 1))
            .Insert(0.35f, WeeklyLeaguesTweens::PopIn(*_shield, 0.55f, 2))
            .Insert(0.9f, WeeklyLeaguesTweens::Punch(*_shield, 0.12f, 0.4f))
            .Insert(1.1f, WeeklyLeaguesTweens::PopIn(*_startButtonRoot, 0.5f, 1.7f));
    for (size_t i = 0; i < _steps.size(); ++i)
        sequence =
            sequence.Insert(0.6f + 0.14f * static_cast<float>(i), WeeklyLeaguesTweens::PopIn(*_steps[i], 0.4f, 1.7f));
    for (size_t i = 0; i < _arrows.size(); ++i)
        sequence =
            sequence.Insert(0.68f + 0.14f * static_cast<float>(i), WeeklyLeaguesTweens::PopIn(*_arrows[i], 0.3f, 1.7f));
    co_await sequence.Await(ct);
    if (!_rays) co_return;
    WeeklyLeaguesTweens::Spin(*_rays, 16);
    WeeklyLeaguesTweens::Float(UiRect::Of(*_shield), 12, 2.8f);
    WeeklyLeaguesTweens::Breathe(*_startButtonRoot, 1.05f, 1.5f);
}

} // namespace Vostrelin
