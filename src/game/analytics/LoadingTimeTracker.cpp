/*
 * Turns the moments at which start-up steps finished into a compact JSON object of limited length,
 * keeping the steps that took longest. MarkAt fills the map; BuildJson formats the entries, puts
 * them in time order, lets SelectWithinBudget choose among them and restores the time order for
 * the output.
 */
#include "game/analytics/LoadingTimeTracker.h"

#include "engine/core/NumberFormat.h"

namespace Vostrelin {
namespace {

struct Step {
    std::string entry;
    double moment;
    double interval = 0;
};

std::vector<Step> SelectWithinBudget(std::vector<Step> chronological) {
    // An interval is the time since the step before, so the input must be in time order: moments
    // 1, 1.5 and 4 give 1, 0.5 and 2.5.
    for (double previous = 0; Step & step : chronological)
        step.interval = step.moment - std::exchange(previous, step.moment);
    std::erase_if(chronological,
                  [](const Step& step) { return step.interval < LoadingTimeTracker::MinIntervalSeconds; });
    std::ranges::stable_sort(chronological, std::greater{}, &Step::interval);

    std::vector<Step> selected;
    size_t length = std::string_view("{}").size();
    // Longest first. An entry that does not fit is skipped without ending the search, as a shorter
    // one may still fit.
    for (const Step& step : chronological) {
        const size_t cost = step.entry.size() + (selected.empty() ? 0 : 1);
        if (length + cost > LoadingTimeTracker::MaxJsonLength) continue;
        length += cost;
        selected.push_back(step);
    }
    return selected;
}

} // namespace

std::string LoadingTimeTracker::StepNameOf(std::string_view typeName) {
    typeName = typeName.substr(0, typeName.find('<'));
    // "Service" is tried before "Step", so "LoadStepService" becomes "Load" but "LoadServiceStep"
    // becomes "LoadService".
    for (std::string_view suffix : {"Service", "Step"})
        if (typeName.ends_with(suffix) && typeName != suffix) typeName.remove_suffix(suffix.size());
    return std::string(typeName);
}

void LoadingTimeTracker::MarkAt(const std::string& step, double seconds) {
    if (!step.empty() && seconds >= 0) _finishedAt[step] = seconds;
}

std::string LoadingTimeTracker::BuildJson() const {
    std::vector<Step> steps;
    for (const auto& [name, moment] : _finishedAt)
        steps.push_back({fmt::format("\"{}\":{}", name, FormatNumber(moment, "0.##")), moment});
    std::ranges::stable_sort(steps, {}, &Step::moment);
    steps = SelectWithinBudget(std::move(steps));
    std::ranges::stable_sort(steps, {}, &Step::moment);

    std::string json;
    for (const Step& step : steps)
        json += (json.empty() ? "" : ",") + step.entry;
    return '{' + json + '}';
}

} // namespace Vostrelin
